// The compare view's selection iterator: moves the most-selected photo to the next or previous
// compared photo, a layout row up or down, to a given photo or away from one, over a shared
// selection and the compare controller's answers about the grid.
#pragma once

#include <QList>

#include <functional>

#include "IQVSelection.h"
#include "IQVSelectionIteratorForClient.h"
#include "QVExploreKey.h"

// What the iterator asks its compare controller.
struct IBRCompareViewIteratorToControllerCallbacks {
  std::function<QList<QVExploreKey>(IQVSelection*)> sortedSelection;
  std::function<int()> columnCount;
  std::function<bool(const QVExploreKey&)> isSelectable;
  std::function<void()> selectionChanged;
  std::function<QList<QVExploreKey>()> sortedKeys;
};

class BRCompareViewIterator : public IQVSelectionIteratorForClient {
 public:
  // The selection is borrowed (null logged, every move then false); the record must outlive it.
  BRCompareViewIterator(IQVSelection* selection, IBRCompareViewIteratorToControllerCallbacks& callbacks);

  // Makes the current photo one that may be compared; whether it now is.
  bool findSelectableItem();
  bool selectNextBrowseItem() override;
  bool selectPreviousBrowseItem() override;
  bool selectUpBrowseItem() override;
  bool selectDownBrowseItem() override;
  // Makes the key the most selected one; always false (a change calls selectionChanged).
  bool selectBrowseItem(const QVExploreKey& key, bool, EQVSelectionState) override;
  // Takes the key out unless it is the last one selected; always false.
  bool deselectBrowseItem(const QVExploreKey& key, bool) override;
  QVExploreKey current() const;

 private:
  QList<QVExploreKey> ordered() const;
  bool selectable(const QVExploreKey& key) const;
  QList<QVSelectionKeyStatePair> stepChanges(int direction) const;
  QList<QVSelectionKeyStatePair> selectChanges(const QVExploreKey& key) const;
  QList<QVSelectionKeyStatePair> deselectChanges(const QVExploreKey& key) const;
  bool apply(const QList<QVSelectionKeyStatePair>& changes);
  bool rowStep(int direction);

  IQVSelection* fSelection;
  IBRCompareViewIteratorToControllerCallbacks& fCallbacks;
};
