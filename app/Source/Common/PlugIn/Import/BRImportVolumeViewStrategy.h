// The kind of container the import grid shows: a card's or folder's photos, which allow nothing
// but their previews (no copy, rename, delete, albums, export or metadata edits).
#pragma once

#include "IBRViewStrategy.h"

// Answers the import grid's questions with constants and holds no state, so one answer fits any
// item or folder. The capability calls refuse everything but preflight, and the navigation and
// search hooks do nothing. A capability the grid should gain has to be turned on here.
class BRImportVolumeViewStrategy : public IBRViewStrategy {
 public:
  BRViewStrategyType type() const override { return kBRViewStrategyImportVolume; }
  bool canSetContainerPreview() const override { return false; }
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
  bool canPreflight() const override { return true; }
  bool canSetUserMetaData() const override { return false; }
  // False for any path, whatever folder the grid is showing.
  bool isPathVisible(const QVQtPath&) override { return false; }
  // Answers true but leaves the type argument as the caller passed it.
  bool changeViewTypes(QVExploreSearchNode*, BRViewStrategyType&) override { return true; }
  // No key is claimed, so this strategy cannot be found by asking which one a key belongs to.
  bool isTypeOf(const QVExploreKey&) override { return false; }
  // Reports success without reading the location; nothing is loaded here.
  int open(BRViewLocation*) override { return 0; }
  void activateSearch(BRViewStrategyType) override {}
  void deactivate() override {}
  bool buildBreadcrumbs(BRBreadcrumbMgr*) override { return false; }
  void searchAdvanced(QVExploreSearchNode*, BRSearchMode) override {}
  void exploreMessage(const _QVExploreServiceChange&) override {}
  // There are no search parameters: callers get null and must allow for it.
  QVExploreSearchNode* createSearchParams() override { return nullptr; }
};
