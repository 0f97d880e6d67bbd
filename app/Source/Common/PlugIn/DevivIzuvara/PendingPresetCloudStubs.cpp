// Stand-ins of the later objects of the settings-and-presets and cloud start-ups.
#include "PendingPresetCloudStubs.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

#include "HMUtils.h"
#include "KTZHost.h"
#include "KTZHostTypes.h"
#include "QVCoreTypes.h"
#include "QVStandInJournal.h"

namespace {

std::atomic<int> gPendingDefaultPresetUpdates{0};
QMutex gPendingPresetCloudLock;
QStringList gPendingConvertedFolders;  // guarded by gPendingPresetCloudLock
bool gPendingMigratorFirstLaunch = false;
QString gPendingCloudConfigKey;

}  // namespace

int HMDefaultPresets::updateCount() { return gPendingDefaultPresetUpdates.load(); }

void HMDefaultPresets::update() { ++gPendingDefaultPresetUpdates; }

int QVPresetConverter::convert(const QString& folder) {
  QMutexLocker hold(&gPendingPresetCloudLock);
  gPendingConvertedFolders.append(folder);
  return kQVResultUnsupported;
}

QStringList QVPresetConverter::convertedFoldersForTesting() {
  QMutexLocker hold(&gPendingPresetCloudLock);
  return gPendingConvertedFolders;
}

void QVPresetConverter::clearForTesting() {
  QMutexLocker hold(&gPendingPresetCloudLock);
  gPendingConvertedFolders.clear();
}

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
