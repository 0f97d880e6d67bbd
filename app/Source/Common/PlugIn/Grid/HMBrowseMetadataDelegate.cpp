// The strips' metadata delegate: the badge record read from the catalogue item and its
// metadata record, and the catalogue's change batches handed to the registered controllers
// under the list's lock rules.
#include "HMBrowseMetadataDelegate.h"

#include <thread>

#include "BRUtils.h"
#include "IBrowseMetadataInfo.h"
#include "QVDevivIzuvara.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExplorePhoto.h"
#include "QVExploreVideo.h"
#include "QVLog.h"
#include "ZarvoBrowserController.h"

// Passes the catalogue's messages on to deliver(). It holds a plain pointer to its owner, so it
// must be taken off the catalogue before the owner goes, which the owner's destructor sees to.
class HMBrowseMetadataDelegate::Listener : public QVExploreService::IListener {
 public:
  explicit Listener(HMBrowseMetadataDelegate* owner) : fOwner(owner) {}
  void message(const QList<_QVExploreServiceChange>& changes) override { fOwner->deliver(changes); }

 private:
  HMBrowseMetadataDelegate* fOwner;
};

HMBrowseMetadataDelegate::HMBrowseMetadataDelegate(IBrowseMetadataInfo* info, int interval)
    : fInfo(info), fInterval(interval) {}

// The listener goes first, while fLock, fDelivered and the controller list that deliver() uses
// still exist.
HMBrowseMetadataDelegate::~HMBrowseMetadataDelegate() { unregisterWithExploreService(); }

int HMBrowseMetadataDelegate::get(const QVExploreKey& key, BItemMetadataParams& params) {
  QVExploreService* catalogue = QVExploreService::sharedInstanceAddRef();
  if (!catalogue) return 1063;
  QVRef<QVExploreService> held(catalogue);
  QVExploreBaseItem* item = nullptr;
  const int rc = catalogue->readCopy(key, QVExploreService::kReadNoDisk, &item);
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    // A failed read may still have set an item, and no QVRef holds it yet, so it is released by
    // hand.
    if (item) item->Release();
    return rc;
  }
  if (!item) return 1030;
  QVRef<QVExploreBaseItem> heldItem(item);
  params.video = catalogue->isVideoAnalog(key);
  // Declared after heldItem, so on return the lock is undone first and the item released after it;
  // the other order could unlock an item that is already gone.
  QVExploreItemLocker lock(item);
  const int type = item->type();
  params.missing = !item->exists();
  if (type == kExploreItemPhoto) {
    auto* photo = static_cast<QVExplorePhoto*>(item);
    params.layered = photo->layerCount() > 1 || photo->path().isQVPhoto();
  }
  // For a video these fields are not written, so the caller's values in params stay; the same goes
  // for the cloud fields when the item is not virtual or sync is inactive.
  if (!params.video && fInfo) {
    params.hasSettings = fInfo->photoHasSettings(key) ? 1 : 0;
    params.stelvoSettings = fInfo->photoHasStelvoSettings(key);
    params.rawPlusJpg = fInfo->photoHasGroupedRawPlusJpg(key);
    params.version = type == kExploreItemVersion;
    QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
    if (item->isVirtual() && engine && engine->isSyncActive()) {
      params.cloudProxy = true;
      params.originalAvailable =
          (type == kExploreItemPhoto || type == kExploreItemVersion) && engine->originalAvailable(item->guid());
    }
  }
  // params.video alone does not prove the item's class. The type test is what makes the cast to
  // QVExploreVideo valid; a video of another type gets no duration.
  if (params.video && type == kExploreItemVideo)
    params.duration = BRUtils::formatVideoDuration(static_cast<QVExploreVideo*>(item)->durationMs());
  if (type == kExploreItemPhoto || type == kExploreItemVersion || type == kExploreItemVideo) {
    auto* media = static_cast<QVExploreMediaItem*>(item);
    params.rating = media->rating();
    // The mask keeps bits 1 and 2 of the flags: 7 becomes 6, and 5 becomes 4.
    params.userFlag = BRUtils::convertUserFlag(media->userFlags() & 6);
    params.label = QVariant(BRUtils::labelNameFromNumber(media->label()));
  }
  // The size after crop and resize comes with the resize module's settings: none here.
  params.cropWidth = 0;
  params.cropHeight = 0;
  return 0;
}

void HMBrowseMetadataDelegate::registerForUpdates(ZarvoBrowserController* controller) {
  if (!controller) return;
  std::lock_guard<std::mutex> hold(fLock);
  fControllers.append(controller);
}

// Called from another thread, it returns only once the controller has left the list and no
// delivery to it is running, so the caller can then delete it. Waiting gives up fLock, which
// deliver() needs to clear fDelivering.
void HMBrowseMetadataDelegate::unregisterForUpdates(ZarvoBrowserController* controller) {
  std::unique_lock<std::mutex> hold(fLock);
  fControllers.removeAll(controller);
  // A delivery to it that is under way ends first (from inside it, there is nothing to wait for).
  fDelivered.wait(hold, [&] { return fDelivering != controller || fDeliveringThread == std::this_thread::get_id(); });
}

int HMBrowseMetadataDelegate::registeredCount() const {
  std::lock_guard<std::mutex> hold(fLock);
  return int(fControllers.size());
}

// Controllers are called without fLock, because one may unregister from inside the call and the
// mutex cannot be taken twice by a thread. fDelivering has room for one controller, so batches are
// expected one at a time.
void HMBrowseMetadataDelegate::deliver(const QList<_QVExploreServiceChange>& changes) {
  QList<ZarvoBrowserController*> controllers;
  {
    std::lock_guard<std::mutex> hold(fLock);
    controllers = fControllers;
  }
  for (int i = 0; i < controllers.size(); ++i) {
    ZarvoBrowserController* controller = controllers.at(i);
    {
      // Still registered (an unregistration since the copy takes it out of this batch).
      std::lock_guard<std::mutex> hold(fLock);
      // The check and the mark share one hold of the lock. Split in two, an unregistration could
      // slip between them, find nothing to wait for, and return just before the delivery starts.
      if (!fControllers.contains(controller)) continue;
      fDelivering = controller;
      fDeliveringThread = std::this_thread::get_id();
    }
    // One update is scheduled per key in each change, without merging: changes with 3 and 2 keys
    // give 5 calls, even when a key occurs in both.
    for (const _QVExploreServiceChange& change : changes)
      for (const QVExploreKey& key : change.keys) updateItem(controller, key);
    {
      // Cleared under the lock and before notify_all, so a waiting unregisterForUpdates wakes to a
      // condition that already holds.
      std::lock_guard<std::mutex> hold(fLock);
      fDelivering = nullptr;
      fDeliveringThread = std::thread::id();
    }
    fDelivered.notify_all();
  }
}

void HMBrowseMetadataDelegate::updateItem(ZarvoBrowserController* controller, const QVExploreKey& key) {
  controller->scheduleBrowserItemMetaDataUpdate(key);
}

void HMBrowseMetadataDelegate::registerWithExploreService() {
  if (fListener) return;
  fListener = new Listener(this);
  QVExploreService* catalogue = QVExploreService::sharedInstanceAddRef();
  if (!catalogue) return;
  catalogue->addListener(fListener, fInterval);
  catalogue->Release();
}

// The listener leaves the catalogue before its reference is released. Resetting fListener makes a
// second call, such as the destructor's, do nothing and lets registerWithExploreService start
// afresh.
void HMBrowseMetadataDelegate::unregisterWithExploreService() {
  if (!fListener) return;
  if (QVExploreService* catalogue = QVExploreService::sharedInstanceAddRef()) {
    catalogue->removeListener(fListener);
    catalogue->Release();
  }
  fListener->Release();
  fListener = nullptr;
}
