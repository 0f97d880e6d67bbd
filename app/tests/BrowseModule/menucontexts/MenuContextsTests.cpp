// The browser's menu contexts over the real catalogue and grid: the edit-settings context's
// answers (id, selection, most selected photo) and its enabled and visible states per selection
// and edition as a table, only the state words of the menu's records changed; its callbacks run
// the controller's commands (a reset undone from the browse history, the import of presets);
// the preset browser's context installed in the browser and removed again, its update item
// following the most selected photo's settings, its push and use of a preset.
#include <gtest/gtest.h>

#include <QUndoCommand>

#include "BRNDMenuContext.h"
#include "BRPresetBrowserContextMenuContext.h"
#include "BrowseEditSupport.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMImportPresetCmd.h"
#include "IQVNDProgressProvider.h"
#include "IQVPreferences.h"
#include "QVNDService.h"
#include "SettingsCmdsSupport.h"

namespace {

class MenuContexts : public browsetest::BrowseEditsTest {
 protected:
  void TearDown() override {
    BRNDMenuContext::sChoosePresetFilesHook = nullptr;
    BrowseEditsTest::TearDown();
  }
  BRNDMenuContext* context() { return controller().ndMenuContext(); }
  QString guid(int i) { return settingscmdstest::GuidOf(photo(i)); }
  // The states of the ids, as the menu would ask for them.
  std::map<int, int32_t> states(bool visible, const QList<int>& ids) {
    NDMenuItemStatusMap map;
    for (int id : ids) map.insert(id, new NDMenuItemStatus{-7, QStringLiteral("kept")});
    if (visible)
      context()->menuItemVisibleState(map);
    else
      context()->menuItemEnabledState(map);
    std::map<int, int32_t> got;
    for (auto it = map.begin(); it != map.end(); ++it) {
      EXPECT_EQ(it.value()->text, QStringLiteral("kept")) << "only the state word changes";
      got[it.key()] = it.value()->state;
      delete it.value();
    }
    return got;
  }
};

TEST_F(MenuContexts, TheSettingsContextAnswersForTheSelection) {
  EXPECT_EQ(context()->menuContextID(), 1);
  EXPECT_EQ(controller().presetBrowserMenuContext()->menuContextID(), 1);
  select({});
  EXPECT_TRUE(context()->photos().isEmpty());
  EXPECT_TRUE(context()->mostSelectedPhoto().isEmpty());
  select({2, 3});
  const QList<QString> photos = context()->photos();
  EXPECT_EQ(QSet<QString>(photos.begin(), photos.end()), (QSet<QString>{guid(2), guid(3)}));
  const QString most = context()->mostSelectedPhoto();
  EXPECT_TRUE(most == guid(2) || most == guid(3)) << most.toStdString();
  IQVPreferences* preferences = context()->makePreferences();
  ASSERT_NE(preferences, nullptr);
  preferences->Release();
  IQVNDProgressProvider* progress = context()->makeProgressProvider();
  ASSERT_NE(progress, nullptr);
  progress->Release();
}

TEST_F(MenuContexts, EnabledStatesFollowTheSelection) {
  const QList<int> ids = {kQVNDMenuItemResetAll,    kQVNDMenuItemResetDevelop,  kQVNDMenuItemCopySettings,
                          kQVNDMenuItemPasteSettings, kQVNDMenuItemSyncSettings, kQVNDMenuItemSyncAllSettings,
                          kQVNDMenuItemCreateVersion, kQVNDMenuItemImportPresets, kQVNDMenuItemRenamePreset};
  const struct {
    const char* what;
    QList<int> selection;
    std::map<int, int32_t> expected;
  } rows[] = {
      {"nothing selected", {},
       {{kQVNDMenuItemResetAll, 0}, {kQVNDMenuItemResetDevelop, 0}, {kQVNDMenuItemCopySettings, 0},
        {kQVNDMenuItemPasteSettings, 0}, {kQVNDMenuItemSyncSettings, 0}, {kQVNDMenuItemSyncAllSettings, 0},
        {kQVNDMenuItemCreateVersion, 0}, {kQVNDMenuItemImportPresets, 1}, {kQVNDMenuItemRenamePreset, 0}}},
      {"one photo", {2},
       {{kQVNDMenuItemResetAll, 1}, {kQVNDMenuItemResetDevelop, 1}, {kQVNDMenuItemCopySettings, 1},
        {kQVNDMenuItemPasteSettings, 0}, {kQVNDMenuItemSyncSettings, 0}, {kQVNDMenuItemSyncAllSettings, 0},
        {kQVNDMenuItemCreateVersion, 1}, {kQVNDMenuItemImportPresets, 1}, {kQVNDMenuItemRenamePreset, 0}}},
      {"three photos", {2, 3, 4},
       {{kQVNDMenuItemResetAll, 1}, {kQVNDMenuItemResetDevelop, 1}, {kQVNDMenuItemCopySettings, 1},
        {kQVNDMenuItemPasteSettings, 0}, {kQVNDMenuItemSyncSettings, 1}, {kQVNDMenuItemSyncAllSettings, 1},
        {kQVNDMenuItemCreateVersion, 1}, {kQVNDMenuItemImportPresets, 1}, {kQVNDMenuItemRenamePreset, 0}}},
  };
  for (const auto& row : rows) {
    select(row.selection);
    EXPECT_EQ(states(false, ids), row.expected) << row.what;
  }
  // Once settings were copied, paste is offered for the photos.
  settingscmdstest::StoreSettings(guid(2), settingscmdstest::MakeSettings({0.5f, 0.25f, false}));
  select({2});
  context()->copySettingsCallback()(context());
  select({3});
  EXPECT_EQ(states(false, {kQVNDMenuItemPasteSettings})[kQVNDMenuItemPasteSettings], 1);
}

TEST_F(MenuContexts, VisibleStatesFollowTheEdition) {
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  const std::map<int, int32_t> expected = {{kQVNDMenuItemResetDevelop, config->supportsDevelopMenu() ? 1 : 0},
                                           {kQVNDMenuItemResetPortrait, config->supportsPortraitMenu() ? 1 : 0},
                                           {kQVNDMenuItemResetLiquify, config->supportsLiquifyMenu() ? 1 : 0},
                                           {kQVNDMenuItemResetText, config->supportsTextMenu() ? 1 : 0},
                                           {kQVNDMenuItemResetAll, 1},
                                           {kQVNDMenuItemCopySettings, 1},
                                           {kQVNDMenuItemExportPreset, 1}};
  QList<int> ids;
  for (const auto& entry : expected) ids << entry.first;
  EXPECT_EQ(states(true, ids), expected);
}

TEST_F(MenuContexts, CallbacksRunTheControllersCommands) {
  // The interface's own empty callbacks: the menu offers no action for those items.
  EXPECT_FALSE(context()->resetResizeCallback());
  EXPECT_FALSE(context()->pasteSettingsFromPreviewCallback());
  EXPECT_FALSE(context()->applyPresetCallback());
  EXPECT_FALSE(context()->exportPresetCallback());

  settingscmdstest::StoreSettings(guid(2), settingscmdstest::MakeSettings({0.5f, 0.25f, false}));
  select({2});
  ASSERT_FALSE(settingscmdstest::StoredSettings(guid(2)).isEmpty());
  context()->resetDevelopCallback()(context());
  EXPECT_FLOAT_EQ(settingscmdstest::ReadSettings(settingscmdstest::StoredSettings(guid(2))).vibrance, 0);
  EXPECT_FLOAT_EQ(settingscmdstest::ReadSettings(settingscmdstest::StoredSettings(guid(2))).curveOpacity, 0.25f)
      << "the develop part alone";
  // The reset went onto the browse history: undo brings the settings back.
  menus()->action(BRMenuView::kEditUndo)->trigger();
  EXPECT_FLOAT_EQ(settingscmdstest::ReadSettings(settingscmdstest::StoredSettings(guid(2))).vibrance, 0.5f);

  // Import: one dialog offers every kind; a cancelled one imports nothing.
  HMImportPresetCmd::journal().clear();
  HMImportPresetCmd::Choosers choosers;
  choosers.category = [](bool, QString&, QString&) { return false; };
  choosers.summary = [](const QString&, const QString&) {};
  HMImportPresetCmd::setChoosersForTesting(choosers);
  QString offered;
  BRNDMenuContext::sChoosePresetFilesHook = [&offered](const QString& filter) {
    offered = filter;
    return QStringList();
  };
  context()->importPresetCallback()(context());
  EXPECT_TRUE(HMImportPresetCmd::journal().isEmpty());
  for (const char* pattern : {"*.xmp", "*.lrtemplate", "*.zfx"}) EXPECT_TRUE(offered.contains(QLatin1String(pattern))) << pattern;
  BRNDMenuContext::sChoosePresetFilesHook = [](const QString&) { return QStringList{QStringLiteral("/tmp/a.xmp")}; };
  context()->importPresetCallback()(context());
  ASSERT_EQ(HMImportPresetCmd::journal().size(), 1);
  EXPECT_EQ(HMImportPresetCmd::journal().first().second, 2);
  EXPECT_EQ(HMImportPresetCmd::journal().first().first, QList<QVQtPath>{QVQtPath(QStringLiteral("/tmp/a.xmp"))});
  // A callback handed another module's context does nothing.
  BRNDMenuContext* stranger = new BRNDMenuContext(nullptr);
  context()->resetDevelopCallback()(stranger);
  stranger->Release();
}

// A command that counts how often it was done.
class CountingCommand : public QUndoCommand {
 public:
  explicit CountingCommand(int* done) : fDone(done) {}
  void redo() override { ++*fDone; }
  void undo() override {}

 private:
  int* fDone;
};

TEST_F(MenuContexts, ThePresetBrowsersContextIsInstalledAndAnswers) {
  ZarvoPresetBrowser browser(nullptr, 0);
  int pushed = 0;
  auto* context = new BRPresetBrowserContextMenuContext(&controller(), &browser, [&pushed](QUndoCommand* command) {
    ++pushed;
    delete command;
  });
  EXPECT_EQ(browser.menuContextPreparations(), 1);
  EXPECT_EQ(browser.menuContext(), context);
  int done = 0;
  context->pushUndoCommand(new CountingCommand(&done));
  EXPECT_EQ(pushed, 1);
  EXPECT_EQ(context->makeProgressProvider(), nullptr);

  // Update is offered only when the most selected photo has settings; every other item always.
  const struct {
    bool withSettings;
    bool update;
  } rows[] = {{false, false}, {true, true}};
  for (const auto& row : rows) {
    if (row.withSettings) settingscmdstest::StoreSettings(guid(3), settingscmdstest::MakeSettings({0.5f, 0.25f, false}));
    select({3});
    EXPECT_EQ(context->menuItemEnabledState(QLatin1String(IQVPresetBrowserMenuContext::kUpdatePreset)), row.update)
        << row.withSettings;
    EXPECT_TRUE(context->menuItemEnabledState(QLatin1String(IQVPresetBrowserMenuContext::kImportPresets)));
  }
  EXPECT_FALSE(context->deletePresetCallback());
  EXPECT_FALSE(context->renamePresetCallback());
  context->Release();
  EXPECT_EQ(browser.menuContext(), nullptr) << "taken away with the context";

  // Without a browser or a push function: nothing is installed, a command is not kept.
  auto* bare = new BRPresetBrowserContextMenuContext(&controller(), nullptr, nullptr);
  done = 0;
  bare->pushUndoCommand(new CountingCommand(&done));
  EXPECT_EQ(done, 0);
  bare->Release();
}

}  // namespace
