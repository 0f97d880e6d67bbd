// The catalogued folders gone from disk: found, re-pointed or taken out of the catalogue.
#include "HMRestore.h"

#include <QFileInfo>

#include "QVCoreTypes.h"
#include "QVExploreFolder.h"
#include "QVExploreService.h"

int HMRestore::findMissing(QVExploreService* service, __QVProgress* progress, QList<QVExploreFolder*>& out) {
  (void)progress;
  if (!service) return 1063;
  QList<QVExploreKey> roots;
  int rc = service->getRootCatalogedFolders(&roots);
  if (rc != 0) return rc;
  for (const QVExploreKey& key : roots) {
    QVExploreBaseItem* item = nullptr;
    rc = service->readFolderCopy(key, &item);
    if (rc != 0) return rc;
    auto* folder = dynamic_cast<QVExploreFolder*>(item);
    if (folder && !folder->path().isEmpty() && !QFileInfo(folder->path().path()).isDir()) {
      out.append(folder);
      continue;
    }
    if (item) item->Release();
  }
  return 0;
}

int HMRestore::remapFolder(QVExploreService* service, QVExploreFolder* folder, const QVQtPath& path,
                           __QVProgress* progress) {
  (void)progress;
  if (!service || !folder) return 1005;
  return service->updatePath(folder->key(), QVQtPath(path.path(), true), QStringLiteral("HMRestore"));
}

int HMRestore::removeFolder(QVExploreService* service, QVExploreFolder* folder, __QVProgress* progress) {
  (void)progress;
  if (!service || !folder) return 1005;
  return service->remove(folder->key(), QStringLiteral("HMRestore"));
}

int HMRestore::updateSyncObjects(QVExploreService* service, __QVProgress* progress) {
  (void)service;
  (void)progress;
  return 0;
}
