// The view strategy of a file-system folder: opens it into the location with its folders
// watched, scopes the listing to it (and below it with subfolder contents) and defers searches
// to the background listing.
#pragma once

#include <mutex>

#include "BRHeldContainer.h"
#include "BRViewStrategy.h"
#include "QVExploreKey.h"

class QVExploreBaseItem;

class BRFolderViewStrategy : public BRViewStrategy {
 public:
  explicit BRFolderViewStrategy(IBRController* controller) : BRViewStrategy(controller) {}
  ~BRFolderViewStrategy() override;

  int searchOrder() const override { return 100; }
  BRViewStrategyType type() const override { return kBRViewStrategyFolder; }
  bool canSetContainerPreview() const override { return true; }
  bool canSetColor() const override { return true; }
  bool isTypeOf(const QVExploreKey& key) override { return BRViewStrategy::isTypeOf(key, 1); }
  int open(BRViewLocation* location) override;
  void deactivate() override;
  QVExploreSearchNode* createSearchParams() override;
  void searchAdvanced(QVExploreSearchNode* node, BRSearchMode mode) override;
  void exploreMessage(const _QVExploreServiceChange& change) override;
  // Whether path is the folder of a photo among the results shown.
  bool isPathVisible(const QVQtPath& path) override;
  // Whether key is the folder of a photo among the results shown.
  bool isKeyVisible(const QVExploreKey& key);
  // The open folder's key (unset when none is open).
  QVExploreKey folderKey() const;

 private:
  BRHeldContainer mFolder;
};
