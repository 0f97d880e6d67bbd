// The modules' menus on the window: the Help menu's "Debug..." entries by title and "ShowDebug",
// the menu bar's order, the shortcut register, and what a null or empty menu gets.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "HMConfigDlg.h"
#include "HMMainWindow.h"
#include "HMSettings.h"
#include "HostWindowHarness.h"
#include "QVShortcutManager.h"

namespace moduletest {
namespace {

class ModuleMenus : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(harness.started()); }
  HMMainWindow& window() { return *harness.window(); }
  QStringList BarTitles() {
    QStringList titles;
    for (QAction* action : window().menuBar()->actions()) titles.append(action->text());
    return titles;
  }
  HostWindowHarness harness;
};

// Only the menu titled as the window's "Help" gets its "Debug..." entries wired, every one of
// them, and only while "ShowDebug" is on; removing the menu takes the wiring away.
TEST_F(ModuleMenus, HelpDebugEntries) {
  const struct {
    const char* title;
    int showDebug;
    int runsPerChoice;
  } cases[] = {{"Help", 1, 1}, {"Help", 0, 0}, {"help", 1, 0}, {"Help ", 1, 0}, {"Tools", 1, 0}};
  // Every debug dialog of this test closes as cancelled at once.
  HMConfigDlg::setExecHookForTesting([](HMConfigDlg&) { return int(QDialog::Rejected); });
  for (const auto& c : cases) {
    HMSettings::sharedInstance()->setShowDebug(c.showDebug);
    QMenu menu(QString::fromLatin1(c.title));
    QAction* first = menu.addAction(QStringLiteral("Debug..."));
    menu.addAction(QStringLiteral("About"));
    QAction* second = menu.addAction(QStringLiteral("Debug..."));
    QAction* translated = menu.addAction(QStringLiteral("Debug"));
    window().addMenu(&menu);
    EXPECT_TRUE(BarTitles().contains(QString::fromLatin1(c.title))) << c.title;
    const int before = HMConfigDlg::sRuns;
    first->trigger();
    second->trigger();
    translated->trigger();
    EXPECT_EQ(HMConfigDlg::sRuns - before, 2 * c.runsPerChoice) << c.title << " " << c.showDebug;
    window().removeMenu(&menu);
    first->trigger();
    EXPECT_EQ(HMConfigDlg::sRuns - before, 2 * c.runsPerChoice) << c.title << " after removal";
    EXPECT_FALSE(BarTitles().contains(QString::fromLatin1(c.title))) << c.title;
  }
  HMConfigDlg::setExecHookForTesting({});
}

// A, B, C minus B gives A, C; B again goes last. Each added menu is registered for shortcuts
// and with the window's hook until it is removed.
TEST_F(ModuleMenus, OrderAndRegisters) {
  QMenu a(QStringLiteral("A")), b(QStringLiteral("B")), c(QStringLiteral("C"));
  const QStringList before = BarTitles();
  for (QMenu* menu : {&a, &b, &c}) window().addMenu(menu);
  EXPECT_EQ(BarTitles(), (before + QStringList{"A", "B", "C"}));
  EXPECT_TRUE(QVShortcutManager::instance()->isRegistered(&b));
  EXPECT_TRUE(window().isAboutToTriggerShortcutRegistered(&b));
  window().removeMenu(&b);
  EXPECT_EQ(BarTitles(), (before + QStringList{"A", "C"}));
  EXPECT_FALSE(QVShortcutManager::instance()->isRegistered(&b));
  EXPECT_FALSE(window().isAboutToTriggerShortcutRegistered(&b));
  window().addMenu(&b);
  EXPECT_EQ(BarTitles(), (before + QStringList{"A", "C", "B"}));
  // A menu not on the bar: nothing visible changes, its registers are cleared.
  QMenu d(QStringLiteral("D"));
  QVShortcutManager::instance()->registerMenu(&d);
  window().removeMenu(&d);
  EXPECT_EQ(BarTitles(), (before + QStringList{"A", "C", "B"}));
  EXPECT_FALSE(QVShortcutManager::instance()->isRegistered(&d));
  // A null menu is a no-op; an empty one is added like any other.
  window().addMenu(nullptr);
  window().removeMenu(nullptr);
  QMenu empty(QStringLiteral("Help"));
  window().addMenu(&empty);
  EXPECT_EQ(BarTitles(), (before + QStringList{"A", "C", "B", "Help"}));
  for (QMenu* menu : {&a, &b, &c, &empty}) window().removeMenu(menu);
  EXPECT_EQ(BarTitles(), before);
}

}  // namespace
}  // namespace moduletest
