// A browse controller that answers only what a grid asks of it (its folder, model, preview client
// and search) and applies nothing: for the tools, benchmarks and tests that drive a grid alone.
#pragma once

#include "BRAutoAdvanceRules.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "IBRController.h"
#include "QVExploreSearchNode.h"

// Hands a grid the few things it asks its controller for and answers many other calls with a
// constant. Whoever drives the grid sets the public grid, adaptor and folder fields; the getters
// pass them on, and questions about the selected key or the search node are forwarded to them.
// Calls that would change photos, filters or navigation do nothing. Until the fields are set, the
// getters give null or an empty key.
class BRGridOnlyController : public IBRController {
 public:
  // A fixed id, separate from the adaptor's previewClientId(), which stays -1 until it is set.
  int getPreviewSvcClientID() const override { return 1; }
  BRGridController* gridController() const override { return grid; }
  IBRGridSearches* gridSearches() const override { return grid; }
  QVExploreKey mostSelectedKey() const override { return grid ? grid->mostSelectedKey() : QVExploreKey(); }
  bool isShutdown() const override { return false; }
  void setFolderViewNeedsRescan() override {}
  int pushBrowseItemMetaDataChange(const QList<QVExploreKey>&, const BItemMetadataParams&) override { return 0; }
  void rebuildBreadcrumbs() override {}
  void updateNavigationButtonStates() override {}
  void setSortParams(const QVExploreSortParams&, bool) override {}
  // A search over the grid's folder (the caller owns it).
  QVExploreSearchNode* createSearchParams() override {
    auto* node = new QVExploreSearchNode();
    node->setParent(folder);
    return node;
  }
  void setSearchNode(QVExploreSearchNode*) override {}
  QVExploreSearchNode* filterNodeAddRef() override { return nullptr; }
  // The adaptor makes a node on the first request if it has none, and the caller must release the
  // reference it gets.
  QVExploreSearchNode* searchNodeAddRef() override { return adaptor ? adaptor->searchNodeAddRef() : nullptr; }
  void setFilterNode(QVExploreSearchNode*) override {}
  int refreshView() override { return 0; }
  BRModelAdaptor* browseModel() const override { return adaptor; }
  void reprioritizeProcessingForViewChange(const QList<QVExploreKey>&) override {}
  int rotate(const QList<QVExploreKey>&, QVCoreRotateDirection) override { return 0; }
  bool photoHasSettings(const QVExploreKey&) override { return false; }
  bool photoHasStelvoSettings(const QVExploreKey&) override { return false; }
  int viewPhotosCount() override { return 0; }
  int rebalanceCatalogPriorities(const QList<QVExploreKey>&) override { return 0; }
  int addUrlsToAlbum(const QVExploreKey&, const QList<QUrl>&, bool) override { return 0; }
  void returnToView() override {}
  BRViewLocation* location() const override { return nullptr; }
  void metadataEdit(const QList<QVExploreKey>&, const BItemMetadataParams&) override {}
  int keyMatchesFilter(const QVExploreKey&, bool& matches) override {
    // Without a filter node every key counts as matching, so nothing is hidden from the grid.
    matches = true;
    return 0;
  }
  void onSortChanged(bool) override {}
  void onFilmstripSelectionChanged() override {}
  IBRViewStrategy* getCurrentViewStrategy() const override { return nullptr; }
  BRAutoAdvanceRules& autoAdvanceRules() override { return autoAdvance; }

  // Plain pointers, neither retained nor deleted here: their owner must keep both alive while this
  // controller is used.
  BRGridController* grid = nullptr;
  BRModelAdaptor* adaptor = nullptr;
  QVExploreKey folder;
  BRAutoAdvanceRules autoAdvance;
};
