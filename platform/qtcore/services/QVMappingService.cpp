// The map page's service stand-in.
#include "QVMappingService.h"

#include <QMutexLocker>

#include "QVLog.h"
#include "QVPrivateFolder.h"
#include "QVStandInJournal.h"
#include "QVStandInResults.h"

namespace {

QMutex& MappingServiceLock() {
  static QMutex lock;
  return lock;
}

QVMappingService*& MappingServiceInstance() {
  static QVMappingService* instance = nullptr;
  return instance;
}

}  // namespace

QVMappingService* QVMappingService::sharedInstance() {
  QMutexLocker hold(&MappingServiceLock());
  if (!MappingServiceInstance()) MappingServiceInstance() = new QVMappingService();
  return MappingServiceInstance();
}

int QVMappingService::shutdown() {
  QVStandInJournal::stopped("QVMappingService");
  {
    QMutexLocker hold(&MappingServiceLock());
    delete MappingServiceInstance();
    MappingServiceInstance() = nullptr;
  }
  return QVStandInResults::forced("QVMappingService::shutdown");
}

int QVMappingService::initializeCache(const QVQtPath& folder) {
  int rc = QVStandInJournal::started("QVMappingService", "QVMappingService::initializeCache");
  if (rc == 0 && folder.isEmpty()) rc = 1005;
  if (rc == 0) rc = QVPrivateFolder::make(folder.path());
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  QMutexLocker hold(&fLock);
  fCacheFolder = QVQtPath(folder.path(), true);
  return 0;
}

QVQtPath QVMappingService::cacheFolder() const {
  QMutexLocker hold(&fLock);
  return fCacheFolder;
}
