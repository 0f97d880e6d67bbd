// The browse Photo, Album and Settings menus: rating, colour label and flag of the selection with
// their keys, auto-advance, the quarter turns, the copy, paste, sync and reset of photo settings,
// and the photo and album commands, each enabled only where it can act.
#include <QAction>
#include <QApplication>

#include "BRCaptureDateDlg.h"
#include "BRController.h"
#include "BREditMetaDataMsg.h"
#include "BRGridController.h"
#include "BRMenuView.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "BRPortraitBatchMgr.h"
#include "BRUtils.h"
#include "HMSettings.h"
#include "IQVNDPluginMenuContext.h"
#include "KTZPluginInterface.h"
#include "PCUndoCmdResetPhotoSettings.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVKeySequence.h"
#include "QVLog.h"
#include "QVMappingService.h"
#include "QVMenuText.h"
#include "QVShortcutManager.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

// Menus and items are filed under ids in fSubMenus and fActions, and validatePhotoMenu finds them
// again by those ids to enable and check them. The handlers capture a plain copy of the controller
// pointer taken here, so the controller has to outlive the menu, and a later change of fController
// would not reach them.
int BRMenuView::buildPhotoMenu() {
  QMenu* menu = makeMenu(kPhoto, QVMenuText::kPhotoMenu, &BRMenuView::validatePhotoMenu);
  BRController* controller = fController;
  QMenu* rating = menu->addMenu(QVMenuText::kRatingMenu);
  fSubMenus[kPhotoRatingMenu] = rating;
  BRUtils::populateRatingMenu(rating, controller, SLOT(onMenuRatingChanged()), nullptr, true, true);
  QMenu* color = menu->addMenu(QVMenuText::kColorMenu);
  fSubMenus[kPhotoColorMenu] = color;
  BRUtils::populateColorMenu(color, controller, SLOT(onMenuColorChanged()), nullptr, true, true);
  QMenu* like = menu->addMenu(QVMenuText::kLikeMenu);
  fSubMenus[kPhotoLikeMenu] = like;
  // One row per like command. Like and Dislike are checkable because they mirror the photo's
  // state, while Clear is a plain command with nothing to show. The shortcutId is the number under
  // which QVShortcutManager knows the key.
  const struct {
    int id;
    const QString* text;
    QKeySequence shortcut;
    int shortcutId;
    bool checkable;
  } kLikes[] = {{kPhotoLike, &QVMenuText::kLikeMenuLike, QVKeySequence::kLike(), 193, true},
                {kPhotoDislike, &QVMenuText::kLikeMenuDislike, QVKeySequence::kDislike(), 194, true},
                {kPhotoClearLike, &QVMenuText::kLikeMenuClear, QVKeySequence::kClearLikeDislike(), 195, false}};
  // These items are made with addAction and not through addItem, so the shortcut, the connection
  // and the entry in fActions are all set by hand. Without the fActions entry validatePhotoMenu
  // could not reach them by id.
  for (const auto& row : kLikes) {
    QAction* item = like->addAction(*row.text);
    item->setShortcut(row.shortcut);
    item->setShortcutVisibleInContextMenu(true);
    item->setCheckable(row.checkable);
    // The string form of connect is matched at run time: renaming the slot still compiles, but the
    // connection then fails with no more than a warning on the console.
    connect(item, SIGNAL(triggered()), controller, SLOT(onMenuUserFlagChanged()));
    fActions[row.id] = item;
    QVShortcutManager::instance()->attachShortcutKey(item, row.shortcutId);
  }
  QAction* advance = addItem(menu, kPhotoAutoAdvance, QVMenuText::kPhotoMenuAutoAdvance, QKeySequence(),
                             [] { BRPlugin::sharedInstance()->onAutoAdvanceChangedSlot(); });
  advance->setCheckable(true);
  // This is just the starting state. validatePhotoMenu reads the same setting again, so the check
  // follows the stored value and not merely the toggle that a click gives a checkable item.
  advance->setChecked(HMSettings::sharedInstance()->browseDoAutoAdvance());
  menu->addSeparator();
  // The direction is a bare number cast to QVCoreRotateDirection, 2 for clockwise here and 3 for
  // counter-clockwise below. The compiler does not tie the numbers to the enum's names, so
  // renumbering the enum would turn photos the wrong way without an error.
  addItem(menu, kPhotoRotateCW, QVMenuText::kPhotoMenuRotate90DegreesCW, QVKeySequence::kRotate90DegreesCW(),
          [controller] { controller->rotateSelection(QVCoreRotateDirection(2)); });
  addItem(menu, kPhotoRotateCCW, QVMenuText::kPhotoMenuRotate90DegreesCCW, QVKeySequence::kRotate90DegreesCCW(),
          [controller] { controller->rotateSelection(QVCoreRotateDirection(3)); });
  // Presets come with their commands: shown, disabled until then; capture dates, locations,
  // embedding and reading the files' metadata again are here.
  menu->addSeparator();
  addItem(menu, kPhotoEditCaptureDate, QVMenuText::kPhotoMenuEditCaptureDate, QKeySequence(), [controller] {
    // The selection is read at the click and not when the menu was built or validated. An empty
    // one ends here, before a dialog is made, so the dialog gets at least one photo along with the
    // most selected key.
    const QList<QVExploreKey> photos = controller->getSelectedKeys(true);
    if (photos.isEmpty()) return;
    BRCaptureDateDlg dialog(QApplication::activeWindow());
    dialog.run(controller->mostSelectedKey(), photos);
  });
  menu->addSeparator();
  addItem(menu, kPhotoSetLocationFromGPS, QVMenuText::kPhotoMenuSetLocationFromGPSCoordinates, QKeySequence(),
          [controller] { controller->onSetLocationFromGPS(); });
  menu->addSeparator();
  addItem(menu, kPhotoEmbedMetadata, QVMenuText::kPhotoMenuEmbedMetadata, QKeySequence(),
          [controller] { controller->onEmbedMetadata(); });
  addItem(menu, kPhotoReadMetadata, QVMenuText::kPhotoMenuReadMetadataFromPhoto, QKeySequence(),
          [controller] { controller->onReadMetadataFromPhoto(); });
  addItem(menu, kPhotoSaveMetadataPreset, QVMenuText::kPhotoMenuSaveMetadataPreset, QKeySequence(), nullptr);
  addItem(menu, kPhotoDeleteMetadataPreset, QVMenuText::kPhotoMenuDeleteMetadataPreset, QKeySequence(), nullptr);
  menu->addSeparator();
  addItem(menu, kPhotoRefreshPreview, QVMenuText::kPhotoMenuRefreshPreview, QKeySequence(),
          [controller] { controller->onRefreshPreview(); });
  return 0;
}

// The selection is summed up once in the context, then the submenus' marks are updated, and last
// each entry is enabled from the counts. Marks and enabling are separate: a selection of several
// photos can be rated although no current rating is shown for it.
void BRMenuView::validatePhotoMenu() {
  if (!menu(kPhoto)) return;
  const QList<QVExploreKey> keys = fController->getSelectedKeys(false);
  BRController::MenuSelectionContext context;
  fController->createMenuContext(context, {});
  QVExploreMetadataProperties* record = nullptr;
  // The current rating, colour and flag are looked up for a selection of exactly one key. With
  // none, or with two or more, record stays null and the three update calls below receive null in
  // place of a record.
  if (context.photoCount > 0 && context.supportedCount > 0 && keys.size() == 1) {
    int rc = 0;
    record = BREditMetaDataMsg::itemRecordCopy(QVExploreService::sharedInstance(), keys.first(), &rc);
    // Code 1007 is let through without a log entry; any other nonzero code is logged. Neither ends
    // the method, so the enabling below still takes place after a failed lookup.
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  }
  // Both conditions count: something supported is selected, and the context reports no preview
  // error. The rating, the like commands and, together with a photo count, the two rotations hang
  // on this value.
  const bool canRate = context.supportedCount > 0 && context.noPreviewError;
  BRUtils::updateRatingMenu(subMenu(kPhotoRatingMenu), record);
  BRUtils::updateColorMenu(subMenu(kPhotoColorMenu), record);
  BRUtils::updateLikeMenu(subMenu(kPhotoLikeMenu), record);
  // The reference that came with the record copy is given back here, after the last of the three
  // updates has used it. Releasing it earlier would leave them reading a record that may be gone.
  if (record) record->Release();
  if (QMenu* rating = subMenu(kPhotoRatingMenu)) rating->setEnabled(canRate);
  // Colour is the one mark that containers can take too. With containerCount 1 and supportedCount
  // 0, canRate is false, so Rating and Like are disabled while the colour submenu stays enabled.
  if (QMenu* color = subMenu(kPhotoColorMenu)) color->setEnabled(context.containerCount > 0 || canRate);
  if (QMenu* like = subMenu(kPhotoLikeMenu)) like->setEnabled(canRate);
  // The three like items have their own keys, so they are switched one by one as well as through
  // their submenu.
  for (int id : {kPhotoLike, kPhotoDislike, kPhotoClearLike})
    if (QAction* item = action(id)) item->setEnabled(canRate);
  if (QAction* advance = action(kPhotoAutoAdvance))
    advance->setChecked(HMSettings::sharedInstance()->browseDoAutoAdvance());
  for (int id : {kPhotoRotateCW, kPhotoRotateCCW})
    if (QAction* item = action(id)) item->setEnabled(canRate && context.photoCount > 0);
  if (QAction* read = action(kPhotoReadMetadata)) read->setEnabled(context.photoCount > 0 && context.noContainers);
  if (QAction* embed = action(kPhotoEmbedMetadata)) embed->setEnabled(context.photoCount > 0 && context.noContainers);
  // Without the offline city index there is no location service to fill places from.
  if (QAction* locate = action(kPhotoSetLocationFromGPS))
    locate->setEnabled(context.photoCount > 0 && context.noContainers && QVMappingService::locationLookupAvailable());
  if (QAction* date = action(kPhotoEditCaptureDate))
    date->setEnabled(context.photoCount > 0 && context.noContainers && context.supportedCount > 0);
  if (QAction* refresh = action(kPhotoRefreshPreview))
    refresh->setEnabled(context.supportedCount > 0 && !fController->isDetailView() && !fController->isCompareView());
}

int BRMenuView::buildAlbumMenu() {
  QMenu* menu = makeMenu(kAlbum, QVMenuText::kAlbumMenu, &BRMenuView::validateAlbumMenu);
  // The album commands come with the albums pane: shown, disabled until then.
  addItem(menu, kAlbumCreate, QVMenuText::kAlbumMenuCreateAlbum, QKeySequence(), nullptr);
  addItem(menu, kAlbumRename, QVMenuText::kAlbumMenuRenameAlbum, QKeySequence(), nullptr);
  addItem(menu, kAlbumDelete, QVMenuText::kAlbumMenuDeleteAlbum, QKeySequence(), nullptr);
  menu->addSeparator();
  addItem(menu, kAlbumRemoveFrom, QVMenuText::kAlbumMenuRemoveFromAlbum, QVKeySequence::kRemoveFromAlbumDelete(),
          nullptr);
  return 0;
}

// Deliberately without effect on the items: makeMenu is given a validate method for this menu as
// for the others, and the entries keep the state they were built with.
void BRMenuView::validateAlbumMenu() {}

int BRMenuView::buildSettingsMenu() {
  QMenu* menu = makeMenu(kSettings, QVMenuText::kSettingsMenu, &BRMenuView::validateSettingsMenu);
  BRController* controller = fController;
  // Reset, copy and paste each have their own controller call, while Sync and Sync All further
  // down share syncPhotoSettingsImpl and differ just in its flag, false for the first and true for
  // the second.
  addItem(menu, kSettingsResetAll, QVMenuText::kSettingsMenuResetAllSettings, QKeySequence(),
          [controller] { controller->resetPhotoSettings(kPCResetAll); });
  menu->addSeparator();
  addItem(menu, kSettingsCopy, QVMenuText::kSettingsMenuCopySettings, QVKeySequence::kCopySettings(),
          [controller] { controller->copyPhotoSettings(); });
  addItem(menu, kSettingsPaste, QVMenuText::kSettingsMenuPasteSettings, QVKeySequence::kPasteSettings(),
          [controller] { controller->pastePhotoSettings(); });
  addItem(menu, kSettingsSync, QVMenuText::kSettingsMenuSyncSettings, QKeySequence(),
          [controller] { controller->syncPhotoSettingsImpl(false); });
  addItem(menu, kSettingsSyncAll, QVMenuText::kSettingsMenuSyncAllSettings, QKeySequence(),
          [controller] { controller->syncPhotoSettingsImpl(true); });
  menu->addSeparator();
  addItem(menu, kSettingsCreateVersion, QVMenuText::kSettingsMenuCreateVersion, QKeySequence(),
          [controller] { controller->createPhotoVersionFromBrowse(); });
  menu->addSeparator();
  addItem(menu, kSettingsPortraitBatch, tr("Portrait Batch..."), QKeySequence(), [] { runPortraitBatch(); });
  menu->addSeparator();
  QMenu* presets = menu->addMenu(tr("Apply Preset"));
  fSubMenus[kSettingsApplyPresetMenu] = presets;
  // The submenu is empty until it is first opened. fillPresetMenu clears it and builds it anew on
  // each opening, so presets added or removed in between show up, and pointers to its items must
  // not be kept from one opening to the next.
  connect(presets, &QMenu::aboutToShow, this, [this, presets] { fillPresetMenu(presets); });
  return 0;
}

void BRMenuView::runPortraitBatch() {
  BRPortraitBatchMgr batch;
  const int err = batch.runPortraitBatch();
  // The counts the batch logs, shown once it ends (a cancelled dialog ends without a word).
  if (err != 1007 && batch.status().jobsFound > 0)
    ZarvoMessageBox::information(ZarvoMainWindow::activeWindow(), tr("Portrait Batch"),
                                 tr("Found %1 photos. %2 copies written, %3 failed.")
                                     .arg(batch.status().jobsFound)
                                     .arg(batch.status().jobsCompleted)
                                     .arg(batch.status().jobsFailed));
}

// Asks the controller about all the items in a single call: a status object is made for each,
// ndeMenuItemEnabledState fills them in, and the answers are copied to the menu. A new item needs
// a row in the table, which pairs this menu's id with the controller's.
void BRMenuView::validateSettingsMenu() {
  if (!menu(kSettings)) return;
  // The controller's rules for the edit-settings items serve this menu's items too.
  const std::pair<int, int> items[] = {
      {kSettingsResetAll, kQVNDMenuItemResetAll},          {kSettingsCopy, kQVNDMenuItemCopySettings},
      {kSettingsPaste, kQVNDMenuItemPasteSettings},        {kSettingsSync, kQVNDMenuItemSyncSettings},
      {kSettingsSyncAll, kQVNDMenuItemSyncAllSettings},    {kSettingsCreateVersion, kQVNDMenuItemCreateVersion},
      {kSettingsApplyPresetMenu, kQVNDMenuItemApplyPreset}};
  KTZMenuItemStateMap states;
  // The map holds plain pointers that this method owns until qDeleteAll at the end, so an early
  // return added in between would leak them. The controller's ids in the table must differ, since
  // a second insert under the same key would drop the first pointer undeleted.
  for (const auto& [id, item] : items) states.insert(item, new KTZMenuItemStatus());
  fController->ndeMenuItemEnabledState(states);
  for (const auto& [id, item] : items) {
    // The pointer is used without a test because the loop above inserted a status for each row of
    // this same table.
    const bool enabled = states.value(item)->enabled;
    // The submenu is tried first because Apply Preset is filed as a submenu and the other rows as
    // plain actions. An id found as neither is passed over.
    if (QMenu* sub = subMenu(id))
      sub->setEnabled(enabled);
    else if (QAction* entry = action(id))
      entry->setEnabled(enabled);
  }
  qDeleteAll(states);
}
