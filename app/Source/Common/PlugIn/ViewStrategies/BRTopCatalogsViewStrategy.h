// The view strategy of the overview of the catalogued folders: the roots as the entries of its
// container, its breadcrumb, and searches over everything below the roots.
#pragma once

#include "BROverviewViewStrategy.h"

class BRTopCatalogsViewStrategy : public BROverviewViewStrategy {
 public:
  explicit BRTopCatalogsViewStrategy(IBRController* controller);

  int searchOrder() const override { return 20; }
  BRViewStrategyType type() const override { return kBRViewStrategyTopCatalogs; }
  bool canCopy() const override { return true; }
  bool canBatch() const override { return true; }
  bool canReveal() const override { return true; }
  bool canShowInShell() const override { return true; }
  bool canAddToAlbum() const override { return true; }
  bool canSetColor() const override { return true; }

  int open(BRViewLocation* where) override;
  bool buildBreadcrumbs(BRBreadcrumbMgr* mgr) override;
  void activateSearch(BRViewStrategyType) override { mResultsLoaded = false; }
  void searchAdvanced(QVExploreSearchNode* node, BRSearchMode mode) override;
  bool resultsLoaded() const { return mResultsLoaded; }

 private:
  bool mResultsLoaded = true;
};
