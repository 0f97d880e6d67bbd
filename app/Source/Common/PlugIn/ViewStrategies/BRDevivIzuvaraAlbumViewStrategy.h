// The view strategy of an album of the sync service: the album held while it is shown, its
// breadcrumbs (the devices overview, then the albums from the topmost down), the service's
// messages about it, and its commands, refused for a selection that holds the service's proxies.
#pragma once

#include "BRDevivIzuvaraContainerViewStrategy.h"

class BRDevivIzuvaraAlbumViewStrategy : public BRDevivIzuvaraContainerViewStrategy {
 public:
  explicit BRDevivIzuvaraAlbumViewStrategy(IBRController* controller);

  int searchOrder() const override { return 35; }
  BRViewStrategyType type() const override { return kBRViewStrategyDevivIzuvaraAlbum; }
  bool canPaste() const override { return !selectionIncludesCloudProxy(); }
  bool canShowSubFolders() const override { return false; }
  bool canBatch() const override { return false; }
  bool canReveal() const override { return !selectionIncludesCloudProxy(); }
  bool canShowInShell() const override { return !selectionIncludesCloudProxy(); }
  bool canAddSubfolder() const override { return false; }
  bool canAddFavorite() const override { return false; }
  bool canSaveAs() const override { return !selectionIncludesCloudProxy(); }
  bool canDelete() const override { return !selectionIncludesCloudPhoto(); }
  bool canRename() const override { return !selectionIncludesCloudProxy(); }
  bool canDiscoverFolderPreviews() const override { return false; }
  bool canSetColor() const override { return true; }
  bool buildBreadcrumbs(BRBreadcrumbMgr* mgr) override;
  void exploreMessage(const _QVExploreServiceChange& change) override;

  // Whether the key reads as content the sync service holds (false when it cannot be read).
  bool isCloudProxyObject(const QVExploreKey& key) const;
  // Whether any selected key is a proxy; whether any is a photo that is one.
  bool selectionIncludesCloudProxy() const { return BRViewStrategy::selectionIncludesCloudProxy(false); }
  bool selectionIncludesCloudPhoto() const { return BRViewStrategy::selectionIncludesCloudProxy(true); }
};
