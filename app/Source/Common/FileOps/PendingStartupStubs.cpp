// Stand-ins of the services the main window's start-up starts.
#include "PendingStartupStubs.h"

#include <algorithm>

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <atomic>

#include "QVCoreTypes.h"
#include "QVLog.h"
#include "QVStandInJournal.h"

int GDStackCtrlr::registerModel(IQVHostConfig*) {
  return QVStandInJournal::started(QStringLiteral("GDStackCtrlr"), QStringLiteral("GDStackCtrlr::registerModel"));
}

void HMSidecarUpdateDialog::initialize(QWidget*) {
  QVStandInJournal::started(QStringLiteral("HMSidecarUpdateDialog"),
                            QStringLiteral("HMSidecarUpdateDialog::initialize"));
}

HMExploreSvcListener::HMExploreSvcListener() {
  QVStandInJournal::started(QStringLiteral("HMExploreSvcListener"), QStringLiteral("HMExploreSvcListener"));
}

HMNDSvcListener::HMNDSvcListener() {
  QVStandInJournal::started(QStringLiteral("HMNDSvcListener"), QStringLiteral("HMNDSvcListener"));
}

HMServicesBridgeFileOpServiceDelegate::HMServicesBridgeFileOpServiceDelegate() {
  QVStandInJournal::started(QStringLiteral("HMServicesBridgeFileOpServiceDelegate"),
                            QStringLiteral("HMServicesBridgeFileOpServiceDelegate"));
}

HMFileOpServiceDelegateShared::HMFileOpServiceDelegateShared() {
  QVStandInJournal::started(QStringLiteral("HMFileOpServiceDelegateShared"),
                            QStringLiteral("HMFileOpServiceDelegateShared"));
}

namespace {

QMutex gPendingFileOpLock;
QList<HMFileOpServiceDelegate*> gPendingFileOpDelegates;

}  // namespace

HMFileOpService* HMFileOpService::sharedInstance() {
  static HMFileOpService service;
  return &service;
}

void HMFileOpService::addDelegate(HMFileOpServiceDelegate* delegate) {
  QMutexLocker lock(&gPendingFileOpLock);
  if (delegate && !gPendingFileOpDelegates.contains(delegate)) gPendingFileOpDelegates.append(delegate);
}

void HMFileOpService::removeDelegate(HMFileOpServiceDelegate* delegate) {
  QMutexLocker lock(&gPendingFileOpLock);
  gPendingFileOpDelegates.removeAll(delegate);
}

int HMFileOpService::delegateCount() const {
  QMutexLocker lock(&gPendingFileOpLock);
  return int(gPendingFileOpDelegates.size());
}

QList<HMFileOpServiceDelegate*> HMFileOpService::delegates() const {
  QList<HMFileOpServiceDelegate*> sorted;
  {
    QMutexLocker lock(&gPendingFileOpLock);
    sorted = gPendingFileOpDelegates;
  }
  std::stable_sort(
      sorted.begin(), sorted.end(),
      [](const HMFileOpServiceDelegate* a, const HMFileOpServiceDelegate* b) { return a->order() < b->order(); });
  return sorted;
}

int BRImportMgr::initialize(QVBackgroundTaskMgr*) {
  return QVStandInJournal::started(QStringLiteral("BRImportMgr"), QStringLiteral("BRImportMgr::initialize"));
}

int BRPublishController::initialize() {
  return QVStandInJournal::started(QStringLiteral("BRPublishController"),
                                   QStringLiteral("BRPublishController::initialize"));
}

int BRPublishController::publish(const QList<QVExploreKey>& keys, QWidget*) {
  ++sPublishCount;
  QVLogWithParams(1, CFSTR("BRPublishController"), kQVResultUnsupported,
                  CFSTR("BRPublishController::publish() %d photos: publishing is not available"), int(keys.size()));
  return kQVResultUnsupported;
}
