// The settings-and-presets service's start and the preset chores of the launch: it keeps its
// parameters, opens the settings database, and records the preset chores it was asked (there
// are no preset files yet).
#include <QMutexLocker>

#include "QVCoreTypes.h"
#include "QVLog.h"
#include "QVNDService.h"
#include "QVStandInJournal.h"
#include "QVStandInResults.h"

QVNDService* QVNDService::sharedInstance() {
  static QVNDService* sInstance = new QVNDService();
  return sInstance;
}

QVNDService* QVNDService::sharedInstanceAddRef() {
  if (QVStandInResults::forced(QStringLiteral("QVNDService::sharedInstanceAddRef"))) return nullptr;
  QVNDService* service = sharedInstance();
  service->AddRef();
  return service;
}

int QVNDService::initialize(QVNDServiceParams* params) {
  if (!params) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  if (const int forced =
          QVStandInJournal::started(QStringLiteral("QVNDService"), QStringLiteral("QVNDService::initialize")))
    return forced;
  // The photos' settings records live in the datastore's settings database.
  if (const int err = openStore(params->fDatastoreLocation.path())) return err;
  QMutexLocker hold(&fLock);
  fParams = QVRef<QVNDServiceParams>::Retain(params);
  hold.unlock();
  postMessage(kMsgServiceStarted, QString(), QString(), QString());
  return 0;
}

QVNDServiceParams* QVNDService::params() const {
  QMutexLocker hold(&fLock);
  return fParams.get();
}

int QVNDService::renderWithPreset(QVNDApplyParams* request, QVImageRef& outImage) {
  outImage = nullptr;
  QVRef<IQVNDPresetProcessor> processor;
  {
    QMutexLocker hold(&fLock);
    if (fParams) processor = QVRef<IQVNDPresetProcessor>::Retain(fParams->presetProcessor());
  }
  if (!processor) return 1063;
  // The processor keeps no state: calls from several threads render side by side.
  return processor->apply(request, outImage);
}

void QVNDService::loadConfig(QVConfig*) {}

int QVNDService::ingestPresets(bool firstLaunch) {
  if (const int forced = QVStandInResults::forced(QStringLiteral("QVNDService::ingestPresets"))) return forced;
  {
    QMutexLocker hold(&fLock);
    fIngestions.append(firstLaunch);
  }
  postMessage(kMsgIngestDone, QString(), QString(), QString());
  return 0;
}

int QVNDService::deleteAllSidecarMetadata() {
  if (const int forced = QVStandInResults::forced(QStringLiteral("QVNDService::deleteAllSidecarMetadata")))
    return forced;
  QMutexLocker hold(&fLock);
  ++fSidecarMetadataDeletions;
  return 0;
}

QStringList QVNDService::deletedPresetsForTesting() const {
  QMutexLocker hold(&fLock);
  return fDeletedPresets;
}

QList<bool> QVNDService::ingestionsForTesting() const {
  QMutexLocker hold(&fLock);
  return fIngestions;
}

int QVNDService::sidecarMetadataDeletionsForTesting() const {
  QMutexLocker hold(&fLock);
  return fSidecarMetadataDeletions;
}

void QVNDService::resetForTesting() {
  QMutexLocker hold(&fLock);
  fParams = QVRef<QVNDServiceParams>();
  fDeletedPresets.clear();
  fIngestions.clear();
  fSidecarMetadataDeletions = 0;
  fCategories.clear();
  fFactoryPresets.clear();
}
