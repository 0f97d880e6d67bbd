// The process's table of preview disk caches.
#include "QVImageCacheMgr.h"

#include <QCoreApplication>

#include <vector>

#include "QVImageCache.h"
#include "QVStandInJournal.h"

QVImageCacheMgr* QVImageCacheMgr::sharedInstance() {
  static QVImageCacheMgr instance;
  return &instance;
}

void QVImageCacheMgr::shutdown() {
  sharedInstance()->closeAll();
  QVStandInJournal::stopped("QVImageCacheMgr");
}

QVImageCache* QVImageCacheMgr::getCacheCopy(const QVImageCacheParams& params) {
  if (params.fFolder.isEmpty() || params.fDatabasePath.isEmpty()) return nullptr;
  std::lock_guard<std::mutex> hold(fLock);
  // No cache is made after the application object has gone (no writer thread starts while the
  // process exits); a new application object lets them be made again.
  QCoreApplication* app = QCoreApplication::instance();
  if (fAppGone && !app) return nullptr;
  if (app && !fPostRoutineAdded) {
    // When the application object goes, what is queued is written and the writer threads end
    // (a process that never ran the shutdown sequence, a test, leaves none running at exit).
    fPostRoutineAdded = true;
    fAppGone = false;
    qAddPostRoutine([] {
      QVImageCacheMgr* manager = QVImageCacheMgr::sharedInstance();
      {
        std::lock_guard<std::mutex> gone(manager->fLock);
        manager->fAppGone = true;
        manager->fPostRoutineAdded = false;
      }
      manager->closeAll();
    });
  }
  rekeyMovedLocked();
  QVImageCache*& slot = fCaches[{params.fFolder, params.fDatabasePath}];
  if (!slot) {
    auto* cache = new QVImageCache(params);
    if (!cache->isOpen()) {
      cache->Release();
      fCaches.erase({params.fFolder, params.fDatabasePath});
      return nullptr;
    }
    slot = cache;
  }
  slot->AddRef();
  return slot;
}

void QVImageCacheMgr::rekeyMovedLocked() {
  std::vector<QVImageCache*> moved;
  for (auto it = fCaches.begin(); it != fCaches.end();) {
    const QVImageCacheParams now = it->second->params();
    if (it->first != std::make_pair(now.fFolder, now.fDatabasePath)) {
      moved.push_back(it->second);
      it = fCaches.erase(it);
    } else {
      ++it;
    }
  }
  for (QVImageCache* cache : moved) {
    const QVImageCacheParams now = cache->params();
    auto [slot, inserted] = fCaches.emplace(std::make_pair(now.fFolder, now.fDatabasePath), cache);
    if (!inserted) cache->Release();  // another cache already lives there: it stays the one handed out
    (void)slot;
  }
}

void QVImageCacheMgr::closeAll() {
  std::vector<QVImageCache*> caches;
  {
    std::lock_guard<std::mutex> hold(fLock);
    for (auto& [where, cache] : fCaches) caches.push_back(cache);
    fCaches.clear();
  }
  for (QVImageCache* cache : caches) {
    cache->sync();
    cache->Release();
  }
}
