// The context menu of the grid and the single-photo and compare views: one table of rows built
// from one count of the selection, then a pop-up menu made from the table, run and thrown away.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QMenu>

#include "BRAddToCatalogDlg.h"
#include "BRAlbumMenuModel.h"
#include "BRAlbumsMenuTrace.h"
#include "BRCatalogMaintenance.h"
#include "BRController.h"
#include "BRGridController.h"
#include "BRGridView.h"
#include "BRMenuController.h"
#include "BRMenuView.h"
#include "BRMergeCmds.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "BRUndoCmdSetFavorite.h"
#include "BRUtils.h"
#include "BRViewLocation.h"
#include "HMHostConfig.h"
#include "HMSourcesModel.h"
#include "HMUtils.h"
#include "PCUndoCmdResetPhotoSettings.h"
#include "PendingPresetCloudStubs.h"
#include "HMFileOpService.h"
#include "BRPublishController.h"
#include "QVDevivIzuvara.h"
#include "QVExploreBaseItem.h"
#include "QVExploreFolder.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVKeySequence.h"
#include "QVLog.h"
#include "QVMenuText.h"
#include "QVQtNetwork.h"
#include "QVShortcutManager.h"
#include "QVWidgets.h"
#include "ZarvoMessageBox.h"
#include "ZarvoModuleButton.h"

// Builds and runs the browse context menu in two stages. The first reads the selection from the
// grid controller, tallies the items it can read from the explore service, and turns those counts
// plus the view strategy's answers into a flat list of entries. The second walks that list, skips
// hidden entries, makes Qt actions and submenus, and registers the menu with the shortcut manager
// while it runs. Entries carry their behaviour as callables, so deciding what a row does stays
// apart from drawing it. A runner held in this static takes the place of the blocking pop-up when
// one is set.
std::function<void(QMenu*)> BRController::sContextMenuRunner;

namespace {

// A free function has no tr(), so the lookup context is named by hand. It has to stay equal to the
// context the strings are stored under in the translation files, or the source text is shown
// untranslated.
QString MenuText(const char* text) { return QCoreApplication::translate("BRController", text); }

// What the rows' conditions read of the selection, counted once per menu.
struct Tallies {
  int selection = 0;
  bool singleContainer = false;
  // False for an empty selection. With something selected it starts true, and one container found
  // while counting turns it off.
  bool noContainers = false;
  // Counts whatever isPhotoAnalog accepts, while files below counts the exact type
  // kExploreItemPhoto. Rows about settings ask for photos; Duplicate asks for files.
  int photos = 0;
  int files = 0;
  int videos = 0;
  int folders = 0;
  // Folders whose catalogCount is above zero, so this is at most the folders count.
  int catalogedFolders = 0;
  int albums = 0;
  // Compared with the selection size to tell whether all selected items are layered files.
  int layered = 0;
  bool inExtras = false;
  int published = 0;
  int syncProxies = 0;
  // A selected folder is "/", a mount root or a mounted volume's root (never trashed).
  bool volume = false;
  bool photosOrVideos() const { return photos > 0 || videos > 0; }
  bool photosOrFolders() const { return photos > 0 || folders > 0; }
};

// Goes by the file extension in any letter case and does not open the file: "A.PSD" and "a.psb"
// both match.
bool IsLayeredPath(const QString& path) {
  return path.endsWith(QLatin1String(".psd"), Qt::CaseInsensitive) ||
         path.endsWith(QLatin1String(".psb"), Qt::CaseInsensitive);
}

// A separator can be hidden together with the block of rows it belongs to.
BRContextMenuEntry Separator(bool shown = true) {
  BRContextMenuEntry entry;
  entry.kind = BRContextMenuEntry::kSeparator;
  entry.shown = shown;
  return entry;
}

// A row with shown false stays in the list but is left out of the menu; one with enabled false
// appears greyed. An empty action is allowed and gives a row that is not connected to anything.
BRContextMenuEntry Row(int id, const QString& text, bool shown, bool enabled, std::function<void()> action,
                       bool noRole = false) {
  BRContextMenuEntry entry;
  entry.id = id;
  entry.text = text;
  entry.shown = shown;
  entry.enabled = enabled;
  entry.action = std::move(action);
  entry.noRole = noRole;
  return entry;
}

// The fill callable receives the new submenu while the parent menu is being made, and is called
// just for an enabled row. Work the program depends on elsewhere must therefore not be placed in
// it.
BRContextMenuEntry SubMenu(int id, const QString& text, bool shown, bool enabled, std::function<void(QMenu*)> fill) {
  BRContextMenuEntry entry;
  entry.kind = BRContextMenuEntry::kSubMenu;
  entry.id = id;
  entry.text = text;
  entry.shown = shown;
  entry.enabled = enabled;
  entry.fill = std::move(fill);
  return entry;
}

// Commands whose subsystem is not part of this build: a log line and a box that says so.
void NotAvailable(QWidget* parent, const QString& what) { BRUtils::notAvailable(parent, what); }

// The selected folders marked as favourites, one step of the browse history.
void AddFavorites(BRController* controller, const QList<QVExploreKey>& keys) {
  QVExploreService* service = QVExploreService::sharedInstance();
  std::vector<QString> guids;
  for (const QVExploreKey& key : keys) {
    QString guid;
    // Items that are not folders, and folders for which no guid can be had, are passed over
    // without a message, so a mixed selection still marks its usable folders.
    if (service && service->isFolder(key) && service->guidForKey(key, &guid) == 0 && !guid.isEmpty())
      guids.push_back(guid);
  }
  auto* command = new BRUndoCmdSetFavorite(controller, controller->favoritesPane(), true, guids);
  BRPlugin* plugin = BRPlugin::sharedInstance();
  // The command is still owned here until it is pushed, so a missing plug-in or a refused
  // preflight has to delete it. Preflight comes before the push so that a refused change does not
  // enter the history.
  if (!plugin || !command->preflight(controller->hostWindow())) {
    delete command;
    return;
  }
  plugin->pushUndoAction(command);
}

// The selected photos copied (or, from a folder, moved) into a catalogued folder.
void CopyToCatalog(BRController* controller, const QList<QVExploreKey>& selection, bool fromFolder) {
  QVExploreService* service = QVExploreService::sharedInstance();
  QList<QVExploreKey> roots;
  // Without at least one catalogued folder there is nowhere to copy to, so the command ends
  // silently. The menu row makes the same test, but this function is also reached through
  // onCopyToCatalog, which does not.
  if (!service || service->getRootCatalogedFolders(&roots) != 0 || roots.isEmpty()) return;
  // The dialog gets the filtered keys, not the raw selection, and does not open when the filter
  // leaves nothing.
  const QList<QVExploreKey> keys = BRCatalogMaintenance::filterKeysForCopyToCatalog(service, selection);
  if (keys.isEmpty()) return;
  BRAddToCatalogDlg::run(controller, controller->hostWindow(), fromFolder, keys);
}

// Writes the global position, size, enabled state and text of each visible top-level action to the
// startup trace. It needs a menu that has already been laid out, since actionGeometry gives no
// useful rectangle before that. Entries inside submenus are not visited.
void TraceMenu(QMenu* menu) {
  if (!HMUtils::startupTraceEnabled()) return;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    const QRect box = menu->actionGeometry(action);
    const QPoint at = menu->mapToGlobal(box.topLeft());
    // Actions without the property are logged as -1, which is also the id given to the Add to
    // Album submenu.
    const int id = action->property("zelkMenuId").isValid() ? action->property("zelkMenuId").toInt() : -1;
    // The action's text is put in last on purpose. Chained arg calls scan the result of the
    // previous one, so a text containing something like "%3" would swallow a later value if it
    // were inserted earlier.
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("menu: item %1 %2 %3 %4 %5 %6 %7")
                                             .arg(id)
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(box.width())
                                             .arg(box.height())
                                             .arg(action->isEnabled() ? 1 : 0)
                                             .arg(action->text()));
  }
}

}  // namespace

// Reads the selection at the time of the call, whereas the menu row for the same command uses the
// keys captured when the menu was built. Location type 1 is passed on as coming from a folder.
void BRController::onCopyToCatalog() {
  const QList<QVExploreKey> keys = mGridController ? mGridController->selectionKeys() : QList<QVExploreKey>();
  CopyToCatalog(this, keys, mLocation && int(mLocation->type()) == 1);
}

// Returns the full table in menu order, hidden rows included. The callables run after this
// function has returned, so they capture keys, flags and shared records by value; a reference to a
// local would dangle. The point is needed just for Reveal in Folders, which looks up the item
// under the mouse.
QList<BRContextMenuEntry> BRController::contextMenuEntries(const QPoint& point) {
  QList<BRContextMenuEntry> rows;
  Tallies t;
  QList<QVExploreKey> keys = mGridController ? mGridController->selectionKeys() : QList<QVExploreKey>();
  t.selection = int(keys.size());
  if (t.selection == 1 && mBrowseModel) t.singleContainer = mBrowseModel->isContainer(keys.first());
  // Starts as true for a non-empty selection; the loop below clears it on the first container.
  t.noContainers = t.selection > 0;
  QVExploreService* service = QVExploreService::sharedInstance();
  const bool catalogue = service && QVExploreService::sRunning.load();
  // If the service is not running or the read fails, the type counts stay at zero while the
  // selection size remains. Rows that require photos or folders are then disabled even though
  // something is selected.
  if (catalogue && !keys.isEmpty()) {
    QList<QVExploreBaseItem*> items;
    if (service->readCopy(keys, 64, &items) == 0) {
      for (QVExploreBaseItem* item : items) {
        if (!item) continue;
        {
          // The lock lives in its own block so that it is let go before Release below. Releasing
          // first could destroy the item while the locker still refers to it.
          QVExploreItemLocker lock(item);
          const int type = item->type();
          const QString path = item->path().path();
          if (mBrowseModel && mBrowseModel->isContainer(item->key())) t.noContainers = false;
          if (QVExploreService::isPhotoAnalog(type)) ++t.photos;
          if (type == kExploreItemPhoto) ++t.files;
          if (type == kExploreItemVideo) ++t.videos;
          if (type == kExploreItemFolder) {
            ++t.folders;
            if (static_cast<QVExploreFolder*>(item)->catalogCount() > 0) ++t.catalogedFolders;
            // One volume root among many folders is enough to set the flag, and that disables
            // Delete for the whole selection.
            if (BRUtils::isVolumeRoot(QVQtPath(path, true))) t.volume = true;
          }
          if (type == kExploreItemAlbum || type == kExploreItemSmartAlbum) ++t.albums;
          if (IsLayeredPath(path)) ++t.layered;
          if (!path.isEmpty() && HMUtils::isExtrasPath(QVQtPath(path), false)) t.inExtras = true;
        }
        // The references handed out by readCopy are given back here, one for each non-null item.
        item->Release();
      }
    }
  }
  IBRViewStrategy* strategy = getCurrentViewStrategy();
  // Asks the current view strategy one of its yes-or-no questions through a member pointer.
  // Without a strategy the answer is no, so the rows that depend on it are hidden or disabled and
  // need no null check of their own.
  const auto can = [strategy](bool (IBRViewStrategy::*question)() const) {
    return strategy && (strategy->*question)();
  };
  const QVExploreKey most = mGridController ? mGridController->mostSelectedKey() : QVExploreKey();
  // Judges the one most selected item, not the counts. The "Edit in" rows follow it, so they can
  // be enabled in a mixed selection when that item is a photo.
  const bool mostIsPhoto =
      most.isValid() && mBrowseModel && QVExploreService::isPhotoAnalog(mBrowseModel->getTypeByID(most));
  const bool fileOps = canDoFileOp();
  // A missing host configuration counts as not resize-only, which leaves the settings and merge
  // blocks visible.
  const bool resizeOnly = HMHostConfig::sharedInstance() && HMHostConfig::sharedInstance()->resizeStandalone();
  // 0 when there is no location. Type 1 is treated below as a folder and type 2 as an album.
  const int locationType = mLocation ? int(mLocation->type()) : 0;
  HMSourcesModel* sources = HMSourcesModel::instance();

  // The marks, read for one selected photo only.
  QVExploreMetadataProperties* record = nullptr;
  if (t.selection == 1 && !t.singleContainer && mBrowseModel) mBrowseModel->getMetaData(keys.first(), record);
  // The shared pointer takes over the record's reference and is copied into the fill callables, so
  // the record lasts until the last of them is gone. The deleter tests for null because a shared
  // pointer built from a null pointer with a deleter still calls it.
  std::shared_ptr<QVExploreMetadataProperties> held(record, [](QVExploreMetadataProperties* r) {
    if (r) r->Release();
  });

  QWidget* window = hostWindow();
  // Makes an action for a given command name. Window and name are copied in, as the click comes
  // later.
  const auto unavailable = [window](const QString& what) { return [window, what] { NotAvailable(window, what); }; };
  rows << Row(
      0, MenuText("Thumbnail View Options..."), true, true, [this] { thumbViewOptionsDlg(); }, true);
  rows << Separator();
  rows << SubMenu(2, MenuText("Rating"), true, t.selection > 0 && t.photos > 0, [this, held](QMenu* menu) {
    BRUtils::populateRatingMenu(menu, this, SLOT(onMenuRatingChanged()), held.get(), true, true);
  });
  rows << SubMenu(1, QVMenuText::kColorMenu, true, t.selection > 0 && can(&IBRViewStrategy::canSetColor),
                  [this, held](QMenu* menu) {
                    BRUtils::populateColorMenu(menu, this, SLOT(onMenuColorChanged()), held.get(), true, true);
                  });
  rows << SubMenu(3, QVMenuText::kLikeMenu, true, t.selection > 0 && t.photos > 0, [this, held](QMenu* menu) {
    // Stays 0 unless exactly one item that is not a container is selected and its record could be
    // read.
    int flag = 0;
    if (held) {
      QVExploreMetadataLocker lock(held.get());
      flag = held->userFlag();
    }
    const std::pair<const QString*, int> likes[] = {
        {&QVMenuText::kLikeMenuLike, 193}, {&QVMenuText::kLikeMenuDislike, 194}, {&QVMenuText::kLikeMenuClear, 195}};
    // The shortcut id doubles as the action's zelkMenuId, so the three entries are told apart by
    // number and not by their translated text.
    for (const auto& [text, shortcutId] : likes) {
      QAction* action = menu->addAction(*text);
      action->setShortcut(QVShortcutManager::instance()->keySequenceForKey(shortcutId));
      QVShortcutManager::instance()->attachShortcutKey(action, shortcutId);
      action->setShortcutVisibleInContextMenu(true);
      action->setProperty("zelkMenuId", shortcutId);
      // Bit 4 of the flag marks Like and bit 2 marks Dislike. With flag 4 both entries become
      // checkable and Like is ticked; with flag 0 they stay plain entries. Clear does not take a
      // tick in either case.
      if (flag && shortcutId != 195) {
        action->setCheckable(true);
        action->setChecked((shortcutId == 193 && (flag & 4)) || (shortcutId == 194 && (flag & 2)));
      }
      connect(action, &QAction::triggered, this, &BRController::onMenuUserFlagChanged);
    }
  });
  rows << Separator();
  // Hidden in the detail and compare views. It is disabled when all selected items are layered:
  // two .psd files give 2 == 2 and switch it off, while a .psd with a .jpg gives 1 != 2 and leaves
  // it on.
  rows << SubMenu(4, MenuText("Rotate"), !mDetailViewActive && !mCompareViewActive,
                  t.selection > 0 && t.photos > 0 && t.layered != t.selection, [this](QMenu* menu) {
                    for (const char* text : {"Rotate CW", "Rotate CCW"}) {
                      QAction* action = menu->addAction(MenuText(text));
                      connect(action, &QAction::triggered, this, &BRController::onRotate);
                    }
                  });
  rows << Separator();
  {
    // Built without an action at first, because the action needs the checked state that is read
    // next.
    BRContextMenuEntry subfolders = Row(5, MenuText("Show Subfolder Contents"), true, canShowSubFolders(), {});
    subfolders.checkable = true;
    subfolders.checked = showSubFolders();
    const bool shown = subfolders.checked;
    // Toggles from the state captured when the menu was built, not from the action's own tick,
    // which Qt has already flipped by the time triggered arrives. If subfolders were hidden, shown
    // is false and the call asks for true.
    subfolders.action = [this, shown] { setShowSubFolders(!shown, true); };
    rows << subfolders;
  }
  rows << Separator();
  rows << Row(13, QVMenuText::kPhotoMenuEditCaptureDate, true, t.photos > 0 && t.folders <= 0,
              unavailable(MenuText("Edit Capture Date")));
  rows << Separator();
  const bool settingsShown = !resizeOnly;
  const bool settingsPhotos = t.photos > 0 && t.noContainers;
  // A single photo must not be multi-layered, and that is tested on the most selected key. With
  // two or more photos the test is skipped and the row is enabled; with none it is disabled.
  rows << Row(
      6, MenuText("Reset Settings"), settingsShown, t.photos == 1 ? !HMUtils::isMultiLayerZelk(most) : t.photos > 0,
      [this] { resetPhotoSettings(kPCResetAll); }, true);
  // Copying takes one source, the most selected item, so just that one is tested for layers
  // however many photos are selected.
  rows << Row(
      7, QVMenuText::kSettingsMenuCopySettings, settingsShown, settingsPhotos && !HMUtils::isMultiLayerZelk(most),
      [this] { copyPhotoSettings(); }, true);
  rows << Row(
      8, QVMenuText::kSettingsMenuPasteSettings, settingsShown, fileOps && settingsPhotos && canPastePhotoSettings(),
      [this] { pastePhotoSettings(); }, true);
  rows << Row(9, QVMenuText::kSettingsMenuPasteSettingsFromPreviousEdit, settingsShown, false,
              unavailable(QVMenuText::kSettingsMenuPasteSettingsFromPreviousEdit), true);
  rows << Row(
      10, QVMenuText::kSettingsMenuSyncSettings, settingsShown, settingsPhotos && t.photos >= 2,
      [this] { syncPhotoSettingsImpl(false); }, true);
  rows << Row(
      11, QVMenuText::kSettingsMenuSyncAllSettings, settingsShown, settingsPhotos && t.photos >= 2,
      [this] { syncPhotoSettingsImpl(true); }, true);
  // Goes away with the settings rows above it in a resize-only host.
  rows << Separator(settingsShown);
  rows << Row(12, QVMenuText::kSettingsMenuCreateVersion, settingsShown, settingsPhotos && fileOps,
              [this] { createPhotoVersionFromBrowse(); });
  rows << Separator(settingsShown);

  // A single item on an extras path blocks Copy for the entire selection.
  rows << Row(14, QVMenuText::kEditMenuCopy, true,
              !t.inExtras && (t.photos > 0 || t.folders > 0 || t.videos > 0) && can(&IBRViewStrategy::canCopy),
              [this] { onCopySelectionClicked(); });
  rows << Row(15, QVMenuText::kEditMenuPaste, true, can(&IBRViewStrategy::canPaste) && HMUtils::hasPasteItems(),
              [this] { onPasteClicked(); });
  rows << Row(16, QVMenuText::kEditMenuDuplicate, true,
              (t.files > 0 || t.folders > 0 || t.videos > 0) && can(&IBRViewStrategy::canPaste),
              [this] { onDuplicate(); });
  {
    QString renameText;
    // Fills in the row's text as well as returning whether renaming is possible, so it has to run
    // as a statement of its own before the row is built. Inside the argument list the order of
    // evaluation would not be fixed.
    const bool renameStatus = HMFileOpService::sharedInstance()->getMenuRenameStatus(keys, renameText);
    rows << Row(17, renameText, true,
                fileOps && renameStatus && can(&IBRViewStrategy::canRename) && sources->canRename(keys),
                [this] { onRenameClicked(); });
  }
  rows << Row(18, QVMenuText::kEditMenuDelete, true,
              fileOps && can(&IBRViewStrategy::canDelete) && t.selection > 0 && !t.volume && sources->canDelete(keys),
              [this] { onDeleteSelectionClicked(); });
  rows << Row(27, MenuText("Add Subfolder"), true,
              fileOps && can(&IBRViewStrategy::canAddSubfolder) && sources->canAddSubfolder(keys),
              [this] { onAddSubfolderClicked(); });
  rows << Row(28, MenuText("Add Album"), locationType == 2, true, unavailable(MenuText("Add Album")));
  {
    QList<QVExploreKey> roots;
    if (catalogue) service->getRootCatalogedFolders(&roots);
    rows << Row(22, MenuText("Copy to my Catalogs..."), true, t.photosOrFolders() && !roots.isEmpty(),
                [this, keys, locationType] { CopyToCatalog(this, keys, locationType == 1); });
  }
  rows << Row(20, MenuText("Make Cataloged Folder"), true,
              can(&IBRViewStrategy::canAddFavorite) && t.selection > 0 && sources->canAddFavorite(keys),
              [this] { onAddCatalog(); });
  // One folder in the selection is enough. Photos selected beside it do no harm, as AddFavorites
  // drops keys that are not folders.
  rows << Row(21, MenuText("Add to Favorites"), true, t.folders > 0, [this, keys] { AddFavorites(this, keys); });
  // The sync block: absent while the sync service cannot be used (signed out).
  const bool syncBlock = HMDevivIzuvaraConfig::sharedInstance() && HMDevivIzuvaraConfig::sharedInstance()->canBeUsed();
  const QString syncName = QString::fromLatin1(QVDevivIzuvara::kMarketingName);
  // The network is asked just when the sync service can be used, because the left operand cuts the
  // test short.
  const bool reachable = syncBlock && QVQtNetwork::isReachable();
  rows << Row(21, MenuText("Unpublish from %1").arg(syncName), syncBlock && t.published > 0,
              sources->canAddFavorite(keys), [this] { onUnpublishWithDevivIzuvara(); });
  rows << Row(21, MenuText("Publish to %1").arg(syncName), syncBlock && t.published == 0, t.catalogedFolders == 1,
              [this] { onPublishWithDevivIzuvara(); });
  // The sync service's debug rows: shown only with its debug configuration, which this build has not.
  const bool syncDebug = false;
  rows << Row(23, MenuText("Refresh Sync with %1").arg(syncName), syncBlock && syncDebug, t.published > 0,
              [this] { onSyncWithDevivIzuvara(); });
  rows << Row(24, MenuText("Upload Original to %1").arg(syncName), syncBlock && syncDebug, t.published > 0 && reachable,
              unavailable(MenuText("Upload Original")));
  rows << Row(25, MenuText("%1 Debug Dialog...").arg(syncName), syncBlock && syncDebug, t.published == 1,
              [this] { onSyncDebugDialog(); });
  rows << Row(26, MenuText("Download Original..."), syncBlock, t.photos > 0 && reachable && t.syncProxies > 0,
              [this] { onSyncDownloadOriginal(); });
  {
    QString previewText;
    if (locationType == 1) previewText = MenuText("Set Directory Preview");
    if (locationType == 2) previewText = MenuText("Set Album Preview");
    rows << Row(40, previewText, t.photosOrVideos() && canShowSetPreviewCmd(), true, unavailable(previewText));
  }
  const bool one = t.photos == 1 || t.folders == 1 || t.videos == 1;
  rows << Row(39, MenuText("Reveal in Folders"), can(&IBRViewStrategy::canReveal),
              one && can(&IBRViewStrategy::canReveal), [this, point] { revealItemAtMouse(point); });
  rows << Row(38, MenuText("Show in File Manager"), canShowInShell(), one && canShowInShell(),
              [this] { onShowSelectionInFileBrowser(); });
  rows << Separator();
  {
    // Every album, nested and sorted, read again each time the menu is made.
    auto model = std::make_shared<BRAlbumMenuModel>();
    BRContextMenuEntry albums =
        SubMenu(-1, MenuText("Add to Album"), true, t.selection > 0 && t.photosOrVideos() && model->hasAlbums(),
                [this, model](QMenu* menu) {
                  model->fillMenu(menu, [this](const QVExploreKey& album) { addSelectionToAlbum(album); });
                  BRAlbumsMenuTrace::traceWhenShown(menu, QStringLiteral("albums: add menu"));
                });
    rows << albums;
  }
  {
    const int strategyType = strategy ? int(strategy->type()) : 0;
    // The strategy decides whether the row is shown, but it is enabled only when the view really
    // is an album and the selection holds a photo or video.
    BRContextMenuEntry remove =
        Row(30, MenuText("Remove from Album"), can(&IBRViewStrategy::canRemoveFromAlbum),
            t.selection > 0 && t.photosOrVideos() && strategyType == kBRViewStrategyAlbum,
            [this] { removeSelectionFromAlbum(); });
    remove.shortcut = QVKeySequence::kRemoveFromAlbumDelete();
    rows << remove;
  }
  rows << Separator();
  if (can(&IBRViewStrategy::canEditIn) && mMenuController && mMenuController->menuView()) {
    const QList<ZarvoModuleButton*> buttons = mMenuController->menuView()->editInModuleButtons();
    // One row per module button, numbered from 1000 upwards, so the third button gets id 1002. The
    // row clicks the real button, which keeps the menu and the button on the same path, and
    // borrows its text and shortcut.
    for (int n = 0; n < buttons.size(); ++n) {
      ZarvoModuleButton* button = buttons.at(n);
      BRContextMenuEntry editIn =
          Row(1000 + n, MenuText("Edit in %1").arg(button->text()), true, mostIsPhoto, [button] { button->click(); });
      editIn.shortcut = button->shortcut();
      rows << editIn;
    }
  }
  rows << Row(19, MenuText("Open As Layers"), true, t.photos >= 2, [this] { onOpenAsLayers(); });
  rows << Separator(!resizeOnly);
  // At least two items and no container among them. HDR also accepts a selection with a folder:
  // one folder alone enables Create HDR but neither Focus Stack nor Time-Lapse.
  const bool merge = t.noContainers && t.selection >= 2;
  rows << Row(33, MenuText("Create HDR..."), !resizeOnly, t.folders != 0 || merge,
              [this] { BRMergeCmds::createHDR(*this); });
  rows << Row(34, MenuText("Create Focus Stack..."), !resizeOnly, merge, unavailable(MenuText("Create Focus Stack")));
  rows << Row(35, MenuText("Create Time-Lapse..."), !resizeOnly, merge, [this] { BRMergeCmds::onTimelapse(*this); });
  rows << Separator();
  // No outside editor is listed here (the send-to entries have no editors to offer).
  rows << Row(37, MenuText("Publish to %1...").arg(BRPublishController::serviceName()), true, t.photosOrVideos(),
              [keys, window] { BRPublishController::publish(keys, window); });
  rows << Separator();
  // Needs exactly one selected item and that item a photo, while Export below also takes several
  // items and folders.
  rows << Row(31, MenuText("Quick Export..."), can(&IBRViewStrategy::canSaveAs),
              fileOps && t.photos > 0 && t.selection == 1 && !t.singleContainer, [this] { onQuickExport(); });
  const bool exporting = HMHostConfig::sharedInstance() && HMHostConfig::sharedInstance()->supportsExport();
  rows << Row(32, MenuText("Export..."), exporting,
              fileOps && t.selection > 0 && t.photosOrFolders() && can(&IBRViewStrategy::canExport),
              [this] { BRPlugin::sharedInstance()->onExportSlot(this); });
  const bool printing = HMHostConfig::sharedInstance() && HMHostConfig::sharedInstance()->supportsPrinting();
  rows << Row(36, MenuText("Print..."), can(&IBRViewStrategy::canPrint) && printing,
              fileOps && t.photos > 0 && t.noContainers && t.selection > 0 && can(&IBRViewStrategy::canPrint),
              unavailable(MenuText("Print")));
  return rows;
}

// Takes the point in the grid view's coordinates. It blocks while the menu is open, and the chosen
// row's action runs before exec returns.
void BRController::onGridAndDetailContextMenu(QPoint point) {
  QMenu* menu = QVWidgetsCreateStyledMenu(QString(), nullptr);
  // The temporary list lives until the loop ends, so the row references hold just that long.
  // Connecting copies the action into the connection, which lets it outlive the list while the
  // menu is open.
  for (const BRContextMenuEntry& row : contextMenuEntries(point)) {
    if (!row.shown) continue;
    QAction* action = nullptr;
    if (row.kind == BRContextMenuEntry::kSeparator) {
      menu->addSeparator();
      continue;
    }
    if (row.kind == BRContextMenuEntry::kSubMenu) {
      QMenu* sub = QVWidgetsCreateStyledMenu(row.text, menu);
      // Disabled submenus are left empty, which spares reading marks or albums for a menu that
      // cannot be opened.
      if (row.fill && row.enabled) row.fill(sub);
      action = menu->addMenu(sub);
    } else {
      action = menu->addAction(row.text);
      if (row.action) connect(action, &QAction::triggered, this, row.action);
    }
    action->setEnabled(row.enabled);
    if (row.checkable) {
      action->setCheckable(true);
      action->setChecked(row.checked);
    }
    // On macOS Qt may guess a role from words such as "Settings" or "Options" and move the action
    // to the application menu. NoRole keeps it where it was put.
    if (row.noRole) action->setMenuRole(QAction::NoRole);
    if (!row.shortcut.isEmpty()) {
      action->setShortcut(row.shortcut);
      // Some platforms hide shortcuts in context menus unless this is asked for.
      action->setShortcutVisibleInContextMenu(true);
    }
    action->setProperty("zelkMenuId", row.id);
  }
  // Comes after the loop, so the manager gets the complete menu, and is paired with unregisterMenu
  // below on both paths.
  QVShortcutManager::instance()->registerMenu(menu);
  const QPoint global = mGridView ? mGridView->mapToGlobal(point) : point;
  // The runner gets a finished, registered menu. It must not delete it, because the calls after
  // this branch still use it, and must not keep it, as it is deleted soon after.
  if (sContextMenuRunner) {
    sContextMenuRunner(menu);
  } else {
    if (HMUtils::startupTraceEnabled()) {
      connect(menu, &QMenu::aboutToShow, menu, [menu] {
        // aboutToShow is sent before the menu has its place on screen, so the trace is queued and
        // runs once the menu's own event loop is turning. With the menu as context object, the
        // call is dropped if the menu is destroyed first.
        QMetaObject::invokeMethod(
            menu, [menu] { TraceMenu(menu); }, Qt::QueuedConnection);
      });
    }
    menu->exec(global);
  }
  QVShortcutManager::instance()->unregisterMenu(menu);
  // Deletion waits for the event loop, so events still pending for the menu or its actions do not
  // meet a destroyed object.
  menu->deleteLater();
}
