// The preview service stand-in.
#include "QVPreviewSvc.h"

#include <QMutexLocker>

#include "QVStandInJournal.h"
#include "QVStandInResults.h"

// Keeps one service object behind a process-wide lock and, in that object, the settings handed to
// it behind a lock of its own. initialize() creates the object, sharedInstance() hands out its
// bare pointer, and shutdown() deletes it. That pointer does not keep the service alive, so
// callers must be done with it before shutdown() or another initialize(). This key is static and
// covered by neither lock.
QString QVPreviewSvc::sCurrentSettingsKey;

namespace {

QMutex& PreviewSvcLock() {
  static QMutex lock;
  return lock;
}

QVPreviewSvc*& PreviewSvcInstance() {
  static QVPreviewSvc* instance = nullptr;
  return instance;
}

}  // namespace

int QVPreviewSvc::initialize(const QString& productKey, const QString& workingColorSpace) {
  const int rc = QVStandInJournal::started("QVPreviewSvc", "QVPreviewSvc::initialize");
  // A nonzero result leaves the instance pointer as it was.
  if (rc != 0) return rc;
  QMutexLocker hold(&PreviewSvcLock());
  // A second start replaces the service, and its settings and metadata tools go with it.
  delete PreviewSvcInstance();
  PreviewSvcInstance() = new QVPreviewSvc(productKey, workingColorSpace);
  return 0;
}

QVPreviewSvc* QVPreviewSvc::sharedInstance() {
  QMutexLocker hold(&PreviewSvcLock());
  return PreviewSvcInstance();
}

int QVPreviewSvc::shutdown() {
  QVStandInJournal::stopped("QVPreviewSvc");
  {
    QMutexLocker hold(&PreviewSvcLock());
    delete PreviewSvcInstance();
    PreviewSvcInstance() = nullptr;
  }
  // Looked up after the removal, so a forced failure still leaves no service behind.
  return QVStandInResults::forced("QVPreviewSvc::shutdown");
}

QVPreviewSvc::~QVPreviewSvc() = default;

void QVPreviewSvc::setMetadataTools(IQVPreviewSvcMetadataTools* tools) {
  QMutexLocker hold(&fLock);
  fMetadataTools.reset(tools);
}

void QVPreviewSvc::setBadFilesProvider(IQVPreviewSvcBadFilesProvider* provider) {
  QMutexLocker hold(&fLock);
  // Only borrowed, unlike the metadata tools: the service never deletes it.
  fBadFilesProvider = provider;
}

void QVPreviewSvc::loadConfig(QVConfig*) {
  QMutexLocker hold(&fLock);
  // The configuration itself is not read; only the fact of the call is kept.
  fConfigLoaded = true;
}

void QVPreviewSvc::setFSMConfig(const QVPreviewSvcClientConfig& config) {
  QMutexLocker hold(&fLock);
  fClientConfig = config;
}

void QVPreviewSvc::pause() {
  QMutexLocker hold(&fLock);
  // A flag, not a count: one resume() ends any number of pauses.
  fPaused = true;
}

void QVPreviewSvc::resume() {
  QMutexLocker hold(&fLock);
  fPaused = false;
}

bool QVPreviewSvc::isPaused() const {
  QMutexLocker hold(&fLock);
  return fPaused;
}

void QVPreviewSvc::setExclusionList(const QList<QVQtPath>& paths) {
  QMutexLocker hold(&fLock);
  fExclusions = paths;
}

QList<QVQtPath> QVPreviewSvc::exclusionList() const {
  QMutexLocker hold(&fLock);
  return fExclusions;
}

// Read without the lock, as is the colour space: both are set in the constructor and not changed
// afterwards.
QString QVPreviewSvc::productKey() const { return fProductKey; }

QString QVPreviewSvc::workingColorSpace() const { return fWorkingColorSpace; }

QMap<int, int> QVPreviewSvc::workerThreads() const {
  QMutexLocker hold(&fLock);
  return fClientConfig.fThreads;
}

IQVPreviewSvcMetadataTools* QVPreviewSvc::metadataTools() const {
  QMutexLocker hold(&fLock);
  // The lock covers only the reading of the pointer, which stays valid until the next
  // setMetadataTools() or the end of the service.
  return fMetadataTools.get();
}

IQVPreviewSvcBadFilesProvider* QVPreviewSvc::badFilesProvider() const {
  QMutexLocker hold(&fLock);
  return fBadFilesProvider;
}

bool QVPreviewSvc::configLoaded() const {
  QMutexLocker hold(&fLock);
  return fConfigLoaded;
}
