// The sync service's folders and albums: open, leave, listing and the chain above the held one.
#include "BRDevivIzuvaraContainerViewStrategy.h"

#include "BRBreadcrumbMgr.h"
#include "BRTopDevivIzuvaraViewStrategy.h"
#include "BRViewLocation.h"
#include "IBRController.h"
#include "KTZHost.h"
#include "QVDevivIzuvara.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtCF.h"

namespace {

// Serves the sync service's containers of one item type, which the subclass chooses. open resolves
// the location's key to a catalogue item and holds it in mItem; createSearchParams lists that item
// and chainUpwards climbs from it for the subclasses' breadcrumbs, until deactivate drops it. The
// engine's synced-content flag and the controller's preview mode are switched by open and switched
// back by deactivate. Result 1007 is passed over in the log like 0.
void BRSyncContainerLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

// Guards against a chain that loops (a parent naming a child).
constexpr int kMaxChainLength = 256;

}  // namespace

bool BRDevivIzuvaraContainerViewStrategy::isTypeOf(const QVExploreKey& key) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service || !key.isValid() || key.origin() != QVExploreService::kKeyOrigin) return false;
  QVExploreBaseItem* item = nullptr;
  BRSyncContainerLog(service->readCopy(key, QVExploreService::kReadNoDisk, &item), __FILE__, __LINE__);
  if (!item) return false;
  bool match = false;
  {
    QVExploreItemLocker lock(item);
    // Both conditions are needed: an item of the right type that is not virtual is no container of
    // the service.
    match = item->type() == mItemType && item->isVirtual();
  }
  item->Release();
  return match;
}

int BRDevivIzuvaraContainerViewStrategy::open(BRViewLocation* where) {
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  // A null location gives an invalid key and ends in the 1005 return below, which is why where can
  // be used unchecked further down.
  const QVExploreKey key = where ? where->key() : QVExploreKey();
  const bool serviceKey = key.isValid() && key.origin() == QVExploreKey::kOriginSync;
  // The catalogue names the service's containers by its own keys here: such a key is one of the
  // service's as well.
  if (!key.isValid() || (!serviceKey && !isTypeOf(key))) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  // Dropped once the key is accepted: a 1005 return keeps the former container held, while a
  // failed read below leaves none.
  mItem.clear();
  // Without the engine the open still succeeds, but nothing is held, the location is not changed
  // and the listing is empty.
  if (!engine) {
    if (mController) mController->setPreviewModeEnabled(false);
    return 0;
  }
  QVExploreBaseItem* item = nullptr;
  int rc = 0;
  if (!serviceKey) {
    rc = service->readCopy(key, 0, &item);
  } else {
    const QString guid = engine->guidForSyncKey(key);
    // An empty guid leaves rc at 0 and item null, so the open goes on with nothing held.
    if (!guid.isEmpty()) rc = service->readCopy(guid, 0, &item);
  }
  // 1007 is no failure here: the open continues, whereas the device strategy's open returns it.
  if (rc != 0 && rc != 1007) {
    QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  // The location ends up with the item's own key when one was read. A sync key that names an item
  // is thus replaced by the catalogue's key, and one that names nothing stays as it is.
  QVExploreKey shown = key;
  if (item) {
    QVExploreItemLocker lock(item);
    shown = item->key();
  }
  mItem.hold(item);
  // The refresh keeps the location with this strategy (type 9 names the service's containers).
  where->setKey(shown, BRViewLocation::kDevivIzuvara);
  if (KTZHost* host = mController ? mController->host() : nullptr) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(mFeature)));
    host->trackFeature(name.get());
  }
  engine->setShowingSyncedContent(true);
  if (mController) mController->setPreviewModeEnabled(false);
  return 0;
}

void BRDevivIzuvaraContainerViewStrategy::deactivate() {
  mItem.clear();
  if (QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance()) engine->setShowingSyncedContent(false);
  if (mController) mController->setPreviewModeEnabled(true);
}

QVExploreSearchNode* BRDevivIzuvaraContainerViewStrategy::createSearchParams() {
  QVExploreSearchNode* node = BRViewStrategy::createSearchParams();
  if (!node) return nullptr;
  const QVExploreKey held = mItem.key();
  // Parents from the base's node are cleared in all three cases, so an album search is not also
  // limited to a folder.
  node->leftParams().clearParents();
  if (!held.isValid())
    node->leftParams().setItems({});
  else if (mItemType == kExploreItemAlbum)
    node->setAlbum(held);
  else
    node->leftParams().setParent(held);
  return node;
}

QList<QVExploreBaseItem*> BRDevivIzuvaraContainerViewStrategy::chainUpwards(bool stopAtRoot) const {
  QList<QVExploreBaseItem*> chain;
  QVExploreService* service = QVExploreService::sharedInstance();
  QVExploreKey next = mItem.key();
  if (!service) return chain;
  // The walk ends at an invalid parent key, at an item that cannot be read, or at the limit. Two
  // containers naming each other as parent would give 256 entries and then stop.
  while (next.isValid() && chain.size() < kMaxChainLength) {
    QVExploreBaseItem* item = nullptr;
    BRSyncContainerLog(service->readCopy(next, QVExploreService::kReadNoDisk, &item), __FILE__, __LINE__);
    if (!item) break;
    bool root = false;
    {
      QVExploreItemLocker lock(item);
      // The parent is taken while the item is locked, before the root test, so a root still enters
      // the chain when the walk stops there.
      next = item->parentKey();
      root = item->isDevivIzuvaraRoot();
    }
    // The reference from readCopy passes to the list, and the caller must hand the list to
    // releaseAll. Prepending turns the climb around: album C in B in A gives A, B, C.
    chain.prepend(item);
    if (stopAtRoot && root) break;
  }
  return chain;
}

void BRDevivIzuvaraContainerViewStrategy::releaseAll(QList<QVExploreBaseItem*>& items) {
  for (QVExploreBaseItem* item : std::as_const(items)) item->Release();
  // Cleared so that the caller's list keeps no pointers to released items.
  items.clear();
}

void BRDevivIzuvaraContainerViewStrategy::addDevicesBreadcrumb(BRBreadcrumbMgr* mgr) {
  mgr->addJumpItem(BRTopDevivIzuvaraViewStrategy::topViewKey(), QString::fromUtf8(QVDevivIzuvara::kMarketingName));
}
