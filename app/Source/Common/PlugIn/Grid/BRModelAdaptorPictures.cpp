// The grid model's pictures: the ladder from the thumbnail cache through the preview service's
// entries to background jobs, the default and unavailable pictures, the exact cell sizes per
// render context and the record of cells whose drawing failed.
#include <QFileInfo>
#include <QMutexLocker>
#include <QPainter>
#include <QSet>

#include <cmath>
#include <ctime>
#include <utility>

#include "BRGridControllerLatencyMonitor.h"
#include "BRModelAdapterPreviewThread.h"
#include "BRModelAdaptor.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"
#include "QVWidgets.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserRenderContext.h"
#include "ZarvoBrowserSerialModel.h"
#include "ZarvoImageUnavailable.h"
#include "ZarvoVideoUnavailable.h"

namespace {

quint64 PictureSizeKey(const QSize& size) {
  return (static_cast<quint64>(static_cast<quint32>(size.width())) << 32) | static_cast<quint32>(size.height());
}

// A badge drawn here when its picture is not among the resources: a rounded tag with a letter.
QImage DrawnBadge(const QColor& color, QChar letter) {
  QImage badge(QSize(18, 18), QImage::Format_ARGB32_Premultiplied);
  badge.fill(Qt::transparent);
  QPainter painter(&badge);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(color);
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(1, 1, 16, 16), 4, 4);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPixelSize(11);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, 18, 18), Qt::AlignCenter, QString(letter));
  return badge;
}

}  // namespace

QImage BRModelAdaptor::badgePicture(BadgeKind kind) {
  if (kind == kBadgeNone) return QImage();
  auto it = mBadges.constFind(kind);
  if (it != mBadges.constEnd()) return it.value();
  struct Source {
    const char* resource;
    QColor color;
    char letter;
  };
  static const Source kSources[] = {
      {"", {}, ' '},
      {":/QVWidgets/Browse/Badges/AlbumBadge.png", QColor(70, 120, 200), 'A'},
      {":/QVWidgets/Browse/Badges/SmartAlbumBadge.png", QColor(120, 80, 190), 'S'},
      {":/QVWidgets/Browse/Badges/HardDriveBadge.png", QColor(90, 90, 90), 'D'},
      {":/QVWidgets/Browse/Badges/DropBoxBadge.png", QColor(0, 97, 254), 'B'},
      {":/QVWidgets/Browse/Badges/GoogleDriveBadge.png", QColor(15, 157, 88), 'G'},
      {":/QVWidgets/Browse/Badges/OneDriveBadge.png", QColor(0, 120, 212), 'O'},
      {":/QVWidgets/Browse/Badges/FolderBadge.png", QColor(200, 160, 60), 'F'},
      {":/QVWidgets/Browse/Badges/FavoriteFolderBadge.png", QColor(220, 120, 40), 'C'},
      {"", QColor(128, 128, 128), '*'},
  };
  const Source& source = kSources[kind];
  QImage picture = QVWidgetsLoadImage(QString::fromLatin1(source.resource));
  if (picture.isNull()) picture = DrawnBadge(source.color, QLatin1Char(source.letter));
  mBadges.insert(kind, picture);
  return picture;
}

QImage BRModelAdaptor::getDefaultFolderImage(const QSize& size) {
  if (mScaledFolderImage.isNull()) {
    if (mFolderImage.isNull()) {
      // No folder picture among the resources: a plain folder shape.
      QImage folder(QSize(128, 100), QImage::Format_ARGB32_Premultiplied);
      folder.fill(Qt::transparent);
      QPainter painter(&folder);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(150, 150, 150));
      painter.drawRoundedRect(QRectF(4, 8, 52, 20), 4, 4);
      painter.drawRoundedRect(QRectF(4, 18, 120, 78), 6, 6);
      painter.end();
      mFolderImage = folder;
    }
    mScaledFolderImage = mFolderImage.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  return mScaledFolderImage;
}

QImage BRModelAdaptor::getPhotoUnavailableImage(const QSize& size) {
  // Kept per size, so the picture follows the cells when their size changes.
  const quint64 sizeKey = PictureSizeKey(size);
  auto it = mUnavailableImages.constFind(sizeKey);
  if (it != mUnavailableImages.constEnd()) return it.value();
  const QImage picture = ZarvoImageUnavailable::image(size);
  if (mUnavailableImages.size() > 16) mUnavailableImages.clear();
  mUnavailableImages.insert(sizeKey, picture);
  return picture;
}

QImage BRModelAdaptor::getVideoUnavailableImage(const QSize& size) {
  const quint64 sizeKey = PictureSizeKey(size);
  auto it = mVideoUnavailableImages.constFind(sizeKey);
  if (it != mVideoUnavailableImages.constEnd()) return it.value();
  const QImage picture = ZarvoVideoUnavailable::image(size);
  if (mVideoUnavailableImages.size() > 16) mVideoUnavailableImages.clear();
  mVideoUnavailableImages.insert(sizeKey, picture);
  return picture;
}

QImage BRModelAdaptor::imageForItem(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                                    bool quick) {
  logLine(3, QStringLiteral("BRModelAdaptor::imageForItem (") + key.show() + QStringLiteral(")"));
  if (size != mLastImageSize && !quick) {
    mScaledFolderImage = QImage();
    mLastImageSize = size;
  }
  QVExploreBaseItem* item = cellItem(key);
  if (!item) return QImage();
  QImage picture;
  const int32_t type = item->type();
  if (type == kExploreItemFolder) {
    picture = getDefaultFolderImage(size);
    if (!quick) mLastPictureKind.store(kPictureFolder);
  } else if (QVExploreService::isPhotoAnalog(type) || QVExploreService::isVideoAnalog(type)) {
    picture = getPhotoImage(item, QString(), context, size, quick, false, true);
    if (picture.isNull())
      logLine(3, QStringLiteral("BRModelAdaptor::imageForItem (") + key.show() + QStringLiteral(") no photo"));
  }
  item->Release();
  return picture;
}

QImage BRModelAdaptor::getPhotoImage(QVExploreBaseItem* item, const QString& ref, ZarvoBrowserRenderContext* context,
                                     const QSize& size, bool quick, bool forContainer, bool useCache) {
  const int dpr = QVWidgetsGetDevicePixelRatio();
  const QSize pxSize(static_cast<int>(std::lround(size.width() * double(dpr))),
                     static_cast<int>(std::lround(size.height() * double(dpr))));
  bool firstForContext = false;
  if (!quick)
    firstForContext = !setContextCacheEntry(context, pxSize, context ? context->displayProfile : QString(), forContainer);

  QVExploreKey itemKey;
  QString guid, name;
  QVQtPath path;
  int32_t type = 0;
  {
    QVExploreItemLocker lock(item);
    itemKey = item->key();
    guid = item->guid();
    name = item->name();
    path = item->path();
    type = item->type();
  }
  logLine(3, QStringLiteral("   getPhotoImage inKey: ") + itemKey.show() + QStringLiteral(" ref: ") + ref);
  const bool isVideoItem = QVExploreService::isVideoAnalog(type);

  QImage answer;
  PictureKind kind = kPictureNone;
  bool drawFailed = false;
  bool pending = false;
  int serialNow = 0;
  int seen = -1;

  enum class Next { Refresh, Job, Finish };
  Next next = Next::Job;

  // Availability: a photo whose file is gone shows the unavailable picture; a video also while
  // its volume is away.
  // (the volume is asked about the photo's folder: a missing file is not an absent volume)
  const bool onVolume = !mExploreSvc || path.isEmpty() || mExploreSvc->isVolumeOnline(path.pathOnly());
  const bool missing = !path.isEmpty() && onVolume && !QFileInfo::exists(path.path());
  if (missing || (!onVolume && isVideoItem)) {
    answer = isVideoItem ? getVideoUnavailableImage(size) : getPhotoUnavailableImage(size);
    kind = isVideoItem ? kPictureVideoUnavailable : kPictureUnavailable;
    drawFailed = true;
    next = Next::Finish;
  } else if (!mCache || !useCache) {
    next = Next::Job;
  } else if (quick) {
    int quickSerial = -1;
    QImage cached = ref.isEmpty() ? mCache->get(itemKey, quickSerial) : mCache->getByRef(itemKey, ref, quickSerial);
    if (!cached.isNull()) {
      answer = cached.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
      kind = kPictureCached;
    }
    next = Next::Job;
  } else {
    serialNow = mSerialModel->serial(guid);
    bool stale = false;
    QImage cached = ref.isEmpty() ? mCache->get(itemKey, pxSize, context, seen, stale, 10)
                                  : mCache->getByRef(itemKey, pxSize, ref, context, seen, stale, 10);
    if (cached.isNull()) {
      next = Next::Refresh;
    } else {
      answer = cached;
      kind = kPictureCached;
      if (stale && !mCache->waiting(itemKey, pxSize, seen, context, ref)) {
        logLine(3, QStringLiteral("   Preview is marked stale in cache ") + name + QStringLiteral("  sn:") +
                       QString::number(serialNow));
        bool queued = false;
        const int rc = queuePreviewForResize(item, itemKey, context, pxSize, ref, queued);
        if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
        drawFailed = true;
        next = Next::Finish;
      } else if (serialNow > seen) {
        logLine(3, QStringLiteral("   Preview is out of date! name: ") + name + QStringLiteral("  sn:") +
                       QString::number(serialNow));
        if (hitDrawFailureThreshold(itemKey, 3.0) && mPreviewSvc && mPreviewSvc->getJobCountForKey(itemKey) == 0) {
          mPreviewSvc->resetFSM(itemKey);
          logLine(2, QStringLiteral("   Going to reset photo fsm ") + name + QStringLiteral("  sn:") +
                         QString::number(serialNow));
          drawFailed = false;
          next = Next::Finish;
        } else {
          next = Next::Refresh;
        }
      } else {
        drawFailed = false;
        next = Next::Finish;
      }
    }
  }

  if (next == Next::Refresh) {
    QImage given;
    {
      QMutexLocker lock(&mOverridesLock);
      given = mOverrides.value(itemKey);
    }
    if (!given.isNull()) {
      // A picture set by hand stands for the catalogue's. It went to the render contexts known
      // when it was set; a cell of a context that came later (the grid shown again after the edit
      // module set it) has it made for its own size, or it would stay empty.
      if (!mCache->waiting(itemKey, pxSize, seen, context, ref))
        mCache->queuePreviewForResize(itemKey, given, pxSize, serialNow, ref, context);
      drawFailed = true;
      next = Next::Finish;
    } else if (mCache->waiting(itemKey, pxSize, seen, context, ref)) {
      logLine(3, QStringLiteral("  Waiting on a resized preview for name: ") + name + QStringLiteral("  sn:") +
                     QString::number(serialNow));
      drawFailed = true;
      next = Next::Finish;
    } else {
      bool needResize = firstForContext;
      QImage image;
      int imageSerial = 0;
      getPreviewSvcCacheEntry(item, context, true, image, imageSerial, pending);
      if (!image.isNull() && imageSerial >= serialNow) needResize = true;
      bool queued = false;
      if (needResize) {
        const int rc = queuePreviewForResize(item, itemKey, context, pxSize, ref, queued);
        if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      }
      if (queued) {
        drawFailed = true;
        next = Next::Finish;
      } else {
        next = Next::Job;
      }
    }
  }

  // The service could not make this photo's preview (a corrupt or truncated file): the cell shows
  // the unavailable picture and asks nothing again until the preview is invalidated (a changed
  // file), instead of a new failing job at every repaint.
  if (next == Next::Job && answer.isNull() && previewFailed(itemKey)) {
    answer = isVideoItem ? getVideoUnavailableImage(size) : getPhotoUnavailableImage(size);
    kind = isVideoItem ? kPictureVideoUnavailable : kPictureUnavailable;
    next = Next::Finish;
    drawFailed = true;
  }

  if (next == Next::Job) {
    drawFailed = true;
    if (!mPreflightWorking.load() || pending)
      mPreviewThread->queueJob(itemKey, mMaxPreviewSize, QSet<QString>(), context, forContainer, ref, false);
  }

  if (!quick) {
    setDrawFailure(itemKey, drawFailed);
    mLastPictureKind.store(kind);
  }
  if (mCellRenewedHook && !quick && !forContainer && ref.isEmpty() && context == mRenewedContext &&
      kind == kPictureCached && seen >= 0) {
    const auto shown = mShownSerials.find(itemKey);
    if (shown == mShownSerials.end()) {
      mShownSerials.insert(itemKey, seen);
    } else if (seen > shown.value()) {
      shown.value() = seen;
      mCellRenewedHook(itemKey, seen, path);
    }
  }
  if (mLatencyMonitor) {
    if (answer.isNull())
      mLatencyMonitor->logTime(itemKey, BRGridControllerLatencyMonitor::kQualityAny,
                               BRGridControllerLatencyMonitor::kEventFirstPaint);
    else
      mLatencyMonitor->endTimer(itemKey);
  }
  return answer;
}

QImage BRModelAdaptor::getPhotoImage(const QVExploreKey& key, const QSize& size, ZarvoBrowserRenderContext* context,
                                     bool alwaysQueue, bool, bool& available, int& serialOut) {
  serialOut = 0;
  available = true;
  // The item the grid's cells read, kept until a change batch names it: a strip repaints all its
  // cells at every step through the photos.
  QVExploreBaseItem* item = cellItem(key);
  if (!item) return QImage();
  QString guid;
  QVQtPath path;
  {
    QVExploreItemLocker lock(item);
    guid = item->guid();
    path = item->path();
  }
  item->Release();
  if (!path.isEmpty() && !QFileInfo::exists(path.path())) {
    available = false;
    return QImage();
  }
  serialOut = mSerialModel->serial(guid);
  // A picture set by hand (the edit module's of the photo it edits) stands for the catalogue's.
  {
    QMutexLocker lock(&mOverridesLock);
    const auto given = mOverrides.constFind(key);
    if (given != mOverrides.constEnd()) return given.value();
  }
  QImage image;
  QVPreviewSvcEntry* entry = mPreviewSvc ? mPreviewSvc->checkCacheCopy(key) : nullptr;
  if (entry) {
    // Only a picture made for the photo's serial or later is current. The entry can hold an older
    // one under the strip's display profile beside a current one without a profile: the
    // single-photo view's high-quality thumbnail carries the view's own request serial, not the
    // photo's. The current picture is looked for under either profile, so an older one under
    // the first never hides it.
    const QString settingsId = context && context->wantsPhotoSettings ? photoSettingsUuid(guid) : QString();
    const QString displayProfile = context ? context->displayProfile : QString();
    auto current = [&](const QString& profile) {
      int32_t imageSerial = -1;
      if (entry->getPreviewCopy(image, settingsId, profile, imageSerial) && imageSerial >= serialOut) return true;
      image = QImage();
      return false;
    };
    if (!current(displayProfile) && !displayProfile.isEmpty()) current(QString());
    // Held pictures all older than the photo: the strip asks for a current one, or its cell would
    // wait for a request nobody makes; not again after the service's last job for it failed (a
    // changed file clears that), so a failing photo is not rendered at every paint.
    const bool failed = entry->error() != 0;
    entry->Release();
    if (!alwaysQueue && (!image.isNull() || failed)) return image;
  }
  mPreviewThread->queueJob(key, size, QSet<QString>(), context, false, QString(), false);
  return image;
}

bool BRModelAdaptor::setContextCacheEntry(ZarvoBrowserRenderContext* context, const QSize& size,
                                          const QString& displayProfile, bool forContainer) {
  QMutexLocker lock(&mContextCacheLock);
  bool removed = false;
  for (auto it = mContextCacheEntries.begin(); it != mContextCacheEntries.end();) {
    if (it->context == context && it->forContainer == forContainer) {
      it = mContextCacheEntries.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  mContextCacheEntries.push_back({context, size, displayProfile, forContainer});
  return removed;
}

bool BRModelAdaptor::getExactPreviewSize(ZarvoBrowserRenderContext* context, bool forContainer, QSize& size) {
  QMutexLocker lock(&mContextCacheLock);
  for (const ContextCacheEntry& entry : mContextCacheEntries) {
    if (entry.context == context && entry.forContainer == forContainer) {
      size = entry.size;
      return true;
    }
  }
  return false;
}

bool BRModelAdaptor::removeExactPreviewSize(const QList<ZarvoBrowserRenderContext*>& contexts) {
  QMutexLocker lock(&mContextCacheLock);
  bool removed = false;
  for (auto it = mContextCacheEntries.begin(); it != mContextCacheEntries.end();) {
    if (contexts.contains(it->context)) {
      it = mContextCacheEntries.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  return removed;
}

std::vector<ZarvoBrowserRenderContext*> BRModelAdaptor::exactPreviewSizeContexts() {
  QMutexLocker lock(&mContextCacheLock);
  std::vector<ZarvoBrowserRenderContext*> contexts;
  for (const ContextCacheEntry& entry : mContextCacheEntries) contexts.push_back(entry.context);
  return contexts;
}

// clock() is read before the lock is taken: it sums the processor time of every thread of the
// process (taking the run-queue lock of each processor one of them runs on), and the resize
// threads that also ask are niced, so one preempted inside it while holding the lock held up
// the main thread's paint for milliseconds.
bool BRModelAdaptor::hitDrawFailureThreshold(const QVExploreKey& key, double seconds) {
  const auto now = static_cast<unsigned long>(clock());
  QMutexLocker lock(&mDrawFailuresLock);
  auto it = mDrawFailures.find(key);
  if (it == mDrawFailures.end()) return false;
  // A failure recorded after the reading above is younger than any threshold.
  return now > it->second && double(now - it->second) / 1000000.0 > seconds;
}

void BRModelAdaptor::setDrawFailure(const QVExploreKey& key, bool failed) {
  const unsigned long now = failed ? static_cast<unsigned long>(clock()) : 0;
  QMutexLocker lock(&mDrawFailuresLock);
  if (!failed) {
    mDrawFailures.erase(key);
    return;
  }
  mDrawFailures[key] = now;
  lock.unlock();
  QMutexLocker hold(&mCallbacksLock);
  if (mDrawFailedCallback) mDrawFailedCallback();
}

void BRModelAdaptor::setActivityCallbacks(std::function<void()> jobsQueued, std::function<void()> drawFailed) {
  QMutexLocker hold(&mCallbacksLock);
  mJobsQueuedCallback = std::move(jobsQueued);
  mDrawFailedCallback = std::move(drawFailed);
}

void BRModelAdaptor::setCacheCollectionMaker(CacheCollectionMaker maker) {
  QMutexLocker hold(&mCallbacksLock);
  mCacheCollectionMaker = std::move(maker);
}

void BRModelAdaptor::getDrawFailures(std::map<QVExploreKey, unsigned long>& out) {
  QMutexLocker lock(&mDrawFailuresLock);
  out = mDrawFailures;
}

void BRModelAdaptor::clearDrawData() {
  QMutexLocker lock(&mDrawFailuresLock);
  mDrawFailures.clear();
}

void BRModelAdaptor::clearCache() {
  if (mCache) mCache->clear();
}

void BRModelAdaptor::clearLocalResizedImageCache() { clearCache(); }

void BRModelAdaptor::removeFromLocalResizedImageCache(const QVExploreKey& key) {
  if (mCache) mCache->remove({key});
}

int BRModelAdaptor::makeSerial(const QString& guid) { return mSerialModel->makeSerial(guid); }

int BRModelAdaptor::getPreviewSvcCacheEntry(QVExploreBaseItem* item, ZarvoBrowserRenderContext* context, bool,
                                            QImage& image, int& serialOut, bool& pending) {
  image = QImage();
  serialOut = 0;
  pending = false;
  if (!mPreviewSvc || !item) return 0;
  QVExploreKey key;
  {
    QVExploreItemLocker lock(item);
    key = item->key();
  }
  QVPreviewSvcEntry* entry = mPreviewSvc->checkCacheCopy(key);
  if (!entry) return 0;
  const QString profile = context ? context->displayProfile : QString();
  // The picture made with the photo's current settings, when the context shows them.
  QString settingsId;
  if (context && context->wantsPhotoSettings) {
    QString guid;
    {
      QVExploreItemLocker lock(item);
      guid = item->guid();
    }
    settingsId = photoSettingsUuid(guid);
  }
  int32_t found = -1;
  // For the context's display profile, then without a display transform.
  if (entry->getPreviewCopy(image, settingsId, profile, found)) {
    serialOut = found;
  } else if (!entry->getPreviewCopy(image, settingsId, QString(), found)) {
    image = QImage();
    if (mPreviewSvc->getJobCountForKey(key) > 0) pending = true;
  }
  entry->Release();
  return 0;
}

int BRModelAdaptor::queuePreviewForResize(QVExploreBaseItem* item, const QVExploreKey& key,
                                          ZarvoBrowserRenderContext* context, const QSize& size, const QString& ref,
                                          bool& queued) {
  queued = false;
  QString guid, name;
  {
    QVExploreItemLocker lock(item);
    guid = item->guid();
    name = item->name();
  }
  const int photoSerial = mSerialModel->serial(guid);
  QImage image;
  int imageSerial = 0;
  bool pending = false;
  const int rc = getPreviewSvcCacheEntry(item, context, true, image, imageSerial, pending);
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  if (image.isNull() || !mCache) return 0;
  if (imageSerial < photoSerial) logLine(3, QStringLiteral("Current QVImage out of date: ") + name);
  logLine(3, QStringLiteral("Queue preview from PS of size: %1x%2  ").arg(image.width()).arg(image.height()) + name);
  queued = mCache->queuePreviewForResize(key, image, size, imageSerial, ref, context);
  if (!queued) logLine(3, QStringLiteral("Cache preview not queued: ") + name);
  // A picture made for smaller cells stands in while one for these cells is made (grown cells).
  QVPreviewSvcEntry* entry = mPreviewSvc->checkCacheCopy(key);
  const QSize madeFor = entry ? entry->pictureBox() : QSize();
  if (entry) entry->Release();
  if (!QVPreviewSvcEntry::pictureServes(image.size(), madeFor, size) && mPreviewThread)
    mPreviewThread->queueJob(key, size, QSet<QString>(), context, !ref.isEmpty(), ref, false);
  return 0;
}

bool BRModelAdaptor::previewFailed(const QVExploreKey& key) {
  if (!mPreviewSvc) return false;
  QVPreviewSvcEntry* entry = mPreviewSvc->checkCacheCopy(key);
  if (!entry) return false;
  const bool failed = entry->error() != 0 && entry->empty();
  entry->Release();
  return failed;
}

bool BRModelAdaptor::doesPhotoHaveOverride(const QVExploreKey& key) {
  QMutexLocker lock(&mOverridesLock);
  return mOverrides.contains(key);
}
