// The compare iterator's moves: each computes its list of key-state changes over the ordered
// selection, applies it to the selection and tells the controller.
#include "BRCompareViewIterator.h"

#include "QVLog.h"

// Moves the most-selected mark through the ordered selection by building a list of state changes
// and handing it to apply, which updates the selection and then calls back. Order, selectability
// and column count come from the callbacks, so these must be filled in before construction: the
// constructor already looks for a selectable photo and may change the selection. The position is
// not stored but read from the selection each time.
BRCompareViewIterator::BRCompareViewIterator(IQVSelection* selection, IBRCompareViewIteratorToControllerCallbacks& callbacks)
    : fSelection(selection), fCallbacks(callbacks) {
  if (!fSelection) QVLogEvent(1005, __FILE__, __LINE__);
  if (!findSelectableItem()) QVLogEvent(1003, __FILE__, __LINE__);
}

QVExploreKey BRCompareViewIterator::current() const { return fSelection ? fSelection->currentKey() : QVExploreKey(); }

QList<QVExploreKey> BRCompareViewIterator::ordered() const {
  // Without the callback the list is empty, and the step methods then find nothing to move to.
  return fCallbacks.sortedSelection ? fCallbacks.sortedSelection(fSelection) : QList<QVExploreKey>();
}

bool BRCompareViewIterator::selectable(const QVExploreKey& key) const {
  return key.isValid() && fCallbacks.isSelectable && fCallbacks.isSelectable(key);
}

bool BRCompareViewIterator::apply(const QList<QVSelectionKeyStatePair>& changes) {
  if (changes.isEmpty()) return false;
  // The selection changes before the callback runs, so the callback sees the new state. Callers
  // check fSelection for null beforehand.
  fSelection->applyChanges(changes, this);
  if (fCallbacks.selectionChanged) fCallbacks.selectionChanged();
  return true;
}

QList<QVSelectionKeyStatePair> BRCompareViewIterator::stepChanges(int direction) const {
  const QList<QVExploreKey> keys = ordered();
  const QVExploreKey now = current();
  int i = keys.indexOf(now);
  // Unselectable photos are skipped: from A in A, B, C with B unselectable, a step of 1 marks C
  // and leaves A selected. If the current key is not listed, i starts from -1, so a forward step
  // begins at the first key and a backward step finds none.
  for (i += direction; i >= 0 && i < keys.size(); i += direction) {
    if (!selectable(keys[i])) continue;
    QList<QVSelectionKeyStatePair> changes;
    if (now.isValid()) changes.append({now, kQVSelectionStateSelected});
    changes.append({keys[i], kQVSelectionStateMostSelected});
    return changes;
  }
  return {};
}

QList<QVSelectionKeyStatePair> BRCompareViewIterator::selectChanges(const QVExploreKey& key) const {
  const QVExploreKey now = current();
  // No change for the current key, so apply neither touches the selection nor calls back.
  if (key == now) return {};
  QList<QVSelectionKeyStatePair> changes;
  if (now.isValid()) changes.append({now, kQVSelectionStateSelected});
  changes.append({key, kQVSelectionStateMostSelected});
  return changes;
}

QList<QVSelectionKeyStatePair> BRCompareViewIterator::deselectChanges(const QVExploreKey& key) const {
  QList<QVSelectionKeyStatePair> changes{{key, kQVSelectionStateNone}};
  if (key != current()) return changes;
  // The most selected photo leaves: its neighbour after it, else before it, takes its place.
  const QList<QVExploreKey> keys = ordered();
  const int at = keys.indexOf(key);
  // Looks forward first, then back: in A, B, C, removing B marks C, and removing C marks B. A key
  // missing from the list gets no successor.
  for (int direction : {1, -1})
    for (int i = at + direction; at >= 0 && i >= 0 && i < keys.size(); i += direction)
      if (selectable(keys[i])) {
        changes.append({keys[i], kQVSelectionStateMostSelected});
        return changes;
      }
  return changes;
}

bool BRCompareViewIterator::findSelectableItem() {
  if (!fSelection) return false;
  // Tries the next photo in the selection, then any selected key, then the whole sorted list, and
  // stops at the first selectable one. Each stage tests current() again, because an earlier one
  // may have moved it.
  if (!selectable(current())) selectNextBrowseItem();
  if (!selectable(current())) {
    QVExploreKey found;
    for (const QVExploreKey& key : fSelection->selectedKeys())
      if (selectable(key)) {
        found = key;
        break;
      }
    if (!found.isValid() && fCallbacks.sortedKeys)
      for (const QVExploreKey& key : fCallbacks.sortedKeys())
        if (selectable(key)) {
          found = key;
          break;
        }
    if (found.isValid()) selectBrowseItem(found, false, kQVSelectionStateMostSelected);
  }
  return selectable(current());
}

bool BRCompareViewIterator::selectNextBrowseItem() { return fSelection && apply(stepChanges(1)); }

bool BRCompareViewIterator::selectPreviousBrowseItem() { return fSelection && apply(stepChanges(-1)); }

bool BRCompareViewIterator::rowStep(int direction) {
  if (!fSelection) return false;
  const int n = fCallbacks.columnCount ? fCallbacks.columnCount() : 0;
  if (n <= 0) return false;
  const QVExploreKey now = current();
  const QList<QVExploreKey> keys = ordered();
  if (!now.isValid() || keys.isEmpty()) return false;
  const int at = keys.indexOf(now);
  // Going up needs a photo before the current one; a key not in the list (-1) also ends here,
  // while going down starts such a key at 0.
  if (direction < 0 && at - 1 < 0) return false;
  int i = direction < 0 ? at - 1 : (at < 0 ? 0 : at + 1);
  int count = 0;
  // A row is as many selectable photos as there are columns. With 3 columns and all selectable,
  // down from position 4 passes 5 and 6 and lands on 7. If fewer remain, nothing moves.
  for (; i >= 0 && i < keys.size(); i += direction) {
    if (!selectable(keys[i])) continue;
    if (++count == n) return selectBrowseItem(keys[i], false, kQVSelectionStateMostSelected);
  }
  return false;
}

bool BRCompareViewIterator::selectUpBrowseItem() { return rowStep(-1); }

bool BRCompareViewIterator::selectDownBrowseItem() { return rowStep(1); }

bool BRCompareViewIterator::selectBrowseItem(const QVExploreKey& key, bool, EQVSelectionState) {
  if (!fSelection || !key.isValid()) return false;
  apply(selectChanges(key));
  return false;
}

bool BRCompareViewIterator::deselectBrowseItem(const QVExploreKey& key, bool) {
  if (!fSelection || !key.isValid()) return false;
  // The last selected photo cannot be deselected, so this call does not empty the selection.
  if (fSelection->selectedKeys().size() < 2) return false;
  apply(deselectChanges(key));
  return false;
}
