// The grid model's preview requests: a preview-thread job becomes a preview-service request
// (size, state machine, display transform, caches), a preview the service already holds goes
// to the thumbnail cache for the cell, and thumbnails set by hand reach every render context.
#include <QMutexLocker>
#include <QSize>

#include "BRModelAdapterPreviewThread.h"
#include "BRModelAdaptor.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVImageCacheCollection.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserRenderContext.h"
#include "ZarvoBrowserSerialModel.h"

QString BRModelAdaptor::getPreviewModeString() const {
  HMSettings* settings = HMSettings::sharedInstance();
  const bool visible = settings ? settings->browsePreviewModeVisible() : true;
  const int mode = settings ? settings->browsePreviewMode() : 2;
  if (!visible) return QStringLiteral("accurate");
  if (mode == 1) return QStringLiteral("fast");
  if (mode == 2) return QStringLiteral("accurate");
  return QString();
}

void BRModelAdaptor::setFilmstripPreviewSize(const QSize& size) {
  QMutexLocker lock(&mFilmstripSizeLock);
  mFilmstripPreviewSize = size;
}

QSize BRModelAdaptor::requestSize() const {
  QSize filmstrip;
  {
    QMutexLocker lock(&mFilmstripSizeLock);
    filmstrip = mFilmstripPreviewSize;
  }
  if (filmstrip.width() >= mMaxPreviewSize.width() && filmstrip.height() >= mMaxPreviewSize.height()) return filmstrip;
  // The largest picture box drawn; before any, the first screen's cell (a bound on its box).
  QSize cell = filmstrip.expandedTo(QSize(0, 0));
  bool drawn = false;
  {
    QMutexLocker lock(&mContextCacheLock);
    for (const ContextCacheEntry& entry : mContextCacheEntries) {
      cell = cell.expandedTo(entry.size);
      drawn = true;
    }
  }
  if (!drawn) {
    QMutexLocker lock(&mFirstScreenLock);
    if (mFirstScreenCellBox.isEmpty()) return mMaxPreviewSize;
    cell = cell.expandedTo(mFirstScreenCellBox);
  }
  return HMUtils::previewSizeForCells(cell, mMaxPreviewSize);
}

int BRModelAdaptor::queuePreviewImpl(const QVExploreKey& key, const QSize&, const QSet<QString>& transforms,
                                     ZarvoBrowserRenderContext* context, bool forContainer, const QString& ref,
                                     bool refOnly) {
  QString mode = getPreviewModeString();
  if (!key.isValid() || !mPreviewSvc || !mExploreSvc) return 0;
  int rc = 0;
  QVExploreBaseItem* item = readItem(key, QVExploreService::kReadNoDisk, &rc);
  if (rc != 0) return rc;
  if (!item) return 0;
  QVRef<QVExploreBaseItem> itemRef(item);
  const int32_t type = item->type();
  if (!QVExploreService::isPhotoAnalog(type) && !QVExploreService::isVideoAnalog(type)) return 0;
  if (type == kExploreItemPhoto) {
    rc = mExploreSvc->upgradePhoto(key, 1);
    if (rc == 1007) return rc;
    if (rc != 0) {
      QVLogEvent(rc, __FILE__, __LINE__);
      return rc;
    }
  }
  QVQtPath path;
  rc = mExploreSvc->makePhotoPath(key, QVExploreService::kReadNoDisk, &path);
  if (rc == 1007 || rc == 1077) return rc;
  if (rc != 0) {
    QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  if (path.isEmpty()) return 0;
  QString guid;
  {
    QVExploreItemLocker lock(item);
    guid = item->guid();
  }
  const int photoSerial = mSerialModel->serial(guid);
  // The photo's stored settings: current ones (when the context shows them) always render
  // accurately and name the picture they make; resize settings go with every request.
  RequestSettings stored;
  rc = readRequestSettings(guid, context && context->wantsPhotoSettings, stored);
  if (rc != 0) return rc;
  if (!stored.photoData.isEmpty()) mode = QStringLiteral("accurate");

  QVRef<QVPreviewSvcParams> request(new QVPreviewSvcParams(path));
  request->fSize = requestSize();
  QString profile;
  if (!transforms.isEmpty())
    profile = *transforms.cbegin();
  else if (context)
    profile = context->displayProfile;
  request->fDisplayProfile = profile;
  request->fClientID = mPreviewClientId.load();
  request->fKey = key;
  request->fGuid = guid;
  request->fClientName = QStringLiteral("BrowseGridView.queuePreviewImpl");
  request->fJobLabel = refOnly ? QStringLiteral("ref") : QString();
  request->fKinds = QVPreviewSvcParams::kKindMedium;
  request->fSerial = photoSerial;
  request->fBrowseRequest = true;
  // The photo's disk caches from its item: a photo with an identifier is catalogued.
  {
    CacheCollectionMaker maker;
    {
      QMutexLocker hold(&mCallbacksLock);
      maker = mCacheCollectionMaker;
    }
    if (maker && !guid.isEmpty()) {
      QVImageCacheCollection* caches = maker(key, item);
      if (caches) {
        request->setCacheCollection(caches);
        caches->Release();
      }
    }
  }
  applyRequestSettings(guid, stored, request.get());
  registerPhotoSettings(key, guid, stored);
  const QString suffix = path.suffix();
  if (key.origin() == QVExploreKey::kOriginSync) {
    if (mCloudStateMachine) request->fStateMachine = mCloudStateMachine->mode();
  } else if (!mode.isEmpty() && mPreviewSvc->getStateMachine(suffix, mode)) {
    request->fStateMachine = mode;
  } else {
    HMUtils::QVLogQString(QStringLiteral("No state machine for file ending in <%1>").arg(suffix));
  }
  // The request follows the photo's memento: nothing is rendered again while its run is over
  // and the entry's picture is current; that picture then goes to the cache below.
  request->fBrowseFollowsFSM = true;
  rc = mPreviewSvc->queueJob(request.get());
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  {
    QMutexLocker hold(&mCallbacksLock);
    if (mJobsQueuedCallback) mJobsQueuedCallback();
  }
  // A preview the service already holds, current for the photo: to the cache at the exact cell size.
  QVPreviewSvcEntry* entry = mPreviewSvc->checkCacheCopy(key);
  if (!entry) return 0;
  // A catalogued photo's entry also serves the catalogue's own preview client.
  if (mCatalogClientId.load() != -1 && isCatalog(item)) entry->addClient(mCatalogClientId.load());
  QImage image;
  int32_t entrySerial = -1;
  entry->getPreviewCopy(image, stored.uuid, profile, entrySerial);
  // A run that is over but left no picture, or one older than the photo's serial, is run
  // again by the next request, unless this request's job has already been taken up.
  auto resetFinishedRun = [&] {
    QVPreviewSvcFSMMemento* memento = entry->mementoForFSM(request->fStateMachine);
    if (!memento || request->isStarted()) return false;
    memento->lock();
    const bool over = memento->finalState();
    if (over) memento->reset();
    memento->unlock();
    return over;
  };
  if (image.isNull()) {
    if (resetFinishedRun())
      logLine(
          1,
          QStringLiteral("^^^   queuePreviewImpl() Resetting fsm for: %1 inKey: %2").arg(path.filename(), key.show()));
    entry->Release();
    return 0;
  }
  if (entrySerial < photoSerial) resetFinishedRun();
  entry->Release();
  if (!mCache || entrySerial < photoSerial) return 0;
  logLine(1, QStringLiteral("^^^   queuePreviewImpl() for resize. file: %1 sn: %2 %3,%4 inKey: %5")
                 .arg(path.filename())
                 .arg(entrySerial)
                 .arg(image.width())
                 .arg(image.height())
                 .arg(key.show()));
  QSize exact(-1, -1);
  if (getExactPreviewSize(context, forContainer, exact)) {
    if (!mCache->queuePreviewForResize(key, image, exact, entrySerial, ref, context) && mLogLevel > 0)
      logLine(1, QStringLiteral("^^^   queuePreviewImpl() Already has preview. Queue for resize. file: %1 inKey: %2")
                     .arg(path.filename(), key.show()));
  }
  return 0;
}

int BRModelAdaptor::queuePreview(QVExploreBaseItem* item, const QSize& size, const QSet<QString>& transforms,
                                 ZarvoBrowserRenderContext* context, bool forContainer, const QString& ref,
                                 bool refOnly) {
  if (!item) return 0;
  QVExploreKey key;
  {
    QVExploreItemLocker lock(item);
    key = item->key();
  }
  mPreviewThread->queueJob(key, size, transforms, context, forContainer, ref, refOnly);
  return 0;
}

void BRModelAdaptor::setPreviewThreadForTesting(BRModelAdapterPreviewThread* thread) {
  if (mPreviewThread) mPreviewThread->shutdown();
  delete mPreviewThread;
  mPreviewThread = thread;
}

void BRModelAdaptor::forgetRenderContext(ZarvoBrowserRenderContext* context) {
  if (mPreviewThread) mPreviewThread->forgetContext(context);
}

int BRModelAdaptor::queueJobForSubFolderPreview(QVExploreBaseItem* item, const QSet<QString>& transforms,
                                                ZarvoBrowserRenderContext* context) {
  if (!item) return 0;
  QVExploreKey key;
  QString name;
  int32_t type = 0;
  {
    QVExploreItemLocker lock(item);
    key = item->key();
    name = item->name();
    type = item->type();
  }
  if (!QVExploreService::isPhotoAnalog(type) && !QVExploreService::isVideoAnalog(type)) return 0;
  // The picture is kept under the name of the container the photo stands for, where that
  // container's cell looks for it (a photo's own name is read by no cell).
  const QVExploreKey container = parentOfAdditionalKey(key);
  if (container.isValid()) {
    const QString containerName = labelForItem(container, 3);
    if (!containerName.isEmpty()) name = containerName;
  }
  mPreviewThread->queueJob(key, mMaxPreviewSize, transforms, context, true, name, false);
  return 0;
}

void BRModelAdaptor::queueContainerPhotoJob(const QVExploreKey& container, const QVExploreKey& photo,
                                            ZarvoBrowserRenderContext* context) {
  if (!container.isValid() || !photo.isValid()) return;
  // Under the container's name, where its cell looks for the picture.
  mPreviewThread->queueJob(photo, mMaxPreviewSize, {}, context, true, labelForItem(container, 3), false);
}

void BRModelAdaptor::queuePreviewForResize(const QVExploreKey& key) {
  if (!mPreviewSvc || !mCache) return;
  // The settings are read before the contexts' lock: the catalogue is not asked under it.
  const QString settingsId = photoSettingsUuid(getObjectGuidByID(key));
  QMutexLocker lock(&mContextCacheLock);
  QVPreviewSvcEntry* entry = mPreviewSvc->checkCacheCopy(key);
  if (!entry) return;
  for (const ContextCacheEntry& context : mContextCacheEntries) {
    QImage image;
    int32_t imageSerial = -1;
    if (entry->getPreviewCopy(image, settingsId, context.displayProfile, imageSerial))
      mCache->queuePreviewForResize(key, image, context.size, imageSerial, QString(), context.context);
  }
  entry->Release();
}

void BRModelAdaptor::setPhotoThumbnail(const QVExploreKey& key, const QImage& image) {
  {
    QMutexLocker lock(&mOverridesLock);
    if (image.isNull())
      mOverrides.remove(key);
    else
      mOverrides.insert(key, image);
  }
  if (image.isNull()) {
    if (mCache) mCache->remove({key});
    return;
  }
  // The picture set by hand goes to the cache for every render context.
  const int photoSerial = serial(key);
  {
    QMutexLocker lock(&mContextCacheLock);
    if (mCache)
      for (const ContextCacheEntry& context : mContextCacheEntries)
        mCache->queuePreviewForResize(key, image, context.size, photoSerial, QString(), context.context);
  }
  emit itemImageReadySignal(key);
}
