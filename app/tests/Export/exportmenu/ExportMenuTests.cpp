// The "Export with Preset" submenu: its title and place, entries rebuilt from the export
// presets at every showing, and each entry passing its own preset's identifier.
#include "HMExportMgr.h"
#include "HMExportPresetMenu.h"
#include "HMUtils.h"
#include "ZelkTestSupport.h"

#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ExportMenu : public ::testing::Test {
 protected:
  void TearDown() override { HMExportMgr::sharedInstance()->setPresetsForTesting({}); }

  // Shows the submenu as a user would open it, then closes it again.
  static void Show(QMenu* menu) {
    menu->popup(QPoint(0, 0));
    menu->hide();
  }
  static QStringList Texts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) texts << action->text();
    return texts;
  }

  std::vector<std::string> fChosen;
  std::function<void(const std::string&)> fCallback = [this](const std::string& id) { fChosen.push_back(id); };
};

TEST_F(ExportMenu, AppendsTitledSubmenuPlainOrStyled) {
  for (bool styled : {false, true}) {
    SCOPED_TRACE(styled ? "styled" : "plain");
    QMenu parent;
    parent.addAction("Before");
    QMenu* menu = HMUtils::createExportWithPresetMenu(&parent, styled, fCallback);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "Export with Preset");
    EXPECT_EQ(menu->parent(), &parent);
    ASSERT_EQ(parent.actions().size(), 2);
    EXPECT_EQ(parent.actions().back(), menu->menuAction());
    EXPECT_EQ(!menu->styleSheet().isEmpty(), styled);
    EXPECT_TRUE(menu->actions().isEmpty());  // filled only when shown
  }
}

TEST_F(ExportMenu, ListsPresetsAsTheyAreAtEachShowing) {
  QMenu parent;
  QMenu* menu = HMUtils::createExportWithPresetMenu(&parent, false, fCallback);
  HMExportMgr::sharedInstance()->setPresetsForTesting({{"Web", "id-web"}, {"Print", "id-print"}});
  Show(menu);
  EXPECT_EQ(Texts(menu), (QStringList{"Web", "Print"}));

  // A preset added since, and one without a name (never listed), appear at the next showing.
  HMExportMgr::sharedInstance()->setPresetsForTesting(
      {{"Web", "id-web"}, {"", "id-none"}, {"Print", "id-print"}, {"Archive", "id-archive"}});
  Show(menu);
  EXPECT_EQ(Texts(menu), (QStringList{"Web", "Print", "Archive"}));
  for (const QAction* action : menu->actions()) EXPECT_TRUE(action->shortcut().isEmpty());

  HMExportMgr::sharedInstance()->setPresetsForTesting({});
  Show(menu);
  EXPECT_TRUE(menu->actions().isEmpty());  // no placeholder entry
}

TEST_F(ExportMenu, EachEntryPassesItsOwnIdentifierOnce) {
  QMenu parent;
  QMenu* menu = HMUtils::createExportWithPresetMenu(&parent, true, fCallback);
  HMExportMgr::sharedInstance()->setPresetsForTesting({{"Same", "first"}, {"Same", "second"}, {"Other", "third"}});
  Show(menu);
  Show(menu);  // a second showing must not leave the first showing's entries connected
  ASSERT_EQ(Texts(menu), (QStringList{"Same", "Same", "Other"}));
  menu->actions().at(1)->trigger();
  EXPECT_EQ(fChosen, (std::vector<std::string>{"second"}));
  menu->actions().at(0)->trigger();
  menu->actions().at(2)->trigger();
  EXPECT_EQ(fChosen, (std::vector<std::string>{"second", "first", "third"}));
}

TEST_F(ExportMenu, LoadErrorKeepsWhatWasLoadedAndIsLoggedUnlessCancelled) {
  struct Case {
    int code;
    bool logged;
  };
  for (const Case& c : {Case{1005, true}, Case{1007, false}}) {
    SCOPED_TRACE(c.code);
    zelktest::LogCapture log;
    QMenu menu;
    HMExportMgr::sharedInstance()->setPresetsForTesting({{"Web", "id-web"}, {"Print", "id-print"}}, c.code, 1);
    setupExportWithPresetMenu(&menu, fCallback);
    EXPECT_EQ(Texts(&menu), QStringList{"Web"});
    EXPECT_EQ(log.Contains("export presets"), c.logged);
  }
}

}  // namespace
