// Photo locations: the factory, its key resolver and the list release.
#include "QVPhotoLocation.h"

#include <QMutex>
#include <QMutexLocker>

#include "QVCoreTypes.h"
#include "QVPhotoLocationFactory.h"
#include "QVPhotoLocationUtil.h"

namespace {

QMutex gResolverLock;
QVPhotoLocationFactory::KeyResolver gResolver;

template <class T>
int MakeAll(const QList<T>& items, QList<QVPhotoLocation*>& out) {
  qsizetype first = out.size();
  for (const T& item : items) {
    QVPhotoLocation* location = nullptr;
    int result;
    if constexpr (std::is_same_v<T, QString>)
      result = QVPhotoLocationFactory::initialize(QVQtPath(item, false), &location);
    else
      result = QVPhotoLocationFactory::initialize(item, &location);
    if (result != 0) {
      while (out.size() > first) out.takeLast()->Release();
      return result;
    }
    out.append(location);
  }
  return 0;
}

}  // namespace

void QVPhotoLocationFactory::setKeyResolver(KeyResolver resolver) {
  QMutexLocker lock(&gResolverLock);
  gResolver = std::move(resolver);
}

int QVPhotoLocationFactory::initialize(const QVQtPath& path, QVPhotoLocation** outLocation) {
  if (!outLocation) return kQVResultBadParam;
  *outLocation = nullptr;
  if (path.isEmpty()) return kQVResultBadParam;
  *outLocation = new QVPhotoLocation(QVExploreKey(), path, false);
  return 0;
}

int QVPhotoLocationFactory::initialize(const QVExploreKey& key, QVPhotoLocation** outLocation) {
  if (!outLocation) return kQVResultBadParam;
  *outLocation = nullptr;
  if (!key.isValid()) return kQVResultBadParam;
  KeyResolver resolver;
  {
    QMutexLocker lock(&gResolverLock);
    resolver = gResolver;
  }
  QVQtPath path;
  bool isVersion = false;
  if (!resolver || !resolver(key, &path, &isVersion)) return kQVResultMissingEntry;
  *outLocation = new QVPhotoLocation(key, path, isVersion);
  return 0;
}

int QVPhotoLocationFactory::initialize(const QList<QString>& paths, QList<QVPhotoLocation*>& outLocations) {
  return MakeAll(paths, outLocations);
}

int QVPhotoLocationFactory::initialize(const QList<QVExploreKey>& keys, QList<QVPhotoLocation*>& outLocations) {
  return MakeAll(keys, outLocations);
}

void QVPhotoLocationUtil::Release(QList<QVPhotoLocation*>& locations) {
  for (QVPhotoLocation* location : locations)
    if (location) location->Release();
  locations.clear();
}

void QVPhotoLocationUtil::Release(QVPhotoLocation* location) {
  if (location) location->Release();
}
