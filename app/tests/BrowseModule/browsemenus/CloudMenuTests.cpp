// The browse Cloud menu: absent while the sync configuration is hidden (signed out) and built in
// the bar's place when it shows; only its settings item without the sync debug switch; the
// developer tools' items as a table, the four that need sync enabled following it as the menu
// opens; each item reaching the engine, the photo previews only with a selected photo, and the
// storage report written only to a chosen file.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "BRDiagnostics.h"
#include "BRResetSyncWorkflow.h"
#include "BrowseEditSupport.h"
#include "PendingPresetCloudStubs.h"
#include "QVDevivIzuvara.h"
#include "QVMenuText.h"

namespace {

// Rebuilds the browse menus for a chosen sync configuration and debug switch, then checks the
// Cloud menu through the same view the program uses. Each test calls rebuild() first, opens the
// menu by signal where enabled states matter, triggers items by id, and reads back what the engine
// recorded or what a hook was given. The engine, the configuration and the hooks are shared by the
// whole process, so TearDown puts them back for the next test.
class CloudMenu : public browsetest::BrowseEditsTest {
 protected:
  void TearDown() override {
    HMDevivIzuvaraConfig::sharedInstance()->setUsableForTesting(false);
    QVDevivIzuvara::sharedInstance()->setEnabledForTesting(false);
    QVDevivIzuvara::sharedInstance()->clearDeveloperCallsForTesting();
    BRMenuView::sShowSyncSettingsHook = nullptr;
    BRDiagnostics::sSaveFileHook = nullptr;
    BRResetSyncWorkflow::sResets.clear();
    BrowseEditsTest::TearDown();
  }
  // The menus built again as the next activation builds them, in a sync state and debug switch.
  void rebuild(bool configured, bool syncDebug) {
    // Both switches are set before the menus are built, because the tests read their effect from
    // the new menus: whether the Cloud menu exists and how many items it has.
    HMDevivIzuvaraConfig::sharedInstance()->setUsableForTesting(configured);
    controller().setSyncDebug(syncDebug);
    BRMenuController* menuController = controller().menuController();
    // The old menus leave the host before they are destroyed, since titles() dereferences each
    // pointer in the host's list.
    menuController->removeMenus();
    menuController->destroyMenus();
    menuController->initializeMenus();
    menuController->addMenus();
  }
  QStringList titles() {
    QStringList out;
    for (QMenu* menu : fBrowse->host.shown) out << menu->title();
    return out;
  }
  // Null while the sync configuration is unusable, so a test asserts on it before open() or
  // actions() dereferences it.
  QMenu* cloud() { return menus()->menu(BRMenuView::kCloud); }
  QAction* item(int id) { return menus()->action(id); }
  // Emitting the signal runs the code that refreshes the items, as a real opening would, without
  // putting a popup on the screen.
  void open() { emit cloud()->aboutToShow(); }
  QStringList calls() { return QVDevivIzuvara::sharedInstance()->developerCallsForTesting(); }
};

TEST_F(CloudMenu, AbsentWhileSignedOutAndInTheBarsPlaceWhenConfigured) {
  // The debug switch is on here, so the missing menu can be put down to the configuration alone.
  rebuild(false, true);
  EXPECT_EQ(cloud(), nullptr);
  EXPECT_FALSE(titles().contains(QVMenuText::kDevivIzuvaraMenu));
  for (int id : {BRMenuView::kCloudConfigure, BRMenuView::kCloudRunAuditJob}) EXPECT_EQ(item(id), nullptr) << id;

  rebuild(true, false);
  ASSERT_NE(cloud(), nullptr);
  const QStringList bar = titles();
  ASSERT_TRUE(bar.contains(QVMenuText::kDevivIzuvaraMenu)) << bar.join('|').toStdString();
  // The position is relative to Settings, so the check holds whatever other menus the bar carries.
  EXPECT_EQ(bar.indexOf(QVMenuText::kDevivIzuvaraMenu), bar.indexOf(QVMenuText::kSettingsMenu) + 1);
  // Without the debug switch only the settings item.
  ASSERT_EQ(cloud()->actions().size(), 1);
  EXPECT_EQ(cloud()->actions().first(), item(BRMenuView::kCloudConfigure));
  EXPECT_EQ(item(BRMenuView::kCloudConfigure)->text(), QVMenuText::kDevivIzuvaraMenuConfigureDevivIzuvara);
  // Qt may move an item whose text sounds like preferences into the macOS application menu; NoRole
  // keeps this one in the Cloud menu.
  EXPECT_EQ(item(BRMenuView::kCloudConfigure)->menuRole(), QAction::NoRole);
}

TEST_F(CloudMenu, TheSettingsOpenOnlyWhileSyncIsEnabled) {
  rebuild(true, false);
  int shown = 0;
  BRMenuView::sShowSyncSettingsHook = [&shown](QWidget*) { ++shown; };
  // The counter runs on over both passes: 0 after the trigger with sync disabled, 1 after the one
  // with it enabled.
  for (bool enabled : {false, true}) {
    QVDevivIzuvara::sharedInstance()->setEnabledForTesting(enabled);
    open();
    // QAction ignores trigger() while disabled, so this shows that the count of 0 comes from the
    // item's handler and not from a greyed-out item.
    EXPECT_TRUE(item(BRMenuView::kCloudConfigure)->isEnabled()) << enabled;
    item(BRMenuView::kCloudConfigure)->trigger();
    EXPECT_EQ(shown, enabled ? 1 : 0) << enabled;
  }
}

TEST_F(CloudMenu, TheDeveloperToolsMatchTheirTable) {
  rebuild(true, true);
  const struct {
    int id;
    QString text;
    bool needsSync;
    const char* call;  // what the engine hears; null: another road
  } rows[] = {
      {BRMenuView::kCloudConfigure, QVMenuText::kDevivIzuvaraMenuConfigureDevivIzuvara, false, nullptr},
      {BRMenuView::kCloudReset, "Reset Zelk Cloud Sync  (Internal Shortcut)", true, nullptr},
      {BRMenuView::kCloudRunAuditJob, "Run Audit Job (Developer Tool)", false, "runAuditJob"},
      {BRMenuView::kCloudClearMessageBus, "Clear Message Bus (Developer Tool)", true, "clearMessageBus 0"},
      {BRMenuView::kCloudClearStorage, "Clear Storage for User (Developer Tool)", true, "clearUserStorage"},
      {BRMenuView::kCloudCalculateStorageUsage, "Calculate Storage Usage (Developer Tool)", true,
       "calculateStorageUsageAsync"},
      {BRMenuView::kCloudDeleteEditablePreview, "Delete Editable Preview (Developer Tool)", false, nullptr},
      {BRMenuView::kCloudDeleteOriginal, "Delete Original (Developer Tool)", false, nullptr},
      {BRMenuView::kCloudFullDownload, "Full Download  (Developer Tool)", false, "startFullDownload 1"},
      {BRMenuView::kCloudFullDownloadNoImages, "Full Download No Images (Developer Tool)", false,
       "startFullDownload 0"},
      {BRMenuView::kCloudStorageReport, "Storage Report (Developer Tool)", false, nullptr},
      {BRMenuView::kCloudCreateBlurhash, "Create Blurhash (Developer Tool)", false, nullptr},
      {BRMenuView::kCloudSyncronizeAssets, "Syncronize Assets (Developer Tool)", false, "syncronizeAssets"},
  };
  // In menu order, no separators, no keys.
  QList<QAction*> order;
  // Looked up by id in table order, then compared as pointers with the menu's own list, so an
  // extra, missing or misplaced item or a separator fails.
  for (const auto& row : rows) order << item(row.id);
  EXPECT_EQ(cloud()->actions(), order);
  for (bool enabled : {false, true}) {
    QVDevivIzuvara::sharedInstance()->setEnabledForTesting(enabled);
    open();
    for (const auto& row : rows) {
      QAction* action = item(row.id);
      ASSERT_NE(action, nullptr) << row.id;
      EXPECT_EQ(action->text(), row.text) << row.id;
      EXPECT_TRUE(action->shortcut().isEmpty()) << row.id;
      // With needsSync false the expected value is true in both passes; with needsSync true it is
      // false, then true.
      EXPECT_EQ(action->isEnabled(), !row.needsSync || enabled) << row.id << " sync " << enabled;
    }
  }
  // The loop above ended with sync enabled, so the rows that need it can be triggered here; a
  // disabled action would leave the call list empty.
  for (const auto& row : rows) {
    if (!row.call) continue;
    // Cleared for each row, so the comparison proves that one trigger makes exactly one call.
    QVDevivIzuvara::sharedInstance()->clearDeveloperCallsForTesting();
    item(row.id)->trigger();
    EXPECT_EQ(calls(), QStringList({row.call})) << row.id;
  }
  // The reset's boxes are the reset tests' (syncreset); here only that the entry starts it.
  BRResetSyncWorkflow::sOnResetForTesting = [] {};
  item(BRMenuView::kCloudReset)->trigger();
  BRResetSyncWorkflow::sOnResetForTesting = {};
  EXPECT_EQ(BRResetSyncWorkflow::sResets.size(), 1u);
}

TEST_F(CloudMenu, PreviewsGoOnlyForASelectedPhoto) {
  rebuild(true, true);
  QVDevivIzuvara::sharedInstance()->clearDeveloperCallsForTesting();
  select({});
  item(BRMenuView::kCloudDeleteOriginal)->trigger();
  item(BRMenuView::kCloudDeleteEditablePreview)->trigger();
  EXPECT_TRUE(calls().isEmpty()) << calls().join(',').toStdString();
  // With photo 2 selected the same items go through. They are triggered in the opposite order to
  // before, and the expected list follows that order.
  select({2});
  QString guid;
  ASSERT_EQ(QVExploreService::sharedInstance()->guidForKey(photo(2), &guid), 0);
  item(BRMenuView::kCloudDeleteEditablePreview)->trigger();
  item(BRMenuView::kCloudDeleteOriginal)->trigger();
  // The two items share one engine call and differ in its last number: 8 for the editable preview,
  // 16 for the original.
  EXPECT_EQ(calls(), QStringList({"deletePreview " + guid + " 8", "deletePreview " + guid + " 16"}));
}

TEST_F(CloudMenu, TheStorageReportIsWrittenOnlyToAChosenFile) {
  rebuild(true, true);
  const QString path = fRoot + QStringLiteral("/Report.txt");
  QString caption, proposed;
  // An empty path stands for a cancelled dialog. The hook still notes the caption and the proposed
  // name, so these are checked without a file being written.
  BRDiagnostics::sSaveFileHook = [&](const QString& c, const QString& p) {
    caption = c;
    proposed = p;
    return QString();
  };
  item(BRMenuView::kCloudStorageReport)->trigger();
  EXPECT_EQ(caption, QStringLiteral("Save Report"));
  EXPECT_EQ(proposed, QStringLiteral("Report.txt"));
  EXPECT_FALSE(QFileInfo::exists(path)) << "cancelled: nothing written";
  BRDiagnostics::sSaveFileHook = [&](const QString&, const QString&) { return path; };
  item(BRMenuView::kCloudStorageReport)->trigger();
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // Just the heading is compared, as the rest of the report depends on the data at hand.
  EXPECT_TRUE(written.readAll().startsWith(QByteArray(QVDevivIzuvara::kMarketingName) + " storage report"));
}

}  // namespace
