// Stand-ins of the services the main window's start-up starts.
#include "PendingStartupStubs.h"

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
