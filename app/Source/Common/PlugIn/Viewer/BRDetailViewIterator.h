// The ordered photos the single-photo view steps through and the current one: the grid's photos
// (or its multi-selection), folders skipped, stepping that selects in the grid, neighbour lists.
#pragma once

#include <QList>
#include <QObject>

#include <mutex>
#include <shared_mutex>

#include "QVExploreKey.h"
#include "QVQtPath.h"

class BRModelAdaptor;
class ZarvoBrowserController;

class BRDetailViewIterator : public QObject {
  Q_OBJECT

 public:
  // The grid whose photos and selection are followed, and the model that tells containers; both
  // borrowed, either may be null (tests).
  BRDetailViewIterator(ZarvoBrowserController* grid, BRModelAdaptor* model);

  // Queries of the main thread (its only writer): no lock.
  QVExploreKey current() const;
  bool isValid() const { return !fKeys.isEmpty() && fIndex != -1; }
  bool hasNext() const;
  bool hasPrevious() const;
  bool atEnd() const { return fIndex >= lastShowable(); }
  bool atStart() const { return fIndex == firstShowable(); }
  int lastIndex() const { return int(fKeys.size()) - 1; }
  int totalCount() const { return int(fKeys.size()); }
  int showableCount() const;
  int computeUserIndex() const;
  bool multiSelection() const { return fMulti; }
  int index() const { return fIndex; }
  QList<QVExploreKey> keys() const { return fKeys; }
  bool controllerHasMultiSelection() const;
  bool noMultiSelectItemsLeft() const;
  bool showable(const QVExploreKey& key) const;
  QVQtPath pathForIteratorItem(const QVExploreKey& key) const;
  int computeNextValidIndex(int start, bool wrap) const;
  int computePreviousValidIndex(int start, bool wrap) const;
  // 1 forward, 0 backward: the last step's direction.
  int currentDirection() const { return fDirection; }

  // Neighbour lists (any thread: read lock). From an invalid key: the current photo's neighbours.
  QList<QVExploreKey> getNextNKeys(int n, const QVExploreKey& from) const;
  QList<QVExploreKey> getPreviousNKeys(int n, const QVExploreKey& from) const;
  QVExploreKey getNextKey(const QVExploreKey& from) const;
  QVExploreKey getPreviousKey(const QVExploreKey& from) const;

  // Changes (main thread, write lock).
  void clear();
  void setCurrentIndex(int index);
  bool setCurrent(const QVExploreKey& key, bool signal);
  // Rebuilds from the grid: its multi-selection, else all its photos with the first selected one
  // current; nothing selected empties it (no signal even when asked).
  void reset(bool signal);
  void onSelectionChanged();
  QVExploreKey next(bool signal);
  QVExploreKey previous(bool signal);
  void removeKeyFromIterator(const QVExploreKey& key);
  void rekey(const QVExploreKey& oldKey, const QVExploreKey& newKey);
  // Test hook: the list and the mode as given.
  void setKeysForTesting(const QList<QVExploreKey>& keys, bool multi, int index);

 signals:
  void imageChanged(const QVExploreKey& key);
  void emptySelection();

 private:
  int firstShowable() const;
  int lastShowable() const;
  // The grid's keys and selection, the selection in the grid's order.
  QList<QVExploreKey> gridKeys() const;
  QList<QVExploreKey> sortedSelectionKeys() const;
  QVExploreKey gridLocation() const;
  // The forward step under a held lock (released before the grid is touched).
  QVExploreKey stepForward(bool signal, std::unique_lock<std::shared_mutex>* locker);
  void selectInGrid(const QVExploreKey& key);

  ZarvoBrowserController* fGrid;
  BRModelAdaptor* fModel;
  bool fMulti = false;
  int fIndex = -1;
  QVExploreKey fCurrent;
  QList<QVExploreKey> fKeys;
  int fDirection = 1;
  mutable std::shared_mutex fLock;
  QVExploreKey fLocation;
};
