// The edit cache: the last picture of each photo's edit that the edit module saved, kept in
// memory for exports that need no larger picture than it, so they write it instead of a render.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <list>
#include <mutex>

#include "QVColorProfile.h"
#include "QVDocumentTypes.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVMetaData.h"
#include "QVProgress.h"

// One picture per photo (by its catalogue identifier), each with the settings record it was
// rendered from and the source file as it was then: a picture whose photo's settings or file
// changed since is never given out. The pictures together stay within the size initialize gave
// (the oldest go first). Every call may come from any thread.
class QVExportCacheMgr {
 public:
  // Sizes the cache in megabytes (0 or less: nothing is kept) and empties it.
  static int initialize(const QString& productKey, int64_t diskCacheSize);
  static QVExportCacheMgr* sharedInstance();
  QVExportCacheMgr() = default;
  QVExportCacheMgr(const QVExportCacheMgr&) = delete;
  QVExportCacheMgr& operator=(const QVExportCacheMgr&) = delete;
  // The pictures let go (the program's end).
  ~QVExportCacheMgr();

  // Keeps the edit's picture of the photo (upright, in profile; retained, never written to) with
  // a copy of its metadata, the settings record's data it was rendered from and its source file's
  // path, in place of the photo's earlier one. A picture larger than the whole cache is not kept.
  // 0; 1005 for an empty identifier, no image or no profile.
  int saveCachedImage(const QString& guid, QVImageRef image, QVColorProfileRef profile, QVMetaDataRef metadata,
                      CFDataRef settings, const QString& sourcePath);
  // The size of the photo's picture when its settings record's data still is settings and its
  // source file has not changed since ({0, 0} otherwise, the stale picture let go). 0; 1005 for
  // an empty identifier.
  int getCachedSize(const QString& guid, CFDataRef settings, _QVSize& outSize);
  // A one-layer document of a copy of the photo's picture (its profile and metadata, upright),
  // one reference in outDoc; null when there is none. 0; 1005 for an empty identifier; 1007 when
  // the progress is cancelled; the image's code.
  int copyCachedDoc(const QString& guid, QVProgressRef progress, QVDocRef& outDoc);
  // Lets the photo's picture go.
  void invalidatePhoto(const QString& guid);
  // The bytes the pictures hold, and the bound.
  int64_t cachedBytes() const;
  int64_t limitBytes() const;

 private:
  struct Entry {
    QString guid;
    QVImageRef image = nullptr;          // one reference
    QVColorProfileRef profile = nullptr;  // one reference
    QVMetaDataRef metadata = nullptr;     // one reference
    QByteArray settings;
    QString sourcePath;
    int64_t sourceSize = -1, sourceModified = -1;
    int64_t bytes = 0;
  };
  static void release(Entry& entry);
  // The photo's entry (newest use last), or end; under fLock.
  std::list<Entry>::iterator find(const QString& guid);

  mutable std::mutex fLock;
  std::list<Entry> fEntries;  // oldest use first
  int64_t fBytes = 0, fLimit = 0;
};
