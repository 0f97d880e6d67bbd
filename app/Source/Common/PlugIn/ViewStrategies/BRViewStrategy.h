// The common base of the browse view strategies: the controller they serve, the try-only mutex
// of the folder and search searches, and the utilities every strategy uses.
#pragma once

#include <QList>
#include <QMutex>

#include "IBRViewStrategy.h"
#include "QVExploreKey.h"

class IBRController;
class BRModelAdaptor;
class QVExploreBaseItem;
class QVExploreService;
class QVExploreSearchNode;

class BRViewStrategy : public IBRViewStrategy {
 public:
  explicit BRViewStrategy(IBRController* controller) : mController(controller) {}
  ~BRViewStrategy() override = default;

  bool changeViewTypes(QVExploreSearchNode* node, BRViewStrategyType& type) override;
  // The search dialog's criteria (an empty node when it has none); the caller owns it.
  QVExploreSearchNode* createSearchParams() override;

  IBRController* controller() const { return mController; }
  BRViewLocation* location() const;
  BRModelAdaptor* browseModel() const;
  int watchPath(const QVQtPath& path);
  int unwatchPaths();
  bool resultContains(const QVExploreKey& key) const;
  QList<QVExploreKey> getKeysInCachedResults() const;
  void scheduleRefreshGrid(int ms);
  void reinitGrid();
  int performSearchAdvanced(QVExploreSearchNode* scope, QVExploreSearchNode* filter);
  void performSearchAdvancedWithDelay(QVExploreSearchNode* scope, QVExploreSearchNode* filter, int ms);
  int performFilterAdvanced(QVExploreSearchNode* filter);
  void resetFilter();
  void rebuildBreadcrumbs();
  // The breadcrumbs as one item (text, leading to key): the row of a container that has no
  // place above it. False without a manager.
  static bool singleBreadcrumb(BRBreadcrumbMgr* mgr, const QVExploreKey& key, const QString& text);
  int openSmartAlbum(const QVExploreKey& key);
  void updateShowSubfoldersUIControls(const QVExploreKey& key);
  void hideShowShowfoldersUIControlsNoEmit();
  bool showSubFolders() const;
  // The location's container read with read (the catalogue's folder or album read): its code
  // and the item (one reference for the caller); 1063 without a catalogue and 1005 (logged)
  // without a location key, both before anything is read.
  using ContainerRead = int (QVExploreService::*)(const QVExploreKey&, QVExploreBaseItem**);
  static int readLocationContainer(BRViewLocation* where, ContainerRead read, QVExploreBaseItem*& out);
  // Whether the catalogue holds key as an item of itemType.
  bool isTypeOf(const QVExploreKey& key, int itemType);
  using IBRViewStrategy::isTypeOf;
  // Watches the folder's path and, when recursive, every folder below it. 1063 without a catalogue.
  int watchFolders(const QVExploreKey& key, bool recursive);
  // Whether a selected key is of itemType (false for an empty selection).
  bool selectionIncludesType(int itemType) const;
  // Whether a selected item stands for content held by the sync service (only photos when
  // photosOnly); keys that cannot be read are skipped.
  bool selectionIncludesCloudProxy(bool photosOnly) const;
  // A selection that is not empty and holds versions only; the first unreadable key ends it (false).
  bool selectionAllVersions() const;

 protected:
  IBRController* mController;
  QMutex mMutex;
};
