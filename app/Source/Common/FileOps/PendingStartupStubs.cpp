// Stand-ins of the services the main window's start-up starts.
#include "PendingStartupStubs.h"

#include <QList>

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
