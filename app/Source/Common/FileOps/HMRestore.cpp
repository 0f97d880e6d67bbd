// The catalogued folders gone from disk: found, re-pointed or taken out of the catalogue.
#include "HMRestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "HMHostConfig.h"
#include "HMRestoreFilesystem.h"
#include "HMUtils.h"
#include "QVCoreTypes.h"
#include "QVQtPathUtils.h"
#include "QVExploreFolder.h"
#include "QVExploreService.h"
#include "QVLog.h"

// Finds the catalogued root folders whose directory is gone, looks for them on disk, and re-points
// or removes them in the catalogue. After a restore, remapAfterRestore consumes a mark file and
// calls remapFilesystem, which takes its list from findMissing, asks HMRestoreFilesystem for the
// best match and passes each hit to remapFolder. remapFolder and removeFolder also note the
// sync-tracked items they touched as pending. remapFilesystem queues what is pending with one
// updateSyncObjects call at its end; the other two only note it.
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
      // The reference from readFolderCopy moves to out, so the continue passes over the Release
      // below.
      out.append(folder);
      continue;
    }
    if (item) item->Release();
  }
  return 0;
}

namespace {

// The items of the folder and below it that the sync service tracks (a sync state of their
// own): their GUIDs and keys, breadth first. 0 or the catalogue's code.
int RestoreSyncTracked(QVExploreService* service, const QVExploreKey& root, QStringList* guids,
                       QList<QVExploreKey>* keys) {
  // The list is its own queue: children are appended while next moves forward, and an index stays
  // valid where an iterator would not. With B and C under A and D under B, the order is A, B, C,
  // D.
  QList<QVExploreKey> work{root};
  for (qsizetype next = 0; next < work.size(); ++next) {
    QVExploreBaseItem* item = nullptr;
    int rc = service->readCopy(work.at(next), 0, &item);
    if (rc != 0) return rc;
    if (!item) continue;
    if (item->syncState() != 0) {
      // An item without a GUID is left out of guids but still counts in keys.
      if (guids && !item->guid().isEmpty()) guids->append(item->guid());
      if (keys) keys->append(item->key());
    }
    item->Release();
    QList<QVExploreKey> children;
    rc = service->getChildren(work.at(next), &children);
    if (rc != 0) return rc;
    work.append(children);
  }
  return 0;
}

}  // namespace

int HMRestore::remapFolder(QVExploreService* service, QVExploreFolder* folder, const QVQtPath& path,
                           __QVProgress* progress) {
  (void)progress;
  if (!service || !folder) return 1005;
  const int rc = service->updatePath(folder->key(), QVQtPath(path.path(), true), QStringLiteral("HMRestore"));
  if (rc != 0) return rc;
  // Their records changed (their paths): the sync service stores them again.
  QStringList updated;
  if (RestoreSyncTracked(service, folder->key(), &updated, nullptr) == 0 && !updated.isEmpty())
    noteSyncObjects(updated, {});
  return 0;
}

int HMRestore::removeFolder(QVExploreService* service, QVExploreFolder* folder, __QVProgress* progress) {
  (void)progress;
  if (!service || !folder) return 1005;
  QList<QVExploreKey> removed;
  // The keys are gathered before the removal, since the items can no longer be read after it. They
  // are noted only when the removal succeeds, so a refused one queues no deletions.
  const int tracked = RestoreSyncTracked(service, folder->key(), nullptr, &removed);
  const int rc = service->remove(folder->key(), QStringLiteral("HMRestore"));
  if (rc == 0 && tracked == 0 && !removed.isEmpty()) noteSyncObjects({}, removed);
  return rc;
}

int HMRestore::remapFilesystem(QVExploreService* service, const QStringList& roots, QStringList* outMissing) {
  if (!service) return 1063;
  QList<QVExploreFolder*> missing;
  int rc = findMissing(service, nullptr, missing);
  // With nothing missing this returns 0 before the disk scan.
  if (rc != 0 || missing.isEmpty()) return rc;
  QVLogUTF8("Restore: Found %d missing folders.\n", int(missing.size()));
  HMRestoreFilesystem index;
  index.scan(roots.isEmpty() ? HMRestoreFilesystem::searchRoots() : roots);
  const bool trace = HMUtils::startupTraceEnabled();
  for (QVExploreFolder* folder : missing) {
    const QString old = folder->path().path();
    QList<QVExploreKey> children;
    QStringList names;
    // The names of the folder's catalogued children go to bestMatch along with the old path. If
    // they cannot be listed, the search goes on with the path alone.
    if (service->getChildren(folder->key(), &children) == 0)
      for (const QVExploreKey& child : children) {
        QVQtPath path;
        if (service->pathFromKey(child, &path) == 0 && !path.isEmpty()) names << QFileInfo(path.path()).fileName();
      }
    const QString found = index.bestMatch(old, names);
    // A match that the catalogue refuses to take counts as missing too, and its old path is
    // reported.
    if (!found.isEmpty() && remapFolder(service, folder, QVQtPath(found, true), nullptr) == 0) {
      QVLogUTF8("Restore: Found <%s> at <%s>.\n", qUtf8Printable(old), qUtf8Printable(found));
      if (trace) HMUtils::extraLoggingForStartupCrash(QStringLiteral("remap: %1 -> %2").arg(old, found));
    } else {
      if (trace) HMUtils::extraLoggingForStartupCrash(QStringLiteral("remap: %1 missing").arg(old));
      if (outMissing) outMissing->append(old);
    }
    // Gives back the reference findMissing handed over, whether the folder was found or not.
    folder->Release();
  }
  rc = updateSyncObjects(service, nullptr);
  // A failure here is logged but does not change the result: the folders are already re-pointed.
  // Code 1007 is not logged.
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  return 0;
}

QString HMRestore::remapMarkPath() {
  const QString data = QVQtPathUtils::getUserAppDataPathForProduct(HMHostConfig::sharedInstance()->mProduct).path();
  return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral(".remap-after-restore"));
}

bool HMRestore::remapAfterRestore(QStringList* outMissing) {
  const QString mark = remapMarkPath();
  if (mark.isEmpty() || !QFileInfo(mark).isFile()) return false;
  // Once: a remap that fails half-way is not run at every start.
  QFile::remove(mark);
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service || !QVExploreService::sRunning) return false;
  QStringList missing;
  const int rc = remapFilesystem(service, {}, &missing);
  // The return value says that the remap ran, not that it succeeded: after a logged code it is
  // still true.
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  if (outMissing) outMissing->append(missing);
  return true;
}
