// The edit view over a real controller and document: the personality tabs in their order, the
// develop column's four panes in theirs, the tab switch with the reset tool tip and the left
// tabs, the zoom kept between visits, and the tab connection made once per activation.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollBar>

#include <QMainWindow>
#include <QUndoView>
#include <QVBoxLayout>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCOverallSettingsWidget.h"
#include "PCPersona.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCSubView.h"
#include "PCView.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackPane.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStatics.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "ZarvoPanes.h"
#include "ZarvoScrollArea.h"

#include "ZarvoTabbedWidget.h"

namespace {

const QString& Develop() { return HMConstants::kQVKTZPluginIDDevelop; }
const QString& Effects() { return HMConstants::kQVKTZPluginIDDovraEffects; }
const QString& Local() { return HMConstants::kQVKTZPluginIDLocalAdjustments; }

class PanelHost : public KTZHostTestBase {
 public:
  PanelHost() {
    window.resize(900, 600);
    panel = new QWidget(&window);
    new QVBoxLayout(panel);
    view = new QVCoreView(&window);
    viewController.setView(view);
  }
  QWidget* hostWindow() override { return &window; }
  QWidget* rightWidgetNDE() override { return panel; }
  QVCoreViewController* coreViewController() override { return &viewController; }
  void setLeftTabWidgetVisible(const QString& name, bool visible) override {
    leftTabs << (visible ? "show " : "hide ") + name;
  }
  bool isLeftTabWidgetSelected(const QString& name) const override { return name == selected; }
  void selectLeftTabWidget(const QString& name) override {
    selected = name;
    leftTabs << "select " + name;
  }
  QMainWindow window;
  QWidget* panel = nullptr;
  QVCoreView* view = nullptr;
  QVCoreViewController viewController;
  QStringList leftTabs;
  QString selected;
};

class EditViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    controller = QVRef<PCController>(new PCController(stack));
    ASSERT_EQ(controller->setupPersonas({Local(), Effects(), Develop()}), 0);
    ASSERT_EQ(controller->setupUI(&host), 0);
  }
  void TearDown() override {
    if (active) controller->deactivate(false);
    controller->cleanup(true);
  }
  int Activate() {
    docCtrlr = QVRef<PCStackDocCtrlr>(new PCStackDocCtrlr());
    docCtrlr->setCanvasRect100(_QVRectF{0, 0, 60, 40});
    run.personalityID = Develop();
    active = true;
    return controller->activate(&host, run, nullptr, true, docCtrlr.get(), false);
  }
  PCView* View() { return PCView::of(controller.get()); }
  KTZUndoStack stack;
  PanelHost host;
  KTZRunInfo run;
  QVRef<PCController> controller;
  QVRef<PCStackDocCtrlr> docCtrlr;
  bool active = false;
};

TEST_F(EditViewTest, TabsAndTheDevelopColumnInTheirOrder) {
  ASSERT_EQ(Activate(), 0);
  // Develop first whatever the order the personas were given in; only personas with a sub-view.
  EXPECT_EQ(View()->tabTitles(), QStringList({"Develop", "Effects", "Local"}));
  EXPECT_EQ(View()->tabStrip()->selectedTab(), "Develop");
  EXPECT_EQ(View()->container()->parentWidget(), host.panel) << "the view lives in the host's right panel";
  // The four develop panes in their fixed order; the tone and colour pane is bound to its bundle.
  EXPECT_EQ(View()->currentPaneTitles(), QStringList({"Tone & Color", "Transform", "Details", "Lens Correction"}));
  PCSubView* develop = View()->currentSubView();
  ASSERT_NE(develop, nullptr);
  EXPECT_TRUE(develop->isDevelop());
  EXPECT_TRUE(develop->hasGroupID(PCModel::groupClassID(PCModel::kGroupTransform)));
  EXPECT_FALSE(develop->hasGroupID(PCModel::groupClassID(PCModel::kGroupEffects)));
  EXPECT_EQ(View()->resetToolTip(), "Reset Develop");
  // A reload that rebuilds makes no second set of panes.
  EXPECT_EQ(View()->reload(true), 0);
  EXPECT_EQ(View()->currentPaneTitles().size(), 4);
}

TEST_F(EditViewTest, TabSelectionSwitchesAndSetsTheResetToolTip) {
  ASSERT_EQ(Activate(), 0);
  ZarvoTabbedWidget* tabs = View()->tabStrip();
  struct Case {
    QString tab;
    QString persona;
    QString toolTip;
  } cases[] = {
      // The current tab switches nothing; the tool tip is the tab id.
      {"Develop", Develop(), "Reset Develop"},
      // A switch to Local names the part in full.
      {"Local", Local(), "Reset Local Adjustments"},
      // Selected again: the tab id itself.
      {"Local", Local(), "Reset Local"},
      {"Effects", Effects(), "Reset Effects"},
      {"Develop", Develop(), "Reset Develop"},
  };
  for (const Case& c : cases) {
    View()->stackTabSelected(c.tab);
    EXPECT_EQ(controller->currentPersonalityID(), c.persona) << c.tab.toStdString();
    EXPECT_EQ(tabs->selectedTab(), c.tab) << c.tab.toStdString();
    EXPECT_EQ(View()->resetToolTip(), c.toolTip) << c.tab.toStdString();
    EXPECT_TRUE(controller->personaWithID(c.persona)->isActive());
  }
  // The Effects tab shows its two left tabs and ends on Presets; leaving it while Filters is
  // selected moves the selection to Presets before Filters is hidden.
  host.leftTabs.clear();
  View()->stackTabSelected("Effects");
  EXPECT_EQ(host.leftTabs.mid(host.leftTabs.size() - 4),
            QStringList({"show Filters", "show preview_toggle", "select Filters", "select Presets"}));
  host.selected = HMConstants::kFiltersTabName;
  host.leftTabs.clear();
  View()->stackTabSelected("Develop");
  EXPECT_EQ(host.leftTabs.mid(host.leftTabs.size() - 3),
            QStringList({"select Presets", "hide Filters", "hide preview_toggle"}));
  // A click on a tab reaches the same road.
  tabs->selectTab("Local");
  EXPECT_EQ(controller->currentPersonalityID(), Local());
  // An id without a sub-view is refused and nothing moves.
  EXPECT_EQ(View()->switchPersonality("no.such.persona"), 1016);
  EXPECT_EQ(tabs->selectedTab(), "Local");
}

TEST_F(EditViewTest, UndoDocksListTheirStacksInTheWindowsRightArea) {
  ASSERT_EQ(Activate(), 0);
  const auto stackOf = [](QDockWidget* dock) {
    auto* view = dock ? qobject_cast<QUndoView*>(dock->widget()) : nullptr;
    return view ? view->stack() : nullptr;
  };
  View()->debugCreateUndoDockWidget();
  QPointer<QDockWidget> first = View()->undoDock();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->windowTitle(), QStringLiteral("UndoStack"));
  EXPECT_EQ(host.window.dockWidgetArea(first), Qt::RightDockWidgetArea);
  EXPECT_EQ(stackOf(first), &stack);
  // Asked again: the earlier dock goes, one new dock lists the stack.
  View()->debugCreateUndoDockWidget();
  EXPECT_TRUE(first.isNull());
  ASSERT_NE(View()->undoDock(), nullptr);
  EXPECT_EQ(host.window.findChildren<QDockWidget*>().size(), 1);
  // Without an override stack the override dock is not made.
  View()->debugCreateOverrideUndoDockWidget();
  EXPECT_EQ(View()->overrideUndoDock(), nullptr);
  // While an override stack is in force: the module's dock is removed and none made; the
  // override dock lists the override stack.
  KTZUndoStack override;
  controller->setOverrideUndoStack(&override);
  QPointer<QDockWidget> second = View()->undoDock();
  View()->debugCreateUndoDockWidget();
  EXPECT_TRUE(second.isNull());
  EXPECT_EQ(View()->undoDock(), nullptr);
  View()->debugCreateOverrideUndoDockWidget();
  ASSERT_NE(View()->overrideUndoDock(), nullptr);
  EXPECT_EQ(View()->overrideUndoDock()->windowTitle(), QStringLiteral("Override UndoStack"));
  EXPECT_EQ(stackOf(View()->overrideUndoDock()), &override);
  controller->setOverrideUndoStack(nullptr);
}

TEST_F(EditViewTest, ZoomIsKeptBetweenVisits) {
  struct Case {
    float stored;
    float magnification;
  } cases[] = {{150.0f, 1.5f}, {0.0f, 0.0f}, {-20.0f, 0.0f}, {1.0e9f, 0.0f}};
  for (const Case& c : cases) {
    HMSettings::sharedInstance()->setLastPreviewZoomSetting(c.stored);
    ASSERT_EQ(Activate(), 0);
    EXPECT_FLOAT_EQ(host.viewController.magnification(), c.magnification) << c.stored;
    host.viewController.setMagnification(0.5f);
    ASSERT_EQ(controller->deactivate(false), 0);
    active = false;
    EXPECT_FLOAT_EQ(HMSettings::sharedInstance()->lastPreviewZoomSetting(), 50.0f) << c.stored;
  }
}

TEST_F(EditViewTest, ASecondActivationConnectsTheTabsOnce) {
  ASSERT_EQ(Activate(), 0);
  ASSERT_EQ(controller->deactivate(false), 0);
  active = false;
  // While the module is left a tab selection switches nothing.
  View()->tabStrip()->setEnabled(true);
  View()->tabStrip()->selectTab("Effects");
  EXPECT_EQ(controller->currentPersonalityID(), Develop());
  ASSERT_EQ(Activate(), 0);
  host.leftTabs.clear();
  View()->tabStrip()->selectTab("Local");
  EXPECT_EQ(controller->currentPersonalityID(), Local());
  EXPECT_EQ(host.leftTabs.count("hide Filters"), 2)
      << "the persona's tabs and the view's, each once: " << host.leftTabs.join(", ").toStdString();
}

TEST_F(EditViewTest, ColumnsFollowTheStackAndTheTarget) {
  ASSERT_EQ(Activate(), 0);
  PCSubView* develop = View()->subViewWithPeronalityID(Develop());
  QVCoreStackPaneCtrlr* panes = develop->paneController();
  // A transform bundle that enters takes the standing Transform pane; no second one is made.
  QVCoreStackBundle* transform = nullptr;
  ASSERT_EQ(controller->pcStackCtrlr()->makeTransformBundle(transform), 0);
  ASSERT_NE(transform, nullptr);
  EXPECT_EQ(panes->paneTitles(), QStringList({"Tone & Color", "Transform", "Details", "Lens Correction"}));
  QVCoreStackPane* pane = panes->paneForBundle(transform);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->headerName(), "Transform");
  // Targeting the bundle makes its pane the current one.
  controller->setTargetBundle(transform);
  EXPECT_EQ(panes->getSelectedPane(), pane);
  controller->setTargetBundle(nullptr);
  EXPECT_EQ(panes->getSelectedPane(), nullptr);
  // A reset's undo loads the settings whole: the column is rebound, still four panes.
  controller->resetDevelop();
  stack.undo();
  EXPECT_EQ(panes->paneTitles().size(), 4);
  EXPECT_NE(panes->paneForBundle(controller->pcStackCtrlr()->colorToneBundle()), nullptr);
}

TEST_F(EditViewTest, ANewStackStartsTheDevelopColumnAtItsTop) {
  // The column scrolled down on one photo; the next photo's stack shows its panes from the top.
  ASSERT_EQ(Activate(), 0);
  host.window.resize(400, 300);
  host.window.show();
  QCoreApplication::processEvents();
  auto* holder = host.window.findChild<PCOverallSettingsWidget*>(PCView::kDevelopTab);
  ASSERT_NE(holder, nullptr);
  ZarvoScrollArea* column = holder->scrollArea();
  ASSERT_NE(column, nullptr);
  ASSERT_GT(column->verticalScrollBar()->maximum(), 0) << "the column needs more room than it has";
  column->verticalScrollBar()->setValue(column->verticalScrollBar()->maximum());
  ASSERT_GT(column->verticalScrollBar()->value(), 0);
  EXPECT_EQ(View()->stackChanged(controller->pcStackCtrlr()), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(column->verticalScrollBar()->value(), 0);
}

TEST(OverallSettingsHolder, ItsColumnsAreNamedAfterTheTitleTheOverallOneOnTop) {
  const struct {
    QString title, add, panes;
  } cases[] = {{"Develop", "mOverallSettingsAddPanesDevelop", "mOverallSettingsPanesDevelop"},
               {"", "mOverallSettingsAddPanes", "mOverallSettingsPanes"}};
  for (const auto& c : cases) {
    QWidget parent;
    auto* holder = new PCOverallSettingsWidget(&parent, c.title);
    EXPECT_EQ(holder->parent(), &parent);
    EXPECT_EQ(holder->overallSettingsPanes()->objectName(), c.add);
    EXPECT_EQ(holder->panes()->objectName(), c.panes);
    EXPECT_EQ(holder->scrollArea()->widget(), holder->panes()) << "the filter panes scroll";
    ASSERT_TRUE(holder->layout());
    EXPECT_EQ(holder->layout()->indexOf(holder->overallSettingsPanes()), 0);
    EXPECT_EQ(holder->layout()->indexOf(holder->scrollArea()), 1);
  }
}

}  // namespace
