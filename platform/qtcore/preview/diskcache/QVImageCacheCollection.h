// A counted list of preview disk caches with the mask of kinds a job may read and write
// through them; a job reads the first cache that holds its kind and writes to every cache
// that keeps it.
#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <cstdint>
#include <mutex>

#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVProgress.h"

class QVExploreBaseItem;
class QVExploreService;
class QVImageCache;
class QVImageCacheParams;

class QVImageCacheCollection : public CBaseCore {
 public:
  explicit QVImageCacheCollection(int32_t kindMask = 0) : fKindMask(kindMask) {}

  // The kinds a catalogue preview policy keeps: 1 thumbnails; 2 thumbnails and medium;
  // 3 thumbnails, medium and standard size; 0 none.
  static int32_t policyToPreviewTypes(int32_t policy);

  // The caches of a photo, in reading order: the watched-content (catalogue) cache when the
  // photo is catalogued (an item is given, or the catalogue service knows the key's GUID), the
  // fast-browse cache, then the cloud-sync service's preview cache; null parameters are left
  // out. The kind mask is every kind their parameters keep. One reference for the caller; null
  // when no cache could be opened.
  static QVImageCacheCollection* createCacheCollection(QVExploreService* service, const QVImageCacheParams* watched,
                                                       const QVImageCacheParams* fastBrowse,
                                                       const QVImageCacheParams* cloud, const QVExploreKey& key,
                                                       QVExploreBaseItem* item);
  // The watched-content cache alone with the kinds types (policyToPreviewTypes); null for no
  // parameters, no kinds, or a cache that cannot be opened.
  static QVImageCacheCollection* createWatchedCacheCollection(const QVImageCacheParams* watched, int32_t types);

  // What a collection is for; the fast stand-alone collection of the single-module editions is
  // kind 7, every other collection kind 0.
  static constexpr int32_t kCollectionKindFastStandalone = 7;
  // The one cache of parameters under its kinds, as a collection of the given kind; null for no
  // parameters, parameters that keep no kind, or a cache that cannot be opened.
  static QVImageCacheCollection* createFastCacheCollection(const QVImageCacheParams* params, int32_t collectionKind);
  int32_t collectionKind() const { return fCollectionKind; }

  // Adds a cache (one reference held).
  void addCache(QVImageCache* cache);
  int count() const;
  QVImageCache* cacheAt(int index) const;
  int32_t kindMask() const { return fKindMask; }
  void setKindMask(int32_t mask) { fKindMask = mask; }

  // 0 and the picture of the first cache that keeps kind and holds the key; 1016 when none.
  int readCopy(const QString& diskKey, int32_t kind, QSize size, const QString& profile, QVProgressRef progress,
               QImage* out);
  // Queues the picture to every cache that keeps kind.
  void write(const QString& diskKey, int32_t kind, const QImage& picture, const QString& profile);

 protected:
  ~QVImageCacheCollection() override;

 private:
  mutable std::mutex fLock;
  QList<QVImageCache*> fCaches;  // one reference each; guarded by fLock
  int32_t fKindMask = 0;
  int32_t fCollectionKind = 0;
};
