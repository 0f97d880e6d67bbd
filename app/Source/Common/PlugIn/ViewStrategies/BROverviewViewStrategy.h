// The base of the view strategies that list an overview (the catalogued folders, the drives, the
// albums, the cloud sources, the sync devices): its virtual container, the key that opens it and
// the scope that lists the container's entries; none of the listing's commands apply.
#pragma once

#include "BROverviewContainer.h"
#include "BRViewStrategy.h"

class BROverviewViewStrategy : public BRViewStrategy {
 public:
  // name and context: the container's name and its change-message source.
  BROverviewViewStrategy(IBRController* controller, const QString& name, const QString& context)
      : BRViewStrategy(controller), mContainer(name, context) {}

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

  // The container's key (registered on first use; invalid without a catalogue).
  QVExploreKey viewKey() override;
  bool isTypeOf(const QVExploreKey& key) override { return mContainer.isKey(key); }
  using BRViewStrategy::isTypeOf;
  // Lists the container's entries.
  QVExploreSearchNode* createSearchParams() override { return mContainer.createScope(); }
  BROverviewContainer& container() { return mContainer; }

 protected:
  // The grid lists the entries as they are now, ms from now.
  void relistEntries(int ms);

  BROverviewContainer mContainer;
};
