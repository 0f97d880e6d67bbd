// The browse controller as the preview service's partner: finished and failed previews (the
// photo-settings lookup kept in step, the grid's clients forwarded), the disk caches a job may
// use, catalogue preview priorities, cached images for others, invalidation and quality.
#include <QFile>
#include <QSet>

#include "BRCompareController.h"
#include "BRComputeQueue.h"
#include "BRController.h"
#include "BRDetailViewController.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRPreviewGeneratorBridge.h"
#include "BRSelectableFavoriteStrategy.h"
#include "HMBadFileTracker.h"
#include "HMPhotoSettingsLookup.h"
#include "HMSettings.h"
#include "BRDetailViewCache.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVImageCache.h"
#include "QVImageCacheCollection.h"
#include "QVImageCacheParams.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcInfo.h"
#include "QVPreviewSvcParams.h"

namespace {

// A capture this recent (milliseconds) raises a photo's catalogue preview priority.
constexpr qint64 kBRRecentCaptureMs = 1209600000;  // 14 days

// The photo's edit-settings record among a preview's settings: no plug-in identifiers, an
// empty one, or one naming the processing settings.
bool BRIsPhotoSettingsRecord(const QVPreviewSvcParams::PhotoSetting& setting) {
  if (setting.pluginIds.isEmpty()) return true;
  // One matching id is enough, wherever it stands in the list, and the word may be anywhere within
  // it; the comparison is case-sensitive.
  for (const QString& id : setting.pluginIds)
    if (id.isEmpty() || id.contains(QLatin1String("process"))) return true;
  return false;
}

}  // namespace

// The grid's clients match by prefix, the other two by the whole name: "BrowseGridView2" passes
// while "FSM2" does not.
bool BRController::isGridPreviewClient(const QString& clientName) {
  return clientName == QLatin1String("Preflight") || clientName.startsWith(QLatin1String("BrowseGridView")) ||
         clientName == QLatin1String("FSM");
}

// Works in two stages: the settings lookup is brought up to date for any client, and only then is
// the picture forwarded, if a grid client asked for it.
void BRController::previewReady(const QVPreviewSvcInfo& info) {
  // The lookup follows the settings the preview was rendered with, whoever asked for it.
  const QVPreviewSvcParams::PhotoSetting* picked = nullptr;
  if (info.params) {
    // The first matching record is taken; later ones are not looked at.
    for (const QVPreviewSvcParams::PhotoSetting& setting : info.params->photoSettings()) {
      if (BRIsPhotoSettingsRecord(setting)) {
        picked = &setting;
        break;
      }
    }
  }
  HMPhotoSettingsLookup* lookup = HMPhotoSettingsLookup::sharedInstance();
  bool changed = false;
  if (picked) {
    QVRef<QVNDPresetWrapper> wrapper(new QVNDPresetWrapper(picked->data, picked->guid));
    changed = lookup->addPhotoSettings(info.key, wrapper.get());
  } else {
    // A preview without such a record clears the photo's entry, so the lookup doesn't keep
    // settings from an earlier rendering.
    changed = lookup->clearPhotoSettings(info.key);
  }
  // A preview for another client ends here, as does one that comes while there is no grid.
  if (!isGridPreviewClient(info.clientName) || !mGridController) return;
  mGridController->onNewImageReady(info);
  // The cell's badges and texts follow its settings.
  if (changed) mGridController->scheduleBrowserItemMetaDataUpdate(info.key);
}

bool BRController::photoHasSettings(const QVExploreKey& key) {
  // The lookup follows the kinds of settings each preview was rendered with; a photo whose
  // previews named none (the grid asks without them) has its stored record asked, so the cell's
  // edit badge shows on any photo developed with settings of its own. Asked on the grid's thread.
  if (!key.isValid()) return false;
  // Any bit set in the lookup answers at once, without reading the stored record.
  if (HMPhotoSettingsLookup::sharedInstance()->lookupPhotoSettings(key) != 0) return true;
  QString guid;
  if (!mExploreService || mExploreService->guidForKey(key, &guid) != 0) return false;
  // A record reset to the defaults holds no edit: the parts it changes say, once per record.
  const QByteArray record = BRModelAdaptor::photoSettingsRecord(guid);
  // No record means no edit. The remembered answer goes as well, so the map holds no entry for a
  // photo whose record is gone.
  if (record.isEmpty()) {
    mEditedRecords.remove(key);
    return false;
  }
  const auto known = mEditedRecords.constFind(key);
  // The remembered answer counts only while the record's bytes are the same. Once the settings
  // change the comparison fails and the parts are examined anew, so nobody has to clear the entry
  // by hand.
  if (known != mEditedRecords.constEnd() && known->first == record) return known->second;
  const bool edited = archiveEditParts(record) != 0;
  mEditedRecords.insert(key, {record, edited});
  return edited;
}

// Tests a single bit of the lookup's value and, unlike photoHasSettings, never falls back on the
// stored record.
bool BRController::photoHasStelvoSettings(const QVExploreKey& key) {
  return key.isValid() &&
         (HMPhotoSettingsLookup::sharedInstance()->lookupPhotoSettings(key) & HMPhotoSettingsLookup::kNoiseReductionBit) != 0;
}

// Errors go to the grid whichever client asked, without the client filter of previewReady.
void BRController::previewError(const QVPreviewSvcInfo& info) {
  if (mGridController) mGridController->onPreviewError(info);
}

void BRController::updateFromPreviewSvc(QVPreviewSvcEntry* entry, const std::string& settingsUuid, bool flag) {
  if (mGridController) mGridController->updateFromPreviewSvc(entry, settingsUuid, flag);
}

// The return value says whether there is a collection. Without the explore service outCollection
// is left as the caller passed it, so the caller should set it to null beforehand.
bool BRController::createCacheCollection(const QVExploreKey& key, const QString& clientName,
                                         QVImageCacheCollection*& outCollection, bool& outWriteBack) {
  // Set ahead of the early return, so the caller finds a defined value on every path.
  outWriteBack = true;
  if (!mExploreService) return outCollection != nullptr;
  std::shared_ptr<const QVImageCacheParams> watched;
  std::shared_ptr<const QVImageCacheParams> fastBrowse;
  {
    // The parameters are shared pointers copied under the lock. The copies keep both objects alive
    // through the call below, even if another thread replaces the members meanwhile, and the lock
    // isn't held while the collection is built.
    std::lock_guard<std::mutex> hold(mDiskCacheLock);
    watched = mWatchedCacheParams;
    fastBrowse = mBrowseCacheParams;
  }
  // No cloud-sync preview cache exists in this build.
  outCollection = QVImageCacheCollection::createCacheCollection(mExploreService, watched.get(), fastBrowse.get(),
                                                                nullptr, key, nullptr);
  // A collection made for the import client is used for reading only as far as this flag goes: its
  // results are not to be written back.
  if (clientName == QLatin1String("BRImportVolumeController")) outWriteBack = false;
  return outCollection != nullptr;
}

// Takes the same steps as createCacheCollection but passes on the item the caller has already
// read. The caller releases the collection it gets; null comes back when there is no explore
// service.
QVImageCacheCollection* BRController::createCacheCollectionForPhoto(const QVExploreKey& key, QVExploreBaseItem* photo) {
  if (!mExploreService) return nullptr;
  std::shared_ptr<const QVImageCacheParams> watched;
  std::shared_ptr<const QVImageCacheParams> fastBrowse;
  {
    std::lock_guard<std::mutex> hold(mDiskCacheLock);
    watched = mWatchedCacheParams;
    fastBrowse = mBrowseCacheParams;
  }
  return QVImageCacheCollection::createCacheCollection(mExploreService, watched.get(), fastBrowse.get(), nullptr, key,
                                                       photo);
}

// Visibility outweighs recency. A visible cell gets 15 when its capture is recent and 10
// otherwise; a hidden one gets 5 or 0. The comparison is strict, so a capture exactly 1209600000
// ms old is no longer recent.
int BRController::catalogPreviewPriority(bool visible, const QDateTime& capture, const QDateTime& now) {
  const int base = visible ? 10 : 0;
  if (!capture.isValid()) return base;
  // A capture in the future counts as recent too.
  if (capture.msecsTo(now) < kBRRecentCaptureMs) return visible ? 15 : 5;
  return base;
}

// Gathers the two inputs of catalogPreviewPriority. A photo that can't be read is still ranked by
// its visibility, and an item that is no media item keeps an invalid date, which has the same
// effect.
int BRController::getCatalogPreviewPriority(const QVExploreKey& key) {
  const QDateTime now = QDateTime::currentDateTime();
  if (!mExploreService) return 0;
  const bool visible = mGridController && mGridController->isKeyVisible(key);
  CBaseCore* read = nullptr;
  if (mExploreService->readPhotoCopy(key, &read) != 0 || !read) return visible ? 10 : 0;
  QVRef<CBaseCore> owned(read);
  QDateTime capture;
  if (auto* photo = dynamic_cast<QVExploreMediaItem*>(read)) {
    QVExploreItemLocker lock(photo);
    const QDateTime stored = photo->captureDate();
    // The wall clock as it was read, compared with the local clock.
    if (stored.isValid()) capture = QDateTime(stored.date(), stored.time(), Qt::LocalTime);
  }
  return catalogPreviewPriority(visible, capture, now);
}

// Returns 0 when there is no bridge or its strategy is of another kind.
int BRController::rebalanceCatalogPriorities(const QList<QVExploreKey>& keys) {
  auto* strategy = mPreviewBridge ? dynamic_cast<BRSelectableFavoriteStrategy*>(mPreviewBridge->strategy()) : nullptr;
  return strategy ? strategy->setVisibleKeysChanged(keys) : 0;
}

// Clears the client's processing with regard to the given keys first, then sets the client's
// priority to 0.
void BRController::reprioritizeProcessingForViewChange(const QList<QVExploreKey>& keys) {
  if (!mPreviewSvc) return;
  mPreviewSvc->clearProcessingByClient(getPreviewSvcClientID(), keys);
  mPreviewSvc->setPriorityByClientID(mPreviewSvc->fClientID, 0);
}

void BRController::pauseCatalogPreviewGeneration(bool pause) {
  // A client id of -1 stands for a bridge that has none, so there is nothing to pause or resume.
  if (!mPreviewSvc || !mPreviewBridge || mPreviewBridge->previewClientID() == -1) return;
  if (pause)
    mPreviewSvc->pauseByClient(mPreviewBridge->previewClientID());
  else
    mPreviewSvc->resumeByClient(mPreviewBridge->previewClientID());
}

// Calling it again starts the delay over: the earlier timer is stopped so that it can't fire as
// well, and it is deleted later, from the event loop.
void BRController::kickStartCatalog() {
  if (mKickStartTimer) {
    mKickStartTimer->stop();
    mKickStartTimer->deleteLater();
  }
  HMSettings* settings = HMSettings::sharedInstance();
  mKickStartTimer = new QTimer();
  mKickStartTimer->setObjectName(QStringLiteral("mKickStartTimer"));
  mKickStartTimer->setSingleShot(true);
  // Without settings the delay is 10000 ms, ten seconds.
  mKickStartTimer->setInterval(settings ? settings->delayBeforeCatalogStarts() : 10000);
  connect(mKickStartTimer, &QTimer::timeout, this, &BRController::onKickStartCatalog);
  mKickStartTimer->start();
}

void BRController::onKickStartCatalog() {
  // The timer may still fire once shutting down has begun, so the flag is checked at that moment.
  if (mExploreService && !mShutdown) mExploreService->resumeCatalogWatchers();
}

// Asks the fast-browse cache first and the watched-content cache second. A return of 0 with a null
// image means that no error occurred but no picture was found, so callers must look at the image
// as well.
int BRController::getCachedImage(const QVExploreKey& key, int32_t kinds, int32_t wanted, const QString& profile,
                                 QImage& outImage) {
  outImage = QImage();
  if (!key.isValid()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const QString diskKey = QVPreviewSvcParams::makeDiskCachePKFromExploreKey(key);
  QVImageCache* fastBrowse = nullptr;
  QVImageCache* watched = nullptr;
  diskCachesAddRef(fastBrowse, watched);
  // Both caches come with a reference; these holders give it back on each return below.
  QVRef<QVImageCache> fastRef(fastBrowse);
  QVRef<QVImageCache> watchedRef(watched);
  if (fastBrowse) {
    QImage picture;
    int32_t reported = 0;
    bool standardProfile = false;
    const int rc = fastBrowse->readCopy(diskKey, kinds, wanted, profile, nullptr, &picture, &reported, &standardProfile);
    // A read error in the first cache ends the search, and the second is not asked.
    if (rc != 0) {
      QV_LOG_EVENT(rc);
      return rc;
    }
    // Only the kind asked for counts; another kind is dropped for the watched-content cache's.
    if (!picture.isNull() && reported == wanted) {
      outImage = picture;
      return 0;
    }
  }
  // This cache reads straight into outImage, and the kind it reports is not compared with the one
  // wanted.
  if (watched) {
    int32_t reported = 0;
    bool standardProfile = false;
    const int rc = watched->readCopy(diskKey, kinds, wanted, profile, nullptr, &outImage, &reported, &standardProfile);
    QV_LOG_EVENT(rc);
    return rc;
  }
  return 0;
}

// Each flag switches one store: the preview service with serviceToo, the grid and its resized
// pictures with gridToo. The disk caches are touched in either case; diskToo decides whether the
// whole entry goes or only its user references.
int BRController::invalidatePreviewImpl(const QVExploreKey& key, bool diskToo, bool serviceToo, bool gridToo) {
  const QString diskKey = QVPreviewSvcParams::makeDiskCachePKFromExploreKey(key);
  QVImageCache* caches[2] = {nullptr, nullptr};
  diskCachesAddRef(caches[0], caches[1]);
  for (QVImageCache* cache : caches) {
    if (!cache) continue;
    // Without a disk key nothing is removed, but the reference taken above must still be released,
    // so the check doesn't skip the rest of the loop.
    if (!diskKey.isEmpty()) {
      if (diskToo)
        cache->remove(diskKey);
      else
        cache->removeUserRefs(diskKey, QStringLiteral("*"));
    }
    cache->Release();
  }
  if (serviceToo && mPreviewSvc) mPreviewSvc->invalidatePreview(key);
  if (gridToo && mGridController) {
    // The resized picture goes before the grid is told, so a repaint that follows doesn't find the
    // old one.
    removeFromLocalResizedImageCache(key);
    mGridController->invalidatePreview(key);
  }
  return 0;
}

// This form lets serviceToo decide for the grid as well; invalidatePreview2 takes the two apart.
int BRController::invalidatePreview(const QVExploreKey& key, bool diskToo, bool serviceToo) {
  return invalidatePreview2(key, diskToo, serviceToo, serviceToo);
}

int BRController::invalidatePreview(const QString& guid, bool diskToo, bool serviceToo) {
  if (!mExploreService) return 1063;
  QVExploreKey key;
  int rc = mExploreService->keyForGuid(guid, &key);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  rc = invalidatePreview2(key, diskToo, serviceToo, serviceToo);
  QV_LOG_EVENT(rc);
  return rc;
}

// Drops the cached pictures first, so they are gone even when the photo can't be read afterwards.
// Only then does it decide whether the photo should be processed again.
int BRController::invalidatePreview2(const QVExploreKey& key, bool diskToo, bool serviceToo, bool gridToo) {
  if (!mExploreService) return 1063;
  invalidatePreviewImpl(key, diskToo, serviceToo, gridToo);
  CBaseCore* read = nullptr;
  const int rc = mExploreService->readPhotoCopy(key, &read);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  QVRef<CBaseCore> owned(read);
  auto* photo = dynamic_cast<QVExplorePhoto*>(read);
  if (!photo) return 0;
  QString guid;
  QVQtPath path;
  bool again = false;
  {
    QVExploreItemLocker lock(photo);
    guid = photo->guid();
    path = photo->path();
    const bool supported = QVExploreService::hasPhotoExtension(path.filename());
    // A photo that failed before is tried again once its file has changed since.
    again = (!supported || photo->corruptState() != 0) && photo->modifiedTime() != photo->lastProcessedTime();
  }
  // Acts on the copied guid and path, after the item's lock is released, because
  // addToReprocessList goes back to the service and the views. A damaged photo whose file time
  // equals the last processed time is not queued.
  if (again) {
    addToReprocessList(guid);
    HMBadFileTracker::removeBadFile(path);
  }
  return 0;
}

// Tells the other windows, drops what the active view holds for the photo and queues it for
// computing last, so that no view keeps the old state when the new result arrives.
void BRController::addToReprocessList(const QString& guid) {
  if (!mExploreService) return;
  QVExploreKey key;
  const int rc = mExploreService->keyForGuid(guid, &key);
  QV_LOG_EVENT(rc);
  notifySecondaryWindowsOfReload(key);
  // The view that shows the photo drops what it loaded. The detail view has no current photo yet,
  // so its cache entry goes; a photo the compare view shows is loaded again.
  if (mDetailViewActive) {
    if (mDetailViewController) mDetailViewController->removeCacheEntry(key);
  } else if (mCompareViewActive) {
    if (mCompareController && mGridController && mGridController->selectionKeys().contains(key))
      QV_LOG_EVENT(mCompareController->reloadSettings(key));
    else if (mCompareController)
      mCompareController->removeCacheEntry(key);
  } else {
    // With neither the detail nor the compare view active, the shared detail cache is cleared of
    // the photo.
    BRDetailViewCache::sharedInstance()->clearDocCtrlr(key);
  }
  if (mComputeQueue) mComputeQueue->add(guid);
}

void BRController::onRefreshPreview() {
  if (!mExploreService || !mGridController) return;
  // The selection in the grid's order.
  const QList<QVExploreKey> selected = mGridController->selectionKeys();
  // A set makes the membership test cheap, as the loop below walks every cell of the grid and not
  // just the selected ones.
  const QSet<QVExploreKey> selection(selected.begin(), selected.end());
  for (const QVExploreKey& key : mGridController->sortedKeys()) {
    if (!selection.contains(key)) continue;
    if (!mExploreService->isPhotoAnalog(key) && !mExploreService->isVideoAnalog(key)) continue;
    QString guid;
    mExploreService->guidForKey(key, &guid);
    // The empty guid is what shows a failed lookup here; such a photo is passed over and the rest
    // go on.
    if (!guid.isEmpty()) addToReprocessList(guid);
  }
}

void BRController::setPreviewForPhoto(const QVExploreKey& key, const QImage& image) {
  if (mBrowseModel) mBrowseModel->setPhotoThumbnail(key, image);
  // The picture comes with new settings: the cell's badges follow them.
  if (mGridController) mGridController->scheduleBrowserItemMetaDataUpdate(key);
}

// A null image takes the override away. Photos without one are left alone, which spares them a
// needless change.
void BRController::dropPictureSetByHand(const QVExploreKey& key) {
  if (mBrowseModel && mBrowseModel->doesPhotoHaveOverride(key)) mBrowseModel->setPhotoThumbnail(key, QImage());
}

// Passes the hint on only for a photo in the grid's selection, as the compare view shows selected
// photos; any other known photo returns 0 with nothing done.
int BRController::compareViewHintSettingsChanged(const QString& guid) {
  if (!mExploreService) return 1063;
  QVExploreKey key;
  if (const int rc = mExploreService->keyForGuid(guid, &key); rc != 0) {
    if (rc != 1007) QV_LOG_EVENT(rc);
    return rc;
  }
  if (key.isValid() && mCompareController && mGridController && mGridController->selectionKeys().contains(key))
    mCompareController->invalidatePhotoSettings(key);
  return 0;
}

void BRController::addToSkipReprocessList(const QString& guid) {
  if (mComputeQueue) mComputeQueue->skip(guid);
}

// Unreadable guids and items that are not photos are skipped. A failed save ends the loop: photos
// before it are already stored, those after it untouched.
int BRController::resetProcessingErrors(const QStringList& guids) {
  if (!mExploreService) return 1063;
  for (const QString& guid : guids) {
    QVExploreBaseItem* read = nullptr;
    if (mExploreService->readCopy(guid, 0, &read) != 0 || !read) continue;
    QVRef<QVExploreBaseItem> owned(read);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    if (!photo) continue;
    bool changed = false;
    {
      QVExploreItemLocker lock(photo);
      if (photo->processingErrors() > 0) {
        photo->clearProcessingErrors();
        changed = true;
      }
      // Only state 3 is taken back to 0; a photo in any other state keeps it.
      if (photo->corruptState() == 3) {
        photo->setCorruptState(0);
        changed = true;
      }
    }
    if (!changed) continue;
    // Saved after the lock's scope has ended, and only when one of the two fields did change.
    const int rc = mExploreService->update(photo, 0, QString());
    if (rc != 0) {
      QV_LOG_EVENT(rc);
      return rc;
    }
  }
  return 0;
}

void BRController::removeFromLocalResizedImageCache(const QVExploreKey& key) {
  if (mBrowseModel) mBrowseModel->removeFromLocalResizedImageCache(key);
}

// Empties the service's memory cache for the photos the grid shows now. Their paths are collected
// first, each under its item's lock, and passed on in one call.
int BRController::clearPreviewServiceEntries() {
  if (!mExploreService) return 1063;
  const QList<QVExploreKey> keys = mGridController ? mGridController->visibleKeys() : QList<QVExploreKey>();
  QList<QVQtPath> paths;
  int rc = 0;
  for (const QVExploreKey& key : keys) {
    QVExploreBaseItem* item = nullptr;
    rc = mExploreService->readCopy(key, 0, &item);
    if (!item) continue;
    QVRef<QVExploreBaseItem> owned(item);
    QVQtPath path;
    {
      QVExploreItemLocker lock(item);
      path = item->path();
    }
    if (!path.isEmpty()) paths.append(path);
  }
  if (mPreviewSvc) mPreviewSvc->emptyMemoryCache(paths);
  return rc;
}
