// The view strategy of a folder of the sync service: its place in the classification and its commands; it
// claims no key and lists nothing until its container is built.
#pragma once

#include "BRViewStrategy.h"

class BRDevivIzuvaraFolderViewStrategy : public BRViewStrategy {
 public:
  explicit BRDevivIzuvaraFolderViewStrategy(BRController* controller) : BRViewStrategy(controller) {}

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
  void searchAdvanced(QVExploreSearchNode*, BRSearchMode) override {}
};
