// Stand-ins of the soft-proof state, the camera manager and the user-data migration.
#include "PendingModuleStartupStubs.h"

#include "QVCoreStackSoftProof.h"
#include "QVStandInJournal.h"

HMSoftProof::HMSoftProof(QObject* parent) : QObject(parent) {}

void HMSoftProof::initialize(const QString& displayProfileName) { setDisplayProfileName(displayProfileName); }

QVCoreStackSoftProof* HMSoftProof::createStackSoftProof() const {
  return QVCoreStackSoftProof::create(fProfileName, fIntent, fSimulate, fGamutCheck);
}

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
