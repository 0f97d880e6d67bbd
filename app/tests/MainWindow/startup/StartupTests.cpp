// The main window's ordered start-up: the memory budgets, the order in which the services and
// stand-ins start for each edition, what a failing step does to the launch, and the files that
// crashed the last run reaching the catalogue and the previews.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "HMBadFileTracker.h"
#include "HMHostConfig.h"
#include "HMCopyPasteBuffer.h"
#include "HMMainWindow.h"
#include "HMSettings.h"
#include "BRDetailViewCache.h"
#include "HMFileOpService.h"
#include "BRPublishController.h"
#include "QVExploreService.h"
#include "QVPreviewSvc.h"
#include "QVQtCF.h"
#include "QVShortcutManager.h"
#include "QVStandInJournal.h"
#include "QVStandInResults.h"
#include "ZarvoMessageBox.h"
#include "ZelkTestSupport.h"

namespace {

constexpr uint64_t kGiB = 1024ull * 1024 * 1024;

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    UseEdition("<------,01,03,00,------>");
    ZarvoMessageBox::setResponder([](const ZarvoMessageBoxRecord&) { return QStringLiteral("OK"); });
    QVStandInJournal::clear();
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    QVStandInResults::clear();
    QVStandInJournal::clear();
    UseEdition("<------,01,03,00,------>");
  }
  static void UseEdition(const char* descriptor) {
    CFStringRef text = QVQtCF::createString(QString::fromLatin1(descriptor));
    ASSERT_EQ(HMHostConfig::sharedInstance()->initializeWithDescriptor(text), 0) << descriptor;
    CFRelease(text);
  }
  // The journal's entries that are among names, in journal order.
  static QStringList Started(const QStringList& names) {
    QStringList seen;
    for (const QString& name : QVStandInJournal::starts())
      if (names.contains(name)) seen.append(name);
    return seen;
  }
};

// The stand-ins and stubs of the start-up, in the order the launch starts them.
const QStringList kStartOrder = {"QVHttp",
                                 "PCStackCtrlr",
                                 "GDStackCtrlr",
                                 "QVQtNetwork",
                                 "HMSidecarUpdateDialog",
                                 "QVCoreStackConfig2",
                                 "QVNDCommonPresetMgr",
                                 "QVNDService",
                                 "QVLensMgr",
                                 "QVAIQuickMaskMgr",
                                 "HMDevivIzuvaraMigrator",
                                 "QVDevivIzuvara",
                                 "HMDevivIzuvaraConfig",
                                 "HMAssetMgrListener",
                                 "HMFileOpServiceDelegateShared",
                                 "HMExportMgr",
                                 "HMBatchMgr",
                                 "BRPublishController",
                                 "QVExportCacheMgr",
                                 "QVCoreStackBundlePortrait",
                                 "QVShortcutManager"};

// The budgets: the write budget is (W - 10) % of the base, in KiB; the detail cache a quarter
// of P % of the machine's memory, never under 2 GiB.
TEST_F(Startup, MemoryBudgets) {
  struct Case {
    uint64_t physical, machine;
    double imagePercent;
    int writePercent;
    uint64_t writeKiB, detail;
  } cases[] = {
      {16 * kGiB, 16 * kGiB, 0.0, 25, uint64_t(16 * kGiB * 0.15 / 1024), 2147483648ull},
      {16 * kGiB, 16 * kGiB, 80.0, 25, 2013266, 3435973836ull},
      {16 * kGiB, 16 * kGiB, 80.0, 10, 0, 3435973836ull},
      {16 * kGiB, 16 * kGiB, 80.0, 5, 0, 3435973836ull},  // under 10 % leaves nothing, not a wrapped count
      {4 * kGiB, 4 * kGiB, 80.0, 25, 503316, 2147483648ull},
      {0, 0, 80.0, 25, 0, 2147483648ull},
  };
  for (const Case& c : cases) {
    const HMMainWindow::MemoryBudgets budgets =
        HMMainWindow::memoryBudgets(c.physical, c.machine, c.imagePercent, c.writePercent);
    EXPECT_NEAR(double(budgets.imageCacheWriteBudgetKiB), double(c.writeKiB), 1.0)
        << c.physical << " " << c.imagePercent << " " << c.writePercent;
    EXPECT_EQ(budgets.detailViewCacheLimit, c.detail) << c.physical << " " << c.imagePercent;
  }
}

// The full edition starts every stand-in in order; the store build skips the cloud; an edition
// without portraits skips the portrait styles, one without shared presets their manager. The
// launch then counts itself.
TEST_F(Startup, JournalPerEdition) {
  struct Edition {
    const char* descriptor;
    QStringList skipped;
  } editions[] = {{"<------,01,03,00,------>", {}},
                  {"<------,01,01,01,------>",
                   {"HMDevivIzuvaraMigrator", "QVDevivIzuvara", "HMDevivIzuvaraConfig", "HMAssetMgrListener"}},
                  {"<------,19,03,00,------>", {"QVCoreStackBundlePortrait"}}};
  for (const Edition& e : editions) {
    UseEdition(e.descriptor);
    if (e.skipped.contains("QVCoreStackBundlePortrait")) {
      ASSERT_FALSE(HMHostConfig::sharedInstance()->supportsPortrait());
    }
    QVStandInJournal::clear();
    const int launches = HMSettings::sharedInstance()->applicationLaunchCount();
    HMMainWindow window;
    ASSERT_EQ(window.appDidFinishLaunching(false), 0) << e.descriptor;
    EXPECT_TRUE(window.launched());
    EXPECT_TRUE(window.acceptDrops());
    EXPECT_NE(window.taskMgr(), nullptr);
    EXPECT_NE(window.volumeChangeListener(), nullptr);
    EXPECT_EQ(HMSettings::sharedInstance()->applicationLaunchCount(), launches + 1);
    QStringList expected = kStartOrder;
    for (const QString& name : e.skipped) expected.removeAll(name);
    if (!HMHostConfig::sharedInstance()->supportsCommonPresets()) expected.removeAll("QVNDCommonPresetMgr");
    EXPECT_EQ(Started(kStartOrder).join(' ').toStdString(), expected.join(' ').toStdString()) << e.descriptor;
    // The shortcut manager keeps the settings as its store and the edition, and the window listens to it.
    QVShortcutManager* shortcuts = QVShortcutManager::instance();
    EXPECT_EQ(shortcuts->shortcutSettings(), static_cast<IQVShortcutSettings*>(HMSettings::sharedInstance()));
    EXPECT_EQ(shortcuts->hostConfig(), static_cast<IQVHostConfig*>(HMHostConfig::sharedInstance()));
    EXPECT_NE(shortcuts->stylesManager(), nullptr);
    EXPECT_TRUE(shortcuts->isListener(&window)) << e.descriptor;
  }
}

// Fatal steps end the launch with their code (the window stays unlaunched, nothing after the
// step starts, the failure is logged with the two texts); logged steps only log; ignored steps
// change nothing.
TEST_F(Startup, FailingSteps) {
  enum Kind { kFatal, kLogged, kIgnored };
  struct Step {
    const char* operation;
    const char* startedName;
    Kind kind;
  } steps[] = {
      {"QVHttp::startup", "QVHttp", kFatal},
      {"PCStackCtrlr::registerModel", "PCStackCtrlr", kFatal},
      {"GDStackCtrlr::registerModel", "GDStackCtrlr", kFatal},
      {"QVQtNetwork::startListening", "QVQtNetwork", kFatal},
      {"QVBackgroundTaskMgr::initialize", nullptr, kFatal},
      {"QVCoreStackConfig2::initialize", "QVCoreStackConfig2", kFatal},
      {"QVNDService::initialize", "QVNDService", kFatal},
      {"QVLensMgr::initialize", "QVLensMgr", kFatal},
      {"QVAIQuickMaskMgr::startup", "QVAIQuickMaskMgr", kFatal},
      {"QVDevivIzuvara::startup", "QVDevivIzuvara", kLogged},
      {"HMDevivIzuvaraConfig::initialize", "HMDevivIzuvaraConfig", kLogged},
      {"QVDevivIzuvara::initialize", "HMDevivIzuvaraConfig", kLogged},
      {"HMExportMgr::initialize", "HMExportMgr", kFatal},
      {"HMBatchMgr::initialize", "HMBatchMgr", kFatal},
      {"QVExportCacheMgr::initialize", "QVExportCacheMgr", kFatal},
  };
  for (const Step& step : steps) {
    QVStandInResults::clear();
    QVStandInJournal::clear();
    QVStandInResults::force(step.operation, 1025);
    zelktest::LogCapture log;
    HMMainWindow window;
    const int code = window.appDidFinishLaunching(false);
    const QStringList started = QVStandInJournal::starts();
    if (step.kind == kFatal) {
      EXPECT_EQ(code, 1025) << step.operation;
      EXPECT_FALSE(window.launched()) << step.operation;
      EXPECT_FALSE(started.contains("QVExportCacheMgr") && QString(step.operation) != "QVExportCacheMgr::initialize")
          << step.operation;
      EXPECT_TRUE(log.Contains("HMMainWindow::initialize() ")) << step.operation;
      EXPECT_TRUE(log.Contains("HMMainWindow::appDidFinishLaunching() ")) << step.operation;
      EXPECT_TRUE(log.Contains("Event (1025) on line ")) << step.operation;
    } else {
      EXPECT_EQ(code, 0) << step.operation;
      EXPECT_TRUE(window.launched()) << step.operation;
      EXPECT_TRUE(started.contains("QVExportCacheMgr")) << step.operation;
      EXPECT_EQ(log.Contains("Event (1025) on line "), step.kind == kLogged) << step.operation;
      EXPECT_FALSE(log.Contains("HMMainWindow::initialize() ")) << step.operation;
      EXPECT_NE(HMCopyPasteBuffer::sharedInstance(), nullptr) << step.operation << ": the copy buffer is up";
    }
    if (step.startedName) { EXPECT_TRUE(started.contains(step.startedName)) << step.operation; }
  }
}

// A cancelled step ends the launch without an event line.
TEST_F(Startup, CancelledStepIsNotLogged) {
  QVStandInResults::force("HMExportMgr::initialize", 1007);
  zelktest::LogCapture log;
  HMMainWindow window;
  EXPECT_EQ(window.appDidFinishLaunching(false), 1007);
  EXPECT_FALSE(log.Contains("Event (1007)"));
  EXPECT_FALSE(window.launched());
}

// The consistency check flag is cleared once handed over; the detail cache keeps its limit.
TEST_F(Startup, ConsistencyFlagAndDetailLimit) {
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setRunExploreServiceConsistencyCheck(1);
  HMMainWindow window;
  ASSERT_EQ(window.appDidFinishLaunching(false), 0);
  EXPECT_EQ(settings->runExploreServiceConsistencyCheck(), 0);
  EXPECT_GE(BRDetailViewCache::sharedInstance()->limit(), 2147483648ull);
}

TEST_F(Startup, FilesThatCrashedTheLastRunReachTheCatalogueAndThePreviews) {
  const std::string folder = HMBadFileTracker::sharedInstance()->appDataPath().toStdString();
  zelktest::WriteFile(folder + "/LastRunCorruptFiles.log", "/photos/crashed.nef\r\n/photos/elsewhere.jpg\r\n");
  QVExploreService::sharedInstance()->addPhotoForTesting(QVQtPath("/photos/crashed.nef"));
  HMMainWindow window;
  ASSERT_EQ(window.appDidFinishLaunching(false), 0);
  EXPECT_EQ(QVExploreService::sharedInstance()->updatedPathsForTesting(), QStringList({"/photos/crashed.nef"}));
  ASSERT_NE(QVPreviewSvc::sharedInstance(), nullptr);
  QStringList excluded;
  for (const QVQtPath& path : QVPreviewSvc::sharedInstance()->exclusionList()) excluded << path.path();
  EXPECT_EQ(excluded, QStringList({"/photos/crashed.nef", "/photos/elsewhere.jpg"}));
}

}  // namespace
