// The catalogued folders' roots from the catalogue.
#include "BRCatalogTreeViewModel.h"

#include "QVExploreService.h"
#include "QVLog.h"

void BRCatalogTreeViewModel::refreshRootNodes() {
  clearTree();
  QVExploreService* service = QVExploreService::sharedInstance();
  QList<QVExploreKey> keys;
  int rc = service->getRootCatalogedFolders(&keys);
  QV_LOG_EVENT(rc);
  for (const QVExploreKey& key : keys) {
    QString guid;
    rc = service->guidForKey(key, &guid);
    QV_LOG_EVENT(rc);
    if (!guid.isEmpty()) addRootNode(guid);
  }
  setInitialized();
  emit rowsShown();
}
