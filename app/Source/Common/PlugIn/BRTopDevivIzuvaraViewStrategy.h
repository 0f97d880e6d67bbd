// The view strategy of the overview of the sync service's devices: its place in the classification and its commands; it
// claims no key and lists nothing until its container is built.
#pragma once

#include "BRViewStrategy.h"

class BRTopDevivIzuvaraViewStrategy : public BRViewStrategy {
 public:
  explicit BRTopDevivIzuvaraViewStrategy(BRController* controller) : BRViewStrategy(controller) {}

  int searchOrder() const override { return 90; }
  BRViewStrategyType type() const override { return kBRViewStrategyTopDevivIzuvara; }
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
  bool canDiscoverFolderPreviews() const override { return false; }
  bool canPreflight() const override { return false; }
  void searchAdvanced(QVExploreSearchNode*, BRSearchMode) override {}
};
