// The album tree's walk for the album commands.
#include "BRAlbumTree.h"

#include <QMap>
#include <QSet>

#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"

int BRAlbumTree::albumAndBelow(const QVExploreKey& key, QList<QVExploreBaseItem*>& out) {
  out.clear();
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1016;
  int32_t type = 0;
  int rc = service->typeFromKey(key, &type);
  if (rc == 0 && type == kExploreItemSmartAlbum) {
    // A smart album stands alone (the date albums below a date album are the dates' own).
    QVExploreBaseItem* smart = nullptr;
    rc = service->readSmartAlbumCopy(key, &smart);
    if (rc == 0 && smart) out.append(smart);
    // The catalogue's code comes first; success without an item is turned into 1016, so 0 always
    // means that out holds the album.
    return rc != 0 ? rc : smart ? 0 : 1016;
  }
  QList<QVExploreKey> keys;
  rc = service->getAllAlbums(&keys);
  if (rc != 0) return rc;
  QList<QVExploreBaseItem*> items;
  rc = service->readCopy(keys, 0, &items);
  QMap<QVExploreKey, QList<QVExploreBaseItem*>> below;
  QVExploreBaseItem* top = nullptr;
  // One pass finds the album asked for and groups the others by parent key, so the walk below
  // needs no further reads.
  for (QVExploreBaseItem* item : items) {
    if (!item) continue;
    QVExploreItemLocker lock(item);
    if (item->key() == key) top = item;
    if (item->parentKey().isValid()) below[item->parentKey()].append(item);
  }
  // Nothing has been put into out yet, so all the copies are released here and the caller has none
  // to give back.
  if (rc != 0 || !top) {
    for (QVExploreBaseItem* item : items)
      if (item) item->Release();
    return rc != 0 ? rc : 1016;
  }
  // kept ends the walk when parent links form a ring, and records whose references pass to the
  // caller. An album A holding B and C, with D inside B, comes out as A, B, C, D.
  QSet<QVExploreBaseItem*> kept;
  QList<QVExploreBaseItem*> queue{top};
  while (!queue.isEmpty()) {
    QVExploreBaseItem* item = queue.takeFirst();
    if (kept.contains(item)) continue;
    kept.insert(item);
    out.append(item);
    queue.append(below.value(item->key()));
  }
  for (QVExploreBaseItem* item : items)
    if (item && !kept.contains(item)) item->Release();
  return 0;
}

// Climbs from album through its parents, starting with album itself, so equal keys give true. A
// parent that is not a plain album ends the climb, and the depth limit ends it when the links form
// a ring.
bool BRAlbumTree::isParentOf(const QVExploreKey& ancestor, const QVExploreKey& album) {
  QVExploreService* service = QVExploreService::sharedInstance();
  QVExploreKey step = album;
  for (int depth = 0; step.isValid() && depth < 10000; ++depth) {
    if (step == ancestor) return true;
    QVExploreKey parent;
    if (!service || service->getParentKey(step, &parent) != 0) return false;
    int32_t type = 0;
    if (!parent.isValid() || service->typeFromKey(parent, &type) != 0 || type != kExploreItemAlbum) return false;
    step = parent;
  }
  return false;
}
