// The bumpers' fixed buttons: the arrows by edition and kept in step through the hub, the left
// bottom well's buttons in order (the sync status one only with the sync service), and what
// their clicks reach.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLayout>
#include <QTabWidget>
#include <QTest>

#include "HMEmitter.h"
#include "HMHostConfig.h"
#include "HMLearningHub.h"
#include "KTZTypes.h"
#include "HMMainWindow.h"
#include "HMSettings.h"
#include "HMPreferencesDialog.h"
#include "HostWindowHarness.h"
#include "HMDevivIzuvaraControlCenter.h"
#include "ZarvoDoubleArrowButton.h"
#include "ui_HMMainWindow.h"

namespace moduletest {
namespace {

// The object names of the buttons in a well, in layout order.
QStringList WellButtons(QWidget* well) {
  QStringList names;
  QLayout* layout = well->layout();
  for (int i = 0; layout && i < layout->count(); ++i)
    if (QWidget* widget = layout->itemAt(i)->widget())
      if (!widget->objectName().isEmpty()) names.append(widget->objectName());
  return names;
}

// By edition: the right arrow always, the left one with a left panel; in the left bottom well
// the sync status button (with the sync service), then preferences, then learning hub.
TEST(BumperEditions, ArrowsAndButtons) {
  const struct {
    int edition;
    bool left, sync;
  } cases[] = {{1, true, true}, {3, true, false}, {19, false, false}};
  for (const auto& c : cases) {
    HostWindowHarness harness(c.edition);
    ASSERT_TRUE(harness.started()) << c.edition;
    HMMainWindow& window = *harness.window();
    ASSERT_EQ(window.initializeBumperArrows(), 0);
    ASSERT_EQ(window.initializeBumperHelpAndPrefs(), 0);
    // Without a document the tool wells are enabled only when always on.
    window.setToolWellAlwaysOn(true);
    ASSERT_NE(window.rightToggleArrow(), nullptr) << c.edition;
    EXPECT_EQ(window.rightToggleArrow()->toolTip(), "Show/Hide Right Pane...");
    EXPECT_TRUE(WellButtons(harness.ui()->mRightFooterUtilityToolWell).contains("mRightToggleArrow")) << c.edition;
    EXPECT_EQ(window.leftToggleArrow() != nullptr, c.left) << c.edition;
    if (c.left) {
      EXPECT_EQ(window.leftToggleArrow()->toolTip(), "Show/Hide Left Pane...");
      EXPECT_TRUE(WellButtons(harness.ui()->mLeftFooterUtilityToolWell).contains("mLeftToggleArrow"));
    }
    QStringList want{"mPrefsButton", "mLearningHubButton"};
    if (c.sync) want.prepend("mSyncStatusButton");
    EXPECT_EQ(WellButtons(harness.ui()->mLeftBottomUtilityToolWell), want) << c.edition;
    EXPECT_EQ(window.prefsButton()->toolTip(), "Open the preferences dialog");
    EXPECT_EQ(window.learningHubButton()->toolTip(), "Open the Learning Hub");
    EXPECT_FALSE(window.prefsButton()->icon().isNull());
    EXPECT_FALSE(window.learningHubButton()->icon().isNull());
    EXPECT_EQ(window.syncStatusButton() != nullptr, c.sync);
    if (c.sync) {
      EXPECT_EQ(window.syncStatusButton()->toolTip(), "Zelk Cloud Sync Status");
      EXPECT_FALSE(window.syncStatusButton()->icon().isNull());
      EXPECT_EQ(window.cloudControlCenter()->toolButton(), window.syncStatusButton());
      // Before the sync service has reported, the panel has nothing to show and the button offers
      // nothing; from the first report on, a click opens the panel beside the button.
      EXPECT_FALSE(window.syncStatusButton()->isEnabled());
      IQVDevivIzuvaraControlCenter::_Status report;
      window.cloudControlCenter()->status(report);
      EXPECT_TRUE(QTest::qWaitFor([&] { return window.syncStatusButton()->isEnabled(); }, 30000));
      window.syncStatusButton()->click();
      EXPECT_EQ(window.cloudControlCenter()->openCount(), 1);
      const QPoint corner = window.syncStatusButton()->mapToGlobal(
          QPoint(window.syncStatusButton()->width(), window.syncStatusButton()->height()));
      EXPECT_EQ(window.cloudControlCenter()->openedAt(), corner);
    }
    // Without a left arrow the hub's left-panel signal changes nothing.
    emit HMEmitter::getSharedInstance()->leftSidePanelExpanded(false);
  }
}

class Bumpers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.started());
    ASSERT_EQ(window().initializeBumperArrows(), 0);
    ASSERT_EQ(window().initializeBumperHelpAndPrefs(), 0);
    window().setToolWellAlwaysOn(true);
  }
  HMMainWindow& window() { return *harness.window(); }
  HostWindowHarness harness;
};

// The arrows follow the hub: the left one shows the left panel's expansion, the right one its
// negation; a click toggles the panel and the arrow follows.
TEST_F(Bumpers, ArrowsFollowTheHub) {
  HMEmitter* hub = HMEmitter::getSharedInstance();
  for (const bool expanded : {false, true}) {
    emit hub->leftSidePanelExpanded(expanded);
    emit hub->rightSidePanelExpanded(expanded);
    EXPECT_EQ(window().leftToggleArrow()->doubleArrowState(), expanded);
    EXPECT_EQ(window().rightToggleArrow()->doubleArrowState(), !expanded);
  }
  window().show();
  QCoreApplication::processEvents();
  window().setPluginEnvironment(kKTZPluginEnvironmentLayers);
  for (ZarvoDoubleArrowButton* arrow : {window().leftToggleArrow(), window().rightToggleArrow()}) {
    const bool left = arrow == window().leftToggleArrow();
    const bool before = left ? window().isLeftSidePanelExpanded() : window().isRightSidePanelExpanded();
    arrow->click();
    const bool after = left ? window().isLeftSidePanelExpanded() : window().isRightSidePanelExpanded();
    EXPECT_EQ(after, !before) << left;
    EXPECT_EQ(arrow->doubleArrowState(), left ? after : !after) << left;
  }
}

// The preferences button opens the dialog on its own page (-1); the learning hub button asks
// the hub to show itself.
TEST_F(Bumpers, PreferencesAndLearningHubButtons) {
  int runs = 0;
  HMPreferencesDialog::setExecHookForTesting([&](HMPreferencesDialog& dialog) {
    ++runs;
    auto* tabs = dialog.findChild<QTabWidget*>("tabWidget");
    EXPECT_EQ(tabs ? tabs->currentIndex() : -1, 0);
    return int(QDialog::Rejected);
  });
  window().prefsButton()->click();
  HMPreferencesDialog::setExecHookForTesting({});
  EXPECT_EQ(runs, 1);
  // Without an address the hub has nothing to open: its button does not offer itself.
  const int shown = HMLearningHub::sharedInstance()->showCount;
  EXPECT_FALSE(window().learningHubButton()->isEnabled());
  window().learningHubButton()->click();
  EXPECT_EQ(HMLearningHub::sharedInstance()->showCount, shown);
  HMSettings::sharedInstance()->setDirectValue(QStringLiteral("TestLearningHubUrl"), QStringLiteral("http://127.0.0.1:9/hub"));
  window().validateToolWell();
  EXPECT_TRUE(window().learningHubButton()->isEnabled());
  window().learningHubButton()->click();
  EXPECT_EQ(HMLearningHub::sharedInstance()->showCount, shown + 1);
  HMSettings::sharedInstance()->setDirectValue(QStringLiteral("TestLearningHubUrl"), QString());
}

}  // namespace
}  // namespace moduletest
