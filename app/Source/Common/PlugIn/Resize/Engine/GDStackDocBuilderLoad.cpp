// Loading a photo for a resize document: the application's photo builder opens the location's
// file and finds the photo's resize settings record; one log line says what was opened.
#include <QFileInfo>

#include "GDStackDocBuilder.h"
#include "HMConstants.h"
#include "HMPhotoBuilder.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVQtPathFilter.h"

QString GDStackDocBuilder::readerName(int implementation) {
  switch (implementation) {
    case 1:
      return QStringLiteral("LibRaw");
    case 2:
      return QStringLiteral("ImageIO");
    case 3:
      return QStringLiteral("QVLumora");
    case 4:
      return QStringLiteral("Adobe DNG SDK");
    default:
      return QStringLiteral("Default");
  }
}

int GDStackDocBuilder::loadDoc(const QVExploreKey& key) {
  QVPhotoLocation* location = nullptr;
  if (int err = QVPhotoLocationFactory::initialize(key, &location)) {
    QV_LOG_EVENT(err);
    return err;
  }
  QVRef<QVPhotoLocation> held(location);
  return loadDoc(location);
}

int GDStackDocBuilder::loadDoc(QVPhotoLocation* location) {
  if (!location) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  fPath = location->path().path();
  fKey = location->exploreKey();
  HMPhotoBuilder loader;
  loader.setProgress(fProgress);
  loader.setThreadCount(QVProcessGetNumProcessors());
  // The photo as the file holds it, with its resize settings: no develop settings of another
  // application are converted for it.
  loader.setSettingsKey(HMConstants::kQVKTZPluginIDResize);
  loader.migrateLrSettingsSwitch = false;
  // A layered file asked for as one composite: the file's own composite where it keeps one.
  if (fFlatten) loader.setKeepComposite(true);
  const int err = loader.loadFromInfo(location);
  if (err == 0 && loader.doc()) setDoc(loader.doc());
  if (cancelled()) return 1007;
  if (QVNDPresetWrapper* record = loader.photoSettings(); record && !record->data().isEmpty()) {
    QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(record->data()));
    setPhotoSettings(data.get());
  }
  // The reader: the raw engine for camera raw files, LibRaw where the loader says it decoded.
  const QFileInfo file(fPath);
  const int reader = loader.decoderUsed() == 1 ? 1 : QVQtPathFilter::isRawExtension(file.suffix()) ? 3 : 0;
  QVLogUTF8("********************** Opened file %s with %s error: %d", qPrintable(file.fileName()),
            qPrintable(readerName(reader)), err);
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}
