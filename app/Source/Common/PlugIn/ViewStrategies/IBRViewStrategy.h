// What the browse controller asks of the kind of container it shows: the commands it allows,
// whether a key is of its kind, how it opens, searches, filters and names itself in the breadcrumbs.
#pragma once

#include "QVExploreKey.h"
#include "QVExploreServiceChange.h"

class BRBreadcrumbMgr;
class BRViewLocation;
class QVExploreSearchNode;
class QVQtPath;

// The kinds of container; the key of the controller's strategy map. 13 is not used.
enum BRViewStrategyType : int {
  kBRViewStrategyNone = 0,
  kBRViewStrategyAlbum = 1,
  kBRViewStrategyFolder = 2,
  kBRViewStrategySearch = 3,
  kBRViewStrategySmartAlbum = 4,
  kBRViewStrategyTopCatalogs = 5,
  kBRViewStrategyTopAlbums = 6,
  kBRViewStrategyTopDrives = 7,
  kBRViewStrategyCloudSource = 8,
  kBRViewStrategyTopDevivIzuvara = 9,
  kBRViewStrategyDevivIzuvaraFolder = 10,
  kBRViewStrategyDevivIzuvaraAlbum = 11,
  kBRViewStrategyDevivIzuvaraClient = 12,
  kBRViewStrategyImportVolume = 14,
};

// How searchAdvanced treats the grid: 1 the container's full result again, 2 filter what is
// shown, 3 a new search.
enum BRSearchMode : int { kBRSearchModeReset = 1, kBRSearchModeFilter = 2, kBRSearchModeSearch = 3 };

class IBRViewStrategy {
 public:
  virtual int searchOrder() const { return 0; }
  virtual BRViewStrategyType type() const { return kBRViewStrategyNone; }
  virtual bool canSetContainerPreview() const { return false; }
  virtual bool canCopy() const { return true; }
  virtual bool canPaste() const { return true; }
  virtual bool canShowSubFolders() const { return true; }
  virtual bool canBatch() const { return true; }
  virtual bool canExport() const { return true; }
  virtual bool canPrint() const { return true; }
  virtual bool canReveal() const { return true; }
  virtual bool canShowInShell() const { return true; }
  virtual bool canSendTo() const { return true; }
  virtual bool canEditIn() const { return true; }
  virtual bool canAddSubfolder() const { return true; }
  virtual bool canAddFavorite() const { return true; }
  virtual bool canAddToAlbum() const { return true; }
  virtual bool canRemoveFromAlbum() const { return true; }
  virtual bool canSaveAs() const { return true; }
  virtual bool canDelete() const { return true; }
  virtual bool canRename() const { return true; }
  virtual bool canDiscoverFolderPreviews() const { return true; }
  virtual bool canPreflight() const { return true; }
  virtual bool canSetUserMetaData() const { return true; }
  virtual bool canSetColor() const { return false; }
  virtual bool isPathVisible(const QVQtPath&) { return false; }
  // The strategy type that fits the location and the search node, in type.
  virtual bool changeViewTypes(QVExploreSearchNode* node, BRViewStrategyType& type) = 0;
  virtual bool isTypeOf(const QVExploreKey&) { return false; }
  // The key that opens an overview (its container); invalid for every other kind.
  virtual QVExploreKey viewKey() { return QVExploreKey(); }
  virtual int open(BRViewLocation*) { return 0; }
  // previous: the type of the strategy shown before this one.
  virtual void activateSearch(BRViewStrategyType) {}
  virtual void deactivate() {}
  // False: the controller builds the generic breadcrumbs itself.
  virtual bool buildBreadcrumbs(BRBreadcrumbMgr*) { return false; }
  virtual void searchAdvanced(QVExploreSearchNode* node, BRSearchMode mode) = 0;
  // One catalogue change, on the catalogue bus's thread.
  virtual void exploreMessage(const _QVExploreServiceChange&) {}
  // A new scope node for the container; the caller owns it.
  virtual QVExploreSearchNode* createSearchParams() = 0;
  virtual ~IBRViewStrategy() = default;
};
