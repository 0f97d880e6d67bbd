// The ordered shutdown: its log lines in their fixed order around each step (the full edition's
// services), the steps skipped without a catalogue, the analytics counts, results logged as
// events unless 0 or cancelled, and a second call that does nothing.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "HMShutdownCmd.h"
#include "HMShutdownStops.h"
#include "QVAnalytics.h"
#include "QVBackgroundTaskMgr.h"
#include "QVDevivIzuvara.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVNDCommonPresetMgr.h"
#include "QVPreviewSvc.h"
#include "QVStandInJournal.h"
#include "QVStandInResults.h"
#include "WidgetTestSupport.h"
#include "ZelkTestSupport.h"

namespace {

// The shutdown's lines of the log, each step's time written as "N".
QStringList ShutdownLines(const zelktest::LogCapture& log) {
  QStringList lines;
  // The match may start anywhere in a line, so whatever the log puts before the text is dropped.
  // The first alternative keeps "Starting Shutdown." whole; the second alone would capture just
  // "Shutdown.". Case counts: "ExploreService::shutdown()" does not match, but "HMShutdownCmd.cpp"
  // does, from "ShutdownCmd" on.
  static const QRegularExpression line(QStringLiteral("(Starting Shutdown\\.|Shutdown[^\\n]*)"));
  static const QRegularExpression time(QStringLiteral("\\d+ ms"));
  for (const std::string& text : log.Lines()) {
    const QRegularExpressionMatch match = line.match(QString::fromStdString(text));
    // "Shutdown complete in 12 ms." becomes "Shutdown complete in N ms.", so the comparison does
    // not depend on how long a step took.
    if (match.hasMatch()) lines << match.captured(1).replace(time, QStringLiteral("N ms")).trimmed();
  }
  return lines;
}

// Builds the two lines a timed step logs: Pair("Stopping data sources", "Stopped data sources")
// gives "Shutdown: Stopping data sources." and "Shutdown: Stopped data sources. Time: N ms.".
QStringList Pair(const QString& doing, const QString& done) {
  return {"Shutdown: " + doing + ".", "Shutdown: " + done + ". Time: N ms."};
}

// Each test gets a new fixture, but the services, forced results and journal are shared by the
// whole process, so SetUp and TearDown have to clear them.
class ShutdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Shutdown runs once until it is reset; without this, a test after the first would see no
    // steps at all.
    HMShutdownCmd::resetForTesting();
    HMShutdownStops::install();
    QVStandInResults::clear();
    QVStandInJournal::clear();
  }
  void TearDown() override {
    // The provider holds callbacks that capture this fixture, so it is emptied before the fixture
    // goes.
    HMShutdownCmd::setSourceProvider({});
    QVStandInResults::clear();
    // A test that hands over a null explore or preview leaves that service running; it is stopped
    // here.
    QVExploreService::shutdown();
    QVPreviewSvc::shutdown();
    if (taskMgr) taskMgr->Release();
  }
  // The full edition's services: a running catalogue, previews, the window's task manager,
  // common presets and two listeners; sync present but inactive, no sandbox.
  HMShutdownCmd::Sources FullEdition() {
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation,
               QVariant::fromValue(QVQtPath(QString::fromStdString(widgettest::HomePath()) + "/ES", true)));
    bool upgrade = false;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this method returns
    // Sources.
    EXPECT_EQ(QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade), 0);
    EXPECT_EQ(QVPreviewSvc::initialize("Zelk Lumora", "sRGB"), 0);
    // Made once per fixture and used again by later calls, which matches the single Release() in
    // TearDown.
    if (!taskMgr) taskMgr = new QVBackgroundTaskMgr();
    // Destroys the manager of an earlier call, to which the earlier Sources still points. Set the
    // new provider before calling shutdown() again.
    presets = std::make_unique<QVNDCommonPresetMgr>(nullptr);
    presets->start();
    // Starts from the defaults and replaces only what the tests observe; explore and preview stay
    // as the defaults give them.
    HMShutdownCmd::Sources sources = HMShutdownCmd::defaultSources();
    sources.taskMgr = taskMgr;
    sources.commonPresetMgr = presets.get();
    // These callbacks stop nothing; they append a name, so the list shows which were called and in
    // what order.
    sources.exploreListenerShutdown = [this] { stopped << "ES listener"; };
    sources.ndListenerShutdown = [this] { stopped << "ND listener"; };
    sources.copyBufferShutdown = [this] { stopped << "copy buffer"; };
    sources.trackFeatureStart = [this](const char* key) { analytics << QString("start %1").arg(key); };
    sources.trackFeatureStop = [this](const char* key) { analytics << QString("stop %1").arg(key); };
    sources.trackFeatureValue = [this](const char* key, int64_t value) {
      analytics << QString("%1=%2").arg(key).arg(value);
    };
    return sources;
  }

  QVBackgroundTaskMgr* taskMgr = nullptr;
  std::unique_ptr<QVNDCommonPresetMgr> presets;
  QStringList stopped;
  QStringList analytics;
};

TEST_F(ShutdownTest, FullEditionStopsEveryServiceInItsOrder) {
  const HMShutdownCmd::Sources sources = FullEdition();
  HMShutdownCmd::setSourceProvider([sources] { return sources; });
  // Created after FullEdition(), so that only the shutdown itself is captured.
  zelktest::LogCapture log;
  HMShutdownCmd::shutdown();
  QStringList expected{"Starting Shutdown.", "Shutdown: Stop sources model."};
  // Fourteen pairs and three single lines, 31 in all, compared letter for letter: "Stoped ES
  // listener" has to be spelled as it is logged.
  expected << Pair("Stopping the task manager", "Stopped the task manager")
           << Pair("Stopping preview discovery", "Stopped preview discovery")
           << Pair("Stopping the common preset manager", "Stopped the common preset manager")
           << Pair("Stopping PreviewSvc generation", "Stopped PreviewSvc generation")
           << Pair("Stopping ES listener", "Stoped ES listener") << Pair("Stopping ND listener", "Stopped ND listener")
           << Pair("Stopping the photo settings cache", "Stopped the photo settings cache")
           << Pair("Stopping data sources", "Stopped data sources")
           << Pair("Stopping metadata extractor", "Stopped metadata extractor")
           << Pair("Flushing ES messages", "Flushed ES messages")
           << Pair("Shutting down Explore Service", "Shut down Explore Service")
           << Pair("Shutting down ND Service", "Shut down ND Service")
           << Pair("Shutting down Mapping Service", "Shut down Mapping Service")
           << Pair("Shutting down the cache manager", "Shut down the cache manager") << "Shutdown complete in N ms.";
  EXPECT_EQ(ShutdownLines(log), expected);
  // The copy buffer has no line in the log, so only this list shows that it was stopped, after
  // both listeners.
  EXPECT_EQ(stopped, QStringList({"ES listener", "ND listener", "copy buffer"}));
  EXPECT_FALSE(presets->isRunning());
  EXPECT_FALSE(QVExploreService::sRunning);
  EXPECT_EQ(QVPreviewSvc::sharedInstance(), nullptr);
  // The counts have to arrive between start and stop.
  EXPECT_EQ(analytics, QStringList({QString("start ") + kQVAnalyticsShutdownTime,
                                    QString(kQVAnalyticsBrowseRootCatalogedFolderCount) + "=0",
                                    QString(kQVAnalyticsBrowseCatalogedFolderCount) + "=0",
                                    QString(kQVAnalyticsBrowseCatalogedPhotoCount) + "=0",
                                    QString("stop ") + kQVAnalyticsShutdownTime}));
  // The worker's stops in order, then the main thread's.
  const QStringList stops = QVStandInJournal::stops();
  // Also covers stops that have no log line of their own, such as QVQtNetwork, QVAIQuickMaskMgr
  // and BRHDRMgr.
  const QStringList order{"QVQtNetwork",
                          "BRFolderPreviewDiscoveryThread",
                          "QVNDCommonPresetMgr",
                          "QVPreviewSvc",
                          "QVAIQuickMaskMgr",
                          "QVPhotoSettingsCacheMgr",
                          "QVExploreService",
                          "QVNDService",
                          "QVMappingService",
                          "QVImageCacheMgr",
                          "BRHDRMgr",
                          "BRFocusStackMgr",
                          "QVCorePixelCreator"};
  EXPECT_EQ(stops, order);

  // A second call does nothing and logs nothing.
  zelktest::LogCapture again;
  HMShutdownCmd::shutdown();
  EXPECT_TRUE(ShutdownLines(again).isEmpty());
  // The journal was not cleared in between, so 13 entries still means that the second call stopped
  // nothing.
  EXPECT_EQ(QVStandInJournal::stops().size(), order.size());
}

TEST_F(ShutdownTest, WithoutACatalogueItsStepsAreSkipped) {
  HMShutdownCmd::Sources sources = FullEdition();
  // The services keep running; shutdown just isn't told of them. Four of the fourteen pairs
  // remain.
  sources.explore = nullptr;
  sources.commonPresetMgr = nullptr;
  sources.preview = nullptr;
  sources.taskMgr = nullptr;  // the task manager's lines stay
  HMShutdownCmd::setSourceProvider([sources] { return sources; });
  zelktest::LogCapture log;
  HMShutdownCmd::shutdown();
  QStringList expected{"Starting Shutdown.", "Shutdown: Stop sources model."};
  expected << Pair("Stopping the task manager", "Stopped the task manager")
           << Pair("Stopping preview discovery", "Stopped preview discovery")
           << Pair("Shutting down Mapping Service", "Shut down Mapping Service")
           << Pair("Shutting down the cache manager", "Shut down the cache manager") << "Shutdown complete in N ms.";
  EXPECT_EQ(ShutdownLines(log), expected);
  EXPECT_EQ(stopped, QStringList({"copy buffer"}));  // the listeners go with the catalogue's steps
  EXPECT_EQ(analytics,
            QStringList({QString("start ") + kQVAnalyticsShutdownTime, QString("stop ") + kQVAnalyticsShutdownTime}));
  // Shutdown was given no preset manager, so the test stops its own before the fixture destroys
  // it.
  presets->shutdown();
}

TEST_F(ShutdownTest, FailedStopsAreLoggedAndTheSequenceGoesOn) {
  struct Row {
    int discovery;
    int explore;
    bool eventLogged;
  };
  const Row rows[] = {{1007, 0, false}, {1003, 0, true}, {0, 1003, false}};
  for (const Row& row : rows) {
    // Without a reset in each round, the second and third rows would run no steps.
    HMShutdownCmd::resetForTesting();
    // Both results are set in every round, so that the 0 in the third row replaces the 1003 of the
    // second.
    QVStandInResults::force("BRFolderPreviewDiscoveryThread::shutdown", row.discovery);
    QVStandInResults::force("QVExploreService::shutdown", row.explore);
    QVStandInResults::force("QVExploreService::makeAnalytics", 1003);  // no counts reported
    analytics.clear();
    HMShutdownCmd::Sources sources = FullEdition();
    HMShutdownCmd::setSourceProvider([sources] { return sources; });
    zelktest::LogCapture log;
    HMShutdownCmd::shutdown();
    const std::string all = log.All();
    // Searches the whole log, not one line. In the third row "1003" does appear, in the Explore
    // Service's own message, so the file name must be absent.
    EXPECT_EQ(all.find("1003") != std::string::npos && all.find("HMShutdownCmd.cpp") != std::string::npos,
              row.eventLogged)
        << row.discovery;
    EXPECT_EQ(all.find("ExploreService::shutdown() error: 1003") != std::string::npos, row.explore == 1003);
    // Only the end is compared, since an event line naming HMShutdownCmd.cpp is picked up by
    // ShutdownLines() too.
    EXPECT_TRUE(ShutdownLines(log).endsWith("Shutdown complete in N ms."));
    // Start and stop only: the forced makeAnalytics result holds back the three counts.
    EXPECT_EQ(analytics.size(), 2);
    // Stopped before the next round's FullEdition() replaces this manager.
    presets->shutdown();
  }
}

}  // namespace
