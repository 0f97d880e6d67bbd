// The catalogued folders' roots from the catalogue.
#include "BRCatalogTreeViewModel.h"

#include <QDir>
#include <QStringList>

#include <algorithm>

#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtPath.h"

// Rebuilds the root rows from scratch in two passes: the first resolves the path of each root key,
// the second skips folders lying inside another root and adds the rest by GUID.
void BRCatalogTreeViewModel::refreshRootNodes() {
  clearTree();
  QVExploreService* service = QVExploreService::sharedInstance();
  QList<QVExploreKey> keys;
  int rc = service->getRootCatalogedFolders(&keys);
  QV_LOG_EVENT(rc);
  // A folder catalogued inside another catalogued one is shown once, under its parent.
  QStringList paths;
  for (const QVExploreKey& key : keys) {
    QVQtPath path;
    // An unresolved key still gets an empty entry, which keeps paths[i] matched to keys[i]; such a
    // key never counts as nested.
    paths << (service->pathFromKey(key, &path) == 0 ? QDir::cleanPath(path.path()) : QString());
  }
  for (qsizetype i = 0; i < keys.size(); ++i) {
    const QVExploreKey& key = keys[i];
    const QString& path = paths[i];
    const bool nested = !path.isEmpty() && std::any_of(paths.cbegin(), paths.cend(), [&path](const QString& other) {
      // The added slash stops "/a/Photos2" from counting as inside "/a/Photos"; "/" already ends
      // in one.
      return !other.isEmpty() && other != path && path.startsWith(other == QLatin1String("/") ? other : other + '/');
    });
    if (nested) continue;
    QString guid;
    rc = service->guidForKey(key, &guid);
    QV_LOG_EVENT(rc);
    if (!guid.isEmpty()) addRootNode(guid);
  }
  setInitialized();
  emit rowsShown();
}
