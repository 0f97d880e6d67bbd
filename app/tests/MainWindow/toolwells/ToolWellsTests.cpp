// The window's tool wells: the active module's tools with their styles and the group's label,
// nested tools and option bars, the five utility wells, and the label choice over all wells.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>

#include <memory>
#include <vector>

#include "HMConstants.h"
#include "HMMainWindow.h"
#include "HMPluginMgr.h"
#include "HMSettings.h"
#include "HMToolViewCtrlr.h"
#include "HostWindowHarness.h"
#include "ZarvoHToolbar.h"
#include "ZarvoToolButton.h"
#include "ZarvoToolOptionsBar.h"
#include "ZarvoVToolbar.h"
#include "ui_HMMainWindow.h"

namespace moduletest {
namespace {

class ToolWells : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(harness.started()); }
  HMMainWindow& window() { return *harness.window(); }
  Ui::HMMainWindow* ui() { return harness.ui(); }

  // n tools, each button with a shortcut of its own.
  KTZToolList MakeTools(int n) {
    KTZToolList tools;
    for (int i = 0; i < n; ++i) {
      auto* button = new ZarvoToolButton;
      button->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
      owned.emplace_back(button);
      auto* bar = new ZarvoToolOptionsBar;
      owned.emplace_back(bar);
      tools.append({button, bar});
    }
    return tools;
  }

  HostWindowHarness harness;
  std::vector<std::unique_ptr<QWidget>> owned;  // declared after the window: goes first
};

// A lone tool gets style 7 and the label; a group gets 8, 9 ... 10, the label only on the last;
// the shortcut survives a label with a mnemonic.
TEST_F(ToolWells, StylesAndLabelsByGroupSize) {
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  const struct {
    int count;
    QList<int> styles;
  } cases[] = {{1, {7}}, {2, {8, 10}}, {3, {8, 9, 10}}};
  for (const auto& c : cases) {
    KTZToolList tools = MakeTools(c.count);
    window().addTools(&tools, QStringLiteral("&Heal"));
    for (int i = 0; i < c.count; ++i) {
      auto* button = tools[i].first;
      const bool last = i + 1 == c.count;
      EXPECT_EQ(button->buttonStyle(), c.styles[i]) << c.count << " " << i;
      EXPECT_EQ(button->text(), last ? QStringLiteral("&Heal") : QString()) << c.count << " " << i;
      EXPECT_EQ(button->shortcut(), QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i))) << c.count << " " << i;
      EXPECT_EQ(button->toolButtonStyle(), last ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
      EXPECT_TRUE(ui()->mToolWellBrowse->buttons().contains(button));
      EXPECT_GE(ui()->mToolOptionsStackedWidgetBrowse->indexOf(tools[i].second), 0);
    }
    window().removeTools(&tools);
    for (const auto& tool : tools) EXPECT_FALSE(ui()->mToolWellBrowse->buttons().contains(tool.first));
  }
  // An empty label leaves the text alone; an empty list adds nothing.
  KTZToolList lone = MakeTools(1);
  window().addTools(&lone, QString());
  EXPECT_TRUE(lone[0].first->text().isEmpty());
  KTZToolList none;
  window().addTools(&none, QStringLiteral("x"));
  window().addTools(nullptr, QStringLiteral("x"));
}

// The edit and resize modules have their own wells; any other module, or none, adds nothing.
TEST_F(ToolWells, TheActiveModulesWell) {
  KTZToolList tools = MakeTools(1);
  window().addTools(&tools, QStringLiteral("Crop"));
  EXPECT_EQ(window().toolViewControllerFromPlugin(), nullptr);
  EXPECT_EQ(tools[0].first->parentWidget(), nullptr);
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDProcess));
  window().addTools(&tools, QStringLiteral("Crop"));
  EXPECT_TRUE(ui()->mToolWellNDE->buttons().contains(tools[0].first));
  window().setToolOptionsBar(tools[0].second);
  EXPECT_EQ(ui()->mToolOptionsStackedWidgetNDE->currentWidget(), tools[0].second);
  window().setCurrentToolButton(tools[0].first, true);
  KTZToolList nested = MakeTools(2);
  window().addNestedTools(&nested, QStringLiteral("Retouch"));
  HMToolViewCtrlr* controller = window().toolViewControllerFromPlugin();
  ASSERT_NE(controller, nullptr);
  ZarvoToolButton* opener = controller->nestedButtonFor(nested[0].first);
  ASSERT_NE(opener, nullptr);
  EXPECT_EQ(opener->text(), QStringLiteral("Retouch"));
  // The group's tools stand in its row in the edit well's nested-tools stack; a click on the
  // group's button picks its first tool and shows the row under the well.
  ZarvoVToolbar* row = controller->rowFor(opener);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->buttons(), (QList<QAbstractButton*>{nested[0].first, nested[1].first}));
  EXPECT_GE(ui()->mNestedToolsStackedWidgetNDE->indexOf(row), 0);
  nested[1].first->setEnabled(false);
  QSignalSpy erased(nested[0].first, &QAbstractButton::clicked);
  window().setToolWellAlwaysOn(true);  // no photo open: the well would be off
  opener->click();
  EXPECT_EQ(erased.count(), 1);
  EXPECT_EQ(ui()->mNestedToolsStackedWidgetNDE->currentWidget(), row);
  EXPECT_FALSE(ui()->mNestedToolsStackedWidgetNDE->isHidden());
  // A tool of the well hides the row.
  tools[0].first->click();
  EXPECT_TRUE(ui()->mNestedToolsStackedWidgetNDE->isHidden());
  window().setToolWellAlwaysOn(false);
  window().removeNestedTools(&nested);
  EXPECT_EQ(nested[0].first->parentWidget(), nullptr) << "the tool buttons go back to their maker";
  // The pick shows its bar (skipped once after the quiet check) and the row; the well's tool
  // shows its bar and no row.
  EXPECT_EQ(controller->calls.join(", ").toStdString(),
            "addTool, setCurrentToolOptions, setCurrentToolButton 1, addNestedTool Retouch, addTool, addTool, "
            "setCurrentToolOptions, setNestedTools, setCurrentToolOptions, setNestedTools, "
            "removeNestedTool, removeTool, removeTool");

}

// A bar handed on its own (no tool buttons, as the browse module hands the bar above its grid)
// joins the module's options stack and is shown: during the module's start-up, before any module
// is current, it goes to that module's stack; afterwards to the current module's; with neither,
// nowhere.
TEST_F(ToolWells, ABarHandedOnItsOwnJoinsTheModulesOptionsStack) {
  auto* loose = new ZarvoToolOptionsBar;
  owned.emplace_back(loose);
  window().setToolOptionsBar(loose);
  EXPECT_EQ(loose->parentWidget(), nullptr) << "no module starting and none current";

  auto* browseBar = new ZarvoToolOptionsBar;
  owned.emplace_back(browseBar);
  harness.modules().browse.atStartup = [browseBar](KTZHost* host) { host->setToolOptionsBar(browseBar); };
  HMPluginMgr* manager = harness.manager();
  ASSERT_EQ(manager->startupPlugin(&window(), manager->pluginForID(HMConstants::kQVKTZPluginIDBrowse)), 0);
  harness.modules().browse.atStartup = nullptr;
  EXPECT_EQ(manager->startingPlugin(), nullptr) << "only while the start-up runs";
  EXPECT_GE(ui()->mToolOptionsStackedWidgetBrowse->indexOf(browseBar), 0);
  EXPECT_EQ(ui()->mToolOptionsStackedWidgetBrowse->currentWidget(), browseBar);
  EXPECT_LT(ui()->mToolOptionsStackedWidgetNDE->indexOf(browseBar), 0);

  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  EXPECT_TRUE(browseBar->isVisibleTo(window().window())) << "the browse views show the browse page";
  // Handed again (as when tools pair their buttons with it) it stays one page of the stack.
  const int pages = ui()->mToolOptionsStackedWidgetBrowse->count();
  window().setToolOptionsBar(browseBar);
  EXPECT_EQ(ui()->mToolOptionsStackedWidgetBrowse->count(), pages);
  EXPECT_EQ(ui()->mToolOptionsStackedWidgetBrowse->currentWidget(), browseBar);

  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDProcess));
  auto* editBar = new ZarvoToolOptionsBar;
  owned.emplace_back(editBar);
  window().setToolOptionsBar(editBar);
  EXPECT_EQ(ui()->mToolOptionsStackedWidgetNDE->currentWidget(), editBar);
  EXPECT_FALSE(browseBar->isVisibleTo(window().window())) << "the edit views hide the browse page";
}

// Wells 0-4 by number; 0 and 2 give their buttons the height and policy of the bumper; any
// other number changes only the label style.
TEST_F(ToolWells, UtilityWells) {
  const struct {
    int well;
    QWidget* widget;
    bool tall;
  } cases[] = {{0, ui()->mUtilityToolWell, true},
               {1, ui()->mLeftBottomUtilityToolWell, false},
               {2, ui()->mRightBottomUtilityToolWell, true},
               {3, ui()->mLeftFooterUtilityToolWell, false},
               {4, ui()->mRightFooterUtilityToolWell, false},
               {5, nullptr, false}};
  for (const auto& c : cases) {
    auto* button = new ZarvoToolButton;
    owned.emplace_back(button);
    button->setText(QStringLiteral("Tool"));
    window().addUtilityTool(button, KTZUtilityToolWell(c.well));
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << c.well;
    EXPECT_EQ(button->parentWidget(), c.widget) << c.well;
    EXPECT_EQ(button->minimumHeight(), c.tall ? 48 : 0) << c.well;
    if (c.tall) {
      EXPECT_EQ(button->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
      EXPECT_EQ(button->sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
    }
    window().removeUtilityTool(button, KTZUtilityToolWell(c.well));
    EXPECT_EQ(button->parentWidget(), nullptr) << c.well;
  }
  // At a position, without the extra set-up.
  auto* first = new ZarvoToolButton;
  auto* second = new ZarvoToolButton;
  owned.emplace_back(first);
  owned.emplace_back(second);
  window().addUtilityTool(first, KTZUtilityToolWell(3));
  window().addUtilityToolAt(second, KTZUtilityToolWell(3), 0);
  EXPECT_EQ(ui()->mLeftFooterUtilityToolWell->buttons(), (QList<QAbstractButton*>{second, first}));
  window().addUtilityTool(nullptr, KTZUtilityToolWell(0));
}

// The choice reaches every well's buttons with text, leaves text-less ones alone, and is kept.
TEST_F(ToolWells, LabelChoiceOverTheWells) {
  auto* labelled = new ZarvoToolButton;
  labelled->setText(QStringLiteral("Print"));
  auto* bare = new ZarvoToolButton;
  bare->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  owned.emplace_back(labelled);
  owned.emplace_back(bare);
  window().addUtilityTool(labelled, KTZUtilityToolWell(2));
  ui()->mToolWellResize->addButton(bare);
  for (bool visible : {false, true}) {
    window().setToolWellButtonLabelsVisible(visible);
    EXPECT_EQ(window().toolWellButtonLabelsVisible(), visible);
    EXPECT_EQ(HMSettings::sharedInstance()->toolWellButtonLabelsVisible(), visible);
    EXPECT_EQ(labelled->toolButtonStyle(), visible ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    EXPECT_EQ(bare->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  }
}

}  // namespace
}  // namespace moduletest
