// The common part of the strategies of the sync service's folders and albums: the container held
// from open to deactivate, the sync service told while it is shown, the preview-mode control
// hidden meanwhile, and the chain of containers above it for the breadcrumbs.
#pragma once

#include <QList>

#include "BRHeldContainer.h"
#include "BRViewStrategy.h"

class BRDevivIzuvaraContainerViewStrategy : public BRViewStrategy {
 public:
  // itemType: the catalogue's type of the containers served; feature: the usage feature an open
  // reports.
  BRDevivIzuvaraContainerViewStrategy(IBRController* controller, int32_t itemType, const char* feature)
      : BRViewStrategy(controller), mItemType(itemType), mFeature(feature) {}

  // The key reads as a container of the type that the sync service holds.
  bool isTypeOf(const QVExploreKey& key) override;
  using BRViewStrategy::isTypeOf;
  // 1063 without a catalogue; 1005 (logged) without a location or key, or for a key that is
  // neither the sync service's (origin 2) nor a synced container of the catalogue. A key of the
  // service opens the catalogue's item the service names (the location takes its key); a key
  // naming nothing opens with nothing held.
  int open(BRViewLocation* where) override;
  void deactivate() override;
  void searchAdvanced(QVExploreSearchNode*, BRSearchMode) override {}
  // The held container's listing; with nothing held, nothing.
  QVExploreSearchNode* createSearchParams() override;
  // The held container's key (invalid when none).
  QVExploreKey heldKey() const { return mItem.key(); }

 protected:
  // The containers from the held one upwards, the topmost first (one reference each): up to and
  // including the first whose parent key is not valid, or, when stopAtRoot, the first that is
  // one of the sync service's published roots.
  QList<QVExploreBaseItem*> chainUpwards(bool stopAtRoot) const;
  static void releaseAll(QList<QVExploreBaseItem*>& items);
  // The first breadcrumb: the sync-devices overview.
  static void addDevicesBreadcrumb(BRBreadcrumbMgr* mgr);

  BRHeldContainer mItem;

 private:
  int32_t mItemType;
  const char* mFeature;
};
