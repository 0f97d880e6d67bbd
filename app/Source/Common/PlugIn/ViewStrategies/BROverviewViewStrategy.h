// The base of the view strategies that list an overview (the drives, albums and sync devices, a
// cloud source): none of the listing's commands apply, and it lists nothing until built.
#pragma once

#include "BRViewStrategy.h"

class BROverviewViewStrategy : public BRViewStrategy {
 public:
  explicit BROverviewViewStrategy(BRController* controller) : BRViewStrategy(controller) {}

  bool canCopy() const override { return false; }
  bool canPaste() const override { return false; }
  bool canShowSubFolders() const override { return false; }
  bool canBatch() const override { return false; }
  bool canExport() const override { return false; }
  bool canPrint() const override { return false; }
  bool canReveal() const override { return false; }
  bool canShowInShell() const override { return false; }
  bool canSendTo() const override { return false; }
  bool canEditIn() const override { return false; }
  bool canAddSubfolder() const override { return false; }
  bool canAddFavorite() const override { return false; }
  bool canAddToAlbum() const override { return false; }
  bool canRemoveFromAlbum() const override { return false; }
  bool canSaveAs() const override { return false; }
  bool canDelete() const override { return false; }
  bool canRename() const override { return false; }
  void searchAdvanced(QVExploreSearchNode*, BRSearchMode) override {}
};
