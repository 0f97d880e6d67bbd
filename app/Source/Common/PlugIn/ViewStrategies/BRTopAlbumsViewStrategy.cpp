// The albums overview: the top-level albums, kept current as albums come and go.
#include "BRTopAlbumsViewStrategy.h"

#include <QCoreApplication>

#include "BRViewLocation.h"
#include "IBRController.h"
#include "QVExploreService.h"
#include "QVLog.h"

// Fills the overview's container with album keys that pass two tests: the key is not an overview's
// own, and the album is top-level. open() replaces the whole entry list from the catalogue, while
// exploreMessage() edits it key by key and relists only when the container reports a change.
BRTopAlbumsViewStrategy::BRTopAlbumsViewStrategy(IBRController* controller)
    : BROverviewViewStrategy(controller, QCoreApplication::translate("BRTopAlbumsViewStrategy", "Albums"),
                             QString()) {}

bool BRTopAlbumsViewStrategy::isTopLevel(const QVExploreKey& key) const {
  // Without a controller every album counts as top-level.
  return !mController || mController->isTopLevelAlbum(key);
}

int BRTopAlbumsViewStrategy::open(BRViewLocation* where) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  const QVExploreKey key = viewKey();
  QList<QVExploreKey> albums;
  const int rc = service->getAllAlbums(&albums);
  if (rc != 0) {
    // 1007 is returned without a log entry; after any failure the container keeps its earlier
    // entries.
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  QList<QVExploreKey> entries;
  for (const QVExploreKey& album : albums)
    if (!BROverviewContainer::isAnyOverviewKey(album) && isTopLevel(album)) entries.append(album);
  mContainer.setEntries(entries);
  if (where) where->setKey(key, BRViewLocation::kAlbums);
  return 0;
}

bool BRTopAlbumsViewStrategy::buildBreadcrumbs(BRBreadcrumbMgr* mgr) {
  return singleBreadcrumb(mgr, QVExploreKey(), QCoreApplication::translate("BRTopAlbumsViewStrategy", "Albums"));
}

void BRTopAlbumsViewStrategy::exploreMessage(const _QVExploreServiceChange& change) {
  if (change.itemType != kExploreItemAlbum || !QVExploreService::sharedInstance()) return;
  if (change.kind == _QVExploreServiceChange::kRemoved) {
    bool removed = false;
    // removeEntry() stands left of the || so that it runs for every key; the other way round, the
    // first success would skip the rest.
    for (const QVExploreKey& key : change.keys) removed = mContainer.removeEntry(key) || removed;
    if (removed) relistEntries(500);
  } else if (change.kind == _QVExploreServiceChange::kAdded) {
    bool added = false;
    for (const QVExploreKey& key : change.keys)
      if (!BROverviewContainer::isAnyOverviewKey(key) && isTopLevel(key))
        added = mContainer.addEntry(key) || added;
    if (added) relistEntries(100);
  }
}
