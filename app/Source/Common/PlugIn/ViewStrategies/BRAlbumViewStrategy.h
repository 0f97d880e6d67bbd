// The view strategy of an album: opens it with the folders of its photos watched, lists it as a
// search of the album, filters what is loaded and follows the album's catalogue changes.
#pragma once

#include <QSet>

#include "BRCollectionViewStrategy.h"
#include "BRHeldContainer.h"

class QVExploreBaseItem;

class BRAlbumViewStrategy : public BRCollectionViewStrategy {
 public:
  explicit BRAlbumViewStrategy(IBRController* controller) : BRCollectionViewStrategy(controller, kAlbumItemType) {}
  ~BRAlbumViewStrategy() override;

  int searchOrder() const override { return 40; }
  BRViewStrategyType type() const override { return kBRViewStrategyAlbum; }
  bool canSetContainerPreview() const override { return true; }
  bool canReveal() const override;
  int open(BRViewLocation* location) override;
  void deactivate() override;
  QVExploreSearchNode* createSearchParams() override;
  void searchAdvanced(QVExploreSearchNode* node, BRSearchMode mode) override;
  void exploreMessage(const _QVExploreServiceChange& change) override;

  // A volume went offline: the grid refreshes when a folder of the album's photos lies on it.
  int refreshIfPicturesWentOffline(const QVExploreKey& volumeKey);
  // The folders that hold the album's photos.
  void getParentKeys(const QVExploreKey& albumKey, QSet<QVExploreKey>& parents);
  int watchAllAlbumFolders(const QVExploreKey& albumKey);
  QVExploreKey albumKey() const;

 private:
  static constexpr int kAlbumItemType = 3;
  BRHeldContainer mAlbum;
};
