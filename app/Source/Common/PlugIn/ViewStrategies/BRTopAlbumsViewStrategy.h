// The view strategy of the overview of the albums: the top-level albums as its container's
// entries, its breadcrumb, and albums that are added, removed or moved meanwhile.
#pragma once

#include "BROverviewViewStrategy.h"

class BRTopAlbumsViewStrategy : public BROverviewViewStrategy {
 public:
  explicit BRTopAlbumsViewStrategy(IBRController* controller);

  int searchOrder() const override { return 25; }
  BRViewStrategyType type() const override { return kBRViewStrategyTopAlbums; }
  bool canSetUserMetaData() const override { return false; }
  bool canSetColor() const override { return true; }
  int open(BRViewLocation* where) override;
  bool buildBreadcrumbs(BRBreadcrumbMgr* mgr) override;
  void exploreMessage(const _QVExploreServiceChange& change) override;

 private:
  bool isTopLevel(const QVExploreKey& key) const;
};
