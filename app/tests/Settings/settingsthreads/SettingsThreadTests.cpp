// The settings object under several threads: workers read direct keys and cached values
// while the main thread runs write cycles and setters; cycles called from a worker are
// posted to the main thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <thread>
#include <vector>

#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZSettings.h"
#include "ZelkTestSupport.h"

namespace {

int sArgc = 1;
char sName[] = "app_settingsthreads_tests";
char* sArgv[] = {sName, nullptr};

TEST(SettingsThreads, WorkersReadWhileTheMainThreadWrites) {
  zelktest::TempHome home("zelk-threads");
  QCoreApplication app(sArgc, sArgv);
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  HMSettings* settings = HMSettings::sharedInstance();
  ASSERT_NE(settings->store(), nullptr);

  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 2; ++w)
    workers.emplace_back([&] {
      while (!stop.load()) {
        int size = settings->maskingBrushSize();
        QString folder = settings->lastQuickExportDir();
        bool truncate = settings->truncateLogFile();
        QVariant zoom = settings->directValue("MapView/DefaultMapZoomFactor", 10);
        EXPECT_TRUE(size >= 50 && size < 250);
        EXPECT_TRUE(folder.isEmpty() || folder.startsWith("/export/"));
        EXPECT_TRUE(truncate);
        EXPECT_TRUE(zoom.toInt() >= 10 && zoom.toInt() < 210);
        settings->workingColorSpace();
        settings->docEditOptions();
        reads.fetch_add(1);
      }
    });
  for (int i = 0; i < 100; ++i) {
    settings->setMaskingBrushSize(50 + i);
    settings->setLastQuickExportDir(QString("/export/%1").arg(i));
    settings->setDefaultMapZoomFactor(10 + i);
    settings->writeSettings();
    if (i % 25 == 0) settings->saveToDisk();
  }
  while (reads.load() < 100) std::this_thread::yield();
  stop.store(true);
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(settings->store()->value("MaskingBrushSize").toInt(), 149);

  // A cycle called from a worker runs later on the main thread and never blocks the caller.
  settings->setMaskingBrushSize(77);
  std::thread([settings] { EXPECT_EQ(settings->saveToDisk(), 0); }).join();
  EXPECT_EQ(settings->store()->value("MaskingBrushSize").toInt(), 149);
  QCoreApplication::processEvents();
  EXPECT_EQ(settings->store()->value("MaskingBrushSize").toInt(), 77);
}

}  // namespace
