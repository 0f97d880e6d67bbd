// The application filmstrip's context menu and its metadata actions: the entries the active
// module enables, the rating, colour-label and like sub-menus for the selection, one metadata
// command per action on the given undo stack, the selected photos to the trash, and drag reorder
// through the browse grid.
#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QShortcut>
#include <QStringList>

#include <optional>
#include <vector>

#include "BRAutoAdvanceRules.h"
#include "BRFileOpUndoCmdProxy.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRUndoCmdEditMetaData.h"
#include "BRUtils.h"
#include "HMFilmstrip.h"
#include "HMHostConfig.h"
#include "IBRBrowseModule.h"
#include "IBRController.h"
#include "KTZPluginInterface.h"
#include "KTZUndoStack.h"
#include "HMFileOpService.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVKeySequence.h"
#include "QVLog.h"
#include "QVMenuText.h"
#include "QVQtBrowseUtils.h"
#include "QVShortcutManager.h"
#include "QVWidgets.h"
#include "ZarvoFilmstripController.h"

// Builds the filmstrip's context menu from a static table of rows and turns its entries into calls
// on the active module or into metadata commands on an undo stack. The entry number stored on an
// action is what links a triggered action back to its row. Rating, label and like edits all meet
// in pushMetadataEdit, which takes the keys, runs the preflight and pushes one command. The browse
// controller is looked up afresh for each operation, and without one the operation does nothing.
// The menu slots use the undo stack the strip holds, while the public setters take theirs as an
// argument.
const char* const HMFilmstrip::kEntryProperty = "entry";

namespace {

// The status identifiers the active module is asked about, in the order it is asked.
constexpr int kStripStatusIds[] = {1,  3,  4,  6,  7,  9,  10, 8,  11, 12, 13, 14, 15,
                                   16, 17, 18, 19, 20, 21, 22, 23, 32, 33, 34, 35, 36};

using StripModuleCommand = void (KTZPluginInterface::*)();
using StripCapability = bool (*)(const IQVHostConfig&);

// One text entry of the menu: its text, the status it is enabled by, the module command it runs
// (null: no module carries it yet, so it stays disabled), the capability it needs and whether a
// separator goes before it.
struct StripMenuRow {
  // Must be unique in the table, since the lookup by entry stops at the first match.
  HMFilmstrip::MenuEntry entry;
  const QString* text;
  // Has to be listed in kStripStatusIds as well; an identifier the module was never asked about
  // counts as disabled.
  int status;
  StripModuleCommand command;
  // A false answer leaves the row out of the menu altogether, whereas a disabled status only greys
  // it.
  StripCapability capability;
  bool separatorBefore;
};

bool StripAlways(const IQVHostConfig&) { return true; }
bool StripDevelop(const IQVHostConfig& c) { return c.supportsDevelopSettings(); }
bool StripEffects(const IQVHostConfig& c) { return c.supportsEffects(); }
bool StripSky(const IQVHostConfig& c) { return c.supportsSkySettings(); }
bool StripPortrait(const IQVHostConfig& c) { return c.supportsPortraitSettings(); }
bool StripRetouch(const IQVHostConfig& c) { return c.supportsRetouchSettings(); }
bool StripLocal(const IQVHostConfig& c) { return c.supportsLocalAdjustmentsSettings(); }
bool StripLiquify(const IQVHostConfig& c) { return c.supportsLiquifySettings(); }
// The resize edition gets no crop reset, even when its configuration supports the crop tool.
bool StripCrop(const IQVHostConfig& c) { return c.supportsCropTool() && !c.resizeStandalone(); }
bool StripText(const IQVHostConfig& c) { return c.supportsTextSettings(); }
bool StripSync(const IQVHostConfig& c) { return c.supportsSyncSettings(); }
// Narrower than StripSync: with sync supported in the resize edition, copy, both pastes and "sync
// all" appear, but the plain sync entry does not.
bool StripSyncOne(const IQVHostConfig& c) { return c.supportsSyncSettings() && !c.resizeStandalone(); }
// Gates deletion, versions, the merge entries and the capture date, so these rows vanish together
// in the two editions named here.
bool StripOrganiser(const IQVHostConfig& c) { return !c.resizeStandalone() && !c.stelvoStandalone(); }

const QList<StripMenuRow>& StripMenuRows() {
  using F = HMFilmstrip;
  // Built on the first call and never changed afterwards, so pointers to its rows stay valid. The
  // texts are held by pointer and read each time a menu is built. The order here is the order in
  // the menu.
  static const QList<StripMenuRow> rows = {
      {F::kResetAll, &QVMenuText::kSettingsMenuResetAllSettings, 1, &KTZPluginInterface::resetAll, StripAlways, false},
      {F::kResetDevelop, &QVMenuText::kSettingsMenuResetDevelopSettings, 3,
       &KTZPluginInterface::resetDevelopPhotoSettings, StripDevelop, false},
      {F::kResetEffects, &QVMenuText::kSettingsMenuEffectsSettings, 4, &KTZPluginInterface::resetEffectsPhotoSettings,
       StripEffects, false},
      {F::kResetSky, &QVMenuText::kSettingsMenuSkySettings, 6, &KTZPluginInterface::resetSkyPhotoSettings, StripSky,
       false},
      {F::kResetPortrait, &QVMenuText::kSettingsMenuPortraitAISettings, 7,
       &KTZPluginInterface::resetPortraitPhotoSettings, StripPortrait, false},
      {F::kResetRetouching, &QVMenuText::kSettingsMenuAllRetouchingTools, 8,
       &KTZPluginInterface::resetRetouchingPhotoSettings, StripRetouch, false},
      {F::kResetLocalAdjustments, &QVMenuText::kSettingsMenuResetLocalAdjustments, 9,
       &KTZPluginInterface::resetLocalAdjustments, StripLocal, false},
      {F::kResetLiquify, &QVMenuText::kSettingsMenuResetLiquify, 10, &KTZPluginInterface::resetLiquify, StripLiquify,
       false},
      {F::kResetCrop, &QVMenuText::kSettingsMenuResetCrop, 11, &KTZPluginInterface::resetCrop, StripCrop, false},
      {F::kResetText, &QVMenuText::kSettingsMenuResetText, 12, &KTZPluginInterface::resetText, StripText, false},
      {F::kCopySettings, &QVMenuText::kSettingsMenuCopySettings, 13, &KTZPluginInterface::copyPhotoSettings, StripSync,
       true},
      {F::kPasteSettings, &QVMenuText::kSettingsMenuPasteSettings, 14, &KTZPluginInterface::pastePhotoSettings,
       StripSync, false},
      {F::kPasteFromPrevious, &QVMenuText::kSettingsMenuPasteSettingsFromPreviousEdit, 15,
       &KTZPluginInterface::pastePhotoSettingsFromPrevious, StripSync, false},
      {F::kSyncSettings, &QVMenuText::kSettingsMenuSyncSettings, 16, &KTZPluginInterface::syncPhotoSettings,
       StripSyncOne, false},
      {F::kSyncAllSettings, &QVMenuText::kSettingsMenuSyncAllSettings, 17, &KTZPluginInterface::syncAllPhotoSettings,
       StripSync, false},
      {F::kDelete, &QVMenuText::kEditMenuDelete, 23, &KTZPluginInterface::deletePhotos, StripOrganiser, true},
      {F::kCreateVersion, &QVMenuText::kSettingsMenuCreateVersion, 18, &KTZPluginInterface::createPhotoVersion,
       StripOrganiser, true},
      {F::kCreatePanorama, &QVMenuText::kFileMenuCreatePanorama, 20, nullptr, StripOrganiser, true},
      {F::kCreateHDR, &QVMenuText::kFileMenuCreateHDR, 19, nullptr, StripOrganiser, false},
      {F::kCreateFocusStack, &QVMenuText::kFileMenuCreateFocusStack, 21, nullptr, StripOrganiser, false},
      {F::kCreateTimelapse, &QVMenuText::kFileMenuCreateTimelapse, 22, nullptr, StripOrganiser, false},
      {F::kEditCaptureDate, &QVMenuText::kPhotoMenuEditCaptureDate, 32, nullptr, StripOrganiser, true},
  };
  return rows;
}

// Null for a number without a row, such as 0 or the sub-menu entries 23 to 26.
const StripMenuRow* StripMenuRowOf(int entry) {
  for (const StripMenuRow& row : StripMenuRows())
    if (row.entry == entry) return &row;
  return nullptr;
}

// What the menu needs to know of the selection.
struct StripSelectionCounts {
  // Counts every key whatever its type, so a key that is neither folder nor photo shows up here
  // alone.
  int keys = 0;
  int folders = 0;
  int photos = 0;
};

StripSelectionCounts StripCountSelection(const QList<QVExploreKey>& keys, BRModelAdaptor* model) {
  StripSelectionCounts counts;
  counts.keys = int(keys.size());
  for (const QVExploreKey& key : keys) {
    const int type = model->getTypeByID(key);
    if (type == kExploreItemFolder) ++counts.folders;
    if (QVExploreService::isPhotoAnalog(type)) ++counts.photos;
  }
  return counts;
}

// Null when there is no browse module or it has no current controller; callers have to test for
// both cases with this one check.
IBRController* StripBrowseController() {
  IBRBrowseModule* module = IBRBrowseModule::existing();
  return module ? module->currentController() : nullptr;
}

}  // namespace

// The pointer is held as a QObject, so the interface is found by a run-time cast. The result is
// null when no module is set, when the module has been destroyed (the QPointer clears itself) or
// when the object does not implement the interface.
KTZPluginInterface* HMFilmstrip::activeModule() const {
  return dynamic_cast<KTZPluginInterface*>(fActivePlugin.data());
}

void HMFilmstrip::rotate90CW() {
  if (KTZPluginInterface* module = activeModule()) module->rotate90CW();
}

void HMFilmstrip::rotate90CCW() {
  if (KTZPluginInterface* module = activeModule()) module->rotate90CCW();
}

// Everything the menu depends on is checked before anything is created, so a null result leaves
// nothing to free. The module is then asked once for all statuses, and the table and the sub-menus
// are filled from those answers.
QMenu* HMFilmstrip::createContextMenu() {
  ZarvoFilmstripController* strip = fStrip ? fStrip->controller() : nullptr;
  IBRController* browse = StripBrowseController();
  BRModelAdaptor* model = browse ? browse->browseModel() : nullptr;
  KTZPluginInterface* module = activeModule();
  if (!strip || !model || !module) return nullptr;
  const QList<QVExploreKey> keys = strip->selectionKeys();

  // The module's answers, one fresh record per identifier.
  std::vector<KTZMenuItemStatus> records(std::size(kStripStatusIds));
  KTZMenuItemStateMap status;
  // The map keeps pointers into the vector, so the vector has its full size beforehand and must
  // not grow while the map is in use.
  for (size_t i = 0; i < records.size(); ++i) status.insert(kStripStatusIds[i], &records[i]);
  module->menuItemEnabledState(status);
  // An identifier without a record is treated as disabled, not as an error.
  auto enabled = [&](int id) { return status.value(id) && status.value(id)->enabled; };

  // Filled only for a single selected item that is not a container. With several keys, or when the
  // read fails, it stays null and the sub-menus are populated without a photo's current values. It
  // is held to the end of the method because the calls below take its bare pointer.
  QVRef<QVExploreMetadataProperties> record;
  if (keys.size() == 1 && !strip->isContainer(keys.first())) {
    QVExploreMetadataProperties* read = nullptr;
    if (model->getMetaData(keys.first(), read) == 0) record = QVRef<QVExploreMetadataProperties>(read);
  }
  const StripSelectionCounts counts = StripCountSelection(keys, model);
  // One photo is enough: two photos and a folder give keys 3, photos 2, and the rating, colour and
  // like sub-menus remain available if the module enables them.
  const bool withPhotos = counts.keys > 0 && counts.photos > 0;

  const IQVHostConfig& config = *HMHostConfig::sharedInstance();
  QMenu* menu = QVWidgetsCreateStyledMenu(QString(), nullptr);
  for (const StripMenuRow& row : StripMenuRows()) {
    // Skipping comes before the separator, so a row that is left out takes its separator with it.
    if (!row.capability(config)) continue;
    if (row.separatorBefore) menu->addSeparator();
    // All rows share one slot; the property set below is the only thing that tells it which row
    // was chosen.
    QAction* action = menu->addAction(*row.text, this, &HMFilmstrip::onModuleCommand);
    // Switches off Qt's guessing of a role from the text, which on macOS can move an action into
    // the application menu.
    action->setMenuRole(QAction::NoRole);
    action->setProperty(kEntryProperty, int(row.entry));
    // Both halves are needed: the panorama row has no command, so it stays grey even when the
    // module reports status 20 as enabled.
    bool on = row.command && enabled(row.status);
    if (row.entry == kEditCaptureDate) on = on && withPhotos && counts.folders == 0;
    action->setEnabled(on);
  }
  menu->addSeparator();

  // The sub-menu belongs to the menu and goes with it. Disabling its menu action closes off the
  // whole sub-menu, whatever state its own entries have.
  auto addSubMenu = [&](const QString& title, MenuEntry entry, bool on) {
    QMenu* sub = menu->addMenu(title);
    sub->menuAction()->setProperty(kEntryProperty, int(entry));
    sub->menuAction()->setEnabled(on);
    return sub;
  };
  QMenu* rating = addSubMenu(QVMenuText::kRatingMenu, kRatingMenu, enabled(34) && withPhotos);
  // The slots are passed by name through SLOT(), so the connection is resolved at run time.
  // Renaming onMenuRatingChanged or onChangeLabelWithoutAutoAdvance without changing these strings
  // still compiles but breaks the entries.
  BRUtils::populateRatingMenu(rating, this, SLOT(onMenuRatingChanged()), record.get(), true, true);
  QMenu* color = addSubMenu(QVMenuText::kColorMenu, kColorMenu, enabled(35) && withPhotos);
  BRUtils::populateColorMenu(color, this, SLOT(onChangeLabelWithoutAutoAdvance()), record.get(), true, true);
  QMenu* like = addSubMenu(QVMenuText::kLikeMenu, kLikeMenu, enabled(36) && withPhotos);
  // The numbers are the shortcut manager's identifiers; onMenuUserFlagChanged compares against 193
  // and 194 too, so both places must agree.
  const struct {
    const QString* text;
    QKeySequence shortcut;
    int shortcutId;
  } kLikes[] = {{&QVMenuText::kLikeMenuLike, QVKeySequence::kLike(), 193},
                {&QVMenuText::kLikeMenuDislike, QVKeySequence::kDislike(), 194},
                {&QVMenuText::kLikeMenuClear, QVKeySequence::kClearLikeDislike(), 195}};
  for (const auto& row : kLikes) {
    QAction* item = like->addAction(*row.text, this, &HMFilmstrip::onMenuUserFlagChanged);
    item->setShortcut(row.shortcut);
    // Asks for the shortcut explicitly, since Qt may hide shortcuts in context menus depending on
    // the platform.
    item->setShortcutVisibleInContextMenu(true);
    QVShortcutManager::instance()->attachShortcutKey(item, row.shortcutId);
  }
  BRUtils::updateLikeMenu(like, record.get());
  // Must follow updateLikeMenu, because it reads the check marks: an entry that is checked stays
  // checkable, the others become plain entries.
  for (QAction* item : like->actions()) item->setCheckable(item->isChecked());

  // Rotation belongs to the module; until one carries it the sub-menu stays disabled.
  QMenu* rotate = addSubMenu(tr("Rotate"), kRotateMenu, false);
  rotate->addAction(tr("Rotate CW"))->setEnabled(false);
  rotate->addAction(tr("Rotate CCW"))->setEnabled(false);
  return menu;
}

// The passed position is ignored in favour of the cursor's current one. exec blocks until the menu
// closes, so the menu is registered with the shortcut manager just for that time, and it must be
// unregistered before it is deleted. deleteLater puts off the deletion until control is back in
// the event loop.
void HMFilmstrip::onRightClickSlot(QPoint) {
  QMenu* menu = createContextMenu();
  if (!menu) return;
  QVShortcutManager::instance()->registerMenu(menu);
  menu->exec(QCursor::pos());
  QVShortcutManager::instance()->unregisterMenu(menu);
  menu->deleteLater();
}

void HMFilmstrip::onModuleCommand() {
  auto* action = qobject_cast<QAction*>(sender());
  KTZPluginInterface* module = activeModule();
  // An action without the property yields 0, which is no MenuEntry, so the lookup returns null and
  // nothing runs.
  const StripMenuRow* row = action ? StripMenuRowOf(action->property(kEntryProperty).toInt()) : nullptr;
  // The module is looked up at the click, not when the menu was built, so it may be gone by now.
  // The command is tested because calling through a null member pointer is undefined.
  if (!module || !row || !row->command) return;
  (module->*(row->command))();
}

// ---- metadata actions ----

void HMFilmstrip::onMenuRatingChanged() {
  if (!fUndoStack) return;
  QObject* from = sender();
  // A missing sender or property counts as 0 stars, which sets the rating to 0.
  const int stars = from ? from->property(BRUtils::kStarsPropertyName).toInt() : 0;
  setSelectionRating(fUndoStack, stars);
}

void HMFilmstrip::onChangeLabelWithoutAutoAdvance() {
  auto* action = qobject_cast<QAction*>(sender());
  if (!action || !fUndoStack) return;
  const QString label = action->property(BRUtils::kLabelPropertyName).toString();
  // The menu's first entry clears the label.
  if (label == QLatin1String("None")) {
    pushMetadataEdit(fUndoStack, BREditMetaDataTypeLabel, QString(QLatin1String("")));
    return;
  }
  // setSelectionColor takes a position, so the label's name is turned into its index: the third
  // colour in the list gives 2. A label that is not in the list changes nothing.
  const QList<std::pair<QString, QString>> colors = QVQtBrowseUtils::supportedColorList();
  for (int i = 0; i < colors.size(); ++i) {
    if (colors[i].first == label) {
      setSelectionColor(fUndoStack, i);
      return;
    }
  }
}

void HMFilmstrip::onMenuUserFlagChanged() {
  if (!fUndoStack) return;
  int flag = 0;
  // The sender may be a menu action, recognised by its text, or a shortcut, recognised by its
  // current key sequence. Whatever matches neither like nor dislike keeps flag 0, so clearing
  // needs no test of its own.
  if (auto* action = qobject_cast<QAction*>(sender())) {
    if (action->text() == QVMenuText::kLikeMenuLike) flag = 4;
    if (action->text() == QVMenuText::kLikeMenuDislike) flag = 2;
  } else if (auto* shortcut = qobject_cast<QShortcut*>(sender())) {
    QVShortcutManager* shortcuts = QVShortcutManager::instance();
    if (shortcut->key() == shortcuts->keySequenceForKey(193)) flag = 4;
    if (shortcut->key() == shortcuts->keySequenceForKey(194)) flag = 2;
  }
  setUserFlag(fUndoStack, flag);
}

QList<QVExploreKey> HMFilmstrip::selectionForMetadataChanges() const {
  QVExploreKey most;
  QList<QVExploreKey> others;
  selectionKeys(most, others);
  // The two results of selectionKeys do not overlap, so no key is listed twice. With A and B
  // selected and C most selected this gives A, B, C, or just C when actions are limited to one
  // photo.
  QList<QVExploreKey> keys;
  if (fActOnMultiselect) keys = others;
  if (most.isValid()) keys.append(most);
  return keys;
}

int HMFilmstrip::setSelectionRating(KTZUndoStack* stack, int rating) {
  // Out-of-range ratings are clamped rather than refused: 7 becomes 5 and -1 becomes 0.
  return pushMetadataEdit(stack, BREditMetaDataTypeRating, qBound(0, rating, 5));
}

int HMFilmstrip::setSelectionColor(KTZUndoStack* stack, int color) {
  const QList<std::pair<QString, QString>> colors = QVQtBrowseUtils::supportedColorList();
  if (color < 0 || color >= colors.size()) return 1005;
  QString name = colors[color].first;
  if (name == tr("None")) name = QString(QLatin1String(""));
  return pushMetadataEdit(stack, BREditMetaDataTypeLabel, name);
}

int HMFilmstrip::setUserFlag(KTZUndoStack* stack, int flag) {
  // Any value other than 4 or 2 becomes 0, so a flag of 3 clears.
  return pushMetadataEdit(stack, BREditMetaDataTypeUserFlag, flag == 4 || flag == 2 ? flag : 0);
}

// Collects file paths from the selection, drops what must not be trashed, and makes a single call
// for the rest. An undo step is pushed only after that call succeeds, so a failed or cancelled
// deletion leaves the stack as it was.
int HMFilmstrip::deleteSelection(KTZUndoStack* stack, bool mostSelectedOnly) {
  ZarvoFilmstripController* strip = fStrip ? fStrip->controller() : nullptr;
  IBRController* browse = StripBrowseController();
  BRModelAdaptor* model = browse ? browse->browseModel() : nullptr;
  if (!strip || !model) return 0;
  QList<QVExploreKey> keys;
  if (mostSelectedOnly) {
    const QVExploreKey most = strip->mostSelectedKey();
    if (most.isValid()) keys.append(most);
  } else {
    // The strip's whole selection: selectionKeys(most, others) would leave the most selected out.
    keys = strip->selectionKeys();
  }
  QStringList paths;
  for (const QVExploreKey& key : keys) {
    if (!QVExploreService::isPhotoAnalog(model->getTypeByID(key))) continue;
    const QVQtPath path = model->getObjectPathByID(key);
    // The path's own folder mark is not relied on alone: QFileInfo asks the file system, and it
    // also reports a link to a folder as a folder.
    if (path.isEmpty() || path.isFolder() || BRUtils::isVolumeRoot(path) || QFileInfo(path.path()).isDir()) continue;
    // Keys that lead to the same file contribute one path, so the file is not handed over twice.
    if (!paths.contains(path.path())) paths << path.path();
  }
  if (paths.isEmpty()) return 0;
  const int rc = HMFileOpService::sharedInstance()->recycleSelection(paths);
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  if (stack) stack->pushCommand(new BRFileOpUndoCmdProxy());
  return 0;
}

// The shared end of the rating, label and like setters. A missing controller or stack, or an empty
// selection, is a quiet 0; only a refused preflight gives an error.
int HMFilmstrip::pushMetadataEdit(KTZUndoStack* stack, int type, const QVariant& value) {
  IBRController* browse = StripBrowseController();
  if (!browse || !stack) return 0;
  const QList<QVExploreKey> keys = selectionForMetadataChanges();
  if (keys.isEmpty()) return 0;
  auto* command = new BRUndoCmdEditMetaData(browse, browse->gridController(), keys,
                                            BREditMetaDataMsg(BREditMetaDataType(type), value));
  if (!command->preflight()) {
    // The command has not reached the stack yet, so it is freed here.
    delete command;
    return 1003;
  }
  // Declared outside the condition so that, once set, it lives until the method returns and thus
  // spans the push; inside the block it would end before pushCommand.
  std::optional<BRAutoAdvanceRulesEnabled> marker;
  if (isExpanded()) {
    marker.emplace(browse->autoAdvanceRules());
    if (browse->autoAdvanceRules().isAutoAdvanceActive()) {
      // The command can stay on the undo stack longer than the filmstrip exists, so the callbacks
      // hold a guarded pointer and do nothing once it is cleared.
      QPointer<HMFilmstrip> self(this);
      command->redoCallback = [self] {
        if (self) self->handleRightArrow();
      };
      command->undoCallback = [self] {
        if (self) self->handleLeftArrow();
      };
    }
  }
  stack->pushCommand(command);
  return 0;
}

// ---- drag reorder ----

void HMFilmstrip::onBrowserItemOrderChange(const QList<QVExploreKey>& keys, const QVExploreKey& target,
                                           bool dropBefore) {
  IBRController* browse = StripBrowseController();
  BRGridController* grid = browse ? browse->gridController() : nullptr;
  // A target among the dragged keys gives no place to drop: dragging A and B onto B is ignored.
  if (!grid || keys.isEmpty() || keys.contains(target)) return;
  grid->reorderKeys(keys, target, dropBefore, true);
}
