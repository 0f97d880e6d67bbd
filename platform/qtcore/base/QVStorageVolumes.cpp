// The mounted volumes from QStorageInfo, or from a replaced source.
#include "QVStorageVolumes.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStorageInfo>

namespace {

QMutex gStorageVolumesLock;
QVStorageVolumes::Source gStorageVolumesSource;

QList<QVStorageVolume> StorageVolumesOfTheSystem() {
  QList<QVStorageVolume> volumes;
  for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) volumes.append({info.displayName(), info.rootPath()});
  return volumes;
}

}  // namespace

QList<QVStorageVolume> QVStorageVolumes::mounted() {
  Source source;
  {
    QMutexLocker lock(&gStorageVolumesLock);
    source = gStorageVolumesSource;
  }
  return source ? source() : StorageVolumesOfTheSystem();
}

void QVStorageVolumes::setSource(Source source) {
  QMutexLocker lock(&gStorageVolumesLock);
  gStorageVolumesSource = std::move(source);
}
