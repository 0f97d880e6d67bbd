// The view strategy of a smart album or date album: opens it (a date album sorts by capture
// date until another smart album opens), lists its stored search and follows its changes.
#pragma once

#include <QSet>

#include <atomic>
#include <mutex>

#include "BRCollectionViewStrategy.h"

class QVExploreBaseItem;

class BRSmartAlbumViewStrategy : public BRCollectionViewStrategy {
 public:
  explicit BRSmartAlbumViewStrategy(IBRController* controller)
      : BRCollectionViewStrategy(controller, kSmartAlbumItemType) {}
  ~BRSmartAlbumViewStrategy() override;

  int searchOrder() const override { return 30; }
  BRViewStrategyType type() const override { return kBRViewStrategySmartAlbum; }
  bool canPaste() const override { return false; }
  bool canDelete() const override { return deleteOrRename(); }
  bool canRename() const override { return deleteOrRename(); }
  bool canSetColor() const override { return true; }
  int open(BRViewLocation* location) override;
  void deactivate() override;
  QVExploreSearchNode* createSearchParams() override;
  void searchAdvanced(QVExploreSearchNode* node, BRSearchMode mode) override;
  void exploreMessage(const _QVExploreServiceChange& change) override;

  void saveSortOrderType();
  void restoreSortOrderType();
  // The folders of the photos shown; 1063 without a catalogue.
  int getParentKeys(QSet<QVExploreKey>& parents);
  int watchAllSmartAlbumFolders();
  // Whether album is a date album (kind 2).
  static bool isDateAlbum(const QVExploreBaseItem* album);
  bool sortTypeSaved() const { return mSortTypeSaved; }

 private:
  static constexpr int kSmartAlbumItemType = 8;
  bool deleteOrRename() const;
  mutable std::mutex mAlbumLock;
  QVExploreBaseItem* mSmartAlbum = nullptr;
  QString mAlbumGuid;
  int mSavedSortType = 0;
  bool mSortTypeSaved = false;
};
