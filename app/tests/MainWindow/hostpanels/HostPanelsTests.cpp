// The window's panels for the modules: splitter sizes kept per panel arrangement, the side
// panels' expansion by environment and edition, the filmstrip's steps, the window modes, the
// panes, the reset-all wording and where a widget lies.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

#include "BRFullscreenPreviewController.h"
#include "HMMainWindow.h"
#include "HMSettings.h"
#include "HostWindowHarness.h"
#include "KTZTypes.h"
#include "HMDevivIzuvaraControlCenter.h"
#include "ZarvoFilmstrip.h"
#include "ZarvoHSplitter.h"
#include "ZarvoPaneBase.h"
#include "ZarvoPaneControlsWidget.h"
#include "ZarvoPanes.h"
#include "ui_HMMainWindow.h"

namespace moduletest {
namespace {

class HostPanels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.started());
    // Shown (offscreen), so the splitters lay out their parts.
    window().show();
    QCoreApplication::processEvents();
    window().setPluginEnvironment(kKTZPluginEnvironmentLayers);
    ASSERT_EQ(window().pluginEnvironment(), kKTZPluginEnvironmentLayers);
  }
  HMMainWindow& window() { return *harness.window(); }
  Ui::HMMainWindow* ui() { return harness.ui(); }
  static HMSettings* settings() { return HMSettings::sharedInstance(); }

  HostWindowHarness harness;
};

// Each arrangement of the side panels saves under its own key, with the collapsed panel as 0.
TEST_F(HostPanels, SplitterSizesPerArrangement) {
  const struct {
    bool left, right;
    const char* key;
  } cases[] = {{true, true, "SplitterSizes-Both"},
               {false, true, "SplitterSizes-Right"},
               {true, false, "SplitterSizes-Left"},
               {false, false, "SplitterSizes-None"}};
  for (const auto& c : cases) {
    window().setLeftAndRightPanelExpanded(true);
    window().setLeftSidePanelExpanded(c.left);
    window().setRightSidePanelExpanded(c.right);
    EXPECT_EQ(ui()->mLeftPanel->isHidden(), !c.left) << c.key;
    EXPECT_EQ(ui()->mRightPanel->isHidden(), !c.right) << c.key;
    window().saveSplitterSizes();
    EXPECT_EQ(settings()->horzSplitterSizesKey(), QString::fromLatin1(c.key));
    EXPECT_EQ(window().isLeftSidePanelExpanded(), c.left) << c.key;
    EXPECT_EQ(window().isRightSidePanelExpanded(), c.right) << c.key;
    const QList<int> stored = settings()->getHorzSplitterSizes();
    ASSERT_EQ(stored.size(), 3) << c.key;
    EXPECT_EQ(stored[0] == 0, !c.left) << c.key;
    EXPECT_EQ(stored[2] == 0, !c.right) << c.key;
  }
}

// A stored list of the wrong length, or with an entry that is no number or is negative, leaves
// the splitter as it is.
TEST_F(HostPanels, RestoreTakesOnlyWholeLists) {
  const QString horizontal = settings()->horzSplitterSizesKey();
  settings()->setDirectValue(horizontal, QStringList{"300", "700", "320"});
  window().restoreSplitterSizes();
  const QList<int> restored = ui()->mHorzSplitter->sizes();
  ASSERT_EQ(restored.size(), 3);
  const QList<QStringList> wrong = {{"300", "700"}, {"1", "2", "3", "4"}, {"300", "x", "320"}, {"300", "-5", "320"}};
  for (const QStringList& list : wrong) {
    settings()->setDirectValue(horizontal, list);
    window().restoreSplitterSizes();
    EXPECT_EQ(ui()->mHorzSplitter->sizes(), restored) << list.join(',').toStdString();
  }
  const QString vertical = settings()->vertSplitterSizesKey();
  settings()->setDirectValue(vertical, QStringList{"600", "100"});
  window().restoreVertSplitterSizes();
  const QList<int> vertSizes = ui()->mVertSplitter->sizes();
  for (const QStringList& list : QList<QStringList>{{"600"}, {"600", "100", "5"}, {"y", "100"}}) {
    settings()->setDirectValue(vertical, list);
    window().restoreVertSplitterSizes();
    EXPECT_EQ(ui()->mVertSplitter->sizes(), vertSizes) << list.join(',').toStdString();
  }
}

// Outside the standard environment the flags are stored and no splitter moves; an edition
// without a left panel neither stores nor moves the left one.
TEST_F(HostPanels, ExpansionByEnvironmentAndEdition) {
  QLabel light;
  window().registerEnvironment(kKTZPluginEnvironmentBrowseLight, &light);
  window().setPluginEnvironment(kKTZPluginEnvironmentBrowseLight);
  window().setLeftAndRightPanelExpanded(false);
  EXPECT_FALSE(window().isLeftSidePanelExpanded());
  EXPECT_FALSE(window().isRightSidePanelExpanded());
  EXPECT_FALSE(ui()->mLeftPanel->isHidden());
  EXPECT_FALSE(ui()->mRightPanel->isHidden());
  window().setPluginEnvironment(kKTZPluginEnvironmentLayers);
  window().setLeftAndRightPanelExpanded(true);

  HostWindowHarness noLeftPanel(19);
  ASSERT_TRUE(noLeftPanel.started());
  HMMainWindow& other = *noLeftPanel.window();
  other.setPluginEnvironment(kKTZPluginEnvironmentLayers);
  ASSERT_TRUE(other.isLeftSidePanelExpanded());
  other.setLeftSidePanelExpanded(false);
  EXPECT_TRUE(other.isLeftSidePanelExpanded());
  EXPECT_FALSE(noLeftPanel.ui()->mLeftPanel->isHidden());
  other.setRightSidePanelExpanded(false);
  EXPECT_FALSE(other.isRightSidePanelExpanded());
  EXPECT_TRUE(noLeftPanel.ui()->mRightPanel->isHidden());
}

// The flag is stored first: collapsing saves under the closed key, expanding restores the open
// key's sizes; the filmstrip shows and hides with it.
TEST_F(HostPanels, FilmstripStepsSeenThroughTheKeys) {
  window().setFilmstripExpanded(true);
  EXPECT_TRUE(window().isFilmstripExpanded());
  EXPECT_FALSE(window().filmstripWidget()->widget()->isHidden());
  settings()->setDirectValue(QStringLiteral("SplitterSizes-Filmstrip-Open"), QStringList{"640", "120"});
  settings()->setDirectValue(QStringLiteral("SplitterSizes-Filmstrip-Closed"), QVariant());
  window().setFilmstripExpanded(false);
  EXPECT_FALSE(window().isFilmstripExpanded());
  EXPECT_TRUE(window().filmstripWidget()->widget()->isHidden());
  // Saved under the closed key, the open key untouched.
  EXPECT_EQ(settings()->directValue(QStringLiteral("SplitterSizes-Filmstrip-Closed"), QVariant()).toStringList().size(),
            2);
  EXPECT_EQ(settings()->directValue(QStringLiteral("SplitterSizes-Filmstrip-Open"), QVariant()).toStringList(),
            (QStringList{"640", "120"}));
  window().setFilmstripExpanded(true);
  EXPECT_EQ(ui()->mVertSplitter->sizes().size(), 2);
  EXPECT_GT(ui()->mVertSplitter->sizes().value(1), 0);
}

// The window's own full-screen command while full-screen preview is on only leaves the preview
// (the previewer back in its place, the window as it was); then it toggles full screen.
TEST_F(HostPanels, WindowModes) {
  BRFullscreenPreviewController* fullscreen = BRFullscreenPreviewController::sharedInstance();
  QWidget* previewer = window().preview2();
  QWidget* home = previewer->parentWidget();
  fullscreen->startFullScreenPreview();
  ASSERT_TRUE(fullscreen->isShowingFullScreenPreview());
  EXPECT_TRUE(window().isFullScreen());
  EXPECT_NE(previewer->parentWidget(), home);
  window().toggleFullScreen();
  EXPECT_FALSE(fullscreen->isShowingFullScreenPreview());
  EXPECT_EQ(previewer->parentWidget(), home);
  EXPECT_FALSE(window().isFullScreen());
  window().toggleFullScreen();
  EXPECT_TRUE(window().isFullScreen());
  window().toggleFullScreen();
  EXPECT_FALSE(window().isFullScreen());
}

TEST_F(HostPanels, PanesAndPanels) {
  KTZHost* host = &window();
  ZarvoPanes* panes = ui()->mControlPanes;
  auto* panel = new ZarvoPaneControlsWidget;
  auto* pane = new ZarvoPaneBase;
  host->addPanel(panel, true, true, true);
  host->addPane(pane);
  EXPECT_EQ(panes->panes(), (QList<QWidget*>{panel, pane}));
  host->setPanelVisible(panel, false);
  EXPECT_TRUE(panel->isHidden());
  host->setPaneVisible(pane, false);
  EXPECT_TRUE(pane->isHidden());
  host->setPanesSoloEnabled(true);
  EXPECT_TRUE(panes->soloEnabled());
  host->addPanel(nullptr, false, false, false);
  host->addPane(nullptr);
  host->setPaneVisible(nullptr, true);
  EXPECT_EQ(panes->panes().size(), 2);
  host->removePanel(panel);
  host->removePane(pane);
  EXPECT_TRUE(panes->panes().isEmpty());
  delete panel;
  delete pane;
}

TEST_F(HostPanels, ResetAllWordingAndPlaces) {
  const struct {
    bool all;
    const char *text, *tip;
  } cases[] = {{true, "Reset All", "Reset All Settings"}, {false, "Reset Layer", "Reset Layer"}};
  for (const auto& c : cases) {
    window().updateResetAllText(c.all);
    EXPECT_EQ(ui()->mButtonResetAll->text(), QString::fromLatin1(c.text));
    EXPECT_EQ(ui()->mButtonResetAll->toolTip(), QString::fromLatin1(c.tip));
  }
  EXPECT_FALSE(window().isInTopWidget(nullptr));
  EXPECT_FALSE(window().isInTopWidget(ui()->mBackgroundProgressControls));
  for (QWidget* widget : {static_cast<QWidget*>(ui()->mControlPanes), static_cast<QWidget*>(ui()->mButtonResetAll),
                          static_cast<QWidget*>(ui()->mAppName)})
    EXPECT_EQ(window().isInTopWidget(widget), ui()->mTopWidget->isAncestorOf(widget))
        << widget->objectName().toStdString();
  // The right side: the expanded right panel in the standard environment and the visible bumper.
  window().setRightSidePanelExpanded(false);
  const int collapsed = window().getVisibleRightSideWidth();
  window().setRightSidePanelExpanded(true);
  EXPECT_EQ(window().getVisibleRightSideWidth(), collapsed + ui()->mRightPanel->width());
}

}  // namespace
}  // namespace moduletest
