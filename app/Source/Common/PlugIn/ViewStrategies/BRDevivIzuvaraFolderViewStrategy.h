// The view strategy of a folder of the sync service: the folder held while it is shown, its
// breadcrumbs (the devices overview, the device, the folders from its published root down), the
// service's messages about it, and its commands.
#pragma once

#include "BRDevivIzuvaraContainerViewStrategy.h"

class BRDevivIzuvaraFolderViewStrategy : public BRDevivIzuvaraContainerViewStrategy {
 public:
  explicit BRDevivIzuvaraFolderViewStrategy(IBRController* controller);

  int searchOrder() const override { return 40; }
  BRViewStrategyType type() const override { return kBRViewStrategyDevivIzuvaraFolder; }
  bool canPaste() const override { return false; }
  bool canShowSubFolders() const override { return false; }
  bool canBatch() const override { return false; }
  bool canReveal() const override { return false; }
  bool canShowInShell() const override { return false; }
  bool canAddSubfolder() const override { return false; }
  bool canAddFavorite() const override { return false; }
  bool canAddToAlbum() const override { return false; }
  bool canRemoveFromAlbum() const override { return false; }
  bool canSaveAs() const override { return false; }
  bool canDelete() const override { return selectionAllVersions(); }
  bool canRename() const override { return false; }
  bool canDiscoverFolderPreviews() const override { return false; }
  bool buildBreadcrumbs(BRBreadcrumbMgr* mgr) override;
  void exploreMessage(const _QVExploreServiceChange& change) override;
};
