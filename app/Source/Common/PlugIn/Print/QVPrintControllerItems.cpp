// The print controller's items: built from catalogue keys, switched on and off, the most selected.
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPrintController.h"
#include "QVPrintViewItem.h"

// Every item is first switched off, then the available keys are added back in use, so a photo
// missing from the new list can remain as an item but is not in use. An error returns at once: the
// keys before it are already added, and the most selected photo stays as it was.
int QVPrintController::loadKeys(const QList<QVExploreKey>& keys, const QVExploreKey& mostSelectedKey) {
  std::lock_guard<std::recursive_mutex> hold(fLock);
  fViewItems.markAllNotInUse();
  QVExploreService* service = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  int32_t order = 0;
  for (const QVExploreKey& key : keys) {
    QVRef<QVPrintViewItem> item(new QVPrintViewItem());
    if (int err = item->load(service, key)) {
      if (err != 1007) QV_LOG_EVENT(err);
      return err;
    }
    // An unavailable photo is passed over without an error and takes no order number, so orders
    // have no gaps: keys A, B, C with B unavailable give A 0 and C 1.
    if (!item->available) continue;
    QString guid;
    // A failed lookup does not fail the load; globalID then keeps whatever load() left in it.
    if (service->guidForKey(key, &guid) == 0) item->globalID = guid;
    item->inUse = true;
    item->order = order++;
    fViewItems.add(item.get());
  }
  fViewItems.setMostSelected(mostSelectedKey);
  return 0;
}

bool QVPrintController::isEnabled(const QVExploreKey& key) const {
  if (!key.isValid()) return false;
  std::lock_guard<std::recursive_mutex> hold(fLock);
  const QVPrintViewItem* item = fViewItems.find(key);
  return item && item->inUse;
}

void QVPrintController::setEnabled(const QVExploreKey& key, bool enabled) {
  if (!key.isValid()) return;
  std::lock_guard<std::recursive_mutex> hold(fLock);
  fViewItems.setInUse(key, enabled);
}

void QVPrintController::setMostSelected(const QVExploreKey& key) {
  if (!key.isValid()) return;
  std::lock_guard<std::recursive_mutex> hold(fLock);
  fViewItems.setMostSelected(key);
}

// The lock covers the lookup only, not what the caller later does with the pointer.
QVPrintViewItem* QVPrintController::mostSelectedViewItem() const {
  std::lock_guard<std::recursive_mutex> hold(fLock);
  return fViewItems.mostSelectedItem();
}

int QVPrintController::printItemCount() const {
  std::lock_guard<std::recursive_mutex> hold(fLock);
  return fViewItems.count();
}
