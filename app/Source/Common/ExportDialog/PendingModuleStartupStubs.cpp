// Stand-ins of the camera manager and the user-data migration.
#include "PendingModuleStartupStubs.h"

#include "QVStandInJournal.h"

HMCameraMgr* HMCameraMgr::sharedInstance() {
  static HMCameraMgr manager;
  return &manager;
}

int HMCameraMgr::initialize(KTZHost*) {
  return QVStandInJournal::started(QStringLiteral("HMCameraMgr"), QStringLiteral("HMCameraMgr::initialize"));
}

int HMMigrateUserData::migrateData() {
  (void)fProgress;
  return QVStandInJournal::started(QStringLiteral("HMMigrateUserData"),
                                   QStringLiteral("HMMigrateUserData::migrateData"));
}
