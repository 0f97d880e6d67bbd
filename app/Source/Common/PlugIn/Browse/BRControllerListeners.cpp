// The catalogue's change batches as the browse controller hears them: a change to items the
// grid may show asks for one coalesced refresh of the view; a photo's marks changed (rating,
// label, flags) rebuild the badge record of its cell; a photo removed leaves the disk caches;
// a photo whose settings and sidecar disagree is settled by the sidecar conflict timer; the other
// kinds go to the main thread (BRControllerChangeKinds.cpp).
// The preset service's messages: a photo's settings changed or removed renew its cell, and its
// previews unless the change keeps them in step itself; metadata presets changed refresh the
// metadata pane's list.
#include <QSet>

#include <algorithm>
#include <mutex>

#include "BRComputeQueue.h"
#include "BRController.h"
#include "BRControllerESListener.h"
#include "BRControllerNDListener.h"
#include "BRDetailViewCache.h"
#include "BRDevivIzuvaraListener.h"
#include "BRGridController.h"
#include "BRHDRMgr.h"
#include "BRListingChanges.h"
#include "BRMetaDataPane.h"
#include "BRShutdownStandIns.h"
#include "HMLrMigration.h"
#include "HMPhotoSettingsLookup.h"
#include "HMPluginMgr.h"
#include "PCUndoCmdRotate.h"
#include "PendingPresetCloudStubs.h"
#include "QVCoreStackDocSave.h"
#include "QVDevivIzuvara.h"
#include "QVExploreBaseItem.h"
#include "QVExploreKey.h"
#include "QVExploreService.h"
#include "QVExploreServiceChange.h"
#include "QVLog.h"
#include "QVNDService.h"

namespace {
// The sync listener takes the catalogue's batches at most this often.
constexpr int kBRControllerSyncInterval = 200;
}  // namespace

void BRControllerESListener::message(const QList<_QVExploreServiceChange>& changes) {
  if (BRController* controller = fController.load()) controller->message(changes);
}

void BRController::message(const QList<_QVExploreServiceChange>& changes) {
  if (mShutdown) return;
  // Every strategy hears every change: each acts on the container it holds.
  for (const _QVExploreServiceChange& change : changes)
    for (const auto& entry : mViewStrategies) entry.second->exploreMessage(change);
  // A photo or video gone from the catalogue leaves both disk caches and the single-photo view's
  // cache (one of the sync service keeps them: its pictures are the service's to drop).
  for (const _QVExploreServiceChange& change : changes) {
    if (change.kind != _QVExploreServiceChange::kRemoved || !QVExploreService::isKeyPhotoType(change.itemType))
      continue;
    for (const QVExploreKey& key : change.keys) {
      if (!key.isValid() || key.origin() == QVExploreKey::kOriginSync) continue;
      // A deleted row is named by its GUID: its key no longer leads to one.
      if (!change.guid.isEmpty() && change.keys.size() == 1)
        removeDiskKeyFromDiskCaches(change.guid, nullptr);
      else
        removePhotoFromDiskCache(key);
      BRDetailViewCache::sharedInstance()->remove(key);
    }
  }
  // A folder gone from the catalogue is watched no more (the watches are the main thread's).
  for (const _QVExploreServiceChange& change : changes) {
    if (change.kind != _QVExploreServiceChange::kRemoved || change.itemType != kExploreItemFolder) continue;
    QString guid = change.guid;
    if (guid.isEmpty() && change.keys.size() == 1 && mExploreService)
      mExploreService->guidForKey(change.keys[0], &guid);
    if (guid.isEmpty()) continue;
    QMetaObject::invokeMethod(
        this,
        [this, guid] {
          if (mShutdown) return;
          const int rc = unwatchFolder(guid);
          if (rc != 0) QVLogEvent(rc, __FILE__, __LINE__);
        },
        Qt::QueuedConnection);
  }
  // Marks changed: the cells' records are rebuilt on the main thread, where the grid lives.
  QList<QVExploreKey> marked;
  QList<QVExploreKey> rewritten;
  QList<QVExploreKey> conflicted;
  for (const _QVExploreServiceChange& change : changes) {
    const bool media = change.itemType == kExploreItemPhoto || change.itemType == kExploreItemVideo ||
                       change.itemType == kExploreItemVersion;
    if (change.kind == _QVExploreServiceChange::kChanged && media &&
        (change.hints & _QVExploreServiceChange::kHintUserMetadata))
      marked += change.keys;
    if (change.kind == _QVExploreServiceChange::kChanged && media &&
        (change.hints & _QVExploreServiceChange::kHintFileChanged))
      rewritten += change.keys;
    if (change.kind == _QVExploreServiceChange::kChanged && media &&
        (change.hints & _QVExploreServiceChange::kHintSidecarConflict))
      conflicted += change.keys;
  }
  // Kept for the timer when the grid shows them (the grid is the main thread's).
  if (!conflicted.isEmpty())
    QMetaObject::invokeMethod(
        this,
        [this, conflicted] {
          if (mShutdown || !mGridController) return;
          std::lock_guard<std::mutex> lock(mSidecarConflictMutex);
          for (const QVExploreKey& key : conflicted)
            if (mGridController->gridKeysContains(key)) mSidecarConflicts.insert(key);
        },
        Qt::QueuedConnection);
  // A file changed on disk: its item stays (key, marks); the grid's photos get new previews under
  // a new serial, so their cells show the new content once it is rendered.
  if (!rewritten.isEmpty())
    QMetaObject::invokeMethod(
        this, [this, rewritten] { renewChangedFiles(rewritten); }, Qt::QueuedConnection);
  if (!marked.isEmpty())
    QMetaObject::invokeMethod(
        this,
        [this, marked, changes] {
          if (mShutdown || !mGridController) return;
          for (const QVExploreKey& key : marked) mGridController->scheduleBrowserItemMetaDataUpdate(key);
          // A photo's marks set by another command may take it out of a filtered view.
          bool metadata = false;
          for (const _QVExploreServiceChange& change : changes) {
            bool handled = false;
            mGridController->onExploreServiceDataChanged(change, handled);
            metadata = metadata || handled;
          }
          // The keywords pane counts the photos' marks again, once for the batch.
          if (metadata) emit metadataChanged();
        },
        Qt::QueuedConnection);
  // Volumes, keywords, details, new keys and the sync service's states, and the controller's own
  // reaction to what the grid may show: on the main thread, in the batch's order.
  if (std::any_of(changes.cbegin(), changes.cend(), &BRController::catalogueKindWanted))
    QMetaObject::invokeMethod(
        this, [this, changes] { catalogueKindChanges(changes); }, Qt::QueuedConnection);
  bool fromListing = false;
  for (const _QVExploreServiceChange& change : changes) {
    const bool listing = change.kind == _QVExploreServiceChange::kAdded ||
                         change.kind == _QVExploreServiceChange::kRemoved ||
                         change.kind == _QVExploreServiceChange::kRebuildAll;
    if (!listing) continue;
    // The grid's own listing wrote these (its exploration, the reading of what it listed): the
    // folder view it fills already holds them, or takes them in place (the folder strategy).
    if (BRListingChanges::fromListing(change.source)) {
      fromListing = true;
      continue;
    }
    // Queued: the refresh timer lives on the main thread.
    emit needsRefreshView();
    return;
  }
  if (fromListing) QMetaObject::invokeMethod(this, "onListingChanges", Qt::QueuedConnection);
}

void BRController::renewChangedFiles(const QList<QVExploreKey>& keys) {
  if (mShutdown || !mGridController || !mExploreService) return;
  for (const QVExploreKey& key : keys) {
    if (!mGridController->gridKeysContains(key)) continue;
    invalidatePreviewImpl(key, true, true, false);
    QString guid;
    if (mExploreService->guidForKey(key, &guid) == 0 && !guid.isEmpty()) addToReprocessList(guid);
  }
}

void BRController::startResolvingSidecarConflicts() {
  // Only while active: the deactivation stops the timer (a greeting may end after it).
  if (!mShutdown && mActive) mSidecarConflictTimer.start();
}

void BRController::onResolveSidecarConflicts() {
  // Held for the whole run: a photo reported meanwhile waits for the next one.
  std::lock_guard<std::mutex> lock(mSidecarConflictMutex);
  const QSet<QVExploreKey> pending = mSidecarConflicts;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue || pending.isEmpty()) return;
  for (const QVExploreKey& key : pending) {
    const int rc = catalogue->resolveSidecarConflict(key, nullptr);
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    // Settled or not, it leaves the set: a conflict that stays is reported again.
    mSidecarConflicts.remove(key);
  }
}

void BRController::clearSidecarConflicts() {
  std::lock_guard<std::mutex> lock(mSidecarConflictMutex);
  mSidecarConflicts.clear();
}

QList<QVExploreKey> BRController::sidecarConflictsForTesting() const {
  std::lock_guard<std::mutex> lock(mSidecarConflictMutex);
  return QList<QVExploreKey>(mSidecarConflicts.cbegin(), mSidecarConflicts.cend());
}

void BRController::onListingChanges() {
  if (mCurrentViewStrategyType != kBRViewStrategyFolder) onNeedsRefreshView();
}

void BRController::onNeedsRefreshView() {
  if (!mShutdown) mRefreshViewTimer.start();
}

void BRController::onRefreshViewTimer() {
  if (mShutdown) return;
  ++mRefreshViews;
  refreshView();
}

// ---- preset-service and sync listeners ----

void BRControllerNDListener::message(const std::vector<QVNDServiceMsg>& messages) {
  if (BRController* controller = fController.load()) controller->message(messages);
}

void BRController::message(const std::vector<QVNDServiceMsg>& messages) {
  if (mShutdown || messages.empty()) return;
  mPresetBatches.fetch_add(1);
  // The bus's thread: the views, the queue's skip set and the cells are the main thread's.
  QMetaObject::invokeMethod(
      this, [this, messages] { presetMessages(messages); }, Qt::QueuedConnection);
}

void BRController::presetMessages(const std::vector<QVNDServiceMsg>& messages) {
  if (mShutdown || !mExploreService) return;
  // Settings that commands store for a photo whose picture they keep in step themselves: turned,
  // saved by the editing document, moved with its file, or handed over on a module switch.
  static const QStringList kNoReprocess{PCUndoCmdRotate::kContext, HMPluginMgr::kContextSwitch,
                                        HMLrMigration::kLRContext, QVCoreStackDocSave::kChangeContext,
                                        QStringLiteral("ND::updatePath")};
  // The merges store their result's settings and renew it themselves: nothing more is done here.
  static const QStringList kMerges{QString::fromLatin1(BRHDRMgr::kHDRContext),
                                   QString::fromLatin1(BRFocusStackMgr::kFocusStackContext)};
  for (const QVNDServiceMsg& msg : messages) {
    if (mShutdown) return;
    // Metadata presets listed or changed: the metadata pane reads its list again when it holds
    // the preset (204) or shows it (206).
    if (msg.kind == 204 || msg.kind == 206) {
      if (!mMetaDataPane) continue;
      const bool shown = msg.kind == 204 ? mMetaDataPane->listsPreset(msg.presetID)
                                         : msg.presetID == mMetaDataPane->currentPresetGuid();
      if (shown) mMetaDataPane->scheduleRefreshPresetList();
      continue;
    }
    if (msg.kind != 203 && msg.kind != 208) continue;
    QVExploreKey key;
    if (!msg.guid.isEmpty() && mExploreService->keyForGuid(msg.guid, &key) != 0) key = QVExploreKey();
    if (msg.kind == 203) {
      if (kMerges.contains(msg.context)) continue;
      // What the sync service brought down is reprocessed only while the photo is on this machine.
      bool reprocess = !kNoReprocess.contains(msg.context);
      if (reprocess && msg.context == QLatin1String(QVDevivIzuvara::kContext)) {
        bool local = false;
        reprocess = key.isValid() && mExploreService->isLocal(key, &local) == 0 && local;
      }
      if (reprocess) addToReprocessList(msg.guid);
      if (mCompareViewActive) {
        const int rc = compareViewHintSettingsChanged(msg.guid);
        if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      }
    } else {
      // Settings removed: the photo may be reprocessed again; its settings kinds are gone.
      if (mComputeQueue) mComputeQueue->removeSkip(msg.guid);
      if (key.isValid()) HMPhotoSettingsLookup::sharedInstance()->clearPhotoSettings(key);
    }
    if (key.isValid() && mGridController && mGridController->gridKeysContains(key))
      mGridController->scheduleBrowserItemMetaDataUpdate(key);
  }
}

void BRController::startServiceListeners() {
  // The preset service and its listener.
  mNDService = QVNDService::sharedInstanceAddRef();
  if (mNDService) {
    mNDListener = new BRControllerNDListener(this);
    mNDService->addListener(mNDListener);
  }
  // The sync listener when sync can be used; it hears the catalogue only when there is one.
  if (HMDevivIzuvaraConfig::sharedInstance()->canBeUsed()) {
    mCloudListener = new BRDevivIzuvaraListener(this);
    if (mExploreService) {
      mExploreService->addListener(mCloudListener, kBRControllerSyncInterval);
      mCloudListenerRegistered = true;
    }
  }
}

// Each listener is unregistered first (once that returns no batch is being delivered to it),
// then its back-pointer cleared, then let go.
void BRController::stopPresetListener() {
  if (!mNDListener) return;
  if (mNDService) mNDService->removeListener(mNDListener);
  mNDListener->clearController();
  mNDListener->Release();
  mNDListener = nullptr;
}

void BRController::stopSyncListener() {
  if (!mCloudListener) return;
  if (mCloudListenerRegistered && mExploreService) mExploreService->removeListener(mCloudListener);
  mCloudListenerRegistered = false;
  mCloudListener->clearController();
  mCloudListener->Release();
  mCloudListener = nullptr;
}

void BRController::releasePresetService() {
  if (mNDService) mNDService->Release();
  mNDService = nullptr;
}
