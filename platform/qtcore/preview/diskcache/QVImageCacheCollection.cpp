// A job's preview disk caches.
#include "QVImageCacheCollection.h"

#include "QVExploreService.h"
#include "QVImageCache.h"
#include "QVImageCacheMgr.h"
#include "QVImageCacheParams.h"

// Each policy adds a kind to the one before: 2 gives 8 | 4 = 12 and 3 gives 14. An unlisted policy
// gives 0, a mask for which createWatchedCacheCollection returns nullptr.
int32_t QVImageCacheCollection::policyToPreviewTypes(int32_t policy) {
  switch (policy) {
    case 1:
      return 8;
    case 2:
      return 8 | 4;
    case 3:
      return 8 | 4 | 2;
    default:
      return 0;
  }
}

QVImageCacheCollection* QVImageCacheCollection::createCacheCollection(QVExploreService* service,
                                                                      const QVImageCacheParams* watched,
                                                                      const QVImageCacheParams* fastBrowse,
                                                                      const QVImageCacheParams* cloud,
                                                                      const QVExploreKey& key, QVExploreBaseItem* item) {
  // The watched cache takes part only for a catalogued photo. A given item settles that without
  // asking the service; otherwise the key must resolve to a non-empty guid.
  bool catalogued = item != nullptr;
  if (!catalogued && service && key.isValid()) {
    QString guid;
    catalogued = service->guidForKey(key, &guid) == 0 && !guid.isEmpty();
  }
  auto* collection = new QVImageCacheCollection();
  int32_t mask = 0;
  // This order is also the order readCopy searches the caches in: watched, fast browse, cloud.
  for (const QVImageCacheParams* params : {catalogued ? watched : nullptr, fastBrowse, cloud}) {
    if (!params) continue;
    QVImageCache* cache = QVImageCacheMgr::sharedInstance()->getCacheCopy(*params);
    if (!cache) continue;
    collection->addCache(cache);
    // addCache took its own reference, so the one from getCacheCopy is given back here.
    cache->Release();
    // Only caches that were obtained add their kinds, so masks of 8 and 12 make 12.
    mask |= params->kindMask();
  }
  collection->setKindMask(mask);
  if (collection->count() == 0) {
    collection->Release();
    return nullptr;
  }
  return collection;
}

// The collection's mask is the caller's types, not the kindMask() of the parameters.
QVImageCacheCollection* QVImageCacheCollection::createWatchedCacheCollection(const QVImageCacheParams* watched,
                                                                             int32_t types) {
  if (!watched || types == 0) return nullptr;
  QVImageCache* cache = QVImageCacheMgr::sharedInstance()->getCacheCopy(*watched);
  if (!cache) return nullptr;
  auto* collection = new QVImageCacheCollection(types);
  collection->addCache(cache);
  cache->Release();
  return collection;
}

QVImageCacheCollection* QVImageCacheCollection::createFastCacheCollection(const QVImageCacheParams* params,
                                                                          int32_t collectionKind) {
  if (!params || params->kindMask() == 0) return nullptr;
  QVImageCache* cache = QVImageCacheMgr::sharedInstance()->getCacheCopy(*params);
  if (!cache) return nullptr;
  auto* collection = new QVImageCacheCollection(params->kindMask());
  collection->fCollectionKind = collectionKind;
  collection->addCache(cache);
  cache->Release();
  return collection;
}

// Gives back the one reference addCache took for each list entry; a cache added twice is released
// twice.
QVImageCacheCollection::~QVImageCacheCollection() {
  for (QVImageCache* cache : std::as_const(fCaches)) cache->Release();
}

void QVImageCacheCollection::addCache(QVImageCache* cache) {
  if (!cache) return;
  cache->AddRef();
  std::lock_guard<std::mutex> hold(fLock);
  fCaches.append(cache);
}

int QVImageCacheCollection::count() const {
  std::lock_guard<std::mutex> hold(fLock);
  return int(fCaches.size());
}

// The pointer is borrowed: no reference is added, so a caller that may outlive the collection
// needs its own AddRef.
QVImageCache* QVImageCacheCollection::cacheAt(int index) const {
  std::lock_guard<std::mutex> hold(fLock);
  return index >= 0 && index < fCaches.size() ? fCaches[index] : nullptr;
}

// The first cache with the picture wins. On a miss out stays untouched, and whatever code a cache
// failed with, the result is 1016. The size is ignored.
int QVImageCacheCollection::readCopy(const QString& diskKey, int32_t kind, QSize, const QString& profile,
                                     QVProgressRef progress, QImage* out) {
  if (!(fKindMask & kind)) return 1016;
  QList<QVImageCache*> caches;
  {
    std::lock_guard<std::mutex> hold(fLock);
    caches = fCaches;
    // These references keep the caches alive once the lock is dropped, so slow reads don't block
    // other users of the list.
    for (QVImageCache* cache : caches) cache->AddRef();
  }
  int rc = 1016;
  for (QVImageCache* cache : caches) {
    if (rc != 0) {
      QImage picture;
      if (cache->readCopy(diskKey, kind, profile, progress, &picture) == 0) {
        *out = picture;
        rc = 0;
      }
    }
    // Runs after a hit too, since every cache in the copied list holds an extra reference.
    cache->Release();
  }
  return rc;
}

// Every cache in the list gets the picture, whichever of them supplied the kind to the mask. A
// kind outside the mask is dropped silently.
void QVImageCacheCollection::write(const QString& diskKey, int32_t kind, const QImage& picture,
                                   const QString& profile) {
  if (!(fKindMask & kind)) return;
  std::lock_guard<std::mutex> hold(fLock);
  for (QVImageCache* cache : std::as_const(fCaches)) cache->write(diskKey, kind, picture, profile);
}
