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

int HMRestore::remapFilesystem(QVExploreService* service, const QStringList& roots, QStringList* outMissing) {
  if (!service) return 1063;
  QList<QVExploreFolder*> missing;
  int rc = findMissing(service, nullptr, missing);
  if (rc != 0 || missing.isEmpty()) return rc;
  QVLogUTF8("Restore: Found %d missing folders.\n", int(missing.size()));
  HMRestoreFilesystem index;
  index.scan(roots.isEmpty() ? HMRestoreFilesystem::searchRoots() : roots);
  const bool trace = HMUtils::startupTraceEnabled();
  for (QVExploreFolder* folder : missing) {
    const QString old = folder->path().path();
    QList<QVExploreKey> children;
    QStringList names;
    if (service->getChildren(folder->key(), &children) == 0)
      for (const QVExploreKey& child : children) {
        QVQtPath path;
        if (service->pathFromKey(child, &path) == 0 && !path.isEmpty()) names << QFileInfo(path.path()).fileName();
      }
    const QString found = index.bestMatch(old, names);
    if (!found.isEmpty() && remapFolder(service, folder, QVQtPath(found, true), nullptr) == 0) {
      QVLogUTF8("Restore: Found <%s> at <%s>.\n", qUtf8Printable(old), qUtf8Printable(found));
      if (trace) HMUtils::extraLoggingForStartupCrash(QStringLiteral("remap: %1 -> %2").arg(old, found));
    } else {
      if (trace) HMUtils::extraLoggingForStartupCrash(QStringLiteral("remap: %1 missing").arg(old));
      if (outMissing) outMissing->append(old);
    }
    folder->Release();
  }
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
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  if (outMissing) outMissing->append(missing);
  return true;
}
