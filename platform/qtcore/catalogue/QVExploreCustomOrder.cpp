// The custom order read in one read transaction of the calling thread's connection.
#include "QVExploreCustomOrder.h"

#include "QVCatalogStatement.h"
#include "QVCatalogStore.h"
#include "QVExploreService.h"
#include "QVExploreServiceState.h"

// Gathers one container's rows into a local list within a single store read and hands it over only
// on success, so every failure leaves the caller's list empty, not half filled.
int QVExploreReadCustomOrder(const QVExploreKey& container, QVExploreCustomOrder* outOrder) {
  if (!outOrder) return 1005;
  outOrder->clear();
  if (container.origin() != QVExploreService::kKeyOrigin || container.identifier() <= 0) return 1005;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  QVExploreCustomOrder order;
  const int rc = store->read([&](sqlite3* db) {
    QVCatalogStatement s(db,
                         "SELECT item_id, position FROM custom_order WHERE container_id = ?1 ORDER BY position, "
                         "item_id");
    s.bind(1, container.identifier());
    int step;
    while ((step = s.step()) == SQLITE_ROW)
      order.append({QVExploreKey(QVExploreService::kKeyOrigin, s.int64(0)), s.int64(1)});
    // The loop ends on the first step that gives no row: SQLITE_DONE means all were read, anything
    // else is passed on as the error.
    return step == SQLITE_DONE ? SQLITE_OK : step;
  });
  if (rc != SQLITE_OK) return ExploreCode(rc);
  *outOrder = std::move(order);
  return 0;
}
