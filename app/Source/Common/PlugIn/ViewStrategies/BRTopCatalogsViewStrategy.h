// The view strategy of the overview of the catalogued folders: its place in the classification and its commands; it
// claims no key and lists nothing until its container is built.
#pragma once

#include "BRViewStrategy.h"

class BRTopCatalogsViewStrategy : public BRViewStrategy {
 public:
  explicit BRTopCatalogsViewStrategy(BRController* controller) : BRViewStrategy(controller) {}

  int searchOrder() const override { return 20; }
  BRViewStrategyType type() const override { return kBRViewStrategyTopCatalogs; }
  bool canPaste() const override { return false; }
  bool canShowSubFolders() const override { return false; }
  bool canExport() const override { return false; }
  bool canPrint() const override { return false; }
  bool canSendTo() const override { return false; }
  bool canEditIn() const override { return false; }
  bool canAddSubfolder() const override { return false; }
  bool canAddFavorite() const override { return false; }
  bool canRemoveFromAlbum() const override { return false; }
  bool canSaveAs() const override { return false; }
  bool canDelete() const override { return false; }
  bool canRename() const override { return false; }
  bool canSetColor() const override { return true; }
  void searchAdvanced(QVExploreSearchNode*, BRSearchMode) override {}
};
