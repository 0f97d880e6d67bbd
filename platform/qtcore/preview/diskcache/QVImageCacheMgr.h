// The preview disk caches of the process: one cache per (folder, database path), made on
// first use and handed out counted. Its disk-cache write queue (units of 1024 bytes) is set by
// the launch; shutdown writes what is queued.
#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "QVImageCacheParams.h"

class QVImageCache;

class QVImageCacheMgr {
 public:
  static QVImageCacheMgr* sharedInstance();
  // Writes the queued previews of every cache to disk. When the application object goes the
  // same happens, and no cache is made afterwards.
  static void shutdown();
  uint64_t fDiskCacheWriteQueueSize = 0;

  // The cache of the parameters with one reference for the caller; null when its folder or
  // database cannot be made. A cache moved with moveLocation is found under its new place
  // (and no longer under the old one, where a new cache would be made).
  QVImageCache* getCacheCopy(const QVImageCacheParams& params);
  // Lets go of every cache (their queued writes done first).
  void closeAll();

 private:
  // Files every cache under the place it is in now.
  void rekeyMovedLocked();

  std::mutex fLock;
  std::map<std::pair<QString, QString>, QVImageCache*> fCaches;  // one reference each
  bool fPostRoutineAdded = false;
  bool fAppGone = false;
};
