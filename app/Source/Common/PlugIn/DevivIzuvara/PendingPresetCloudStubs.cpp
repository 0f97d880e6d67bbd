// Stand-ins of the later objects of the cloud start-up.
#include "PendingPresetCloudStubs.h"

#include "HMUtils.h"
#include "KTZHost.h"
#include "KTZHostTypes.h"
#include "QVCoreTypes.h"
#include "QVStandInJournal.h"

namespace {

bool gPendingMigratorFirstLaunch = false;
QString gPendingCloudConfigKey;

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

HMDevivIzuvaraConfig* HMDevivIzuvaraConfig::sharedInstance() {
  static HMDevivIzuvaraConfig config;
  return &config;
}

int HMDevivIzuvaraConfig::initialize(const QString& productKey) {
  gPendingCloudConfigKey = productKey;
  return QVStandInJournal::started(QStringLiteral("HMDevivIzuvaraConfig"),
                                   QStringLiteral("HMDevivIzuvaraConfig::initialize"));
}

QString HMDevivIzuvaraConfig::productKeyForTesting() { return gPendingCloudConfigKey; }

void HMDevivIzuvaraConfig::showSettings(QWidget* parent) {
  (void)parent;  // the preferences open over the main window
  if (KTZHost* main = HMUtils::mainHost()) main->doPreferences(kKTZPrefsTabDevivIzuvara);
}

bool HMDevivIzuvaraConfig::canBeUsed() const {
  if (fUsableForTesting) return true;
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  return engine && engine->isEnabled();
}
