// The catalogue preview bridge: the cache handle, the strategy's calls, job ends forwarded to
// the catalogue, and a removed root's jobs cancelled.
#include "BRPreviewGeneratorBridge.h"

#include <unistd.h>

#include <QColorSpace>
#include <QQueue>

#include <algorithm>
#include <thread>

#include "IFavoritePreviewStrategy.h"
#include "QVConfig.h"
#include "QVExploreService.h"
#include "QVImageCache.h"
#include "QVImageCacheMgr.h"
#include "QVImageCacheParams.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcParams.h"

// Links the catalogue to the preview service, a disk cache and a replaceable strategy. Creating a
// preview is left to the strategy, while updating, removing and reading go straight to the cache
// under a key made from the photo's explore key. Job ends come back through the listener calls and
// are passed to the completion. Cache and strategy have a mutex each; calls on them use a
// reference taken under that lock, so replacing either one meanwhile cannot free an object in use.
BRPreviewGeneratorBridge::BRPreviewGeneratorBridge(QVExploreService* exploreSvc, QVPreviewSvc* previewSvc)
    : IPreviewSvcListener(QStringLiteral("BRPreviewGeneratorBridge")), mExploreSvc(exploreSvc), mPreviewSvc(previewSvc) {
  if (mExploreSvc) mExploreSvc->AddRef();
  if (mPreviewSvc) {
    mPreviewSvc->AddRef();
    mPreviewSvc->addListener(this);
  }
}

BRPreviewGeneratorBridge::~BRPreviewGeneratorBridge() {
  setDiskCacheParams(nullptr);
  setStrategy(nullptr);
  if (mPreviewSvc) {
    mPreviewSvc->removeListener(this);
    mPreviewSvc->Release();
  }
  if (mExploreSvc) mExploreSvc->Release();
}

void BRPreviewGeneratorBridge::setDiskCacheParams(const QVImageCacheParams* params) {
  std::lock_guard<std::mutex> hold(mCacheLock);
  // A new copy each time: a caller still holding the earlier parameters keeps them valid and
  // unchanged.
  mDiskCacheParams = params ? std::make_shared<const QVImageCacheParams>(*params) : nullptr;
  if (mDiskCache) mDiskCache->Release();
  mDiskCache = nullptr;
  if (!mDiskCacheParams) return;
  if (QVImageCacheMgr* caches = QVImageCacheMgr::sharedInstance()) mDiskCache = caches->getCacheCopy(*mDiskCacheParams);
  // The parameters stay set when the cache does not open, so diskCacheParams() can be non-null
  // while cacheCopy() returns null.
  if (!mDiskCache) QVLogUTF8("Catalog: Cache was not configure properly.");
}

std::shared_ptr<const QVImageCacheParams> BRPreviewGeneratorBridge::diskCacheParams() const {
  std::lock_guard<std::mutex> hold(mCacheLock);
  return mDiskCacheParams;
}

QVImageCache* BRPreviewGeneratorBridge::cacheCopy() const {
  std::lock_guard<std::mutex> hold(mCacheLock);
  // The added reference belongs to the caller, who has to release it.
  if (mDiskCache) mDiskCache->AddRef();
  return mDiskCache;
}

void BRPreviewGeneratorBridge::setStrategy(IFavoritePreviewStrategy* strategy) {
  // Taken before the old one is released, so that setting the same strategy again cannot destroy
  // it.
  if (strategy) strategy->AddRef();
  IFavoritePreviewStrategy* old = nullptr;
  {
    std::lock_guard<std::mutex> hold(mStrategyLock);
    old = mStrategy;
    mStrategy = strategy;
  }
  // Released outside the lock, so a destructor started here does not run with mStrategyLock held.
  if (old) old->Release();
}

IFavoritePreviewStrategy* BRPreviewGeneratorBridge::strategy() const {
  std::lock_guard<std::mutex> hold(mStrategyLock);
  // No reference is added: the pointer is good only while the strategy stays set or the caller
  // holds a reference of its own.
  return mStrategy;
}

int BRPreviewGeneratorBridge::catalogThreads(int configured, int processors, int64_t memoryBytes) {
  // Only -1 means automatic: on 8 processors, 12 becomes 8 and -5 becomes 0.
  if (configured != -1) return std::max(0, std::min(processors, configured));
  const int half = processors < 2 ? 1 : processors / 2;
  const int64_t gib = memoryBytes / (int64_t(1) << 30);
  // One thread per 4 GiB left after a reserve of 4 GiB, or of 1 GiB on machines below 4 GiB.
  // Example: 8 processors and 16 GiB give min(4, (16 - 4) / 4) = 3; anything under 8 GiB gives 0.
  const int64_t byMemory = std::max<int64_t>(0, (gib - (gib < 4 ? 1 : 4)) / 4);
  return int(std::min<int64_t>(half, byMemory));
}

void BRPreviewGeneratorBridge::loadConfig(QVConfig* config) {
  if (!config) return;
  const int cores = config->valueInt(QStringLiteral("browse"), QStringLiteral("catalog_cores"), 1);
  // hardware_concurrency() may return 0 when the number is unknown.
  const int processors = int(std::max(1u, std::thread::hardware_concurrency()));
  const int64_t memory = int64_t(sysconf(_SC_PHYS_PAGES)) * int64_t(sysconf(_SC_PAGE_SIZE));
  if (mPreviewSvc && previewClientID() != -1)
    mPreviewSvc->setMaxThreadsForClient(previewClientID(), catalogThreads(cores, processors, memory));
  QVRef<IFavoritePreviewStrategy> held;
  {
    std::lock_guard<std::mutex> hold(mStrategyLock);
    if (mStrategy) held = QVRef<IFavoritePreviewStrategy>::Retain(mStrategy);
  }
  if (held) held->loadConfig(config);
}

int BRPreviewGeneratorBridge::createPreview(const QVPhotoLocation& location, bool& previewExists, bool& keepGoing) {
  // Set before the first return, so the caller finds defined values on an error or without a
  // strategy too.
  previewExists = false;
  keepGoing = true;
  _BRFavoritePreviewParams params;
  std::shared_ptr<const QVImageCacheParams> cacheParams = diskCacheParams();
  if (!cacheParams) {
    QVLogEvent(1044, __FILE__, __LINE__);
    return 1044;
  }
  QVRef<IFavoritePreviewStrategy> held;
  {
    std::lock_guard<std::mutex> hold(mStrategyLock);
    if (!mStrategy) return 0;
    held = QVRef<IFavoritePreviewStrategy>::Retain(mStrategy);
  }
  QVRef<QVImageCache> cache(cacheCopy());
  // These are plain pointers; the locals cacheParams and cache keep their targets alive for the
  // length of the call.
  params.diskCacheParams = cacheParams.get();
  params.diskCache = cache.get();
  params.clientID = previewClientID();
  return held->checkFavoritePreview(params, location, previewExists, keepGoing);
}

int BRPreviewGeneratorBridge::updatePreview(const QVPhotoLocation* location) {
  if (!location) return 1005;
  int rc = 0;
  if (QVRef<QVImageCache> cache{cacheCopy()}) {
    const QString diskKey = QVPreviewSvcParams::makeDiskCachePKFromExploreKey(location->exploreKey());
    if (!diskKey.isEmpty()) rc = cache->remove(diskKey);
  }
  // Done even when the disk removal failed or there is no cache; the removal's error is still
  // returned.
  if (mPreviewSvc) mPreviewSvc->invalidatePreview(location->exploreKey());
  return rc;
}

int BRPreviewGeneratorBridge::removePreview(const QVPhotoLocation* location) {
  if (!location) return 1005;
  QVRef<QVImageCache> cache(cacheCopy());
  // Without a cache there is nothing to remove, which counts as success.
  if (!cache) return 0;
  const QString diskKey = QVPreviewSvcParams::makeDiskCachePKFromExploreKey(location->exploreKey());
  return diskKey.isEmpty() ? 0 : cache->remove(diskKey);
}

int BRPreviewGeneratorBridge::getPreview(const QVExploreKey& key, QImage* outImage) {
  if (!outImage) return 1005;
  *outImage = QImage();
  QVRef<QVImageCache> cache(cacheCopy());
  if (!cache) return 0;
  const QString diskKey = QVPreviewSvcParams::makeDiskCachePKFromExploreKey(key);
  if (diskKey.isEmpty()) return 0;
  QImage picture;
  const int rc = cache->readCopy(diskKey, QVPreviewSvcParams::kKindMedium, QString(), nullptr, &picture);
  if (rc != 0) {
    if (rc != 1007 && rc != 1016) QVLogEvent(rc, __FILE__, __LINE__);
    // A 1016 from the cache becomes 0 with a null image, as does a missing cache, so a caller has
    // to check the image as well as the code. 1007 is passed on without a log entry.
    return rc == 1016 ? 0 : rc;
  }
  // Never handed out in another profile than sRGB.
  const QColorSpace srgb(QColorSpace::SRgb);
  // A picture without a valid colour space is handed out as it is.
  if (picture.colorSpace().isValid() && picture.colorSpace() != srgb) {
    picture.convertToColorSpace(srgb);
    // The conversion returns nothing, so its failure shows only in the picture itself.
    if (picture.isNull() || picture.colorSpace() != srgb) {
      QVLogEvent(1003, __FILE__, __LINE__);
      return 1003;
    }
  }
  *outImage = picture;
  return 0;
}

void BRPreviewGeneratorBridge::jobEnded(const QVPreviewSvcInfo& info, int result) {
  if (!info.key.isValid() || fStopped.load()) return;
  // Jobs made under another client name are not the catalogue's and end here.
  if (info.clientName != QLatin1String(kBRPreviewBridgeID)) return;
  const Completion& done = completion();
  if (done) done(info.key, result);
}

void BRPreviewGeneratorBridge::previewReady(const QVPreviewSvcInfo& info) { jobEnded(info, 0); }

void BRPreviewGeneratorBridge::previewError(const QVPreviewSvcInfo& info) { jobEnded(info, info.result); }

int BRPreviewGeneratorBridge::stopPreviewProcessing(const QString& folderPath, bool recursive) {
  if (!mExploreSvc || !mPreviewSvc) return 1063;
  // From here on each way out has to resume the service, the early return below included.
  mPreviewSvc->pause();
  QVExploreKey root;
  int rc = mExploreSvc->keyFromPath(QVQtPath(folderPath, true), &root);
  if (rc == 0 && !root.isValid()) rc = 1016;
  if (rc != 0) {
    mPreviewSvc->resume();
    return rc;
  }
  QVRef<IFavoritePreviewStrategy> held;
  {
    std::lock_guard<std::mutex> hold(mStrategyLock);
    if (mStrategy) held = QVRef<IFavoritePreviewStrategy>::Retain(mStrategy);
  }
  // Breadth first from the folder.
  QQueue<QVExploreKey> folders;
  folders.enqueue(root);
  // A shutdown ends the walk between folders and leaves rc at 0, so 0 does not prove that every
  // folder was visited.
  while (!folders.isEmpty() && !fStopped.load() && rc == 0) {
    const QVExploreKey folder = folders.dequeue();
    QList<QVExploreKey> children;
    rc = mExploreSvc->getChildren(folder, &children);
    // A folder that cannot be listed ends the walk with its error, whereas a child without a path
    // is just skipped.
    if (rc != 0) break;
    for (const QVExploreKey& child : std::as_const(children)) {
      QVQtPath path;
      int32_t type = 0;
      if (mExploreSvc->pathFromKey(child, &path, &type) != 0) continue;
      // A subfolder waits in the queue, and its photos are cancelled when its own turn comes.
      if (type == 1 && recursive) folders.enqueue(child);
      if (QVExploreService::isPhotoAnalog(type) && held) held->cancelJobs(child);
    }
  }
  mPreviewSvc->resume();
  return rc;
}
