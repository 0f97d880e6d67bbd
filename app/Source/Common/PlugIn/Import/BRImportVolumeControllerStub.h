// The browse controller the import grid stands on: it has no location, model or selection of its
// own and applies nothing; it answers the grid's preview client, its kind of container and the
// search the grid opens its folder with.
#pragma once

#include "BRAutoAdvanceRules.h"
#include "IBRController.h"

class BRImportVolumeViewStrategy;
class BRModelAdaptor;

class BRImportVolumeControllerStub final : public IBRController {
 public:
  BRImportVolumeControllerStub();
  ~BRImportVolumeControllerStub();
  BRImportVolumeControllerStub(const BRImportVolumeControllerStub&) = delete;
  BRImportVolumeControllerStub& operator=(const BRImportVolumeControllerStub&) = delete;

  void setPreviewSvcClientID(int id) { fClientId = id; }
  // The adaptor whose search node opens the grid's folder (not owned; null: none).
  void setSearchSource(BRModelAdaptor* adaptor) { fAdaptor = adaptor; }

  int getPreviewSvcClientID() const override { return fClientId; }
  BRGridController* gridController() const override { return nullptr; }
  IBRGridSearches* gridSearches() const override { return nullptr; }
  QVExploreKey mostSelectedKey() const override { return QVExploreKey(); }
  bool isShutdown() const override { return false; }
  void setFolderViewNeedsRescan() override {}
  int pushBrowseItemMetaDataChange(const QList<QVExploreKey>&, const BItemMetadataParams&) override { return 0; }
  void rebuildBreadcrumbs() override {}
  void updateNavigationButtonStates() override {}
  void setSortParams(const QVExploreSortParams&, bool) override {}
  // A copy of the adaptor's search (the folder, its subfolders or not, photos and videos): the
  // caller owns it; null without one.
  QVExploreSearchNode* createSearchParams() override;
  void setSearchNode(QVExploreSearchNode*) override {}
  QVExploreSearchNode* filterNodeAddRef() override { return nullptr; }
  QVExploreSearchNode* searchNodeAddRef() override { return nullptr; }
  void setFilterNode(QVExploreSearchNode*) override {}
  int refreshView() override { return 1025; }
  BRModelAdaptor* browseModel() const override { return nullptr; }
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
    matches = true;
    return 0;
  }
  void onSortChanged(bool) override {}
  void onFilmstripSelectionChanged() override {}
  IBRViewStrategy* getCurrentViewStrategy() const override;
  BRAutoAdvanceRules& autoAdvanceRules() override { return fAutoAdvance; }

 private:
  int fClientId = -1;
  BRImportVolumeViewStrategy* fStrategy;  // owned
  BRModelAdaptor* fAdaptor = nullptr;
  BRAutoAdvanceRules fAutoAdvance;
};
