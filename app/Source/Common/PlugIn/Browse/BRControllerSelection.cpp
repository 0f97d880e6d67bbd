// The browse controller's selection questions, the merged metadata of the selection, and the
// quick edits (rating, colour label, flag, any single field) as undoable commands on the browse
// undo stack, with auto-advance after a user's edit.
#include <QAction>
#include <QShortcut>
#include <QTimer>

#include "BRController.h"
#include "BRKeywordsPane.h"
#include "BRMapViewController.h"
#include "BREditMetaDataMsg.h"
#include "BRGridController.h"
#include "BRGridView.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "BRUndoCmdEditMetaData.h"
#include "BRUndoCmdGetMetaData.h"
#include "BRUtils.h"
#include "BrowserItem.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVExploreBaseItem.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVMenuText.h"
#include "QVQtBrowseUtils.h"
#include "QVShortcutManager.h"
#include "ZarvoMessageBox.h"

namespace {

// Names the edit for the trace line only. Kinds without a case of their own are traced as "field".
const char* EditKindName(BREditMetaDataType type) {
  switch (type) {
    case BREditMetaDataTypeRating:
      return "rating";
    case BREditMetaDataTypeLabel:
      return "label";
    case BREditMetaDataTypeUserFlag:
      return "flag";
    case BREditMetaDataTypeCaptureDate:
      return "capture";
    default:
      return "field";
  }
}

}  // namespace

// ---- selection ----

QList<QVExploreKey> BRController::getSelectedKeysForView(bool all, bool withGroupedJpeg) {
  QList<QVExploreKey> keys;
  if (!mGridController) return keys;
  // Compare view acts on a single photo, the most selected one, whatever else is selected and
  // whatever "all" says. With no valid key there the list stays empty.
  if (mCompareViewActive) {
    const QVExploreKey most = mGridController->mostSelectedKey();
    if (most.isValid()) keys.append(most);
  } else {
    // The flag is inverted on the way: getSelectedKeys(true) is what a caller gets by passing all
    // = false.
    keys = getSelectedKeys(!all);
  }
  // The grouped JPEGs go after the keys found above, in compare view too, so an edit of a raw
  // photo also reaches its JPEG while grouping is on.
  if (withGroupedJpeg && groupRawPlusJpg()) keys.append(mGridController->groupedJpgKeysForRawKeys(keys));
  return keys;
}

bool BRController::isPhotoInView(const QVExploreKey& key) const {
  return mGridController && mGridController->gridKeysContains(key);
}

QList<QVQtPath> BRController::getSelectedPathsForView(bool all, bool withGroupedJpeg) {
  QList<QVQtPath> paths;
  if (!mBrowseModel) return paths;
  for (const QVExploreKey& key : getSelectedKeysForView(all, withGroupedJpeg))
    paths.append(mBrowseModel->getObjectPathByID(key));
  return paths;
}

QStringList BRController::getSelectedGuidsForView(bool all, bool withGroupedJpeg) {
  QStringList guids;
  if (mExploreService) mExploreService->guidsForKeys(getSelectedKeysForView(all, withGroupedJpeg), &guids);
  return guids;
}

QStringList BRController::getSelectedPhotoGuids() {
  QStringList guids;
  if (mExploreService) mExploreService->guidsForKeys(getSelectedPhotoKeys(), &guids);
  return guids;
}

// The list is emptied before the service is checked, so the caller's old entries are gone even
// when 1063 comes back. With "all" false only photo types are kept; with it true folders and other
// items count as well.
int BRController::selectionGuids(QStringList& guids, bool all) {
  guids.clear();
  if (!mExploreService) return 1063;
  int rc = 0;
  for (const QVExploreKey& key : getSelectedKeys(false)) {
    QVExploreBaseItem* item = nullptr;
    rc = mExploreService->readCopy(key, 0, &item);
    // 1007 is an expected answer here and stays out of the log.
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    // An item that could not be read adds nothing, so the list can be shorter than the selection
    // and must not be matched to it by index.
    if (!item) continue;
    if (all || QVExploreService::isPhotoAnalog(item->type())) guids.append(item->guid());
    // readCopy hands over a reference, which has to be given back once the guid is taken.
    item->Release();
  }
  return rc;
}

void BRController::selectThumbForFile(const QVQtPath& path) {
  if (!mGridController || !mBrowseModel) return;
  const QVExploreKey key = mBrowseModel->getObjectIDByPath(path);
  mGridController->selectKeys({key}, key);
}

// Without a grid the four counters are left untouched, so the caller should set them beforehand.
void BRController::countKeyCollectionByAttribute(const QList<QVExploreKey>& keys, int& photos, int& folders,
                                                 int& layered, int& extras) {
  if (mGridController) mGridController->countKeyCollectionByAttribute(keys, photos, folders, layered, extras);
}

void BRController::showInvalidGPSWarningMessage() {
  ZarvoMessageBox box(tr("Edit Metadata"),
                      tr("GPS field must be specified in degrees DMS (degrees\u00b0minute'seconds) format, DMS "
                         "(degrees\u00b0minute') format or DD (##.###, ##.###) format, or left blank."),
                      mHost ? mHost->hostWindow() : nullptr);
  box.setInformativeText(
      tr("e.g.\n\n45\u00b024'33.3\" N 122\u00b044'51.1\" W\n45\u00b024.554' N -122\u00b044.851' W\n"
         "45.409237, -122.747519"));
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

// Selects exactly the given keys, or with clearFirst false adds them to the present selection. The
// whole union is handed to the grid, and the last of the given keys goes along as the separate key
// argument.
void BRController::setSelection(const QList<QVExploreKey>& keys, bool clearFirst) {
  if (!mGridController) return;
  QList<QVExploreKey> wanted = keys;
  // Old keys are put in front, so the new ones stay at the end. With A and B selected and C added,
  // the list grows from C to A, C and then B, A, C, and C is the key passed separately.
  if (!clearFirst)
    for (const QVExploreKey& key : mGridController->selectionKeys())
      if (!wanted.contains(key)) wanted.prepend(key);
  if (clearFirst) mGridController->clearSelection();
  mGridController->selectKeys(wanted, keys.isEmpty() ? QVExploreKey() : keys.last());
}

void BRController::selectAll() {
  // The grid's selection, which an open filmstrip follows (the strip has no selection of its own
  // to extend yet).
  if (mGridController) mGridController->selectAll();
}

void BRController::selectNone() {
  if (!mGridController) return;
  mGridController->clearSelection();
  // Detail and compare view show selected photos, so with nothing selected the browser goes back
  // to the grid.
  if (mDetailViewActive || mCompareViewActive) openGridView();
}

int BRController::selectKey(const QVExploreKey& key) {
  if (!mGridController) return 0;
  mGridController->clearSelection();
  mGridController->selectKeys({key}, key);
  return 0;
}

// Selects nothing, in spite of its name: it returns the first key in grid order that is not a
// container, for the caller to use. A grid with only folders, or an empty one, gives an invalid
// key.
QVExploreKey BRController::makeFirstSelectedItem() const {
  if (!mGridController || !mBrowseModel) return QVExploreKey();
  for (const QVExploreKey& key : mGridController->keys())
    if (!mBrowseModel->isContainer(key)) return key;
  return QVExploreKey();
}

// Brings everything that follows the selection up to date after a change. While the controller is
// not active nothing is refreshed, not even the metadata pane.
void BRController::notifySelectionChanged() {
  if (!mGridController) return;
  if (!mActive) return;
  updateNumberOfItems();
  updateNavigationButtonStates();
  updateUtilityToolWellButtons();
  updateMetadataEditPane();
  syncFilmstripSelection();
  showDetailPhoto();
  schedulePresetBrowserUpdate();
  if (mKeywordsPane) mKeywordsPane->selectionChanged();
  if (mMapViewController) mMapViewController->selectionDidChange();
  const QVExploreKey most = mGridController->mostSelectedKey();
  // Only the most selected photo is scheduled. An empty list is emitted when there is none, so
  // listeners still hear that the selection changed.
  emit scheduleMetadataUpdate(most.isValid() ? QList<QVExploreKey>{most} : QList<QVExploreKey>());
  trace(QStringLiteral("browse: selection %1 of %2")
            .arg(mGridController->selectionCount())
            .arg(mGridController->count()));
}

// ---- the merged metadata of the selection ----

void BRController::setSelectedMetaDataProperties(QVExploreMetadataProperties* record) {
  {
    // The lock covers the pointer swap only and ends before the signal. A slot that answers by
    // calling selectedMetaDataPropertiesCopy() takes the same non-recursive mutex and would
    // deadlock if it were still held.
    std::lock_guard<std::mutex> lock(mSelectedMetaDataMutex);
    // The new reference is taken before the old one is released, so passing the record already
    // held cannot destroy it halfway. Null is allowed and clears the record.
    if (record) record->AddRef();
    if (mSelectedMetaData) mSelectedMetaData->Release();
    mSelectedMetaData = record;
  }
  emit updateMetaDataPane();
  // An edit or its undo may have moved the photo the map shows.
  if (mMapViewController) mMapViewController->updateMetadata();
}

// The caller gets a reference of its own to the shared record, not a duplicate of its contents,
// and must Release() it. The count is raised under the lock, so a swap on another thread cannot
// free the record in between. Null means no merged metadata.
QVExploreMetadataProperties* BRController::selectedMetaDataPropertiesCopy() const {
  std::lock_guard<std::mutex> lock(mSelectedMetaDataMutex);
  if (mSelectedMetaData) mSelectedMetaData->AddRef();
  return mSelectedMetaData;
}

void BRController::updateMetadataEditPane() {
  if (!mGridController) return;
  const QList<QVExploreKey> keys = mGridController->selectionKeys();
  // Passing true forces a fresh merge, even if the same photos were merged before.
  updateMetadataEditPane(keys, true);
}

// Merges the metadata of the photos and videos among the keys and publishes the result. The
// secondary windows and the file name are refreshed first, so they are updated even when the merge
// is then skipped, cancelled or has nothing to read.
void BRController::updateMetadataEditPane(const QList<QVExploreKey>& keys, bool evenIfMerged) {
  notifySecondaryWindowsOfMetadata();
  updateFileName(keys);
  QList<QVExploreKey> media;
  if (mExploreService && mBrowseModel)
    for (const QVExploreKey& key : keys)
      if (QVExploreService::isPhotoAnalog(mBrowseModel->getTypeByID(key)) || mExploreService->isVideoAnalog(key))
        media.append(key);
  // With only folders or nothing selected, the remembered keys go together with the record, so a
  // later call for the former photos merges again.
  if (media.isEmpty()) {
    mMergedMetadataKeys.clear();
    setSelectedMetaDataProperties(nullptr);
    return;
  }
  // The change counter is read before the merge, not after. If it goes from 12 to 13 while photos
  // are being read, 12 is stored below, the next comparison fails and the photos are merged again.
  const quint64 heard = mCatalogueChangesHeard.load();
  if (!evenIfMerged && media == mMergedMetadataKeys && heard == mMergedMetadataChanges) return;
  // Every photo read: here for a few, on the merge's worker under the progress window for more.
  BRUndoCmdGetMetaData merge(this, media, {});
  merge.redo();
  if (merge.cancelled()) {
    // A cancelled merge must not count as done. Emptying the remembered keys makes the next call
    // with photos run the merge even when evenIfMerged is false.
    mMergedMetadataKeys.clear();
    return;
  }
  mMergedMetadataKeys = media;
  mMergedMetadataChanges = heard;
  {
    // The mixed marks are stored before the record is published, because publishing emits the
    // signal on which readers may ask for them. They share the record's mutex with
    // selectedMarksMixed().
    std::lock_guard<std::mutex> lock(mSelectedMetaDataMutex);
    mSelectedMarksMixed = merge.marksMixed();
  }
  // The merge command is local to this call; the setter takes its own reference, which keeps the
  // record alive afterwards.
  setSelectedMetaDataProperties(merge.merged());
}

BRUndoCmdGetMetaData::MarksMixed BRController::selectedMarksMixed() const {
  std::lock_guard<std::mutex> lock(mSelectedMetaDataMutex);
  return mSelectedMarksMixed;
}

// ---- quick edits ----

int BRController::pushEditCommand(BRUndoCmdEditMetaData* command) {
  // Run first: a write the catalogue refused leaves nothing on the stack and the cells as they were.
  command->redo();
  // Zero is the only result that leads to the undo stack. The function owns the command from here
  // on: it is deleted on failure and handed over on success, so callers must not touch the pointer
  // after the call.
  const int rc = command->result();
  if (rc != 0) {
    // What was written before the failing key is put back; no hook of the history runs.
    command->redoCallback = nullptr;
    command->undoCallback = nullptr;
    command->undo();
    delete command;
    return rc;
  }
  // A Qt undo stack calls redo() as soon as a command is pushed. This command has already run, so
  // that one call has to be skipped or the edit would be written twice.
  command->skipNextRedo();
  ++mPushedEdits;
  BRPlugin::sharedInstance()->pushUndoAction(command);
  return 0;
}

// Does nothing unless the startup trace is on, so ordinary edits pay neither for the timer nor for
// the forced repaint.
void BRController::traceEdit(const char* what, BREditMetaDataType type, const QList<QVExploreKey>& keys) {
  if (!HMUtils::startupTraceEnabled() || keys.isEmpty()) return;
  // The clock is copied because mEditClock may be restarted by another edit before the timer
  // fires; the copy still measures from this edit's start.
  QElapsedTimer clock = mEditClock;
  const QVExploreKey first = keys.first();
  const QString name = QString::fromLatin1(what);
  const int cells = int(keys.size());
  // After the cells' rebuild (posted before this) and their repaint: what the first cell shows.
  QTimer::singleShot(0, this, [this, clock, first, name, type, cells] {
    // repaint() paints at once, where update() would only queue it, so the elapsed time below
    // includes the drawing.
    if (mGridView) mGridView->viewport()->repaint();
    QString value = QStringLiteral("-");
    // The cell is looked up again when the timer fires, since it may have been rebuilt or be gone
    // by then. The value is then traced as "-".
    if (BrowserItem* item = mGridController ? mGridController->itemForKey(first) : nullptr) {
      const BItemMetadataParams& shown = item->metadata();
      if (type == BREditMetaDataTypeRating) value = QString::number(shown.rating);
      if (type == BREditMetaDataTypeUserFlag) value = QString::number(shown.userFlag);
      if (type == BREditMetaDataTypeLabel)
        value = shown.label.toString().isEmpty() ? QStringLiteral("None") : shown.label.toString();
    }
    trace(QStringLiteral("browse: %1 %2 ms %3 %4 %5 cells")
              .arg(name)
              .arg(clock.isValid() ? clock.elapsed() : 0)
              .arg(QString::fromLatin1(EditKindName(type)), value)
              .arg(cells));
  });
}

// The common path of the rating, label and flag edits: it checks the value, builds the command,
// hangs the auto-advance on it and pushes it. It returns 1 when the edit is on the undo stack and
// 0 otherwise; an error code is not passed on.
int BRController::pushBrowseItemMetaDataChange(const QList<QVExploreKey>& keys, const BItemMetadataParams& params) {
  BREditMetaDataMsg change(params);
  BRAutoAdvanceRulesEnabled marker(mAutoAdvanceRules);
  if (keys.isEmpty() || !mExploreService) return 0;
  if (change.metaDataType() == BREditMetaDataTypeLabel) {
    const QString name = change.value().toString();
    // A label has to be empty, the untranslated "None" or one of the supported colour names.
    // Anything else is logged as 1005 and dropped before a command exists.
    bool known = name.isEmpty() || name == QLatin1String("None");
    for (const auto& pair : QVQtBrowseUtils::supportedColorList()) known = known || pair.first == name;
    if (!known) {
      QVLogEvent(1005, __FILE__, __LINE__);
      return 0;
    }
  }
  // Callers that began timing at the user's action keep their start; the clock is started here
  // only if it never ran.
  if (!mEditClock.isValid()) mEditClock.start();
  auto* command = new BRUndoCmdEditMetaData(this, mGridController, keys, change);
  // A command that fails its preflight is deleted unpushed, so it leaves no entry in the undo
  // history.
  if (!command->preflight()) {
    delete command;
    return 0;
  }
  // Decided once, at the time of the edit, and captured below. A later undo therefore steps back
  // only if this edit was made with auto-advance on, whatever the setting is by then.
  const bool advance = mAutoAdvanceRules.isAutoAdvanceActive();
  // The callbacks hold copies because the command lives on in the undo history long after the
  // caller's list is gone.
  const QList<QVExploreKey> edited = keys;
  const BREditMetaDataType type = change.metaDataType();
  if (advance) command->redoCallback = [this, edited] { moveToNextItemInView(edited); };
  command->undoCallback = [this, edited, advance, type] {
    if (advance) moveToPreviousItemInView(edited);
    // The clock is restarted so that the "undone" trace times the undo and not the hours since the
    // edit.
    mEditClock.start();
    traceEdit("undone", type, edited);
  };
  const int rc = pushEditCommand(command);
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return 0;
  }
  traceEdit("edited", type, keys);
  return 1;
}

namespace {

// Gives each save function cleared params in which it then sets its one field, so no other field
// carries a value into the edit.
BItemMetadataParams SelectionClearedParams() {
  BItemMetadataParams params;
  params.clear();
  return params;
}

}  // namespace

int BRController::saveRating(const QList<QVExploreKey>& keys, int rating) {
  if (keys.isEmpty()) return 0;
  BItemMetadataParams params = SelectionClearedParams();
  params.rating = rating;
  return pushBrowseItemMetaDataChange(keys, params);
}

int BRController::saveLabel(const QList<QVExploreKey>& keys, const QString& label) {
  if (keys.isEmpty()) return 0;
  BItemMetadataParams params = SelectionClearedParams();
  // The menu's word for "None" is translated, while the label check knows only the English one.
  // Both the translated word and an empty label are therefore turned into the same value here.
  params.label = label.isEmpty() || label == tr("None") ? QString(QLatin1String("")) : label;
  return pushBrowseItemMetaDataChange(keys, params);
}

int BRController::saveUserFlag(const QList<QVExploreKey>& keys, BrowserItemUserFlag flag) {
  if (keys.isEmpty()) return 0;
  BItemMetadataParams params = SelectionClearedParams();
  params.userFlag = flag;
  return pushBrowseItemMetaDataChange(keys, params);
}

namespace {

// The key comes first and its grouped JPEG second, if grouping is on and the photo has one. A
// photo without a partner gives a list of one.
QList<QVExploreKey> SelectionWithGroupedJpeg(BRController* controller, const QVExploreKey& key) {
  QList<QVExploreKey> keys{key};
  if (controller->groupRawPlusJpg() && controller->gridController()) {
    const QVExploreKey jpeg = controller->gridController()->groupedJpgKeyForRawKey(key);
    if (jpeg.isValid()) keys.append(jpeg);
  }
  return keys;
}

}  // namespace

int BRController::saveRatingForMostSelected(const QVExploreKey& key, int rating) {
  return saveRating(SelectionWithGroupedJpeg(this, key), rating);
}

int BRController::saveLabelForMostSelected(const QVExploreKey& key, const QString& label) {
  return saveLabel(SelectionWithGroupedJpeg(this, key), label);
}

int BRController::saveUserFlagForMostSelected(const QVExploreKey& key, BrowserItemUserFlag flag) {
  return saveUserFlag(SelectionWithGroupedJpeg(this, key), flag);
}

void BRController::metadataEdit(const QList<QVExploreKey>& keys, const BItemMetadataParams& params) {
  if (!mExploreService) return;
  // Timing starts here, before the grouped keys are gathered, so the trace covers the whole edit.
  mEditClock.start();
  // A cell's own edit acts on the cell and its grouped JPEG.
  QList<QVExploreKey> edited = keys;
  if (groupRawPlusJpg() && mGridController) edited.append(mGridController->groupedJpgKeysForRawKeys(keys));
  pushBrowseItemMetaDataChange(edited, params);
}

// Edits the photos the current view acts on, grouped JPEGs included; in compare view that is the
// most selected photo.
bool BRController::editMetaDataProperty(BREditMetaDataType type, const QVariant& value) {
  return editMetaDataProperty(type, value, getSelectedKeysForView(false, true));
}

// Edits any single field, without the auto-advance callbacks of the quick edits. True means the
// command ran and is on the undo stack.
bool BRController::editMetaDataProperty(BREditMetaDataType type, const QVariant& value,
                                        const QList<QVExploreKey>& keys) {
  if (!editMetaDataAllowed(keys)) {
    // The user said no, but the pane may still show the value just entered; the signal has it
    // refresh from the stored record.
    emit updateMetaDataPane();
    return false;
  }
  if (keys.isEmpty()) return false;
  auto* command = new BRUndoCmdEditMetaData(this, mGridController, keys, BREditMetaDataMsg(type, value));
  if (!command->preflight()) {
    command->undo();
    delete command;
    return false;
  }
  return pushEditCommand(command) == 0;
}

// Asks before an edit of two or more keys. A single key, or the warning switched off in the
// settings, passes without a question.
bool BRController::editMetaDataAllowed(const QList<QVExploreKey>& keys) {
  HMSettings* settings = HMSettings::sharedInstance();
  if (!settings->browseShowEditMultipleMetaDataWarning() || keys.size() < 2) return true;
  ZarvoMessageBox box(tr("Edit Metadata"), tr("Change Metadata on all the selected photos?"),
                      mHost ? mHost->hostWindow() : nullptr);
  box.setInformativeText(tr("Metadata change will be applied to the %1 selected photos.").arg(keys.size()));
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Ok);
  box.setDontShowMeThisAgainVisible(true);
  const int answer = box.exec();
  // The "don't show again" choice is kept even if the user cancels this edit; later edits then go
  // through unasked.
  if (box.isDontShowMeThisAgainChecked()) settings->setBrowseShowEditMultipleMetaDataWarning(false);
  return answer != QMessageBox::Cancel;
}

void BRController::moveToNextItemInView(const QList<QVExploreKey>& keys) {
  if (!mGridController || keys.isEmpty()) return;
  int last = -1;
  // The highest position among the edited photos counts, so the move goes past all of them: photos
  // at 3 and 5 lead to 6. Keys the grid does not have do not raise it, and if none is found it
  // stays -1.
  for (const QVExploreKey& key : keys) last = std::max(last, mGridController->indexOfKey(key));
  // At the end of the grid there is nowhere to go and the selection stays as it is: with 7 items,
  // an edit of index 6 gives 7 >= 7 and returns.
  if (last < 0 || last + 1 >= mGridController->count()) return;
  const QVExploreKey next = mGridController->keyAt(last + 1);
  mGridController->clearSelection();
  mGridController->selectKeys({next}, next);
  mGridController->scrollToIndex(last + 1);
}

// Goes back to the photos that were edited, not to the one before the current selection. All of
// them are selected again, and the view scrolls to the first.
void BRController::moveToPreviousItemInView(const QList<QVExploreKey>& keys) {
  if (!mGridController || keys.isEmpty()) return;
  mGridController->clearSelection();
  mGridController->selectKeys(keys, keys.first());
  mGridController->scrollToIndex(mGridController->indexOfKey(keys.first()));
}

// ---- the menu slots ----

void BRController::onMenuRatingChanged() {
  BRAutoAdvanceRulesEnabled marker(mAutoAdvanceRules);
  mEditClock.start();
  auto* action = qobject_cast<QAction*>(sender());
  // The menu entry carries its star count as a property. A call that does not come from an action
  // gives 0.
  const int rating = action ? action->property(BRUtils::kStarsPropertyName).toInt() : 0;
  saveRating(getSelectedKeysForView(false, true), rating);
}

void BRController::onMenuColorChanged() {
  BRAutoAdvanceRulesEnabled marker(mAutoAdvanceRules);
  mEditClock.start();
  auto* action = qobject_cast<QAction*>(sender());
  const QString label = action ? action->property(BRUtils::kLabelPropertyName).toString() : QString();
  saveLabel(getSelectedKeysForView(true, true), label);
}

void BRController::onMenuUserFlagChanged() {
  BRAutoAdvanceRulesEnabled marker(mAutoAdvanceRules);
  mEditClock.start();
  // -1 stands for "sent by neither a menu action nor a shortcut" and ends the slot below without
  // an edit, since 0 is itself a valid flag that clears the mark.
  int flag = -1;
  if (auto* action = qobject_cast<QAction*>(sender())) {
    // The table holds pointers to the menu texts, so the comparison uses what the texts are now
    // and not what they were when the static list was first built.
    static const QList<std::pair<const QString*, int>> kTexts{
        {&QVMenuText::kLikeMenuLike, 2}, {&QVMenuText::kLikeMenuDislike, 1}, {&QVMenuText::kLikeMenuClear, 0}};
    flag = 0;
    for (const auto& row : kTexts)
      if (action->text() == *row.first) flag = row.second;
  } else if (auto* shortcut = qobject_cast<QShortcut*>(sender())) {
    flag = 0;
    const std::pair<int, int> kIds[] = {{193, 2}, {194, 1}, {195, 0}};
    // The key sequence is looked up on each press, so a shortcut that has been reassigned still
    // finds its flag.
    for (const auto& row : kIds)
      if (shortcut->key() == QVShortcutManager::instance()->keySequenceForKey(row.first)) flag = row.second;
  }
  if (flag < 0) return;
  saveUserFlag(getSelectedKeysForView(false, true), BrowserItemUserFlag(flag));
}

// ---- rotation ----

int BRController::rotateSelection(QVCoreRotateDirection direction) {
  if (!mGridController) return 0;
  QList<QVExploreKey> keys;
  // Compare view turns only the most selected photo; its grouped JPEG is not added in this branch.
  if (mCompareViewActive) {
    const QVExploreKey most = mGridController->mostSelectedKey();
    if (most.isValid()) keys.append(most);
  } else {
    for (const QVExploreKey& key : getSelectedKeys(true)) {
      // A photo listed twice would be turned twice. With a raw file and its JPEG both selected,
      // the JPEG is added as the raw's partner and skipped when its own turn comes.
      if (!keys.contains(key)) keys.append(key);
      if (groupRawPlusJpg()) {
        const QVExploreKey jpeg = mGridController->groupedJpgKeyForRawKey(key);
        if (jpeg.isValid() && !keys.contains(jpeg)) keys.append(jpeg);
      }
    }
  }
  if (keys.isEmpty()) return 0;
  return rotate(keys, direction);
}

void BRController::onRotate() {
  auto* action = qobject_cast<QAction*>(sender());
  // 2 is clockwise and 3 counter-clockwise, as in onRotateClicked(). Clockwise is the default;
  // only the action with the translated "Rotate CCW" text changes it.
  QVCoreRotateDirection direction = QVCoreRotateDirection(2);
  if (action && action->text() == tr("Rotate CCW")) direction = QVCoreRotateDirection(3);
  rotateSelection(direction);
}

// Turns just the photo whose button was clicked, whether or not it is selected, and without its
// grouped JPEG.
void BRController::onRotateClicked(const QVExploreKey& key, bool clockwise) {
  rotate({key}, QVCoreRotateDirection(clockwise ? 2 : 3));
}
