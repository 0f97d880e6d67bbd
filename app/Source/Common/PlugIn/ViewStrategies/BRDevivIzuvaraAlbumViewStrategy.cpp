// An album of the sync service: breadcrumbs, messages and its proxy test.
#include "BRDevivIzuvaraAlbumViewStrategy.h"

#include "BRBreadcrumbMgr.h"
#include "BRTopDevivIzuvaraViewStrategy.h"
#include "IBRController.h"
#include "QVAnalytics.h"
#include "QVDevivIzuvara.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVExploreServiceChange.h"

// Shows one album of the sync service, held in mItem by the base's open. Breadcrumbs are built
// from the chain of containers above it, and messages are matched against its key and guid to
// leave, refresh or relabel the view. Items are read as referenced copies, looked at under a lock
// and released after it.
BRDevivIzuvaraAlbumViewStrategy::BRDevivIzuvaraAlbumViewStrategy(IBRController* controller)
    : BRDevivIzuvaraContainerViewStrategy(controller, kExploreItemAlbum, kQVAnalyticsZelkSyncBrowseAlbum) {}

bool BRDevivIzuvaraAlbumViewStrategy::isCloudProxyObject(const QVExploreKey& key) const {
  QVExploreService* service = QVExploreService::sharedInstance();
  QVExploreBaseItem* item = nullptr;
  if (!service || service->readCopy(key, QVExploreService::kReadNoDisk, &item) != 0 || !item) return false;
  bool proxy = false;
  {
    // The inner scope ends the lock before Release, so the locker never unlocks an item whose last
    // reference is gone.
    QVExploreItemLocker lock(item);
    proxy = item->isVirtual();
  }
  item->Release();
  return proxy;
}

bool BRDevivIzuvaraAlbumViewStrategy::buildBreadcrumbs(BRBreadcrumbMgr* mgr) {
  if (!mgr || !QVExploreService::sharedInstance()) return true;
  mgr->reset();
  addDevicesBreadcrumb(mgr);
  // False walks past the published roots up to an invalid parent key. Each entry carries a
  // reference, which releaseAll gives back after the loop.
  QList<QVExploreBaseItem*> chain = chainUpwards(false);
  for (QVExploreBaseItem* item : std::as_const(chain)) {
    QVExploreItemLocker lock(item);
    mgr->addJumpItem(item->key(), item->name());
  }
  releaseAll(chain);
  if (mController && mController->isDetailView()) mgr->buildDetailViewComponent();
  return true;
}

void BRDevivIzuvaraAlbumViewStrategy::exploreMessage(const _QVExploreServiceChange& change) {
  QVExploreKey open;
  QString guid;
  if (!mItem.keyAndGuid(open, guid) || !mController) return;
  // A removed album leaves at once, so no refresh is scheduled for it and its state is not read.
  if (change.kind == _QVExploreServiceChange::kRemoved && change.keys.contains(open)) {
    mController->openDefaultPathAsync();
    return;
  }
  if (change.kind != _QVExploreServiceChange::kChanged || !(change.keys.contains(open) || change.guid == guid)) return;
  // The two hint tests are independent: a message with both a contents and a path hint schedules
  // the refresh and the breadcrumb rebuild.
  if (change.hints & (BRTopDevivIzuvaraViewStrategy::kHintSyncContents | _QVExploreServiceChange::kHintContentsChanged))
    mController->scheduleRefreshView(100);
  if (change.hints & _QVExploreServiceChange::kHintPath) mController->scheduleRebuildBreadcrumbs();
  // The service is told whether the album shown is synced now.
  QVExploreService* service = QVExploreService::sharedInstance();
  QVExploreBaseItem* item = nullptr;
  if (service) service->readCopy(open, QVExploreService::kReadNoDisk, &item);
  if (!item) return;
  // This part runs for each matching change, even one without those hints, so a change of state
  // alone reaches the service.
  int32_t state = 0;
  {
    QVExploreItemLocker lock(item);
    state = item->syncState();
  }
  item->Release();
  QVDevivIzuvara::sharedInstance()->setShowingSyncedContent(state == 4);
}
