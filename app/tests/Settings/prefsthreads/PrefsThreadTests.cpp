// Preferences that worker threads read: the keyword-AI options and the folder for intermediate
// files on four workers while the main thread runs write cycles and moves the default photo
// location; the frameworks' adapter called from a worker posts its write cycle to the main thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include <atomic>
#include <cstdlib>
#include <set>
#include <thread>
#include <vector>

#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMSettingsWrapper.h"
#include "KTZSettings.h"
#include "QVPreferenceKeys.h"
#include "QVProcess.h"
#include "ZelkTestSupport.h"

namespace {

int sArgc = 1;
char sName[] = "app_prefsthreads_tests";
char* sArgv[] = {sName, nullptr};

// Four workers read what the keyword-AI scan of a photo reads, and the intermediate folder,
// until the main thread has run its rounds; answers the folders they saw.
template <class MainThreadRound>
std::set<QString> ReadOnFourWorkers(HMSettings* settings, int rounds, MainThreadRound round) {
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::vector<std::set<QString>> seen(4);
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&, w] {
      while (!stop.load()) {
        const bool any = settings->getEnableKeywordAI() &&
                         (settings->getKeywordAI_UseGPS() || settings->getKeywordAI_ScanFaces() ||
                          settings->getKeywordAI_ScanHistogramProperties() || settings->getKeywordAI_ScanObjects());
        EXPECT_TRUE(any);
        seen[w].insert(settings->intermediateFileTempFolder().path());
        reads.fetch_add(1);
      }
    });
  for (int i = 0; i < rounds; ++i) round(i);
  while (reads.load() < 400) std::this_thread::yield();
  stop.store(true);
  for (std::thread& worker : workers) worker.join();
  std::set<QString> all;
  for (const auto& s : seen) all.insert(s.begin(), s.end());
  return all;
}

TEST(PrefsThreads, KeywordAIAndIntermediateFolderWhileTheMainThreadWrites) {
  zelktest::TempHome home("zelk-prefsthreads");
  QCoreApplication app(sArgc, sArgv);
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  ASSERT_FALSE(QVProcessGetSandboxed());
  HMSettings* settings = HMSettings::sharedInstance();
  ASSERT_NE(settings->store(), nullptr);
  const QString a = QString::fromStdString(home.Path()) + "/a", b = QString::fromStdString(home.Path()) + "/b";
  ASSERT_TRUE(QDir().mkpath(a) && QDir().mkpath(b));

  settings->setBrowseDefaultPhotoLocation(QVQtPath(b, true));
  const std::set<QString> folders = ReadOnFourWorkers(settings, 100, [&](int i) {
    settings->setKeywordAI_ScanFaces(i % 2 == 0);
    settings->setBrowseDefaultPhotoLocation(QVQtPath(i % 2 ? a : b, true));
    settings->writeSettings();
  });
  for (const QString& folder : folders) EXPECT_TRUE(folder == a || folder == b) << folder.toStdString();
}

// The sandbox is decided once per process, so the sandboxed run goes in a new process of this
// program (exit 2: not sandboxed, 3: set-up failed, 4: not one folder, 5: the folder is missing).
TEST(PrefsThreads, ASandboxedRunMakesItsIntermediateFolderOnceForAllWorkers) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto sandboxedRun = [] {
    setenv("APP_SANDBOX_CONTAINER_ID", "test.prefsthreads", 1);
    if (!QVProcessGetSandboxed()) return 2;
    zelktest::TempHome home("zelk-prefsthreads");
    QCoreApplication app(sArgc, sArgv);
    if (HMHostConfig::sharedInstance()->initialize() != 0) return 3;
    HMSettings* settings = HMSettings::sharedInstance();
    const std::set<QString> folders = ReadOnFourWorkers(settings, 50, [&](int) { settings->writeSettings(); });
    if (folders.size() != 1u) return 4;  // one folder for every worker
    return QDir(*folders.begin()).exists() ? 0 : 5;
  };
  EXPECT_EXIT(std::exit(sandboxedRun()), ::testing::ExitedWithCode(0), "");
}

TEST(PrefsThreads, TheAdapterOnAWorkerPostsItsWriteCycleToTheMainThread) {
  zelktest::TempHome home("zelk-prefsthreads");
  QCoreApplication app(sArgc, sArgv);
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  HMSettings* settings = HMSettings::sharedInstance();
  std::atomic<int> cycles{0};
  const std::thread::id mainThread = std::this_thread::get_id();
  settings->store()->setWriteObserver([&](const QString& key) {
    if (key == QLatin1String("ShowLegacyBrowseTab")) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread) << "the write cycle runs on the main thread";
      cycles.fetch_add(1);
    }
  });
  // The catalogue upgrade's thread: the migration markers through the adapter.
  std::thread upgrade([] {
    EXPECT_EQ(HMSettingsWrapper::sharedInstance()->setPref(QString(QVPreferenceKeys::kMigration10StartedKey), 1), 0);
    int value = 0;
    EXPECT_EQ(HMSettingsWrapper::sharedInstance()->getIntPref(QString(QVPreferenceKeys::kMigration10StartedKey), value),
              0);
    EXPECT_EQ(value, 1);
  });
  upgrade.join();  // returned without the main thread's help
  EXPECT_EQ(cycles.load(), 0);
  EXPECT_EQ(settings->es10MigrateStarted(), 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(cycles.load(), 1);
  EXPECT_EQ(settings->store()->value("ES10MigrateStarted").toInt(), 1);
  settings->store()->setWriteObserver(nullptr);
}

}  // namespace
