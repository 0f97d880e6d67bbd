// The common part of the album and smart-album strategies: a catalogue item kind of their own,
// whose selected items take no metadata edits, no subfolders or favourites, and whether the
// container's full result is loaded since the strategy was entered.
#pragma once

#include <atomic>

#include "BRViewStrategy.h"

class BRCollectionViewStrategy : public BRViewStrategy {
 public:
  // itemType: the catalogue item type of the container (3 album, 8 smart album).
  BRCollectionViewStrategy(IBRController* controller, int itemType) : BRViewStrategy(controller), mItemType(itemType) {}

  bool canAddSubfolder() const override { return false; }
  bool canAddFavorite() const override { return false; }
  bool canSetUserMetaData() const override { return !selectionIncludesType(mItemType); }
  bool isTypeOf(const QVExploreKey& key) override { return BRViewStrategy::isTypeOf(key, mItemType); }
  void activateSearch(BRViewStrategyType) override { mResultsLoaded = false; }
  bool resultsLoaded() const { return mResultsLoaded; }

 protected:
  const int mItemType;
  std::atomic<bool> mResultsLoaded{true};
};
