// The volume list: the mount root of a path from the mounted volumes, and the check-out, which
// has nothing to open in a process that is not sandboxed.
#include "HMVolMgr.h"

#include <QDir>

#include "QVQtPathUtils.h"
#include "QVStorageVolumes.h"

HMVolMgr::HMVolMgr() : fPicturesFolder(QVQtPathUtils::picturesPath().path()) {}

HMVolMgr* HMVolMgr::sharedInstance() {
  static HMVolMgr* instance = new HMVolMgr();
  return instance;
}

QString HMVolMgr::volPathFromPath(const QString& path, bool isFolder) {
  (void)isFolder;
  if (path.isEmpty() || !QDir::isAbsolutePath(path) || path.contains(QChar(0))) return {};
  const QString clean = QDir::cleanPath(path);
  QString best;
  for (const QVStorageVolume& volume : QVStorageVolumes::mounted()) {
    if (volume.root.isEmpty()) continue;
    const QString root = volume.root == QLatin1String("/") ? volume.root : QDir::cleanPath(volume.root);
    // Whole components only: /mnt/disk is no root of /mnt/disk2.
    const bool holds = root == QLatin1String("/") || clean == root || clean.startsWith(root + QLatin1Char('/'));
    if (holds && root.size() > best.size()) best = root;
  }
  return best;
}

int HMVolMgr::checkoutVolumeForPath(const QString& path, bool isFolder, bool& opened) {
  opened = false;
  (void)path;
  (void)isFolder;
  // Only a sandboxed process has access to open per volume; this one reaches every mounted
  // volume, so the volume's folder is never asked for.
  return 0;
}
