// The mount table, read through QStorageInfo and cached briefly.
#include "QVCatalogVolumes.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QStorageInfo>

#include <chrono>
#include <mutex>

namespace QVCatalogVolumes {

namespace {

struct CatalogMountTable {
  std::mutex lock;
  std::chrono::steady_clock::time_point readAt;
  QList<Mount> mounts;  // longest root first
  QList<Mount> added;   // a test's
};

CatalogMountTable& TheCatalogMounts() {
  static CatalogMountTable table;
  return table;
}

// Device path to filesystem UUID, from the links of /dev/disk/by-uuid.
QHash<QString, QString> CatalogDeviceUuids() {
  QHash<QString, QString> uuids;
  const QDir dir(QStringLiteral("/dev/disk/by-uuid"));
  for (const QFileInfo& link : dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
    uuids.insert(link.canonicalFilePath(), link.fileName());
  return uuids;
}

void CatalogRefresh(CatalogMountTable& table) {
  const auto now = std::chrono::steady_clock::now();
  if (!table.mounts.isEmpty() && now - table.readAt < std::chrono::seconds(2)) return;
  const QHash<QString, QString> uuids = CatalogDeviceUuids();
  QList<Mount> mounts;
  for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
    if (!info.isValid()) continue;
    Mount mount;
    mount.root = QDir::cleanPath(info.rootPath());
    const QString device = QFileInfo(QString::fromLocal8Bit(info.device())).canonicalFilePath();
    mount.uuid = uuids.value(device);
    if (mount.uuid.isEmpty()) mount.uuid = QStringLiteral("mount:") + mount.root;
    mount.name = info.name().isEmpty() ? QFileInfo(mount.root).fileName() : info.name();
    mounts.append(mount);
  }
  mounts += table.added;
  std::sort(mounts.begin(), mounts.end(), [](const Mount& a, const Mount& b) { return a.root.size() > b.root.size(); });
  table.mounts = mounts;
  table.readAt = now;
}

bool CatalogBelow(const QString& root, const QString& path) {
  if (root == QLatin1String("/")) return path.startsWith(QLatin1Char('/'));
  return path == root || (path.startsWith(root) && path.at(root.size()) == QLatin1Char('/'));
}

}  // namespace

Mount mountOf(const QString& path) {
  CatalogMountTable& table = TheCatalogMounts();
  std::lock_guard<std::mutex> hold(table.lock);
  CatalogRefresh(table);
  for (const Mount& mount : table.mounts)
    if (CatalogBelow(mount.root, path)) return mount;
  return Mount{QStringLiteral("/"), QStringLiteral("mount:/"), QString()};
}

bool isMounted(const QString& root) {
  CatalogMountTable& table = TheCatalogMounts();
  std::lock_guard<std::mutex> hold(table.lock);
  CatalogRefresh(table);
  for (const Mount& mount : table.mounts)
    if (mount.root == root) return true;
  return false;
}

void addMountForTesting(const Mount& mount) {
  CatalogMountTable& table = TheCatalogMounts();
  std::lock_guard<std::mutex> hold(table.lock);
  table.added.append(mount);
  table.mounts.clear();  // read again with it
}

QString relativePath(const QString& root, const QString& path) {
  if (path == root) return QString(QLatin1String(""));
  if (root == QLatin1String("/")) return path.mid(1);
  return path.mid(root.size() + 1);
}

QString join(const QString& root, const QString& relative) {
  if (relative.isEmpty()) return root;
  if (root == QLatin1String("/")) return QLatin1Char('/') + relative;
  return root + QLatin1Char('/') + relative;
}

}  // namespace QVCatalogVolumes
