// The grid controller's selection: clicks, ranges, rubber band, keys chosen by the program;
// one browseItemSelectionChanged per change.
#include <QGraphicsRectItem>
#include <QSet>

#include <algorithm>
#include <numeric>

#include <mutex>
#include <shared_mutex>

#include "BrowserItem.h"
#include "QVSelection.h"
#include "ZarvoBrowserController.h"
#include "ZarvoBrowserModel.h"

// Turns clicks, rubber bands and key lists into lists of grid indexes, which applySelection maps
// to keys through fKeys and writes to the counted fSelection as a whole new selection. Cells are
// refreshed and the signal sent through notifySelectionChanged, both after such a write and when
// setSelection swaps the selection object itself. fAnchor remembers where a Shift range starts and
// outlives the single calls. In setSelection the new object is referenced before the old one is
// released, and passing the current object does nothing.
void ZarvoBrowserController::setSelection(QVSelection* selection) {
  if (selection == fSelection) return;
  if (selection) selection->AddRef();
  if (fSelection) fSelection->Release();
  fSelection = selection;
  notifySelectionChanged();
}

QList<QVExploreKey> ZarvoBrowserController::selectionKeys() const {
  return fSelection ? fSelection->keys() : QList<QVExploreKey>();
}

QVExploreKey ZarvoBrowserController::mostSelectedKey() const {
  return fSelection ? fSelection->mostSelected() : QVExploreKey();
}

// Gives grid positions in ascending order, not in the order of selection. Selected keys that have
// no index in this grid are skipped, so the list can be shorter than selectionCount().
QList<int> ZarvoBrowserController::selectedIndexes() const {
  QList<int> indexes;
  for (const QVExploreKey& key : selectionKeys()) {
    const int index = indexOfKey(key);
    if (index >= 0) indexes.append(index);
  }
  std::sort(indexes.begin(), indexes.end());
  return indexes;
}

int ZarvoBrowserController::selectionCount() const { return fSelection ? fSelection->count() : 0; }

QVExploreKey ZarvoBrowserController::selectionKeyAt(int index) const {
  const QList<QVExploreKey> keys = selectionKeys();
  return index >= 0 && index < keys.size() ? keys.at(index) : QVExploreKey();
}

// Replaces the selection rather than adding to it, so callers pass the complete list. False means
// there is no selection object, or the change was refused by canChangeSelection or setSelection;
// fCurrent then stays and no signal is sent.
bool ZarvoBrowserController::applySelection(const QList<int>& indexes, int most) {
  if (!fSelection) return false;
  QList<QVSelectionKeyStatePair> pairs;
  pairs.reserve(indexes.size());
  for (int index : indexes) {
    if (index < 0 || index >= count()) continue;
    pairs.append({fKeys.at(index), index == most ? kQVSelectionStateMostSelected : kQVSelectionStateSelected});
  }
  // The argument is the change in size: going from 5 selected items to 2 passes -3.
  if (!canChangeSelection(static_cast<int>(pairs.size()) - fSelection->count())) return false;
  if (!fSelection->setSelection(pairs)) return false;
  fCurrent = most;
  notifySelectionChanged();
  return true;
}

void ZarvoBrowserController::refreshSelectionLook() {
  // The shared lock is held during the callbacks, so onSelectionChanged must not lock fItemMapLock
  // itself.
  std::shared_lock<std::shared_mutex> locker(fItemMapLock);
  for (BrowserItem* item : std::as_const(fBound)) item->onSelectionChanged();
}

void ZarvoBrowserController::notifySelectionChanged() {
  // The lock taken in here is released on return, before the signal is emitted, so directly
  // connected slots run without it.
  refreshSelectionLook();
  emit browseItemSelectionChanged();
}

int ZarvoBrowserController::selectKeys(const QList<QVExploreKey>& keys, const QVExploreKey& most) {
  QList<int> indexes;
  for (const QVExploreKey& key : keys) {
    const int index = indexOfKey(key);
    if (index >= 0) indexes.append(index);
  }
  // When none of the keys is in the grid, the existing selection is left as it is.
  if (indexes.isEmpty()) return 0;
  // A most selected key that is missing from the grid or from the list is replaced by the last key
  // that was found.
  const int mostIndex = indexOfKey(most) >= 0 && indexes.contains(indexOfKey(most)) ? indexOfKey(most) : indexes.last();
  applySelection(indexes, mostIndex);
  fAnchor = mostIndex;
  return selectionCount();
}

int ZarvoBrowserController::setBrowserItemSelectedByPath(const QVQtPath& path) {
  if (!fModel || path.isEmpty()) return 0;
  const QVExploreKey key = fModel->getObjectIDByPath(path);
  if (indexOfKey(key) < 0) return 0;
  const int selected = selectKeys({key}, key);
  scrollToIndex(indexOfKey(key));
  return selected;
}

void ZarvoBrowserController::clearSelection() {
  applySelection({}, -1);
  fAnchor = -1;
}

bool ZarvoBrowserController::selectAll() {
  if (count() == 0) return false;
  QList<int> all(count());
  std::iota(all.begin(), all.end(), 0);
  // The most selected item keeps its role if it is in this grid; otherwise the first cell takes
  // it.
  const int most = indexOfKey(mostSelectedKey());
  return applySelection(all, most >= 0 ? most : 0);
}

bool ZarvoBrowserController::deselectMostSelected() {
  QList<int> indexes = selectedIndexes();
  const int most = indexOfKey(mostSelectedKey());
  // At least two selected cells are needed, so this never empties the selection.
  if (indexes.size() < 2 || most < 0) return false;
  const auto at = std::find(indexes.begin(), indexes.end(), most);
  if (at == indexes.end()) return false;
  const auto next = indexes.erase(at);
  // The role passes to the following cell, or to the preceding one at the end: with 2, 5 and 9
  // selected, dropping 5 picks 9, and dropping 9 picks 5.
  const int newMost = next != indexes.end() ? *next : indexes.last();
  return applySelection(indexes, newMost);
}

QList<QVExploreKey> ZarvoBrowserController::sortedSelectionKeys() const {
  QList<QVExploreKey> keys;
  for (int index : selectedIndexes()) keys.append(fKeys.at(index));
  return keys;
}

void ZarvoBrowserController::selectByClick(int index, Qt::KeyboardModifiers modifiers) {
  if (index < 0 || index >= count()) return;
  if (modifiers & Qt::ShiftModifier) {
    // With the anchor at 3, Shift and a click on 6 select 3 to 6; a next Shift click on 1 selects
    // 1 to 3, because the anchor has not moved. Without an anchor the range is the clicked cell
    // alone.
    const int anchor = fAnchor >= 0 ? fAnchor : index;
    QList<int> indexes;
    if (modifiers & Qt::ControlModifier) indexes = selectedIndexes();
    for (int i = std::min(anchor, index); i <= std::max(anchor, index); ++i) indexes.append(i);
    applySelection(indexes, index);
    return;  // the anchor stays
  }
  if (modifiers & Qt::ControlModifier) {
    QList<int> indexes = selectedIndexes();
    // Control toggles the cell. Removing it makes the highest remaining index the most selected
    // one, or -1 when nothing remains.
    if (indexes.contains(index)) {
      indexes.removeAll(index);
      applySelection(indexes, indexes.isEmpty() ? -1 : indexes.last());
    } else {
      indexes.append(index);
      applySelection(indexes, index);
    }
    fAnchor = index;
    return;
  }
  applySelection({index}, index);
  fAnchor = index;
}

void ZarvoBrowserController::selectByBand(const QRectF& band, bool additive) {
  QSet<int> chosen;
  // An additive band starts from the indexes in fBandBase, and the set keeps a cell that is in
  // both from being listed twice.
  if (additive) chosen = QSet<int>(fBandBase.begin(), fBandBase.end());
  for (int index : fLayout.indexesIn(band)) chosen.insert(index);
  QList<int> indexes(chosen.begin(), chosen.end());
  // QSet has no defined order, and the lines below rely on first and last being the lowest and
  // highest index.
  std::sort(indexes.begin(), indexes.end());
  applySelection(indexes, indexes.isEmpty() ? -1 : indexes.last());
  if (!indexes.isEmpty()) fAnchor = indexes.first();
}
