// One device of the sync service: the device folder and the roots it holds.
#include "BRDevivIzuvaraClientViewStrategy.h"

#include "BRBreadcrumbMgr.h"
#include "BRDevivIzuvaraDeviceFolders.h"
#include "BRTopDevivIzuvaraViewStrategy.h"
#include "BRViewLocation.h"
#include "IBRController.h"
#include "QVDevivIzuvara.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreServiceChange.h"
#include "QVLog.h"

// Shows one device of the sync service as a list of the roots it publishes. open holds the
// device's folder in mClientFolder, and breadcrumbs, messages and listing take their key from
// there until deactivate clears it. The roots come from the shared BRDevivIzuvaraDeviceFolders,
// not from the folder item. A key counts as a device when its item's parent is the devices
// overview's container.
bool BRDevivIzuvaraClientViewStrategy::isTypeOf(const QVExploreKey& key) {
  QVExploreService* service = QVExploreService::sharedInstance();
  const QVExploreKey top = BRTopDevivIzuvaraViewStrategy::topViewKey();
  if (!service || !top.isValid() || !key.isValid() || key.origin() != QVExploreService::kKeyOrigin) return false;
  QVExploreBaseItem* item = nullptr;
  const int rc = service->readCopy(key, QVExploreService::kReadNoDisk, &item);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  if (!item) return false;
  bool device = false;
  {
    QVExploreItemLocker lock(item);
    device = item->parentKey() == top;
  }
  item->Release();
  return device;
}

int BRDevivIzuvaraClientViewStrategy::open(BRViewLocation* where) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  // Both switches are set before the folder is read, so a failed read leaves them set until
  // deactivate puts them back.
  if (QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance()) engine->setShowingSyncedContent(true);
  if (mController) mController->setPreviewModeEnabled(false);
  const QVExploreKey key = where ? where->key() : QVExploreKey();
  // The key goes back unchanged; the call is there to mark the location as a device's.
  if (where) where->setKey(key, BRViewLocation::kDevivIzuvaraClient);
  // The former device is dropped before the read, so after a failure the listing is empty and does
  // not show the previous device's roots.
  mClientFolder.clear();
  QVExploreBaseItem* folder = nullptr;
  const int rc = service->readFolderCopy(key, &folder);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  mClientFolder.hold(folder);
  // 1007 is kept out of the log but is still returned to the caller as a failure.
  return rc;
}

void BRDevivIzuvaraClientViewStrategy::deactivate() {
  if (QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance()) engine->setShowingSyncedContent(false);
  if (mController) mController->setPreviewModeEnabled(true);
  mClientFolder.clear();
}

bool BRDevivIzuvaraClientViewStrategy::buildBreadcrumbs(BRBreadcrumbMgr* mgr) {
  if (!mgr) return false;
  mgr->reset();
  mgr->addJumpItem(BRTopDevivIzuvaraViewStrategy::topViewKey(), QString::fromUtf8(QVDevivIzuvara::kMarketingName));
  const QVExploreKey device = mClientFolder.key();
  QVExploreService* service = QVExploreService::sharedInstance();
  QVExploreBaseItem* folder = nullptr;
  if (device.isValid() && service) service->readCopy(device, QVExploreService::kReadNoDisk, &folder);
  // When the folder cannot be read the breadcrumbs end at the devices overview. The lock lives in
  // this block so that it is gone before the Release below.
  if (folder) {
    QVExploreItemLocker lock(folder);
    mgr->addJumpItem(device, folder->name());
  }
  if (folder) folder->Release();
  return true;
}

void BRDevivIzuvaraClientViewStrategy::exploreMessage(const _QVExploreServiceChange& change) {
  const QVExploreKey device = mClientFolder.key();
  if (!device.isValid() || !mController || change.itemType != kExploreItemFolder) return;
  // These two kinds refresh whichever device they concern, since their keys are not compared with
  // the one shown.
  bool refresh = change.kind == BRTopDevivIzuvaraViewStrategy::kChangeSyncItemArrived ||
                 change.kind == BRTopDevivIzuvaraViewStrategy::kChangeSyncDeviceChanged;
  // A removal counts when at least one removed key is still recorded as a root of this device. The
  // record must therefore still hold the root when the message arrives, or the view is not
  // refreshed.
  if (change.kind == _QVExploreServiceChange::kRemoved)
    for (const QVExploreKey& key : change.keys)
      refresh = refresh || BRDevivIzuvaraDeviceFolders::shared().holds(device, key);
  if (refresh) mController->scheduleRefreshView(500);
}

QVExploreSearchNode* BRDevivIzuvaraClientViewStrategy::createSearchParams() {
  auto* node = new QVExploreSearchNode();
  const QVExploreKey device = mClientFolder.key();
  // With no device held an empty item list is set explicitly, so the search has no items to list.
  node->leftParams().setItems(device.isValid() ? BRDevivIzuvaraDeviceFolders::shared().children(device)
                                               : QList<QVExploreKey>());
  return node;
}
