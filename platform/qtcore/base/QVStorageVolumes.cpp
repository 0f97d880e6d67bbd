// The mounted volumes from QStorageInfo, or from a replaced source.
#include "QVStorageVolumes.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStorageInfo>

namespace {

// Two replaceable settings, the volume source and the mount parent folders, share this lock; while
// unset, the system is asked anew at each call. isVolumeRoot works on whatever mounted() lists, so
// a replaced source changes its answers too.
QMutex gStorageVolumesLock;
QVStorageVolumes::Source gStorageVolumesSource;
QStringList gMountParentFoldersForTesting;

QList<QVStorageVolume> StorageVolumesOfTheSystem() {
  QList<QVStorageVolume> volumes;
  // Volumes that are not ready are listed as well, with their last field false.
  for (const QStorageInfo& info : QStorageInfo::mountedVolumes())
    volumes.append({info.displayName(), info.rootPath(), QString::fromUtf8(info.fileSystemType()),
                    QString::fromUtf8(info.device()), info.isValid() && info.isReady()});
  return volumes;
}

}  // namespace

QList<QVStorageVolume> QVStorageVolumes::mounted() {
  Source source;
  {
    QMutexLocker lock(&gStorageVolumesLock);
    source = gStorageVolumesSource;
  }
  // The source runs on a copy, after the lock is released: QMutex is not recursive, so a source
  // calling back into this class would otherwise deadlock.
  return source ? source() : StorageVolumesOfTheSystem();
}

void QVStorageVolumes::setSource(Source source) {
  QMutexLocker lock(&gStorageVolumesLock);
  gStorageVolumesSource = std::move(source);
}

QStringList QVStorageVolumes::mountParentFolders() {
  {
    QMutexLocker lock(&gStorageVolumesLock);
    // Replaced folders are returned as given, without the existence check below.
    if (!gMountParentFoldersForTesting.isEmpty()) return gMountParentFoldersForTesting;
  }
  const QString user = qEnvironmentVariable("USER");
  QStringList candidates{QStringLiteral("/media")};
  // An empty name would only repeat /media, and one with a slash could point to a folder
  // elsewhere.
  if (!user.isEmpty() && !user.contains(QLatin1Char('/')))
    candidates << QStringLiteral("/media/") + user << QStringLiteral("/run/media/") + user;
  candidates << QStringLiteral("/mnt");
  QStringList folders;
  for (const QString& folder : candidates)
    if (QFileInfo(folder).isDir()) folders << folder;
  return folders;
}

void QVStorageVolumes::setMountParentFoldersForTesting(const QStringList& folders) {
  QMutexLocker lock(&gStorageVolumesLock);
  gMountParentFoldersForTesting = folders;
}

bool QVStorageVolumes::isVolumeRoot(const QString& path) {
  // Cleaning works on the text alone: "/media/usb/" matches a root "/media/usb", but links are not
  // resolved.
  const QString clean = QDir::cleanPath(path);
  if (clean.isEmpty() || clean == QLatin1String("/")) return false;
  for (const QVStorageVolume& volume : mounted())
    if (QDir::cleanPath(volume.root) == clean) return true;
  return false;
}
