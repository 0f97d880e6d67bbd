// The starts of the settings-and-presets service, its common-preset manager and the sync
// connection as the launch makes them: what they keep (and release), what they record when
// called from several threads at once, and what their stop lets go.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "QVDevivIzuvara.h"
#include "QVExploreService.h"
#include "QVNDCommonPresetMgr.h"
#include "QVNDService.h"
#include "QVStandInJournal.h"
#include "QVStandInResults.h"

namespace {

class PresetSyncExtras : public IQVDevivIzuvaraExtras {};
class PresetSyncCentre : public IQVDevivIzuvaraControlCenter {};

// Runs work(thread index) on four threads at once.
template <typename Work>
void PresetSyncOnFourThreads(Work work) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(work, t);
  // All threads are joined before the helper returns, so callers can check the totals straight
  // away and locals captured by the work stay alive long enough.
  for (std::thread& thread : threads) thread.join();
}

TEST(QVNDServiceStart, KeepsItsParametersUntilTheStop) {
  QVNDService* service = QVNDService::sharedInstance();
  // The instance is shared by the whole process, so whatever an earlier test left in it is cleared
  // first.
  service->resetForTesting();
  QVRef<QVNDServiceParams> params(new QVNDServiceParams());
  EXPECT_EQ(service->initialize(nullptr), 1005);
  // The forced result makes the start fail with valid parameters; a failed start must keep neither
  // the pointer nor a reference.
  QVStandInResults::force("QVNDService::initialize", 1025);
  EXPECT_EQ(service->initialize(params.get()), 1025);
  EXPECT_EQ(service->params(), nullptr);
  EXPECT_EQ(params->RefCount(), 1);
  // The forced result has to be lifted before the next start, which is expected to succeed.
  QVStandInResults::clear();
  ASSERT_EQ(service->initialize(params.get()), 0);
  EXPECT_EQ(service->params(), params.get());
  // One reference is the test's own, the other the service's, and the stop gives back only the
  // latter.
  EXPECT_EQ(params->RefCount(), 2);
  QVNDService::shutdown();
  EXPECT_EQ(service->params(), nullptr);
  EXPECT_EQ(params->RefCount(), 1);
}

TEST(QVNDServiceStart, ChoresFromSeveralThreads) {
  QVNDService* service = QVNDService::sharedInstance();
  service->resetForTesting();
  PresetSyncOnFourThreads([service](int t) {
    // Thread t uses the numbers from t * 100 to t * 100 + 24, so the ranges 0 to 24, 100 to 124
    // and so on never overlap. A total below 100 would mean a lost record.
    for (int i = 0; i < 25; ++i) EXPECT_EQ(service->deletePreset(QString::number(t * 100 + i), true, QString()), 0);
    EXPECT_EQ(service->ingestPresets(t % 2 == 0), 0);
    EXPECT_EQ(service->deleteAllSidecarMetadata(), 0);
  });
  EXPECT_EQ(service->deletedPresetsForTesting().size(), 100);
  // Only threads 0 and 2 pass true, hence two such ingestions out of four.
  EXPECT_EQ(service->ingestionsForTesting().count(true), 2);
  EXPECT_EQ(service->sidecarMetadataDeletionsForTesting(), 4);
  service->resetForTesting();
}

TEST(QVNDCommonPresetMgrStart, StartsOnceStopsOnceAndReleasesItsParameters) {
  // The journal is shared as well; entries from earlier tests would spoil the exact lists compared
  // at the end.
  QVStandInJournal::clear();
  QVRef<QVNDServiceParams> params(new QVNDServiceParams());
  {
    QVNDCommonPresetMgr manager(params.get());
    EXPECT_EQ(params->RefCount(), 2);
    manager.startup();
    // The second start, like the second stop below, must have no effect: the journal is expected
    // to hold one entry for each pair.
    manager.startup();
    EXPECT_TRUE(manager.isRunning());
    manager.shutdown();
    manager.shutdown();
    EXPECT_FALSE(manager.isRunning());
  }
  // Checked after the manager has gone out of scope, when no reference of its own may remain.
  EXPECT_EQ(params->RefCount(), 1);
  EXPECT_EQ(QVStandInJournal::starts(), QStringList({"QVNDCommonPresetMgr"}));
  EXPECT_EQ(QVStandInJournal::stops(), QStringList({"QVNDCommonPresetMgr"}));
}

// What the launch lends the connection is kept (counted objects with a reference) until the
// stop; only the registered centre can unregister itself; syncs from several threads are all
// recorded.
TEST(QVDevivIzuvaraStart, HookupKeptUntilTheStop) {
  QVDevivIzuvara* cloud = QVDevivIzuvara::sharedInstance();
  cloud->resetHookupForTesting();
  QVRef<PresetSyncExtras> extras(new PresetSyncExtras());
  // Both centres live on the stack, so the connection must have let go of them before this test
  // returns.
  PresetSyncCentre centre, other;
  cloud->setExtrasInterface(extras.get());
  cloud->setControlCenter(&centre);
  cloud->setMigrator([](bool, bool& migrated) {
    migrated = false;
    return 0;
  });
  EXPECT_EQ(extras->RefCount(), 2);
  // A centre that was not registered asks to be removed, and the registered one has to stay in
  // place.
  cloud->unsetControlCenter(&other);
  EXPECT_EQ(cloud->hookupForTesting().controlCenter, &centre);
  cloud->unsetControlCenter(&centre);
  EXPECT_EQ(cloud->hookupForTesting().controlCenter, nullptr);

  PresetSyncOnFourThreads([cloud](int t) {
    for (int i = 0; i < 25; ++i) EXPECT_EQ(cloud->syncObjectAsync(QString::number(t * 100 + i), 100), 0);
  });
  EXPECT_EQ(cloud->hookupForTesting().syncedObjects.size(), 100);
  // A forced failure reaches the caller as the call's own result code.
  QVStandInResults::force("QVDevivIzuvara::syncObjectAsync", 1025);
  EXPECT_EQ(cloud->syncObjectAsync("late", 100), 1025);
  QVStandInResults::clear();

  cloud->shutdown();
  // The state is read after the stop, and the last check confirms that the extras are back to the
  // test's single reference.
  const QVDevivIzuvara::Hookup after = cloud->hookupForTesting();
  EXPECT_EQ(after.extras.get(), nullptr);
  EXPECT_FALSE(bool(after.migrator));
  EXPECT_TRUE(after.syncedObjects.isEmpty());
  EXPECT_EQ(extras->RefCount(), 1);
}

TEST(QVExploreServiceSync, KnowsTheConnectionAndTheIdentifiersOfKeys) {
  QVExploreService* explore = QVExploreService::sharedInstance();
  const QVExploreKey known(1, 7001), unknown(1, 7002);
  explore->setGuidForKeyForTesting(known, "guid-7001");
  // The old text shows that an unknown key clears the output. Not knowing an identifier is no
  // error: the code is 0 and the string is empty.
  QString guid = "stale";
  EXPECT_EQ(explore->guidForKey(unknown, &guid), 0);
  EXPECT_TRUE(guid.isEmpty());
  EXPECT_EQ(explore->guidForKey(known, &guid), 0);
  EXPECT_EQ(guid, "guid-7001");
  EXPECT_EQ(explore->guidForKey(known, nullptr), 1005);
  explore->setDevivIzuvara(QVDevivIzuvara::sharedInstance());
  EXPECT_EQ(explore->devivIzuvara(), QVDevivIzuvara::sharedInstance());
  // The service is shared, so the connection is taken out again and does not carry over into other
  // tests.
  explore->setDevivIzuvara(nullptr);
}

}  // namespace
