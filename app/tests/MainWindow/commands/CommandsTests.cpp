// The application commands of the window: one preferences dialog at a time on the page asked
// for, and the preview settings pushed back after it closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <vector>

#include "HMHostConfig.h"
#include "HMImportPresetCmd.h"
#include "HMLearningHub.h"
#include "HMMainWindow.h"
#include "HMPreferencesDialog.h"
#include "HMSettings.h"
#include "HMToolbox.h"
#include "HMUndoCmdExportPresetCategory.h"
#include "HostWindowHarness.h"
#include "HMDevivIzuvaraControlCenter.h"
#include "QVCoreViewController.h"
#include "QVQtCF.h"
#include "ZarvoDovraBrushHelpDialog.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"

namespace moduletest {
namespace {

class Commands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.started());
    pages.clear();
    recordPages(nullptr);  // every dialog of these tests closes as cancelled at once
  }
  void TearDown() override { HMPreferencesDialog::setExecHookForTesting({}); }
  // The page shown when each dialog ran (its tab text), then work a test does while it runs.
  void recordPages(std::function<void()> during) {
    HMPreferencesDialog::setExecHookForTesting([this, during](HMPreferencesDialog& dialog) {
      auto* tabs = dialog.findChild<QTabWidget*>("tabWidget");
      pages.push_back(tabs ? tabs->tabText(tabs->currentIndex()) : QString());
      if (during) during();
      return int(QDialog::Rejected);
    });
  }
  std::vector<QString> pages;
  HMMainWindow& window() { return *harness.window(); }
  HostWindowHarness harness;
};

// Pages -1, 5 and 6 (the sync page is not offered here, so 5 stays on the first page); a second
// request while the dialog runs returns without a second dialog.
TEST_F(Commands, PreferencesOneAtATime) {
  int nested = 0;
  recordPages([&] {
    EXPECT_EQ(HMMainWindow::prefDialogCount, 1);
    ++nested;
    window().doPreferences(KTZPrefsTab(6));
  });
  for (const int page : {-1, 5, 6, 3}) window().doPreferences(KTZPrefsTab(page));
  const QString autoMark = HMHostConfig::sharedInstance()->supportsFindSimilar() ? "Auto Mark" : "General";
  EXPECT_EQ(pages, (std::vector<QString>{"General", "General", autoMark, "General"}));
  EXPECT_EQ(nested, 4);
  EXPECT_EQ(HMMainWindow::prefDialogCount, 0);
}

// Cancelled, the stored preview settings still reach both views.
TEST_F(Commands, PreviewSettingsPushedAfterCancel) {
  HMSettings* settings = HMSettings::sharedInstance();
  QVCoreViewController* preview = window().coreViewController();
  QVCoreViewController* navigator = window().coreViewControllerNav();
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(navigator, nullptr);
  preview->setVidCardStrength(-1.0f);
  preview->setFastPreviewEnabled(!settings->isFastPreviewEnabled());
  navigator->setVidCardStrength(-1.0f);
  const bool navigatorFast = navigator->fastPreviewEnabled();
  window().doPreferences(KTZPrefsTab(-1));
  EXPECT_EQ(preview->vidCardStrength(), settings->getPreviewVidCardStrength());
  EXPECT_EQ(preview->fastPreviewEnabled(), settings->isFastPreviewEnabled());
  EXPECT_EQ(navigator->vidCardStrength(), settings->getPreviewVidCardStrength());
  EXPECT_EQ(navigator->fastPreviewEnabled(), navigatorFast);
}

// The window's forwards reach its toolbox with their arguments unchanged.
TEST_F(Commands, ForwardsReachTheToolbox) {
  HMToolbox* toolbox = window().toolbox();
  ASSERT_NE(toolbox, nullptr);
  HMSettings::sharedInstance()->setAnalyticsPrivacyState(0);
  toolbox->startupAnalytics();
  ASSERT_TRUE(toolbox->analyticsStarted());
  EXPECT_EQ(window().analyticsEnabled(), toolbox->analyticsEnabled());
  QVQtCF::Ref<CFStringRef> feature(QVQtCF::createString(QStringLiteral("Forwarded")));
  window().trackFeature(feature.get());
  window().trackFeatureValue(feature.get(), -7);
  window().trackFeatureStart(feature.get());
  window().trackFeatureStop(feature.get());
  const QVAnalyticsCounts counts = QVAnalyticsGetCounts(toolbox->analyticsClient());
  EXPECT_EQ(counts.features.value("Forwarded"), 1);
  EXPECT_EQ(counts.values.value("Forwarded"), -7);
  EXPECT_EQ(counts.timedStarts.value("Forwarded"), 1);
  EXPECT_EQ(counts.timedStops.value("Forwarded"), 1);
  toolbox->startupAutoUpdate();
  ASSERT_NE(toolbox->updateChecker(), nullptr);
  const int runs = QVAutoUpdateGetCounts(toolbox->updateChecker()).runs;
  window().doCheckUpdate(true);
  window().doCheckUpdate(false);
  EXPECT_EQ(QVAutoUpdateGetCounts(toolbox->updateChecker()).runs, runs + 2);
  EXPECT_EQ(QVAutoUpdateGetCounts(toolbox->updateChecker()).interactiveRuns, 1);
  const int shown = HMLearningHub::sharedInstance()->showCount;
  window().doLearningHub();
  EXPECT_EQ(HMLearningHub::sharedInstance()->showCount, shown + 1);
  QVAnalyticsSetPrivacyAnswer([] { return kQVAnalyticsPrivacyDecline; });
  window().doHelpImproveZarvoProducts();
  EXPECT_FALSE(toolbox->analyticsStarted());
  QVAnalyticsSetPrivacyAnswer({});
  window().doAbout();
  EXPECT_NE(toolbox->aboutBox(), nullptr);
}

// A greeting asked for while a progress runs reaches the toolbox at the first one-second retry
// after the progress has ended, and not before.
TEST_F(Commands, GreetingWaitsForTheProgress) {
  HMLearningHub* hub = HMLearningHub::sharedInstance();
  const int before = hub->showCount;
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  const int handle = progress->beginProgress(nullptr, 0);
  QElapsedTimer clock;
  clock.start();
  window().doShowStartupGreeting(kKTZStartupGreetingLearningHub, {}, false);
  EXPECT_EQ(hub->showCount, before);
  QTest::qWait(1400);
  EXPECT_EQ(hub->showCount, before);
  progress->endProgress(handle);
  // It comes at the next of the once-a-second looks after the end: waited for as an event (a busy
  // machine delays the look, never brings it earlier).
  EXPECT_TRUE(QTest::qWaitFor([&] { return hub->showCount == before + 1; }, 60000));
  EXPECT_EQ(hub->showCount, before + 1);
  EXPECT_GE(clock.elapsed(), 1900);
  // Without a progress it is shown at once.
  window().doShowStartupGreeting(kKTZStartupGreetingLearningHub, {}, false);
  EXPECT_EQ(hub->showCount, before + 2);
}

// The brush example dialog: never shown while the setting is off; closed with its box clear the
// setting stays on, with it ticked the dialog stops for good.
TEST_F(Commands, BrushExampleDialog) {
  HMSettings* settings = HMSettings::sharedInstance();
  int shown = 0;
  bool tick = false;
  // Answers the modal dialog once it is up.
  const auto answer = [&] {
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<ZarvoDovraBrushHelpDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      ++shown;
      dialog->dontShowThisAgainBox()->setChecked(tick);
      dialog->reject();
    });
  };
  settings->setShowDovraBrushExampleDialog(false);
  window().showDovraBrushExampleDialogIfAllowed();
  EXPECT_EQ(shown, 0);
  settings->setShowDovraBrushExampleDialog(true);
  answer();
  window().showDovraBrushExampleDialogIfAllowed();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(settings->showDovraBrushExampleDialog());
  tick = true;
  answer();
  window().showDovraBrushExampleDialogIfAllowed();
  EXPECT_EQ(shown, 2);
  EXPECT_FALSE(settings->showDovraBrushExampleDialog());
}

// Preset import and export run their commands, with the arguments as given.
TEST_F(Commands, PresetCommands) {
  const qsizetype imports = HMImportPresetCmd::journal().size();
  // The file dialog is asked and answered with nothing: no category, no summary.
  QStringList asked;
  HMImportPresetCmd::Choosers choosers;
  choosers.files = [&asked](const QString& filter) {
    asked << filter;
    return QStringList();
  };
  choosers.summary = [&asked](const QString& title, const QString&) { asked << title; };
  HMImportPresetCmd::setChoosersForTesting(choosers);
  window().importPresets();
  HMImportPresetCmd::setChoosersForTesting({});
  EXPECT_EQ(asked, QStringList{HMImportPresetCmd::fileFilter(2)});
  ASSERT_EQ(HMImportPresetCmd::journal().size(), imports + 1);
  EXPECT_TRUE(HMImportPresetCmd::journal().back().first.isEmpty());
  // A category the store does not keep: nothing written, the error told.
  QTemporaryDir out;
  QStringList told;
  ZarvoMessageBox::setResponder([&told](const ZarvoMessageBoxRecord& box) {
    told << box.title + QLatin1Char('|') + box.text;
    return QString();
  });
  EXPECT_EQ(window().exportPresetCategory("category-7", QVQtPath(out.filePath(QStringLiteral("Looks.QVPreset")))), 1016);
  ZarvoMessageBox::setResponder({});
  EXPECT_EQ(told, QStringList{QStringLiteral("Error|Failed to export the Preset Category")});
  EXPECT_TRUE(QDir(out.path()).isEmpty());
}

// The test crash ends the process through a crash, as the crash reporter's test asks.
TEST(CommandsDeath, TestCrash) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        HostWindowHarness harness;
        harness.window()->testCrashReport();
      },
      "");
}

}  // namespace
}  // namespace moduletest
