// The browse controller's two preview disk caches (fast browse, watched content): where they
// live, their parameters, enabling, moving, per-photo trimming, and the full-volume check.
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include "BRController.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRPreviewGeneratorBridge.h"
#include "HMCacheVolumes.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IHMMainWindow.h"
#include "KTZHost.h"
#include "QVImageCache.h"
#include "QVImageCacheMgr.h"
#include "QVImageCacheParams.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcParams.h"
#include "QVPrivateFolder.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"

namespace {

// Opens two caches through QVImageCacheMgr, each from a parameter object naming its folder, its
// database and the picture kinds it keeps. Every path starts from cacheBase(), and
// makeDiskCacheLocation creates the folders before a cache is opened. The cache pointers and
// parameters are shared state guarded by mDiskCacheLock, which is held to read or swap them but
// not while a cache is opened or moved. Code that works on the caches takes its own references
// through diskCachesAddRef and releases them afterwards. A write error on a full volume ends in
// setDiskCacheEnabled(false), which drops the fast-browse cache.
const char* const kFastBrowseCacheFolderName = "FastBrowse";
const char* const kWatchedContentDiskCacheFolderName = "WatchedContent";
const char* const kBrowseCacheFolderNameResize = "ResizeSaImageCache";
const char* const kFastBrowseCacheSubPathNameResize = "ResizeSaImageCache/FastBrowse";
const char* const kWatchedContentDiskCacheSubPathResize = "ResizeSaImageCache/WatchedContent";
const char* const kFastBrowseCacheDbName = "FastBrowse.db";
const char* const kWatchedContentCacheDbName = "WatchedContent.db";

// The thumbnail kind and its size; the big preview kind.
constexpr int32_t kBrowseCacheThumbnailKind = 8;
constexpr int32_t kBrowseCacheBigKind = 4;
constexpr int64_t kBrowseCacheBytesPerMiB = 1048576;

bool BrowseCacheResizeEdition() { return HMHostConfig::sharedInstance()->resizeStandalone(); }

// Both kinds the browse caches keep.
void BrowseCacheSetKinds(QVImageCacheParams& params) {
  _QVSize standard{0, 0};
  _QVSize big{0, 0};
  // Fills both sizes, but only the big one is used; the thumbnail kind keeps its fixed 160 x 120.
  HMUtils::calculateMaxPreviewSize(standard, big);
  params.setKindSize(kBrowseCacheThumbnailKind, QSize(160, 120));
  params.setKindSize(kBrowseCacheBigKind, QSize(big.width, big.height));
}

// The database lies beside the cache's folder, not in it. With the base "/c" the fast-browse one
// is "/c/FastBrowse.db", or "/c/ResizeSaImageCache/FastBrowse.db" in the resize edition.
QString BrowseCacheDbPathIn(const QVQtPath& base, const char* name) {
  QString path = base.path();
  if (BrowseCacheResizeEdition()) path += QLatin1Char('/') + QLatin1String(kBrowseCacheFolderNameResize);
  return path + QLatin1Char('/') + QLatin1String(name);
}

}  // namespace

QVQtPath BRController::cacheBase() const {
  // The controller's own window warns about a missing folder; without one (tools, tests) it is
  // a log line.
  return HMPreviewCaches::browseCacheBase(dynamic_cast<IHMMainWindow*>(mHost));
}

// Relative to cacheBase(). The resize edition's answer has two levels, which makeDiskCacheLocation
// creates one after the other.
QString BRController::getFastBrowseCacheSubPath() {
  return QLatin1String(BrowseCacheResizeEdition() ? kFastBrowseCacheSubPathNameResize : kFastBrowseCacheFolderName);
}

QString BRController::getWatchedContentBrowseCacheSubPath() {
  return QLatin1String(BrowseCacheResizeEdition() ? kWatchedContentDiskCacheSubPathResize
                                                  : kWatchedContentDiskCacheFolderName);
}

QVQtPath BRController::getFastBrowseCacheDbPath() {
  return QVQtPath(BrowseCacheDbPathIn(cacheBase(), kFastBrowseCacheDbName));
}

QVQtPath BRController::getWatchedContentBrowseCacheDbPath() {
  return QVQtPath(BrowseCacheDbPathIn(cacheBase(), kWatchedContentCacheDbName));
}

// Writes out only on success and otherwise returns the error, leaving the caller's path untouched.
int BRController::makeDiskCacheLocation(QVQtPath& out, const QString& subPath) {
  const QVQtPath base = cacheBase();
  // The base and every level below it: private, and never reached through a link, so a link
  // planted as "DovraBrowseCache" or in it cannot send the caches' files elsewhere.
  QString path = base.path();
  // An empty base is refused at once with 1005; otherwise the first level would be made at the
  // root of the file system.
  int rc = path.isEmpty() ? 1005 : QVPrivateFolder::make(path);
  for (const QString& level : subPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    // Tested before the next level is added, so on failure path still names the level that failed
    // and the log line shows it.
    if (rc != 0) break;
    path += QLatin1Char('/') + level;
    rc = QVPrivateFolder::make(path);
  }
  if (rc != 0) {
    QVLogUTF8("BRController: the browse disk-cache folder %s cannot be used (%d).\n",
              QFile::encodeName(path).constData(), rc);
    QV_LOG_EVENT(rc);
    return rc;
  }
  out = QVQtPath(path, true);
  return 0;
}

// Fills out the fast-browse parameters and tries them by opening the cache once. Returns 0, the
// folder's error, 1005 for a size that is not positive, or 1003 when the cache does not open.
int BRController::makeDiskCacheParams(std::shared_ptr<const QVImageCacheParams>& out) {
  auto params = std::make_shared<QVImageCacheParams>();
  QVQtPath folder;
  const int located = makeDiskCacheLocation(folder, getFastBrowseCacheSubPath());
  if (located != 0) return located;
  params->fFolder = folder.path();
  BrowseCacheSetKinds(*params);
  const int size = HMSettings::sharedInstance()->browseDiskCacheSize();
  if (size <= 0) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // The setting counts MiB. It is widened before multiplying because 4096 MiB is 4294967296 bytes,
  // more than 32 bits hold.
  params->fByteLimit = int64_t(size) * kBrowseCacheBytesPerMiB;
  // The database from the same resolved base as the folder: both halves in one place.
  params->fDatabasePath = BrowseCacheDbPathIn(cacheBase(), kFastBrowseCacheDbName);
  // Set before the cache is tried, so after a 1003 the caller still gets the parameters; after the
  // earlier errors out stays empty.
  out = params;
  int rc = 0;
  if (QVImageCache* cache = QVImageCacheMgr::sharedInstance()->getCacheCopy(*params)) {
    // This reference only proved that the cache opens. initializeDiskCache asks the manager for
    // the one it keeps.
    cache->Release();
  } else {
    rc = 1003;
    QVLogUTF8("BRController: the fast-browse cache %s cannot be opened.\n",
              QFile::encodeName(params->fDatabasePath).constData());
    QV_LOG_EVENT(rc);
  }
  return rc;
}

// Replaces the fast-browse cache in steps: the old one is dropped, new parameters are made and
// published, then the cache is opened, connected and published. Between the locked blocks other
// threads can find no cache, which the readers here allow for by testing for null.
int BRController::initializeDiskCache() {
  {
    std::lock_guard<std::mutex> hold(mDiskCacheLock);
    mBrowseCacheParams.reset();
    if (mBrowseCache) {
      // Release gives up only this controller's reference. Should another holder keep the cache
      // alive, its write errors would still arrive here without the disconnect.
      disconnect(mBrowseCache, nullptr, this, nullptr);
      mBrowseCache->Release();
    }
    mBrowseCache = nullptr;
  }
  std::shared_ptr<const QVImageCacheParams> params;
  const int rc = makeDiskCacheParams(params);
  {
    std::lock_guard<std::mutex> hold(mDiskCacheLock);
    mBrowseCacheParams = params;
  }
  if (rc != 0) {
    QVLogUTF8("BRController::makeDiskCacheParams() error: %d\n", rc);
    return rc;
  }
  QVImageCache* cache = QVImageCacheMgr::sharedInstance()->getCacheCopy(*params);
  if (!cache) return 1003;
  // Connected before the cache is published, so a write started through mBrowseCache cannot fail
  // unheard.
  connect(cache, &QVImageCache::writeError, this, &BRController::onImageCacheWriteError);
  {
    std::lock_guard<std::mutex> hold(mDiskCacheLock);
    mBrowseCache = cache;
  }
  // Comes last, when both the parameters and the cache are in place for the service's requests.
  if (mPreviewSvc) mPreviewSvc->setPreflightDiskCacheProvider(this);
  return 0;
}

// Unlike the fast-browse cache, this one gets no byte limit from the settings. A failure does not
// stop the method: the parameters are stored, the cache pointer becomes null and cataloguing is
// still started, with the error returned at the end.
int BRController::initializeWatchedContentDiskCache() {
  auto params = std::make_shared<QVImageCacheParams>();
  QVQtPath folder;
  int rc = makeDiskCacheLocation(folder, getWatchedContentBrowseCacheSubPath());
  QVImageCache* cache = nullptr;
  if (rc == 0) {
    params->fFolder = folder.path();
    params->fDatabasePath = BrowseCacheDbPathIn(cacheBase(), kWatchedContentCacheDbName);
    BrowseCacheSetKinds(*params);
    cache = QVImageCacheMgr::sharedInstance()->getCacheCopy(*params);
    if (!cache) {
      rc = 1003;
      QVLogUTF8("BRController: the watched-content cache %s cannot be opened.\n",
                QFile::encodeName(params->fDatabasePath).constData());
      QV_LOG_EVENT(rc);
    }
  }
  {
    std::lock_guard<std::mutex> hold(mDiskCacheLock);
    mWatchedCacheParams = params;
    // The new cache was opened before this, so the old one stays available until the swap.
    if (mWatchedCache) mWatchedCache->Release();
    mWatchedCache = cache;
  }
  // The catalogue previews go where the cache now is.
  if (mPreviewBridge) mPreviewBridge->setDiskCacheParams(params.get());
  kickStartCatalog();
  return rc;
}

void BRController::setDiskCacheEnabled(bool enabled) {
  if (enabled) {
    // The result is not passed on; a failure shows in the log and in browseCache() staying null.
    initializeDiskCache();
    return;
  }
  // The service asks no more before the parameters go; a job that asked already holds its
  // own collection.
  if (mPreviewSvc) mPreviewSvc->setPreflightDiskCacheProvider(nullptr);
  std::lock_guard<std::mutex> hold(mDiskCacheLock);
  mBrowseCacheParams.reset();
  if (mBrowseCache) {
    disconnect(mBrowseCache, nullptr, this, nullptr);
    mBrowseCache->Release();
  }
  mBrowseCache = nullptr;
}

// The copy is made under the lock and shares ownership, so the caller's parameters stay valid when
// the member is reset or replaced afterwards.
std::shared_ptr<const QVImageCacheParams> BRController::browseCacheParams() const {
  std::lock_guard<std::mutex> hold(mDiskCacheLock);
  return mBrowseCacheParams;
}

std::shared_ptr<const QVImageCacheParams> BRController::watchedCacheParams() const {
  std::lock_guard<std::mutex> hold(mDiskCacheLock);
  return mWatchedCacheParams;
}

// Adds no reference. diskCachesAddRef is the way to hold the cache beyond a replacement or a
// disabling.
QVImageCache* BRController::browseCache() const {
  std::lock_guard<std::mutex> hold(mDiskCacheLock);
  return mBrowseCache;
}

QVImageCache* BRController::watchedCache() const {
  std::lock_guard<std::mutex> hold(mDiskCacheLock);
  return mWatchedCache;
}

// Moves one cache and then points its parameters at the new place. Having no parameters means
// there is no cache to move and counts as success. If the move fails, the stored parameters are
// left as they were.
int BRController::moveCacheLocation(const std::shared_ptr<const QVImageCacheParams>& params, const QVQtPath& base,
                                    const QString& folderName, ZarvoProgressMgr* progress, bool fastBrowse) {
  if (!params) return 0;
  // A reference of its own, released at the end, so the long copy runs without mDiskCacheLock.
  QVImageCache* cache = QVImageCacheMgr::sharedInstance()->getCacheCopy(*params);
  if (!cache) return 1003;
  // Without a progress manager the handle is null, and only a handle that was obtained is
  // released.
  QVProgressRef handle = progress ? progress->copyCurrentProgress() : nullptr;
  // The image cache copies what its database lists, checks the copy, and only then removes
  // what it made in the old place: files of the user's there (and links) stay.
  const int rc = cache->moveLocation(base.path() + QLatin1Char('/') + folderName, handle);
  if (handle) QVProgressRelease(handle);
  if (rc == 0) {
    // The parameters follow the cache, so later collections find it where it now is.
    auto moved = std::make_shared<QVImageCacheParams>(cache->params());
    // fastBrowse chooses which of the two members is replaced; the lock is taken just for this
    // assignment.
    std::lock_guard<std::mutex> hold(mDiskCacheLock);
    (fastBrowse ? mBrowseCacheParams : mWatchedCacheParams) = moved;
  } else {
    QV_LOG_EVENT(rc);
  }
  cache->Release();
  return rc;
}

int BRController::moveFastBrowseCacheLocation(const QVQtPath& base, ZarvoProgressMgr* progress) {
  return moveCacheLocation(browseCacheParams(), base, QLatin1String(kFastBrowseCacheFolderName), progress, true);
}

int BRController::moveWatchedContentCacheLocation(const QVQtPath& base, ZarvoProgressMgr* progress) {
  return moveCacheLocation(watchedCacheParams(), base, QLatin1String(kWatchedContentDiskCacheFolderName), progress,
                           false);
}

// Takes both references under one lock, so neither cache can be released between reading its
// pointer and holding it. Either may come back null, and the caller must release each that is not.
void BRController::diskCachesAddRef(QVImageCache*& fastBrowse, QVImageCache*& watched) const {
  std::lock_guard<std::mutex> hold(mDiskCacheLock);
  fastBrowse = mBrowseCache;
  watched = mWatchedCache;
  if (fastBrowse) fastBrowse->AddRef();
  if (watched) watched->AddRef();
}

void BRController::removePhotoFromDiskCache(const QVExploreKey& key) { removeFromDiskCaches(key, nullptr); }

void BRController::emptyGridThumbnailCache() {
  ZarvoBrowserCache* cache = mGridController ? mGridController->cache() : nullptr;
  if (!cache) return;
  cache->clearQueue(true);
  cache->clear();
}

void BRController::removePhotoUserRefsFromDiskCaches(const QVExploreKey& key, const QString& ref) {
  removeFromDiskCaches(key, &ref);
}

// A null ref removes the photo's entry itself; otherwise only that user reference is removed from
// it. Both caches are treated alike.
void BRController::removeFromDiskCaches(const QVExploreKey& key, const QString* ref) {
  removeDiskKeyFromDiskCaches(QVPreviewSvcParams::makeDiskCachePKFromExploreKey(key), ref);
}

void BRController::removeDiskKeyFromDiskCaches(const QString& diskKey, const QString* ref) {
  // Without a disk key there is no entry to name, so neither cache is touched.
  if (diskKey.isEmpty()) return;
  QVImageCache* caches[2] = {nullptr, nullptr};
  diskCachesAddRef(caches[0], caches[1]);
  for (QVImageCache* cache : caches) {
    if (!cache) continue;
    if (ref)
      cache->removeUserRefs(diskKey, *ref);
    else
      cache->remove(diskKey);
    cache->Release();
  }
}

// Empties the model's cache in memory and has the grid updated after it; the disk caches are not
// touched.
void BRController::onClearRamCache() {
  if (mBrowseModel) mBrowseModel->clearCache();
  QVLogUTF8("Deleting the Browse RAM cache.\n");
  if (mGridController) mGridController->updateView();
}

void BRController::onFavoritesDiskCacheInventoryFinished() { kickStartCatalog(); }

void BRController::onImageCacheWriteError(int code) {
  (void)code;
  // The message box below runs its own event loop, in which further write errors can arrive. The
  // exchange lets the first call through and turns the others away until Release clears the flag
  // on whichever path the method is left.
  if (mCacheWriteErrorBusy.exchange(true)) return;
  struct Release {
    std::atomic<bool>& busy;
    ~Release() { busy.store(false); }
  } release{mCacheWriteErrorBusy};
  if (mCacheVolumeFull) return;
  uint64_t freeBytes = 0;
  const HMPreviewCaches::FreeBytesQuery freeBytesOf = HMPreviewCaches::defaultFreeBytes();
  const int rc = freeBytesOf(HMSettings::sharedInstance()->browseDiskCacheLocation().path(), &freeBytes);
  // Only a volume with exactly no free bytes counts as full. A failed query or a single free byte
  // leaves the cache running.
  if (rc != 0 || freeBytes != 0) return;
  // Never cleared here, so the user is told once, even if more errors come after the box is
  // closed.
  mCacheVolumeFull = true;
  const QString message = tr("The volume that contains Browse's disk cache is out of space. Please free up space.");
  QVLogUTF8("%s\n", message.toUtf8().constData());
  // Nothing more is written to the fast-browse cache in this run; browsing goes on from the
  // preview service.
  setDiskCacheEnabled(false);
  // Without a host window the box has no parent and nothing is closed after it.
  QWidget* window = mHost ? mHost->hostWindow() : nullptr;
  {
    ZarvoMessageBox box(tr("Out of Disk Space"), message, window);
    box.setIcon(QMessageBox::Warning);
    box.addButton(tr("Quit"), QMessageBox::AcceptRole);
    box.exec();
  }
  // The window's own quit: it asks to save open documents and may be refused.
  if (window) window->close();
}
