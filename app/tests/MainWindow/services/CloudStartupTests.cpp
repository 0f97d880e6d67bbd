// The cloud connection's start at launch: what the window lends the connection, the switches
// from the settings, the order of its steps, each failing step ending the cloud's start (and
// only that: the launch goes on), the photos of a catalogue upgrade synced again, the asset
// listener, and a control centre that unregisters itself when it goes.
#include <gtest/gtest.h>

#include "HMAssetMgr.h"
#include "HMExploreUpgradeDatabaseCmd.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMSettings.h"
#include "PendingPresetCloudStubs.h"
#include "QVDevivIzuvara.h"
#include "QVExploreService.h"
#include "QVQtCF.h"
#include "QVStandInJournal.h"
#include "QVStandInResults.h"
#include "SettingsTestSupport.h"
#include "ZelkTestSupport.h"

namespace {

class CloudStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    QVQtCF::Ref<CFStringRef> full(QVQtCF::createString(QStringLiteral("<------,01,03,00,------>")));
    ASSERT_EQ(HMHostConfig::sharedInstance()->initializeWithDescriptor(full.get()), 0);
    CloudReset();
  }
  void TearDown() override {
    QVStandInResults::clear();
    QVExploreService::setNeedsUpgradeForTesting(false);
    HMExploreUpgradeDatabaseCmd::setKeysForTesting({});
    CloudReset();
  }
  static void CloudReset() {
    QVStandInJournal::clear();
    QVDevivIzuvara::sharedInstance()->resetHookupForTesting();
    QVExploreService::shutdown();
    QVExploreService::sharedInstance()->setDevivIzuvara(nullptr);
  }
  static int CloudListeners() { return int(HMAssetMgr::sharedInstance()->listenerIntervals().size()); }
};

// Everything the connection is lent, the switches (sync presets drives presets, extras and the
// extras' download), the first-launch flag of the migrator, and the steps in their order
// between the AI masks and the preset ingestion.
TEST_F(CloudStartupTest, HookupSwitchesAndOrder) {
  HMSettings* settings = HMSettings::sharedInstance();
  QVDevivIzuvara* cloud = QVDevivIzuvara::sharedInstance();
  struct Case {
    bool syncPresets, blockAI;
  } cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    CloudReset();
    settings->setDevivIzuvaraSyncPresets(c.syncPresets);
    settings->setDevivIzuvaraBlockAI(c.blockAI);
    settings->setProductIsFirstLaunch(true);
    const int listeners = CloudListeners();
    HMMainWindow window;
    ASSERT_EQ(window.appDidFinishLaunching(false), 0);
    const QVDevivIzuvara::Hookup hookup = cloud->hookupForTesting();
    EXPECT_EQ(hookup.syncPresets, c.syncPresets);
    EXPECT_EQ(hookup.syncExtras, c.syncPresets);
    EXPECT_EQ(hookup.autoDownloadExtras, c.syncPresets);
    EXPECT_EQ(hookup.blockAI, c.blockAI);
    EXPECT_NE(hookup.extras.get(), nullptr);
    EXPECT_TRUE(hookup.hasProxyBuilder);
    EXPECT_NE(hookup.controlCenter, nullptr);
    EXPECT_NE(hookup.toolsForFilterFactory.get(), nullptr);
    EXPECT_EQ(hookup.config, HMDevivIzuvaraConfig::sharedInstance());
    ASSERT_TRUE(bool(hookup.migrator));
    bool migrated = true;
    EXPECT_EQ(hookup.migrator(true, migrated), 0);
    EXPECT_FALSE(migrated);
    EXPECT_TRUE(HMDevivIzuvaraMigrator::firstLaunchForTesting());
    EXPECT_EQ(HMDevivIzuvaraConfig::productKeyForTesting(),
              QVQtCF::toQString(HMHostConfig::sharedInstance()->productKey()));
    EXPECT_EQ(QVExploreService::sharedInstance()->devivIzuvara(), cloud);
    ASSERT_EQ(CloudListeners(), listeners + 1);
    EXPECT_EQ(HMAssetMgr::sharedInstance()->listenerIntervals().last(), 500);
  }
  const QStringList cloudSteps = {"QVAIQuickMaskMgr", "HMDevivIzuvaraMigrator", "QVDevivIzuvara",
                                  "HMDevivIzuvaraConfig", "HMAssetMgrListener"};
  QStringList seen;
  for (const QString& name : QVStandInJournal::starts())
    if (cloudSteps.contains(name)) seen << name;
  EXPECT_EQ(seen, cloudSteps);
}

// A failing start, configuration or initialisation ends the cloud's start there (logged); the
// launch goes on without the connection reaching the catalogue or the asset bus.
TEST_F(CloudStartupTest, FailingStepsEndOnlyTheCloud) {
  struct Case {
    const char* operation;
    bool configured;
  } cases[] = {{"QVDevivIzuvara::startup", false},
               {"HMDevivIzuvaraConfig::initialize", true},
               {"QVDevivIzuvara::initialize", true}};
  for (const Case& c : cases) {
    CloudReset();
    QVStandInResults::clear();
    QVStandInResults::force(c.operation, 1025);
    const int listeners = CloudListeners();
    zelktest::LogCapture log;
    HMMainWindow window;
    ASSERT_EQ(window.appDidFinishLaunching(false), 0) << c.operation;
    EXPECT_TRUE(window.launched()) << c.operation;
    // Once where the step failed, once more by the start-up that goes on.
    EXPECT_EQ(log.Count("Event (1025) on line "), 2) << c.operation;
    EXPECT_FALSE(log.Contains("HMMainWindow::initialize() ")) << c.operation;
    EXPECT_EQ(QVStandInJournal::starts().contains("HMDevivIzuvaraConfig"), c.configured) << c.operation;
    EXPECT_EQ(QVDevivIzuvara::sharedInstance()->hookupForTesting().config, nullptr) << c.operation;
    EXPECT_EQ(QVExploreService::sharedInstance()->devivIzuvara(), nullptr) << c.operation;
    EXPECT_EQ(CloudListeners(), listeners) << c.operation;
    EXPECT_TRUE(QVStandInJournal::starts().contains("QVExportCacheMgr")) << c.operation;
  }
}

// After a catalogue upgrade each listed photo with an identifier is synced again, in order, at
// priority 100; a failing look-up or sync is logged and the loop goes on, the last result
// being the cloud's (logged again, never fatal). An upgrade that listed nothing syncs nothing.
TEST_F(CloudStartupTest, UpgradedPhotosSyncedAgain) {
  const QVExploreKey first(1, 9001), unknown(1, 9002), third(1, 9003);
  QVExploreService::sharedInstance()->setGuidForKeyForTesting(first, "guid-1");
  QVExploreService::sharedInstance()->setGuidForKeyForTesting(third, "guid-3");
  struct Case {
    QList<QVExploreKey> keys;
    const char* forced;
    QStringList synced;
    int events;
  } cases[] = {
      {{first, unknown, third}, nullptr, {"guid-1/100", "guid-3/100"}, 0},
      {{}, nullptr, {}, 0},
      {{first, third}, "QVDevivIzuvara::syncObjectAsync", {}, 3},  // two syncs, then the step's result
      {{first, third}, "QVExploreService::guidForKey", {}, 3},
  };
  for (const Case& c : cases) {
    CloudReset();
    QVStandInResults::clear();
    if (c.forced) QVStandInResults::force(c.forced, 1025);
    QVExploreService::setNeedsUpgradeForTesting(true);
    HMExploreUpgradeDatabaseCmd::setKeysForTesting(c.keys);
    const int listeners = CloudListeners();
    zelktest::LogCapture log;
    HMMainWindow window;
    ASSERT_EQ(window.appDidFinishLaunching(false), 0) << c.keys.size();
    EXPECT_EQ(QVDevivIzuvara::sharedInstance()->hookupForTesting().syncedObjects, c.synced) << c.keys.size();
    EXPECT_EQ(log.Count("Event (1025) on line "), c.events) << c.keys.size();
    EXPECT_EQ(CloudListeners(), listeners + 1) << c.keys.size();
  }
}

// The store build neither starts the cloud nor registers the asset listener; the window's
// control centre leaves the connection when the window goes.
TEST_F(CloudStartupTest, StoreBuildAndControlCentreLifetime) {
  {
    HMMainWindow window;
    ASSERT_EQ(window.appDidFinishLaunching(false), 0);
    EXPECT_NE(QVDevivIzuvara::sharedInstance()->hookupForTesting().controlCenter, nullptr);
  }
  EXPECT_EQ(QVDevivIzuvara::sharedInstance()->hookupForTesting().controlCenter, nullptr);

  CloudReset();
  QVQtCF::Ref<CFStringRef> store(QVQtCF::createString(QStringLiteral("<------,01,01,01,------>")));
  ASSERT_EQ(HMHostConfig::sharedInstance()->initializeWithDescriptor(store.get()), 0);
  const int listeners = CloudListeners();
  HMMainWindow window;
  ASSERT_EQ(window.appDidFinishLaunching(false), 0);
  for (const char* name : {"HMDevivIzuvaraMigrator", "QVDevivIzuvara", "HMDevivIzuvaraConfig", "HMAssetMgrListener"})
    EXPECT_FALSE(QVStandInJournal::starts().contains(name)) << name;
  EXPECT_EQ(CloudListeners(), listeners);
  EXPECT_TRUE(QVStandInJournal::starts().contains("QVNDService"));
}

}  // namespace
