// The browse File and Help menus over the real catalogue and grid: their items as tables (id,
// text, key, enabled per selection), what the File items do (a chosen folder browsed, RAW+JPEG
// grouping stored before the module hears of it), the Help menu without any network item, its
// debug group behind "ShowDebug", About disabled under a modal dialog, the repairs asked first,
// and one photo's metadata shown and saved privately.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "BRDiagnostics.h"
#include "BRSearchDlg.h"
#include "BrowseEditSupport.h"
#include "HMAssetMgr.h"
#include "HMHostConfig.h"
#include "HMQuickExport.h"
#include "HMSettings.h"
#include "QVKeySequence.h"
#include "QVMenuText.h"
#include "QVProductNames.h"
#include "QVShortcutManager.h"
#include "ZarvoMessageBox.h"

namespace {

// Drives the File and Help menus by action id and checks their texts, keys, states and effects. A
// test selects photos, calls validate() so that the menu refreshes itself as on opening, and then
// reads or triggers items. Dialogs are replaced by hooks, which return a prepared answer and
// record what was asked. ShowDebug decides what the Help menu contains when it is built, so tests
// that need the debug group set it and then call rebuildMenus().
class FileHelpMenus : public browsetest::BrowseEditsTest {
 protected:
  void TearDown() override {
    // These hooks are static and mostly capture locals of the test body by reference, so they must
    // be gone before the next test can call them.
    BRMenuView::sChooseFolderHook = nullptr;
    BRMenuView::sConfirmRepairHook = nullptr;
    BRDiagnostics::sSaveFileHook = nullptr;
    BRDiagnostics::sShowTextHook = nullptr;
    // The tests point this at the fixture's controller, so it is cleared before the base class
    // takes its own things down.
    BRPlugin::sharedInstance()->testController = nullptr;
    BrowseEditsTest::TearDown();
  }
  // Item states are read after this signal, because a new selection shows in the menu once it
  // opens.
  void validate(BRMenuView::Menu key) { emit menus()->menu(key)->aboutToShow(); }
  QAction* item(int id) { return menus()->action(id); }
  // The menus built again as the next activation of a new browse would build them.
  void rebuildMenus() {
    BRMenuController* menuController = controller().menuController();
    // Action pointers taken before this call are stale afterwards; look the items up again by id.
    menuController->destroyMenus();
    menuController->initializeMenus();
    menuController->addMenus();
  }
};

TEST_F(FileHelpMenus, TheFileMenuMatchesItsTable) {
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  // Expectations that vary come from the host configuration and the catalogue, so one table serves
  // editions with and without export or catalogued folders.
  const bool exporting = config->supportsExport();
  QList<QVExploreKey> roots;
  ASSERT_EQ(QVExploreService::sharedInstance()->getRootCatalogedFolders(&roots), 0);
  const bool catalogued = !roots.isEmpty();
  const auto always = [](const HMHostConfig*) { return true; };
  using Shown = std::function<bool(const HMHostConfig*)>;
  // Wraps a capability getter of the configuration as a Shown. The member pointer is captured by
  // value, since the returned function outlives this call.
  const auto capability = [](bool (HMHostConfig::*c)() const) {
    return Shown([c](const HMHostConfig* h) { return (h->*c)(); });
  };
  const struct {
    int id;
    QString text;
    QKeySequence key;
    Shown shown;
    bool enabled[3];  // nothing, one photo, three photos
  } rows[] = {
      {BRMenuView::kFileNewCanvas,
       QVMenuText::kFileMenuNewCanvas,
       QVKeySequence::kNewCanvas(),
       capability(&HMHostConfig::supportsCanvasChanges),
       {true, true, true}},
      {BRMenuView::kFileBrowseFolder,
       QVMenuText::kFileMenuBrowseFolder,
       QVKeySequence::kBrowseFolder(),
       always,
       {true, true, true}},
      {BRMenuView::kFileBrowseHome, QVMenuText::kFileMenuBrowseHome, QKeySequence(), always, {true, true, true}},
      {BRMenuView::kFileBrowseDesktop, QVMenuText::kFileMenuBrowseDesktop, QKeySequence(), always, {true, true, true}},
      {BRMenuView::kFileAdvancedSearch,
       QVMenuText::kFileMenuAdvancedSearch,
       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F),
       always,
       {true, true, true}},
      {BRMenuView::kFileImportFromDevice,
       QVMenuText::kFileMenuImportFromDevice,
       QKeySequence(),
       capability(&HMHostConfig::supportsImportFromDevice),
       {true, true, true}},
      {BRMenuView::kFileAddCatalogedFolder,
       QVMenuText::kFileMenuAddCatalogedFolder,
       QKeySequence(),
       always,
       {true, true, true}},
      {BRMenuView::kFileCopyToMyCatalogs,
       QVMenuText::kFileMenuCopyToMyCatalogs,
       QKeySequence(),
       always,
       {false, catalogued, catalogued}},
      // The browsed folder, a catalogued root, is the catalogue pane's chosen row.
      {BRMenuView::kFileRemoveCatalogedFolder,
       QVMenuText::kFileMenuRemoveCatalogedFolder,
       QKeySequence(),
       always,
       {catalogued, catalogued, catalogued}},
      {BRMenuView::kFileManageExtras, QVMenuText::kFileMenuManageExtras, QKeySequence(), always, {true, true, true}},
      {BRMenuView::kFileQuickExport,
       QVMenuText::kFileMenuQuickExport,
       QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_X),
       always,
       {false, exporting, false}},
      {BRMenuView::kFileVizedUzodeziv,
       QVMenuText::kFileMenuVizedUzodeziv,
       QKeySequence(),
       capability(&HMHostConfig::supportsFindSimilar),
       {true, true, true}},
      {BRMenuView::kFileOpenAsLayers,
       QVMenuText::kFileMenuOpenAsLayers,
       QKeySequence(),
       capability(&HMHostConfig::supportsLayers),
       {false, false, true}},
      {BRMenuView::kFileEditSinglePhoto,
       QVMenuText::kFileMenuEditSinglePhoto,
       QKeySequence(),
       capability(&HMHostConfig::supportsEditSinglePhoto),
       {true, true, true}},
      {BRMenuView::kFileFireCamera,
       QVMenuText::kFileMenuFireCamera,
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T),
       capability(&HMHostConfig::supportsTetheredCamara),
       {false, false, false}},
      {BRMenuView::kFileGroupRawPlusJpg,
       QVMenuText::kFileMenuGroupRAWPlusJPG,
       QKeySequence(),
       always,
       {true, true, true}},
      {BRMenuView::kFileExport,
       QVMenuText::kFileMenuExport,
       QKeySequence(Qt::SHIFT | Qt::Key_E),
       capability(&HMHostConfig::exportInBrowseMenus),
       {false, exporting, exporting}},
      {BRMenuView::kFileExportWithPrevious,
       QVMenuText::kFileMenuExportWithPrevious,
       QKeySequence(),
       capability(&HMHostConfig::exportInBrowseMenus),
       {false, false, false}},
      {BRMenuView::kFilePrint,
       QVMenuText::kFileMenuPrint,
       QKeySequence(Qt::CTRL | Qt::Key_P),
       capability(&HMHostConfig::supportsPrinting),
       {false, true, true}},
      {BRMenuView::kFileRestoreData, QVMenuText::kFileMenuRestoreData, QKeySequence(), always, {true, true, true}},
      {BRMenuView::kFileBackupData, QVMenuText::kFileMenuBackupData, QKeySequence(), always, {true, true, true}},
      {BRMenuView::kFileExit,
       QVMenuText::kFileMenuExit,
       QKeySequence(Qt::CTRL | Qt::Key_Q),
       always,
       {true, true, true}},
  };
  // The three selections line up with the columns of enabled[]: index 0 is nothing, 1 is photo 2,
  // 2 is photos 2 to 4.
  const QList<int> selections[] = {{}, {2}, {2, 3, 4}};
  for (int s = 0; s < 3; ++s) {
    // The selection comes before validate(), which works out the enabled states from it.
    select(selections[s]);
    validate(BRMenuView::kFile);
    for (const auto& row : rows) {
      // An item this edition lacks must be missing altogether, not merely disabled or hidden.
      if (!row.shown(config)) {
        EXPECT_EQ(item(row.id), nullptr) << "File item " << row.id << " is not in this edition";
        continue;
      }
      ASSERT_NE(item(row.id), nullptr) << row.id;
      EXPECT_EQ(item(row.id)->text(), row.text) << row.id;
      EXPECT_EQ(item(row.id)->shortcut(), row.key) << row.id;
      // For example, Open As Layers has {false, false, true}: off for nothing and for one photo,
      // on for three.
      EXPECT_EQ(item(row.id)->isEnabled(), row.enabled[s]) << "File item " << row.id << " selection " << s;
    }
    // HDR: two to thirteen photos (or a folder), as the controller's own rule says.
    if (QAction* hdr = item(BRMenuView::kFileCreateHDR)) {
      // Of the three selections just the last, with three photos, lies in the allowed range.
      EXPECT_EQ(hdr->isEnabled(), s == 2) << s;
      // The menu must agree with the controller, so that the rule cannot drift apart in the two
      // places.
      EXPECT_EQ(hdr->isEnabled(), controller().canCreateHDR()) << s;
    }
  }
  // Restore Data stands above Back Up Data; Quit ends the menu.
  const QList<QAction*> order = menus()->menu(BRMenuView::kFile)->actions();
  EXPECT_LT(order.indexOf(item(BRMenuView::kFileRestoreData)), order.indexOf(item(BRMenuView::kFileBackupData)));
  EXPECT_EQ(order.last(), item(BRMenuView::kFileExit));
  // QuitRole lets Qt place the item in the application menu on macOS.
  EXPECT_EQ(item(BRMenuView::kFileExit)->menuRole(), QAction::QuitRole);
  // The shortcut manager finds the action through this number, so it has to stay the same when
  // items are added or moved.
  EXPECT_EQ(item(BRMenuView::kFileAdvancedSearch)->property(kShortcutManagerShortcutKeyProperty).toInt(), 72);
  // The browse product manages no extras: the item leaves the menu as it opens.
  EXPECT_EQ(order.contains(item(BRMenuView::kFileManageExtras)), !config->isProduct(kQVProductBrowse));
}

TEST_F(FileHelpMenus, ItemsOfSubsystemsNotInThisVersionSaySo) {
  QStringList boxes;
  // Answers message boxes in place of the user and keeps their texts, so nothing blocks the test.
  ZarvoMessageBox::setResponder([&boxes](const ZarvoMessageBoxRecord& record) {
    boxes << record.text;
    return QString();
  });
  // One photo is the selection for which the table has both Export and Quick Export enabled, where
  // the edition exports.
  select({2});
  validate(BRMenuView::kFile);
  const struct {
    int id;
    const char* text;
  } rows[] = {
      {BRMenuView::kFileExport, "Export is not available in this version."},
  };
  for (const auto& row : rows) {
    QAction* action = item(row.id);
    if (!action) continue;  // not in this edition
    // Emptied before each trigger, so the list compared below holds the boxes of this item alone.
    boxes.clear();
    action->trigger();
    EXPECT_EQ(boxes, QStringList({row.text})) << row.id;
  }
  // Quick Export asks where to save the photo (cancelled here: nothing written, nothing said).
  if (QAction* quick = item(BRMenuView::kFileQuickExport)) {
    int asked = 0;
    // A default Answer stands for a cancelled dialog, and the counter shows that the dialog was
    // really reached.
    HMQuickExport::setDialogForTesting([&asked](const QString&, const QString&) {
      ++asked;
      return HMQuickExport::Answer{};
    });
    boxes.clear();
    quick->trigger();
    // The replacement captures a local counter by reference, so it is removed before the block
    // ends.
    HMQuickExport::setDialogForTesting({});
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(boxes.isEmpty());
  }
  // Manage Extras runs the Extras Manager on its first page, nothing said in a box.
  if (QAction* extras = item(BRMenuView::kFileManageExtras)) {
    // Static variables can be used in a lambda that captures nothing, which lets the runner below
    // be a plain function.
    static int sRuns, sHint;
    // Statics keep their values between runs in one process, so they are set again. The -1 differs
    // from the expected hint of 0, so a runner that was not called is noticed.
    sRuns = 0, sHint = -1;
    HMAssetMgr::setDialogRunner([](QWidget*, KTZAssetMgr::KTZAssetMgrUIHint hint) {
      ++sRuns, sHint = hint;
      // False tells the caller that the dialog ended without a change to act on.
      return false;
    });
    boxes.clear();
    extras->trigger();
    HMAssetMgr::setDialogRunner(nullptr);
    EXPECT_EQ(sRuns, 1);
    EXPECT_EQ(sHint, 0);
    EXPECT_TRUE(boxes.isEmpty());
  }
  // Edit Single Photo asks for the photo to edit (cancelled here: nothing opens, nothing said).
  if (QAction* single = item(BRMenuView::kFileEditSinglePhoto)) {
    int asked = 0;
    // The empty path is the cancelled choice; the counter proves that the question was asked once.
    BRController::sEditSingleImageFileHook = [&asked] {
      ++asked;
      return QString();
    };
    boxes.clear();
    single->trigger();
    BRController::sEditSingleImageFileHook = {};
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(boxes.isEmpty());
  }
  // The responder holds a reference to the local list of boxes and must not outlive it.
  ZarvoMessageBox::setResponder({});
}

TEST_F(FileHelpMenus, FileItemsAct) {
  // Browse Folder opens the chosen folder in the grid; a cancelled choice changes nothing.
  const QString other = fRoot + QStringLiteral("/chosen");
  ASSERT_TRUE(QDir().mkpath(other));
  // The folder gets one photo, so there is something real for the grid to browse.
  ASSERT_TRUE(QFile::copy(jpeg(2), other + QStringLiteral("/one.jpg")));
  // An empty path is a cancelled choice, and the view's path must then stay what it was.
  BRMenuView::sChooseFolderHook = [] { return QString(); };
  const QString before = controller().currentViewPath();
  item(BRMenuView::kFileBrowseFolder)->trigger();
  EXPECT_EQ(controller().currentViewPath(), before);
  // The path is captured by value here, so the hook does not depend on the local variable.
  BRMenuView::sChooseFolderHook = [other] { return other; };
  item(BRMenuView::kFileBrowseFolder)->trigger();
  // Browsing may finish later, so the test waits up to 20 seconds. Comparing QDir objects instead
  // of strings lets spellings such as a trailing slash count as equal.
  EXPECT_TRUE(browsetest::WaitFor([&] { return QDir(controller().currentViewPath()) == QDir(other); }, 20000))
      << controller().currentViewPath().toStdString();

  // Grouping is stored, then followed by the menu's check mark.
  HMSettings* settings = HMSettings::sharedInstance();
  // A known starting state: the trigger below has to turn grouping on, whatever an earlier test
  // left in the settings.
  settings->setGroupRawPlusJpg(false);
  validate(BRMenuView::kFile);
  QAction* group = item(BRMenuView::kFileGroupRawPlusJpg);
  EXPECT_FALSE(group->isChecked());
  group->trigger();
  EXPECT_TRUE(settings->groupRawPlusJpg());
  // The setting is changed behind the menu's back, while the action is still checked from the
  // trigger. The cleared mark after validate() thus proves that it is read from the setting.
  settings->setGroupRawPlusJpg(false);
  validate(BRMenuView::kFile);
  EXPECT_FALSE(group->isChecked());

  // Advanced Search shows the search window, and hides it the second time.
  item(BRMenuView::kFileAdvancedSearch)->trigger();
  EXPECT_TRUE(BRSearchDlg::sharedInstance()->isVisible());
  // The same item toggles the window, so the second trigger has to find it visible and hide it.
  item(BRMenuView::kFileAdvancedSearch)->trigger();
  EXPECT_FALSE(BRSearchDlg::sharedInstance()->isVisible());
}

TEST_F(FileHelpMenus, TheHelpMenuHasNoNetworkItemAndItsDebugGroupFollowsShowDebug) {
  HMSettings* settings = HMSettings::sharedInstance();
  const struct {
    int showDebug;
    QList<int> present;
  } rows[] = {
      {0,
       {BRMenuView::kHelpLearningHub, BRMenuView::kHelpOnlineHelp, BRMenuView::kHelpVideoTutorials,
        BRMenuView::kHelpGettingStarted, BRMenuView::kHelpShowLog, BRMenuView::kHelpAbout}},
      {1,
       {BRMenuView::kHelpLearningHub,
        BRMenuView::kHelpOnlineHelp,
        BRMenuView::kHelpVideoTutorials,
        BRMenuView::kHelpGettingStarted,
        BRMenuView::kHelpShowLog,
        BRMenuView::kHelpAbout,
        BRMenuView::kHelpDebug,
        BRMenuView::kHelpDumpESDatabase,
        BRMenuView::kHelpDumpCacheDatabase,
        BRMenuView::kHelpDumpMetadataDatabase,
        BRMenuView::kHelpExtractMetadata,
        BRMenuView::kHelpDumpCloudDatabase,
        BRMenuView::kHelpTestPresetConverter,
        BRMenuView::kHelpTestRawPhotos,
        BRMenuView::kHelpTestEffects,
        BRMenuView::kHelpResolveMissingFolders,
        BRMenuView::kHelpResolveDuplicateFolders,
        BRMenuView::kHelpShowMetadata,
        BRMenuView::kHelpDumpMetadata,
        BRMenuView::kHelpTestUIButtons}},
  };
  for (const auto& row : rows) {
    settings->setShowDebug(row.showDebug);
    // The debug group is decided when the menus are built, so changing the setting alone would
    // leave the old items in place.
    rebuildMenus();
    QList<int> help;
    // The view returns the ids of all its menus together; the range from 157 to 185 picks out the
    // Help items.
    for (int id : menus()->actionIds())
      if (id >= 157 && id <= 185) help << id;
    // The rows list ids in reading order, so a sorted copy is compared with the ids as the view
    // returns them. An unexpected id fails as surely as a missing one.
    EXPECT_EQ(help,
              [&] {
                QList<int> sorted = row.present;
                std::sort(sorted.begin(), sorted.end());
                return sorted;
              }())
        << "ShowDebug " << row.showDebug;
    // Separators at the end are dropped first, so that the last entry is a real item.
    QList<QAction*> actions = menus()->menu(BRMenuView::kHelp)->actions();
    while (!actions.isEmpty() && actions.last()->isSeparator()) actions.removeLast();
    if (row.showDebug == 0) EXPECT_EQ(actions.last(), item(BRMenuView::kHelpAbout)) << "the menu ends with About";
  }
  // The menus of the last row, with ShowDebug at 1, stay in place from here on, which is why the
  // debug items can be looked up below.
  EXPECT_EQ(item(BRMenuView::kHelpAbout)->text(),
            QStringLiteral("About %1").arg(BRPlugin::sharedInstance()->productName()));
  // AboutRole lets Qt move the item to the application menu on macOS, where users expect it.
  EXPECT_EQ(item(BRMenuView::kHelpAbout)->menuRole(), QAction::AboutRole);
  EXPECT_EQ(item(BRMenuView::kHelpOnlineHelp)->text(),
            QStringLiteral("%1 Online Help...").arg(BRPlugin::sharedInstance()->productName()));
  // This host has no address for any page: their entries are disabled, none clicks into nothing.
  validate(BRMenuView::kHelp);
  for (int id : {BRMenuView::kHelpLearningHub, BRMenuView::kHelpOnlineHelp, BRMenuView::kHelpVideoTutorials})
    EXPECT_FALSE(item(id)->isEnabled()) << id;
  // It stays enabled when the page entries are not, so they are disabled one by one and not with
  // the whole menu.
  EXPECT_TRUE(item(BRMenuView::kHelpDebug)->isEnabled());

  // The metadata items need exactly one selected item.
  for (const auto& [selection, enabled] :
       {std::pair{QList<int>{}, false}, std::pair{QList<int>{2}, true}, std::pair{QList<int>{2, 3}, false}}) {
    select(selection);
    validate(BRMenuView::kHelp);
    EXPECT_EQ(item(BRMenuView::kHelpShowMetadata)->isEnabled(), enabled) << selection.size();
    EXPECT_EQ(item(BRMenuView::kHelpDumpMetadata)->isEnabled(), enabled) << selection.size();
    // Folder repair works on the catalogue, so it stays enabled for all three selections.
    EXPECT_TRUE(item(BRMenuView::kHelpResolveMissingFolders)->isEnabled());
  }
  // About waits for a modal dialog to close.
  EXPECT_TRUE(item(BRMenuView::kHelpAbout)->isEnabled());
  QDialog modal;
  modal.setModal(true);
  // show() returns at once, where exec() would block the test until somebody closed the dialog.
  modal.show();
  // Lets the window system events run, so that the dialog is up before the menu is asked again.
  QApplication::processEvents();
  validate(BRMenuView::kHelp);
  EXPECT_FALSE(item(BRMenuView::kHelpAbout)->isEnabled());
  // Hiding ends the modal state, but the item keeps its old state until the menu opens again.
  modal.hide();
  validate(BRMenuView::kHelp);
  EXPECT_TRUE(item(BRMenuView::kHelpAbout)->isEnabled());
}

TEST_F(FileHelpMenus, RepairsAskFirstAndDecliningChangesNothing) {
  HMSettings::sharedInstance()->setShowDebug(1);
  rebuildMenus();
  QStringList asked;
  // Returning false declines the repair; the recorded questions show that the user was asked at
  // all.
  BRMenuView::sConfirmRepairHook = [&asked](const QString& question) {
    asked << question;
    return false;
  };
  QList<QVExploreKey> roots;
  ASSERT_EQ(QVExploreService::sharedInstance()->getRootCatalogedFolders(&roots), 0);
  // A copy of the root folders from before the triggers, to be compared with a fresh query after
  // them.
  const QList<QVExploreKey> before = roots;
  item(BRMenuView::kHelpResolveMissingFolders)->trigger();
  item(BRMenuView::kHelpResolveDuplicateFolders)->trigger();
  // One question for each of the two repairs: neither may run unasked, and neither may ask twice.
  EXPECT_EQ(asked.size(), 2);
  // Emptied so that the second query's result is compared and not a leftover of the first.
  roots.clear();
  ASSERT_EQ(QVExploreService::sharedInstance()->getRootCatalogedFolders(&roots), 0);
  EXPECT_EQ(roots, before);
}

TEST_F(FileHelpMenus, MetadataIsShownAndSavedPrivately) {
  HMSettings::sharedInstance()->setShowDebug(1);
  rebuildMenus();
  // Gives the plugin the fixture's controller, so that the diagnostics find the selection made
  // here.
  BRPlugin::sharedInstance()->testController = &controller();
  QString title;
  QString shown;
  BRDiagnostics::sShowTextHook = [&](const QString& t, const QString& text) {
    title = t;
    shown = text;
  };
  select({2});
  validate(BRMenuView::kHelp);
  item(BRMenuView::kHelpShowMetadata)->trigger();
  EXPECT_EQ(title, QStringLiteral("MetaData for p02.jpg"));
  // The window must show exactly what the dump function returns for the file, so the text is not
  // pinned down in the test.
  EXPECT_EQ(shown, BRDiagnostics::prepareMetaDataDump(QVQtPath(jpeg(2))));
  EXPECT_FALSE(shown.isEmpty());

  const QString target = fRoot + QStringLiteral("/dump.txt");
  QFile existing(target);
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  // The old text matters: if the file were written over without being cut off first, its tail
  // would remain and the comparison below would fail.
  existing.write("an older and much longer text that the dump replaces entirely\n");
  existing.close();
  QString caption;
  QString proposed;
  BRDiagnostics::sSaveFileHook = [&](const QString& c, const QString& p) {
    caption = c;
    proposed = p;
    return target;
  };
  item(BRMenuView::kHelpDumpMetadata)->trigger();
  EXPECT_EQ(caption, QStringLiteral("Save MetaData Dump..."));
  EXPECT_EQ(proposed, QStringLiteral("metadata.txt"));
  QFile saved(target);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The saved dump and the shown text have to be the same, as both items describe one photo.
  EXPECT_EQ(QString::fromUtf8(saved.readAll()), shown);
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
  // The mask keeps the nine permission bits; 0600 means that the owner can read and write and
  // nobody else has access. The file existed before, so its earlier, usually wider mode has to be
  // narrowed too.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // Nothing selected: neither item does anything.
  select({});
  // Both strings are filled from the earlier part, so they are cleared; a hook that ran again
  // would fill them.
  title.clear();
  caption.clear();
  // The menu is not opened again after the selection goes, so the test does not lean on the items
  // being greyed out.
  item(BRMenuView::kHelpShowMetadata)->trigger();
  item(BRMenuView::kHelpDumpMetadata)->trigger();
  EXPECT_TRUE(title.isEmpty());
  EXPECT_TRUE(caption.isEmpty());
}

TEST_F(FileHelpMenus, TheCataloguesMetadataIsSavedPrivatelyAndAFilesIsExtracted) {
  HMSettings::sharedInstance()->setShowDebug(1);
  rebuildMenus();
  BRPlugin::sharedInstance()->testController = &controller();
  const QString target = fRoot + QStringLiteral("/database.txt");
  for (int id : {BRMenuView::kHelpDumpESDatabase, BRMenuView::kHelpDumpMetadataDatabase}) {
    // Both items write to the same path, so the file goes first; otherwise the second could pass
    // on what the first one wrote.
    QFile::remove(target);
    QString caption, proposed;
    BRDiagnostics::sSaveFileHook = [&](const QString& c, const QString& p) {
      caption = c;
      proposed = p;
      return target;
    };
    item(id)->trigger();
    EXPECT_EQ(caption, QStringLiteral("Save MetaData Database...")) << id;
    EXPECT_EQ(proposed, QStringLiteral("database.txt")) << id;
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << id;
    const QString text = QString::fromUtf8(saved.readAll());
    // Every catalogued photo once, with its listing.
    for (int photo : {2, 3})
      EXPECT_EQ(text.count(QStringLiteral("== ") + jpeg(photo) + QLatin1Char('\n')), 1) << id << " photo " << photo;
    // A photo's entry is a line with "== " and its path, followed directly by its metadata
    // listing.
    EXPECT_TRUE(text.contains(QStringLiteral("== ") + jpeg(2) + QLatin1Char('\n') +
                              BRDiagnostics::prepareMetaDataDump(QVQtPath(jpeg(2)))))
        << text.left(400).toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    // The catalogue dump lists paths and metadata of many photos, so it gets the same owner-only
    // mode as a single dump.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
  // A cancelled save writes nothing.
  QFile::remove(target);
  // The file was removed just before, so its absence afterwards shows that a cancelled save does
  // not even create an empty one.
  BRDiagnostics::sSaveFileHook = [](const QString&, const QString&) { return QString(); };
  item(BRMenuView::kHelpDumpMetadataDatabase)->trigger();
  EXPECT_FALSE(QFile::exists(target));

  QString title, shown;
  BRDiagnostics::sShowTextHook = [&](const QString& t, const QString& text) {
    title = t;
    shown = text;
  };
  // Stands for choosing a file by hand; no selection in the grid is involved.
  BRDiagnostics::sChooseFileHook = [this] { return jpeg(3); };
  item(BRMenuView::kHelpExtractMetadata)->trigger();
  // The title carries the bare file name, not the full path.
  EXPECT_EQ(title, QStringLiteral("Metadata of ") + QFileInfo(jpeg(3)).fileName());
  EXPECT_EQ(shown, BRDiagnostics::prepareExtractedMetadata(jpeg(3)));
  EXPECT_FALSE(shown.contains(QStringLiteral("error"))) << shown.toStdString();
  title.clear();
  BRDiagnostics::sChooseFileHook = [] { return QString(); };
  item(BRMenuView::kHelpExtractMetadata)->trigger();
  EXPECT_TRUE(title.isEmpty()) << "cancelled: nothing shown";
  // TearDown does not clear this hook, so the test does it itself.
  BRDiagnostics::sChooseFileHook = nullptr;
}

TEST_F(FileHelpMenus, DebugItemsWithoutTheirToolsSaySo) {
  HMSettings::sharedInstance()->setShowDebug(1);
  rebuildMenus();
  QStringList boxes;
  // Boxes are answered at once and their texts kept, so an unexpected message shows up in the list
  // and does not stop the run.
  ZarvoMessageBox::setResponder([&boxes](const ZarvoMessageBoxRecord& record) {
    boxes << record.text;
    return QString();
  });
  const struct {
    int id;
    const char* text;
  } rows[] = {
      {BRMenuView::kHelpDumpCloudDatabase, "Dump Cloud Database is not available in this version."},
  };
  for (const auto& row : rows) {
    boxes.clear();
    ASSERT_NE(item(row.id), nullptr) << row.id;
    // The item is enabled although its tool is absent, so the user gets an explanation on clicking
    // it.
    EXPECT_TRUE(item(row.id)->isEnabled()) << row.id;
    item(row.id)->trigger();
    EXPECT_EQ(boxes, QStringList({row.text})) << row.id;
  }
  // The raw and effects testers are built: their items say nothing is missing (they open the
  // testers' dialogs through the main window, which these tests do not make).
  for (const int id : {int(BRMenuView::kHelpTestRawPhotos), int(BRMenuView::kHelpTestEffects)}) {
    // Cleared so that a message of one tester is not counted against the other.
    boxes.clear();
    ASSERT_NE(item(id), nullptr) << id;
    EXPECT_TRUE(item(id)->isEnabled()) << id;
    item(id)->trigger();
    EXPECT_TRUE(boxes.isEmpty()) << id << boxes.join('|').toStdString();
  }
  // The responder refers to the local list, so it is taken away before the list is destroyed.
  ZarvoMessageBox::setResponder({});
}

// The debug overlay: the module's timer text shown over the grid, and taken away.
TEST_F(FileHelpMenus, ThePerformanceOverlayShowsOverTheGrid) {
  BRPlugin::sharedInstance()->testController = &controller();
  // The setting has to be on before the update, as the overlay text is made for as long as it is
  // on.
  HMSettings::sharedInstance()->setBrowseDebug(1);
  BRPlugin::sharedInstance()->onUpdatePerformanceStats();
  const QString text = controller().performanceData();
  // The text is HTML with live numbers in it, so the fixed beginning and one later label are
  // compared, not the whole.
  EXPECT_TRUE(text.startsWith(QStringLiteral("<span style=\"color: white; font-size: 9pt;\">Cache Size: ")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Total Job Time: ")));
  // An empty text clears the overlay without touching the setting.
  controller().setPerformanceData(QString());
  EXPECT_TRUE(controller().performanceData().isEmpty());
  HMSettings::sharedInstance()->setBrowseDebug(0);
  // The setting alone is not enough here: the next update of the statistics is what takes the pane
  // away.
  BRPlugin::sharedInstance()->onUpdatePerformanceStats();
  EXPECT_FALSE(controller().performancePaneShown()) << "the pane goes with the setting";
}

}  // namespace
