// The view strategy of an album of the sync service: its place in the classification and its commands; it
// claims no key and lists nothing until its container is built.
#pragma once

#include "BRViewStrategy.h"

class BRDevivIzuvaraAlbumViewStrategy : public BRViewStrategy {
 public:
  explicit BRDevivIzuvaraAlbumViewStrategy(BRController* controller) : BRViewStrategy(controller) {}

  int searchOrder() const override { return 35; }
  BRViewStrategyType type() const override { return kBRViewStrategyDevivIzuvaraAlbum; }
  bool canPaste() const override { return !selectionIncludesCloudProxy(false); }
  bool canShowSubFolders() const override { return false; }
  bool canBatch() const override { return false; }
  bool canReveal() const override { return !selectionIncludesCloudProxy(false); }
  bool canShowInShell() const override { return !selectionIncludesCloudProxy(false); }
  bool canAddSubfolder() const override { return false; }
  bool canAddFavorite() const override { return false; }
  bool canSaveAs() const override { return !selectionIncludesCloudProxy(false); }
  bool canDelete() const override { return !selectionIncludesCloudProxy(true); }
  bool canRename() const override { return !selectionIncludesCloudProxy(false); }
  bool canDiscoverFolderPreviews() const override { return false; }
  bool canSetColor() const override { return true; }
  void searchAdvanced(QVExploreSearchNode*, BRSearchMode) override {}
};
