// The mount table (QVCatalogMounts), cached briefly, in the service's strings.
#include "QVCatalogVolumes.h"

#include <QFile>
#include <QList>

#include <chrono>
#include <mutex>
#include <vector>

#include "QVCatalogMounts.h"

namespace QVCatalogVolumes {

namespace {

// One table for the whole process; lock guards all the other fields. An empty mounts list means it
// must be read, whatever readAt says.
struct CatalogMountTable {
  std::mutex lock;
  std::chrono::steady_clock::time_point readAt;
  std::vector<QVCatalogMounts::Mount> mounts;  // longest root first
  std::vector<QVCatalogMounts::Mount> added;   // a test's
};

CatalogMountTable& TheCatalogMounts() {
  static CatalogMountTable table;
  return table;
}

// The caller holds table.lock. A list read at 10.0 s still serves at 11.9 s and is read again at
// 12.0 s; the steady clock keeps changes of the system time out of this.
void CatalogRefresh(CatalogMountTable& table) {
  const auto now = std::chrono::steady_clock::now();
  if (!table.mounts.empty() && now - table.readAt < std::chrono::seconds(2)) return;
  std::vector<QVCatalogMounts::Mount> mounts = QVCatalogMounts::read();
  mounts.insert(mounts.end(), table.added.begin(), table.added.end());
  // Ordering comes after the added mounts are appended, so that they take their place among the
  // real ones by root length: /media/card has to stand before /, which holds every path.
  QVCatalogMounts::order(&mounts);
  table.mounts = std::move(mounts);
  table.readAt = now;
}

std::string CatalogName(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString CatalogText(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

}  // namespace

Mount mountOf(const QString& path) {
  CatalogMountTable& table = TheCatalogMounts();
  std::lock_guard<std::mutex> hold(table.lock);
  CatalogRefresh(table);
  const QVCatalogMounts::Mount found = QVCatalogMounts::holding(table.mounts, CatalogName(path));
  return Mount{CatalogText(found.root), CatalogText(found.uuid), CatalogText(found.name)};
}

bool isMounted(const QString& root) {
  CatalogMountTable& table = TheCatalogMounts();
  std::lock_guard<std::mutex> hold(table.lock);
  CatalogRefresh(table);
  const std::string name = CatalogName(root);
  for (const QVCatalogMounts::Mount& mount : table.mounts)
    if (mount.root == name) return true;
  return false;
}

void addMountForTesting(const Mount& mount) {
  CatalogMountTable& table = TheCatalogMounts();
  std::lock_guard<std::mutex> hold(table.lock);
  table.added.push_back({CatalogName(mount.root), CatalogName(mount.uuid), CatalogName(mount.name)});
  // An empty list makes the next CatalogRefresh read at once, even within the two seconds. The
  // mount stays in added, so later reads include it too.
  table.mounts.clear();  // read again with it
}

QString relativePath(const QString& root, const QString& path) {
  const std::string relative = QVCatalogMounts::relativePath(CatalogName(root), CatalogName(path));
  // The root's own part is an empty text, never a null one (it binds as '', not NULL).
  return relative.empty() ? QString(QLatin1String("")) : CatalogText(relative);
}

// Puts back together what relativePath took apart. An empty relative part gives root without a
// trailing slash; root / with home/a gives /home/a, where the general case would give //home/a.
QString join(const QString& root, const QString& relative) {
  if (relative.isEmpty()) return root;
  if (root == QLatin1String("/")) return QLatin1Char('/') + relative;
  return root + QLatin1Char('/') + relative;
}

}  // namespace QVCatalogVolumes
