// The single-photo view's iterator: the list rebuilt from the grid, steps forward and back
// (wrapping only in a multi-selection), the grid's selection following single steps.
#include "BRDetailViewIterator.h"

#include <QSet>

#include "BRGridControllerBase.h"
#include "BRModelAdaptor.h"
#include "ZarvoBrowserController.h"

// Follows the grid from construction on. On each selection change the list is brought up to date
// first, and only then is the grid's most selected key looked up in it; the other way round it
// would be searched for in the old list. That lookup sends no imageChanged. Without a grid nothing
// is connected and the list stays as its callers set it.
BRDetailViewIterator::BRDetailViewIterator(ZarvoBrowserController* grid, BRModelAdaptor* model)
    : fGrid(grid), fModel(model) {
  clear();
  if (fGrid)
    connect(fGrid, &ZarvoBrowserController::browseItemSelectionChanged, this, [this] {
      onSelectionChanged();
      setCurrent(fGrid->mostSelectedKey(), false);
    });
}

// Reads the list at fIndex, not fCurrent, and takes no lock, so methods that already hold the
// write lock can call it. An index of -1 or past the end gives an invalid key.
QVExploreKey BRDetailViewIterator::current() const {
  return fIndex >= 0 && fIndex < fKeys.size() ? fKeys[fIndex] : QVExploreKey();
}

// Without a model every key counts as showable.
bool BRDetailViewIterator::showable(const QVExploreKey& key) const { return !(fModel && fModel->isContainer(key)); }

QVQtPath BRDetailViewIterator::pathForIteratorItem(const QVExploreKey& key) const {
  return fModel ? fModel->getObjectPathByID(key) : QVQtPath();
}

// -1 when the list is empty or holds containers only.
int BRDetailViewIterator::firstShowable() const {
  for (int i = 0; i < fKeys.size(); ++i)
    if (showable(fKeys[i])) return i;
  return -1;
}

int BRDetailViewIterator::lastShowable() const {
  for (int i = int(fKeys.size()) - 1; i >= 0; --i)
    if (showable(fKeys[i])) return i;
  return -1;
}

// In a multi-selection stepping wraps, so there is a next photo even at the end. Otherwise
// containers at the tail do not count: with photo, photo, folder and index 1 the answer is false.
bool BRDetailViewIterator::hasNext() const { return fIndex < lastShowable() || fMulti; }
bool BRDetailViewIterator::hasPrevious() const { return fIndex != firstShowable() || fMulti; }

int BRDetailViewIterator::showableCount() const {
  int n = 0;
  for (const QVExploreKey& key : fKeys) n += showable(key) ? 1 : 0;
  return n;
}

// The one-based position among the showable keys: for folder, A, B with B current it is 2. When
// the current key is not met, the loop runs out and the number of showable keys is returned.
int BRDetailViewIterator::computeUserIndex() const {
  if (fKeys.isEmpty()) return 0;
  const QVExploreKey now = current();
  int position = 0;
  for (const QVExploreKey& key : fKeys) {
    if (!showable(key)) continue;
    ++position;
    if (now.isValid() && key == now) return position;
  }
  return position;
}

bool BRDetailViewIterator::controllerHasMultiSelection() const { return fGrid && fGrid->selectionCount() >= 2; }

// True when none of the held keys is still selected in the grid. Also true for an empty list or
// without a grid.
bool BRDetailViewIterator::noMultiSelectItemsLeft() const {
  if (fKeys.isEmpty() || !fGrid) return true;
  const QList<QVExploreKey> selected = fGrid->selectionKeys();
  const QSet<QVExploreKey> set(selected.cbegin(), selected.cend());
  for (const QVExploreKey& key : fKeys)
    if (set.contains(key)) return false;
  return true;
}

// The search includes start itself, so a step passes fIndex + 1. A negative start begins at 0, and
// -1 means no showable key from there to the end.
int BRDetailViewIterator::computeNextValidIndex(int start, bool wrap) const {
  if (fKeys.isEmpty()) return -1;
  if (wrap && start > fKeys.size()) start = 0;
  for (int i = std::max(0, start); i < fKeys.size(); ++i)
    if (showable(fKeys[i])) return i;
  return -1;
}

// Searches downwards, start included. A start past the end is cut to the last index (7 in a list
// of three becomes 2), while a negative one finds nothing.
int BRDetailViewIterator::computePreviousValidIndex(int start, bool wrap) const {
  if (fKeys.isEmpty() || start < 0) return -1;
  if (wrap && start >= fKeys.size()) start = lastIndex();
  for (int i = std::min(start, lastIndex()); i >= 0; --i)
    if (showable(fKeys[i])) return i;
  return -1;
}

// Lists up to n showable keys after the starting one, nearest first and without wrapping: from A
// in A, folder, B, C with n = 2 it gives B, C. With no current index the result is empty even for
// a valid key.
QList<QVExploreKey> BRDetailViewIterator::getNextNKeys(int n, const QVExploreKey& from) const {
  std::shared_lock<std::shared_mutex> hold(fLock);
  QList<QVExploreKey> out;
  if (fIndex == -1) return out;
  const int start = from.isValid() ? int(fKeys.indexOf(from)) : fIndex;
  for (int i = start + 1; i < fKeys.size() && out.size() < n; ++i)
    if (showable(fKeys[i])) out.append(fKeys[i]);
  return out;
}

// Nearest first, so the order is the reverse of the list's: from C in A, B, C with n = 2 it gives
// B, A. A key that is not in the list has no predecessors.
QList<QVExploreKey> BRDetailViewIterator::getPreviousNKeys(int n, const QVExploreKey& from) const {
  std::shared_lock<std::shared_mutex> hold(fLock);
  QList<QVExploreKey> out;
  if (fIndex == -1) return out;
  const int start = from.isValid() ? int(fKeys.indexOf(from)) : fIndex;
  if (start < 0) return out;
  for (int i = start - 1; i >= 0 && out.size() < n; --i)
    if (showable(fKeys[i])) out.append(fKeys[i]);
  return out;
}

// Takes the read lock through getNextNKeys, so it must not be called while this thread holds
// fLock.
QVExploreKey BRDetailViewIterator::getNextKey(const QVExploreKey& from) const {
  const QList<QVExploreKey> keys = getNextNKeys(1, from);
  return keys.isEmpty() ? QVExploreKey() : keys.first();
}

QVExploreKey BRDetailViewIterator::getPreviousKey(const QVExploreKey& from) const {
  const QList<QVExploreKey> keys = getPreviousNKeys(1, from);
  return keys.isEmpty() ? QVExploreKey() : keys.first();
}

void BRDetailViewIterator::clear() {
  std::unique_lock<std::shared_mutex> hold(fLock);
  fMulti = false;
  fIndex = -1;
  fCurrent = QVExploreKey();
  fKeys.clear();
}

void BRDetailViewIterator::setCurrentIndex(int index) {
  std::unique_lock<std::shared_mutex> hold(fLock);
  fIndex = index;
  fCurrent = index >= 0 && index < fKeys.size() ? fKeys[index] : QVExploreKey();
}

// The lock ends with the inner block, so a listener of imageChanged may call back into locking
// methods. An empty list returns early without a signal. A key not found leaves the index at -1,
// and the signal, if asked for, carries an invalid key.
bool BRDetailViewIterator::setCurrent(const QVExploreKey& key, bool signal) {
  bool found = false;
  {
    std::unique_lock<std::shared_mutex> hold(fLock);
    if (fKeys.isEmpty()) {
      fIndex = -1;
      fCurrent = QVExploreKey();
      return false;
    }
    int at = -1;
    for (int i = 0; i < fKeys.size(); ++i)
      if (fKeys[i] == key) at = i;  // the last match wins
    found = at >= 0;
    fIndex = at;
    fCurrent = found ? fKeys[at] : QVExploreKey();
  }
  if (signal) emit imageChanged(current());
  return found;
}

QList<QVExploreKey> BRDetailViewIterator::gridKeys() const { return fGrid ? fGrid->sortedKeys() : QList<QVExploreKey>(); }

QList<QVExploreKey> BRDetailViewIterator::sortedSelectionKeys() const {
  return fGrid ? fGrid->sortedSelectionKeys() : QList<QVExploreKey>();
}

// Invalid without a grid or when the grid is not a BRGridControllerBase; two such answers compare
// equal, so the grid then never counts as moved.
QVExploreKey BRDetailViewIterator::gridLocation() const {
  auto* grid = dynamic_cast<BRGridControllerBase*>(fGrid);
  return grid ? grid->browseLocation() : QVExploreKey();
}

void BRDetailViewIterator::reset(bool signal) {
  {
    std::unique_lock<std::shared_mutex> hold(fLock);
    // Remembered so that onSelectionChanged can tell a change within the same place from the grid
    // having gone elsewhere. Only reset() updates it.
    fLocation = gridLocation();
    fDirection = 1;
    fCurrent = QVExploreKey();
    const QList<QVExploreKey> selection = sortedSelectionKeys();
    if (selection.size() >= 2) {
      fMulti = true;
      fKeys = selection;
      QVExploreKey k = fGrid ? fGrid->mostSelectedKey() : QVExploreKey();
      const int at = k.isValid() ? int(fKeys.indexOf(k)) : -1;
      fIndex = at >= 0 ? at : 0;
      // A container cannot be shown, so the index moves on to the next photo. If none follows, -1
      // is raised to 0: for photo, folder with the folder most selected, it ends on the photo.
      if (!showable(current())) fIndex = std::max(0, computeNextValidIndex(fIndex, true));
      fCurrent = current();
    } else {
      fMulti = false;
      fKeys = gridKeys();
      if (selection.isEmpty()) {
        fIndex = -1;
        fKeys.clear();
        return;  // nothing selected: no signal even when asked
      }
      const int at = int(fKeys.indexOf(selection.first()));
      if (at >= 0) fIndex = at;
      fCurrent = current();
    }
  }
  if (signal) emit imageChanged(current());
}

// Rebuilds the list while trying to keep the current photo. With at most one item selected the
// whole grid is listed, otherwise the selection. Signals and the follow-up step wait until the
// lock is released, because both can lead back into this class.
void BRDetailViewIterator::onSelectionChanged() {
  if (!fGrid) return;
  bool stepAfter = false, emptied = false;
  {
    std::unique_lock<std::shared_mutex> hold(fLock);
    const int n = fGrid->selectionCount();
    const bool moved = gridLocation() != fLocation;
    if (n <= 1) {
      fKeys = gridKeys();
      fMulti = false;
      const int at = fCurrent.isValid() ? int(fKeys.indexOf(fCurrent)) : -1;
      if (at >= 0) {
        fIndex = at;
        return;
      }
      // The grid shows another place, so there is no neighbour to step to; the constructor's
      // handler picks the current key next.
      if (moved) return;
    } else if (!fKeys.isEmpty() && noMultiSelectItemsLeft()) {
      fCurrent = QVExploreKey();
      fIndex = -1;
      fKeys.clear();
      return;
    } else {
      const QList<QVExploreKey> s = sortedSelectionKeys();
      if (s.size() > 1) {
        fKeys = s;
        fMulti = true;
      } else {
        fMulti = false;
        fKeys = gridKeys();
      }
    }
    if (fCurrent.isValid() && !moved) {
      const int at = int(fKeys.indexOf(fCurrent));
      if (at >= 0) {
        fIndex = at;
      } else {
        // The current photo vanished, so the index goes one before its place and the step below
        // lands on its successor. With B gone from A, B, C, D the index 1 becomes 0, and stepping
        // forward reaches C at 1.
        fIndex = std::min(fIndex, int(fKeys.size())) - 1;
        if (showableCount() > 0)
          stepAfter = true;
        else {
          fIndex = -1;
          fCurrent = QVExploreKey();
          emptied = true;
        }
      }
    }
  }
  if (emptied) emit emptySelection();
  if (stepAfter) {
    // The photo that followed the vanished one (or the last photo when it was the last).
    std::unique_lock<std::shared_mutex> hold(fLock);
    stepForward(true, &hold);
  }
}

// The caller must hold the write lock. At the last photo a single list stays where it is, and the
// grid selection and the signal are still repeated; a multi-selection goes back to its first
// showable key.
QVExploreKey BRDetailViewIterator::stepForward(bool signal, std::unique_lock<std::shared_mutex>* locker) {
  fDirection = 1;
  const int last = lastShowable();
  if (fIndex < last) {
    fIndex = computeNextValidIndex(fIndex + 1, false);
  } else if (fMulti) {
    const int first = computeNextValidIndex(0, false);
    if (first < 0) return {};
    fIndex = first;
  }
  if (fIndex >= fKeys.size()) fIndex = last;
  fCurrent = current();
  // Key and mode are copied while the lock is held, since the grid's answer in selectInGrid may
  // change both members.
  const QVExploreKey key = fCurrent;
  const bool single = !fMulti;
  if (locker && locker->owns_lock()) locker->unlock();
  if (single) selectInGrid(key);
  if (signal) emit imageChanged(key);
  return key;
}

QVExploreKey BRDetailViewIterator::next(bool signal) {
  std::unique_lock<std::shared_mutex> hold(fLock);
  return stepForward(signal, &hold);
}

QVExploreKey BRDetailViewIterator::previous(bool signal) {
  std::unique_lock<std::shared_mutex> hold(fLock);
  fDirection = 0;
  // Compared with the first showable index, not 0: in folder, A, B a single list stays on A.
  if (fIndex == firstShowable()) {
    if (fMulti) fIndex = lastShowable();
  } else {
    fIndex = computePreviousValidIndex(fIndex - 1, false);
  }
  fCurrent = current();
  const QVExploreKey key = fCurrent;
  const bool single = !fMulti;
  // Released before the grid is touched: its selection change runs onSelectionChanged, which takes
  // the same non-recursive lock.
  hold.unlock();
  if (single) selectInGrid(key);
  if (signal) emit imageChanged(key);
  return key;
}

void BRDetailViewIterator::selectInGrid(const QVExploreKey& key) {
  // Outside the lock: the grid answers with a selection change that comes back here.
  if (!fGrid || !key.isValid()) return;
  // The photo replaces the selection in one change (an empty one between would reach every
  // listener); a key the grid does not hold leaves it empty.
  if (fGrid->selectKeys({key}, key) == 0) fGrid->clearSelection();
  const int at = fGrid->indexOfKey(key);
  if (at >= 0) fGrid->scrollToIndex(at);
}

void BRDetailViewIterator::removeKeyFromIterator(const QVExploreKey& key) {
  std::unique_lock<std::shared_mutex> hold(fLock);
  if (!fKeys.contains(key)) return;
  fKeys.removeAll(key);
  // One key left is no longer a multi-selection, so stepping returns to the whole grid, with the
  // index found anew for the current photo.
  if (fKeys.size() == 1) {
    fMulti = false;
    fKeys = gridKeys();
    fIndex = int(fKeys.indexOf(fCurrent));
  }
}

// Swaps the key in place, keeping position and index and sending no signal. fCurrent changes along
// with the list, or the next selection change would take the photo for vanished.
void BRDetailViewIterator::rekey(const QVExploreKey& oldKey, const QVExploreKey& newKey) {
  if (!oldKey.isValid() || !newKey.isValid()) return;
  std::unique_lock<std::shared_mutex> hold(fLock);
  if (fCurrent == oldKey) fCurrent = newKey;
  const int at = int(fKeys.indexOf(oldKey));
  if (at >= 0) fKeys[at] = newKey;
}

void BRDetailViewIterator::setKeysForTesting(const QList<QVExploreKey>& keys, bool multi, int index) {
  std::unique_lock<std::shared_mutex> hold(fLock);
  fKeys = keys;
  fMulti = multi;
  fIndex = index;
  fCurrent = current();
}
