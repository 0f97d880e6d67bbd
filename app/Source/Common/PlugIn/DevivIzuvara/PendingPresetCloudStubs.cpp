// Stand-ins of the later objects of the cloud start-up.
#include "PendingPresetCloudStubs.h"

#include "QVCoreTypes.h"
#include "QVStandInJournal.h"

namespace {

// Journals the migrator's start and keeps its first-launch flag in one file-wide variable, so a
// later initialize() replaces the earlier value, while migrate() ignores the flag and reports that
// nothing was migrated.
bool gPendingMigratorFirstLaunch = false;

}  // namespace

void HMDevivIzuvaraMigrator::initialize(bool firstLaunch) {
  QVStandInJournal::started(QStringLiteral("HMDevivIzuvaraMigrator"),
                            QStringLiteral("HMDevivIzuvaraMigrator::initialize"));
  gPendingMigratorFirstLaunch = firstLaunch;
}

bool HMDevivIzuvaraMigrator::firstLaunchForTesting() { return gPendingMigratorFirstLaunch; }

int HMDevivIzuvaraMigrator::migrate(bool, bool& outMigrated) {
  outMigrated = false;
  return 0;
}
