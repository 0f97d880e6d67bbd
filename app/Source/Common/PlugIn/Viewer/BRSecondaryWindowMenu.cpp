// The second display's context menu and quick edits: the module's photo commands, the capture
// date, colour-label, rating and like entries, the rotate entries, the rating, label and like
// keys and the photo pages' controls, each saved through the browse controller for the photos the
// window's page shows.
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QShortcut>
#include <QSignalBlocker>

#include "BRAutoAdvanceRules.h"
#include "BRDetailViewIterator.h"
#include "BREditMetaDataMsg.h"
#include "BRModelAdaptor.h"
#include "BRSecondaryDetailController.h"
#include "BRSecondaryGridController.h"
#include "BRSecondaryWindow.h"
#include "BRSecondaryWindowController.h"
#include "BRUtils.h"
#include "HMHostConfig.h"
#include "IBRController.h"
#include "KTZPluginInterface.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVKeySequence.h"
#include "QVLog.h"
#include "QVMenuText.h"
#include "QVShortcutManager.h"
#include "QVWidgets.h"
#include "ZarvoColorButton.h"
#include "ZarvoLikeDislikeWidget.h"
#include "ZarvoRatingWidget.h"

namespace {

using SecondaryModuleCommand = void (KTZPluginInterface::*)();

// One module command entry: its menu id, text, the module menu id whose status enables it, the
// module's command (null: no module carries it yet, so it stays disabled), a separator before it.
struct SecondaryMenuRow {
  // This id is the key in the actions map and is independent of the status id: entry 6, for
  // example, is enabled by module status 8.
  int id;
  // A pointer, so the text is read each time a menu is built and not copied when the table is
  // first made.
  const QString* text;
  int status;
  SecondaryModuleCommand command;
  bool separatorBefore;
};

// The row order is the order on screen, while lookups go by id; that is why 18 can stand before
// 17. The table is built at the first call and shared afterwards.
const QList<SecondaryMenuRow>& SecondaryMenuRows() {
  static const QList<SecondaryMenuRow> rows = {
      {1, &QVMenuText::kSettingsMenuResetAllSettings, 1, &KTZPluginInterface::resetAll, false},
      {2, &QVMenuText::kSettingsMenuResetDevelopSettings, 3, nullptr, false},
      {3, &QVMenuText::kSettingsMenuEffectsSettings, 4, nullptr, false},
      {4, &QVMenuText::kSettingsMenuSkySettings, 6, nullptr, false},
      {5, &QVMenuText::kSettingsMenuPortraitAISettings, 7, nullptr, false},
      {6, &QVMenuText::kSettingsMenuAllRetouchingTools, 8, nullptr, false},
      {7, &QVMenuText::kSettingsMenuResetLocalAdjustments, 9, nullptr, false},
      {8, &QVMenuText::kSettingsMenuResetLiquify, 10, nullptr, false},
      {9, &QVMenuText::kSettingsMenuResetCrop, 11, nullptr, false},
      {10, &QVMenuText::kSettingsMenuResetText, 12, nullptr, false},
      {11, &QVMenuText::kSettingsMenuCopySettings, 13, nullptr, true},
      {12, &QVMenuText::kSettingsMenuPasteSettings, 14, nullptr, false},
      {13, &QVMenuText::kSettingsMenuSyncSettings, 16, &KTZPluginInterface::syncPhotoSettings, false},
      {14, &QVMenuText::kSettingsMenuSyncAllSettings, 17, &KTZPluginInterface::syncAllPhotoSettings, false},
      {15, &QVMenuText::kEditMenuDelete, 15, nullptr, true},
      {16, &QVMenuText::kSettingsMenuCreateVersion, 18, nullptr, true},
      {18, &QVMenuText::kFileMenuCreatePanorama, 20, nullptr, true},
      {17, &QVMenuText::kFileMenuCreateHDR, 19, nullptr, false},
      {19, &QVMenuText::kFileMenuCreateFocusStack, 21, nullptr, false},
  };
  return rows;
}

// The module menu ids the module is asked about.
constexpr int kSecondaryStatusIds[] = {1, 3, 4, 6, 7, 9, 10, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};

// These must equal the ids that BRSecondaryWindowEvents.cpp puts on its shortcuts, since both
// files use them to name the same keys to the shortcut manager.
constexpr int kSecondaryLikeId = 193;
constexpr int kSecondaryDislikeId = 194;
constexpr int kSecondaryClearLikeId = 195;

}  // namespace

// Looks the sequence up in a fixed table and returns the row's kind. When nothing matches it
// returns 0 and leaves value as the caller passed it.
int BRSecondaryWindowController::metadataShortcutValue(const QKeySequence& sequence, QVariant& value) {
  struct Row {
    QKeySequence sequence;
    int kind;
    QVariant value;
  };
  static const QList<Row> rows = {
      {QVKeySequence::kStars1(), 1, 1},
      {QVKeySequence::kStars2(), 1, 2},
      {QVKeySequence::kStars3(), 1, 3},
      {QVKeySequence::kStars4(), 1, 4},
      {QVKeySequence::kStars5(), 1, 5},
      {QVKeySequence::kRed(), 2, QStringLiteral("Red")},
      {QVKeySequence::kYellow(), 2, QStringLiteral("Yellow")},
      {QVKeySequence::kGreen(), 2, QStringLiteral("Green")},
      {QVKeySequence::kBlue(), 2, QStringLiteral("Blue")},
      {QVKeySequence::kPurple(), 2, QStringLiteral("Purple")},
      {QVKeySequence::kLike(), 3, int(kBrowserItemUserFlagLike)},
      {QVKeySequence::kDislike(), 3, int(kBrowserItemUserFlagReject)},
      {QVKeySequence::kClearLikeDislike(), 3, int(kBrowserItemUserFlagNone)},
  };
  // An empty sequence means no key, and must not match a table entry whose own key is empty.
  if (sequence.isEmpty()) return 0;
  for (const Row& row : rows)
    if (!row.sequence.isEmpty() && row.sequence == sequence) {
      value = row.value;
      return row.kind;
    }
  return 0;
}

// The kind picks the setter and the value is its argument: the three-star key gives kind 1 and
// value 3, so it ends in setMetadataRating(3). An unknown key changes nothing.
void BRSecondaryWindowController::handleMetadataShortcuts(const QKeySequence& sequence) {
  QVariant value;
  switch (metadataShortcutValue(sequence, value)) {
    case 1:
      setMetadataRating(value.toInt());
      break;
    case 2:
      setMetadataColor(value.toString());
      break;
    case 3:
      setMetadataUserFlag(BrowserItemUserFlag(value.toInt()));
      break;
    default:
      break;
  }
}

// Decides which photos a quick edit touches, by page: the whole selection in the grid, one photo
// on the compare and photo pages. The list is empty without a grid controller or a valid photo,
// and the setters then save nothing.
QList<QVExploreKey> BRSecondaryWindowController::getSelectedKeysForView(bool selection, bool addGroupedJpgs) const {
  QList<QVExploreKey> keys;
  if (!mGridController) return keys;
  if (mViewMode == kModeGrid) {
    keys = mGridController->selectionKeys();
    (void)selection;
  } else if (mViewMode == kModeCompare) {
    // On the compare page edits go to the most selected photo alone, not to every photo being
    // compared.
    const QVExploreKey most = mGridController->mostSelectedKey();
    if (most.isValid()) keys << most;
  } else if (mViewMode == kModeDetail) {
    BRDetailViewIterator* iterator = mDetailController ? mDetailController->iterator() : nullptr;
    // The iterator is asked for its current photo only once it is known to hold any.
    if (iterator && iterator->totalCount() > 0 && iterator->current().isValid()) keys << iterator->current();
  }
  // The grouped JPGs are appended behind the keys already found, so a RAW photo with a JPG partner
  // gives the RAW first and the JPG after it. updateFooterControls depends on this, as it takes
  // the first key for the shown photo.
  if (addGroupedJpgs && mController && mController->groupRawPlusJpg() && !keys.isEmpty())
    keys += mGridController->groupedJpgKeysForRawKeys(keys);
  return keys;
}

void BRSecondaryWindowController::setMetadataColor(const QString& label) {
  if (!mController) return;
  // This object lives until the method returns, so both the save and the refresh of the controls
  // happen within its scope. The rating and like setters are built the same way.
  BRAutoAdvanceRulesEnabled inAction(mController->autoAdvanceRules());
  const QList<QVExploreKey> keys = getSelectedKeysForView(true, true);
  if (!keys.isEmpty()) QV_LOG_EVENT(mController->saveLabel(keys, label));
  // The controls are read again from the catalogue even if nothing was saved, so a control the
  // user has just clicked goes back to the stored mark when the edit did not take effect.
  updateFooterControls();
}

void BRSecondaryWindowController::setMetadataRating(int stars) {
  if (!mController) return;
  BRAutoAdvanceRulesEnabled inAction(mController->autoAdvanceRules());
  // Grouped JPGs are included, so a RAW photo and its JPG partner receive the same rating.
  const QList<QVExploreKey> keys = getSelectedKeysForView(true, true);
  if (!keys.isEmpty()) QV_LOG_EVENT(mController->saveRating(keys, stars));
  updateFooterControls();
}

void BRSecondaryWindowController::setMetadataUserFlag(BrowserItemUserFlag flag) {
  if (!mController) return;
  BRAutoAdvanceRulesEnabled inAction(mController->autoAdvanceRules());
  const QList<QVExploreKey> keys = getSelectedKeysForView(true, true);
  // The flag is in the browser's numbering here; callers with the like control's numbers convert
  // them first through userFlagOfLikeControl.
  if (!keys.isEmpty()) QV_LOG_EVENT(mController->saveUserFlag(keys, flag));
  updateFooterControls();
}

void BRSecondaryWindowController::onMenuColorChanged() {
  // Every colour entry shares this slot and carries its label in a property, so the label does not
  // depend on the entry's displayed text.
  if (auto* action = qobject_cast<QAction*>(sender()))
    setMetadataColor(action->property(BRUtils::kLabelPropertyName).toString());
}

void BRSecondaryWindowController::onMenuRatingChanged() {
  // As with the colours, the number of stars travels in the entry's property.
  if (auto* action = qobject_cast<QAction*>(sender())) setMetadataRating(action->property(BRUtils::kStarsPropertyName).toInt());
}

void BRSecondaryWindowController::onMenuUserFlagChanged() {
  // Like entries are recognised by their text, so the menu must be built from these same
  // QVMenuText strings; an entry with other text finds no flag and is ignored.
  static const QHash<QString, int> byText = {{QVMenuText::kLikeMenuLike, kBrowserItemUserFlagLike},
                                             {QVMenuText::kLikeMenuDislike, kBrowserItemUserFlagReject},
                                             {QVMenuText::kLikeMenuClear, kBrowserItemUserFlagNone}};
  static const QHash<QKeySequence, int> byKey = [] {
    QHash<QKeySequence, int> table;
    QVShortcutManager* manager = QVShortcutManager::instance();
    const QKeySequence like = manager->keySequenceForKey(kSecondaryLikeId);
    const QKeySequence dislike = manager->keySequenceForKey(kSecondaryDislikeId);
    const QKeySequence clear = manager->keySequenceForKey(kSecondaryClearLikeId);
    // Where the manager has no sequence for an id, the built-in key stands in, so the table never
    // gets an entry for an empty key.
    table.insert(like.isEmpty() ? QVKeySequence::kLike() : like, kBrowserItemUserFlagLike);
    table.insert(dislike.isEmpty() ? QVKeySequence::kDislike() : dislike, kBrowserItemUserFlagReject);
    table.insert(clear.isEmpty() ? QVKeySequence::kClearLikeDislike() : clear, kBrowserItemUserFlagNone);
    return table;
  }();
  // -1 means that the sender was not recognised. It is kept apart from the clear entry's flag,
  // which is a real value and has to be saved.
  int flag = -1;
  if (auto* action = qobject_cast<QAction*>(sender()))
    flag = byText.value(action->text(), -1);
  else if (auto* shortcut = qobject_cast<QShortcut*>(sender()))
    flag = byKey.value(shortcut->key(), -1);
  if (flag >= 0) setMetadataUserFlag(BrowserItemUserFlag(flag));
}

// ---- the photo pages' rating, like and colour controls ----

BrowserItemUserFlag BRSecondaryWindowController::userFlagOfLikeControl(int control) {
  // Every control value other than 1 and 2 counts as no mark.
  return control == 1 ? kBrowserItemUserFlagLike : control == 2 ? kBrowserItemUserFlagReject : kBrowserItemUserFlagNone;
}

int BRSecondaryWindowController::likeControlOfCatalogueFlag(int catalogueFlag) {
  // The catalogue and the control number the marks differently: liked is 4 in the catalogue and 1
  // on the control, disliked is 2 in both, and the rest shows as 0.
  return catalogueFlag == 4 ? 1 : catalogueFlag == 2 ? 2 : 0;
}

// The controls of both photo pages go to the same setters. These pick the photo by the current
// view mode, so the connections need not say which page a change came from.
void BRSecondaryWindowController::connectFooterControls() {
  if (!mWindow) return;
  for (ZarvoRatingWidget* rating : {mWindow->detailViewRatingsWidget(), mWindow->compareViewRatingsWidget()})
    mConnections << connect(rating, &ZarvoRatingWidget::ratingChanged, this, &BRSecondaryWindowController::setMetadataRating);
  // The like control reports its own numbers, so its value is translated on the way; the rating
  // and colour signals fit their setters directly.
  for (ZarvoLikeDislikeWidget* like : {mWindow->detailViewLikeDislikeWidget(), mWindow->compareViewLikeDislikeWidget()})
    mConnections << connect(like, &ZarvoLikeDislikeWidget::flagChanged, this,
                            [this](int control) { setMetadataUserFlag(userFlagOfLikeControl(control)); });
  for (ZarvoColorButton* color : {mWindow->detailViewColorButton(), mWindow->compareViewColorButton()})
    mConnections << connect(color, &ZarvoColorButton::colorLabelChanged, this,
                            &BRSecondaryWindowController::setMetadataColor);
}

void BRSecondaryWindowController::updateFooterControls() {
  // Only the photo and compare pages have these controls, so calls made from the grid, such as
  // after a rating key, end here.
  if (!mWindow || (mViewMode != kModeDetail && mViewMode != kModeCompare)) return;
  const bool detail = mViewMode == kModeDetail;
  ZarvoRatingWidget* rating = detail ? mWindow->detailViewRatingsWidget() : mWindow->compareViewRatingsWidget();
  ZarvoLikeDislikeWidget* like = detail ? mWindow->detailViewLikeDislikeWidget() : mWindow->compareViewLikeDislikeWidget();
  ZarvoColorButton* color = detail ? mWindow->detailViewColorButton() : mWindow->compareViewColorButton();
  // For an empty list value(0) gives an invalid key, which leads to no record and to disabled
  // controls.
  const QVExploreKey key = getSelectedKeysForView(true, false).value(0);
  // The catalogue's own record: a save made a moment ago is in it.
  int rc = 0;
  QVExploreMetadataProperties* record =
      key.isValid() ? BREditMetaDataMsg::itemRecordCopy(QVExploreService::sharedInstance(), key, &rc) : nullptr;
  // These defaults are what the controls show when there is no record or when it lacks a field: no
  // stars, no flag, no label.
  int stars = 0, flag = 0;
  QString label;
  if (record) {
    // The lock covers only the reads, and its block ends before the record is released below;
    // releasing first would leave the lock holding a record that may be gone.
    QVExploreMetadataLocker lock(record);
    stars = record->hasRating() ? record->rating() : 0;
    flag = record->hasUserFlag() ? record->userFlag() : 0;
    label = record->hasLabel() ? record->label() : QString();
  }
  // The copy is released here, and after this the pointer is only compared with null, never
  // followed.
  if (record) record->Release();
  // Without the blockers, a change signal from the setters below would arrive as if the user had
  // made it, save the value again and call this method once more.
  const QSignalBlocker ratingBlocker(rating), likeBlocker(like), colorBlocker(color);
  rating->setRating(stars);
  like->setFlag(likeControlOfCatalogueFlag(flag));
  color->setColorLabel(label);
  for (QWidget* control : {static_cast<QWidget*>(rating), static_cast<QWidget*>(like), static_cast<QWidget*>(color)})
    control->setEnabled(record != nullptr);
}

// ---- the menu ----

QVExploreKey BRSecondaryWindowController::contextMenuKey() const {
  // The menu describes the grid's most selected item, or the photo page's current photo. An
  // invalid key means that there is no single photo to describe, and then no record is fetched.
  if (mViewMode == kModeGrid && mGridController) {
    const QVExploreKey most = mGridController->mostSelectedKey();
    BRModelAdaptor* model = mController ? mController->browseModel() : nullptr;
    // A folder gives an invalid key, so the label, rating, like and rotate entries end up disabled
    // for it.
    return most.isValid() && model && model->isContainer(most) ? QVExploreKey() : most;
  }
  if (mViewMode == kModeDetail && mDetailController) return mDetailController->currentKey();
  return QVExploreKey();
}

void BRSecondaryWindowController::addContextMenuItemActions(QMenu* menu, QMap<int, QAction*>& actions) {
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  // In this host mode ids 0 to 19 never enter the map, and
  // updateContextMenuItemActionsEnabledStates skips the same rows under the same condition.
  if (config && config->resizeStandalone()) return;
  // The thumbnail options have no dialog in this application yet: shown, never enabled.
  QAction* options = menu->addAction(tr("Thumbnail View Options..."));
  // Without this role Qt on macOS may judge an entry by words such as options or settings and move
  // it to the application menu. The module entries picked out below get the same role.
  options->setMenuRole(QAction::NoRole);
  options->setEnabled(false);
  actions.insert(0, options);
  for (const SecondaryMenuRow& row : SecondaryMenuRows()) {
    if (row.separatorBefore) menu->addSeparator();
    QAction* action = menu->addAction(row.id == 15 ? tr("Delete") : *row.text);
    action->setShortcut(QKeySequence());
    if (row.id <= 5 || (row.id >= 11 && row.id <= 14)) action->setMenuRole(QAction::NoRole);
    const SecondaryModuleCommand command = row.command;
    // The command is fixed when the menu is built, but the module is read when the entry is
    // chosen, so a module switched in between receives the call. Rows without a command do
    // nothing.
    connect(action, &QAction::triggered, this, [this, command] {
      if (mModuleInterface && command) (mModuleInterface->*command)();
    });
    // The map is how the later enabling step finds each entry, whatever its position in the menu.
    actions.insert(row.id, action);
  }
  menu->addSeparator();
}

// Adds the entries with ids 20 to 26, which continue after the module commands in the same map.
// The record may be null, for instance when a folder is the most selected item; the entries are
// still built and get disabled later.
void BRSecondaryWindowController::addContextMenuItemMetadataActions(QVExploreMetadataProperties* record, QMenu* menu,
                                                                    QMap<int, QAction*>& actions) {
  // No command edits the capture date yet: the entry is shown and stays disabled.
  QAction* date = menu->addAction(QVMenuText::kPhotoMenuEditCaptureDate);
  actions.insert(26, date);
  menu->addSeparator();
  QMenu* color = menu->addMenu(QVMenuText::kColorMenu);
  BRUtils::populateColorMenu(color, this, SLOT(onMenuColorChanged()), record, true, true);
  actions.insert(20, color->menuAction());
  QMenu* rating = menu->addMenu(QVMenuText::kRatingMenu);
  BRUtils::populateRatingMenu(rating, this, SLOT(onMenuRatingChanged()), record, true, true);
  actions.insert(21, rating->menuAction());
  QMenu* like = menu->addMenu(QVMenuText::kLikeMenu);
  // The submenu's own action is stored, so that disabling it closes off the whole submenu.
  actions.insert(22, like->menuAction());
  const struct {
    int id;
    const QString* text;
    QKeySequence sequence;
    int shortcutId;
    // Clear is an action and not a state, so it alone among these carries no check mark.
    bool checkable;
  } likes[] = {{23, &QVMenuText::kLikeMenuLike, QVKeySequence::kLike(), kSecondaryLikeId, true},
               {24, &QVMenuText::kLikeMenuDislike, QVKeySequence::kDislike(), kSecondaryDislikeId, true},
               {25, &QVMenuText::kLikeMenuClear, QVKeySequence::kClearLikeDislike(), kSecondaryClearLikeId, false}};
  for (const auto& row : likes) {
    QAction* action = like->addAction(*row.text);
    action->setCheckable(row.checkable);
    action->setShortcut(row.sequence);
    // The id ties the entry to the shortcut manager, with which onShowContextMenu registers the
    // menu before showing it.
    action->setProperty(kShortcutManagerShortcutKeyProperty, row.shortcutId);
    connect(action, &QAction::triggered, this, &BRSecondaryWindowController::onMenuUserFlagChanged);
    actions.insert(row.id, action);
  }
}

void BRSecondaryWindowController::addContextMenuItemRotateActions(QMenu* menu, QMap<int, QAction*>& actions) {
  // Without a module the rotate entries do not exist, and later lookups of ids 27 to 29 return
  // null and are skipped.
  if (!mModuleInterface) return;
  QMenu* rotate = menu->addMenu(tr("Rotate"));
  actions.insert(27, rotate->menuAction());
  QAction* cw = rotate->addAction(tr("Rotate CW"));
  connect(cw, &QAction::triggered, this, [this] {
    // The module is checked again because it can change between building the menu and choosing the
    // entry.
    if (mModuleInterface) mModuleInterface->rotate90CW();
  });
  actions.insert(28, cw);
  QAction* ccw = rotate->addAction(tr("Rotate CCW"));
  connect(ccw, &QAction::triggered, this, [this] {
    if (mModuleInterface) mModuleInterface->rotate90CCW();
  });
  actions.insert(29, ccw);
}

// Works in three steps: the module's view of its commands, the make-up of the selection for label,
// rating, like and rotate, and the record's flag for the check marks. It must run after the
// entries have been added, as it only changes those found in the map.
void BRSecondaryWindowController::updateContextMenuItemActionsEnabledStates(const QVExploreKey& key,
                                                                            QVExploreMetadataProperties* record,
                                                                            QMap<int, QAction*>& actions) {
  KTZMenuItemStateMap status;
  // Each id gets its own status object up front, so the module has one to fill for every id it is
  // asked about.
  for (int id : kSecondaryStatusIds) status.insert(id, new KTZMenuItemStatus());
  if (mModuleInterface) mModuleInterface->menuItemEnabledState(status);
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  if (!(config && config->resizeStandalone()))
    for (const SecondaryMenuRow& row : SecondaryMenuRows())
      if (QAction* action = actions.value(row.id))
        action->setEnabled(mModuleInterface && row.command && status.value(row.status) &&
                           status.value(row.status)->enabled);
  // By now the results are in the actions, so the status objects, which this method owns, can go.
  // A command needs a module, a function and a positive status: entry 13 follows status 16, while
  // entry 12 has no function and stays disabled whatever status 14 says.
  qDeleteAll(status);
  QList<QVExploreKey> keys;
  if (key.isValid()) {
    // On the photo page only the shown photo counts, even if the grid behind it has a larger
    // selection.
    if (mViewMode == kModeDetail)
      keys << key;
    else if (mGridController)
      keys = mGridController->selectionKeys();
  }
  int photos = 0, folders = 0, layered = 0, extras = 0;
  if (mController && !keys.isEmpty()) mController->countKeyCollectionByAttribute(keys, photos, folders, layered, extras);
  // A single folder in the selection turns these entries off: three photos alone enable them,
  // three photos and one folder do not.
  const bool metadata = mModuleInterface && record && !keys.isEmpty() && photos > 0 && folders == 0;
  for (int id : {20, 21, 22, 23, 24})
    if (QAction* action = actions.value(id)) action->setEnabled(metadata);
  if (QAction* date = actions.value(26)) date->setEnabled(false);
  bool hasFlag = false;
  int flag = 0;
  if (record) {
    QVExploreMetadataLocker lock(record);
    // The flag is copied out under the lock, and the check marks are set after the lock has ended.
    hasFlag = record->hasUserFlag();
    flag = record->userFlag();
  }
  // Check marks use the catalogue's numbering, 4 for liked and 2 for disliked. With neither flag,
  // or without a record, both entries are unchecked.
  if (QAction* like = actions.value(23)) like->setChecked(hasFlag && flag == 4);
  if (QAction* dislike = actions.value(24)) dislike->setChecked(hasFlag && flag == 2);
  // Rotation needs at least one key that is not layered: with three keys of which two are layered
  // it is on, with all three layered it is off.
  const bool rotate = metadata && int(keys.size()) != layered;
  for (int id : {27, 28, 29})
    if (QAction* action = actions.value(id)) action->setEnabled(rotate);
}

// The caller owns both results: the menu has no parent and must be deleted, and a record that is
// not null must be released.
QMenu* BRSecondaryWindowController::buildContextMenu(QMap<int, QAction*>& actions, QVExploreMetadataProperties*& record) {
  // Cleared first, so that the caller can test it even when no valid key is found.
  record = nullptr;
  QMenu* menu = QVWidgetsCreateStyledMenu(QVMenuText::kDualModeMenu, nullptr);
  addContextMenuItemActions(menu, actions);
  const QVExploreKey key = contextMenuKey();
  // The catalogue's own record: the browse model's copy lags a quick edit made a moment ago.
  int rc = 0;
  if (key.isValid()) record = BREditMetaDataMsg::itemRecordCopy(QVExploreService::sharedInstance(), key, &rc);
  addContextMenuItemMetadataActions(record, menu, actions);
  addContextMenuItemRotateActions(menu, actions);
  // Comes last because it looks up entries that the calls above put into the map.
  updateContextMenuItemActionsEnabledStates(key, record, actions);
  return menu;
}

void BRSecondaryWindowController::onShowContextMenu(const QPoint& globalPos) {
  // The compare page has no context menu, and without a module there is nobody to take the
  // commands; a beep answers the click in both cases.
  if (!mModuleInterface || (mViewMode != kModeGrid && mViewMode != kModeDetail)) {
    QApplication::beep();
    return;
  }
  QMap<int, QAction*> actions;
  QVExploreMetadataProperties* record = nullptr;
  QMenu* menu = buildContextMenu(actions, record);
  // The menu is known to the shortcut manager only while it is open, and must be taken out again
  // before it is deleted.
  QVShortcutManager::instance()->registerMenu(menu);
  // Blocks until the menu closes, so the local map and the record outlive every use of the menu.
  menu->exec(globalPos);
  QVShortcutManager::instance()->unregisterMenu(menu);
  // Deletion waits for the event loop, so the menu is not destroyed while its own signals may
  // still be on the way.
  menu->deleteLater();
  if (record) record->Release();
}
