// The catalogue's change kinds beyond the listing and the marks, as the browse controller reacts
// to them on the main thread: volumes that came or went, keywords made, items' details changed,
// items given a new key, the sync service's reset, coming online and search types, and another
// process's commit (the marks shown read again).
#include "BRController.h"
#include "BRDetailViewController.h"
#include "BRFilmstripLeader.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRViewLocation.h"
#include "HMSettings.h"
#include "IFilmstripFollower.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVExploreServiceChange.h"

namespace {

// Grid refreshes asked by catalogue changes wait this long, so a burst gives one.
constexpr int kBRChangeKindsRefreshDelay = 500;

// Whether path lies at or below root (whole names compared: "/media/a" holds "/media/a/x", not
// "/media/ab").
bool BRChangeKindsPathWithin(const QString& path, const QString& root) {
  if (root.isEmpty() || !path.startsWith(root)) return false;
  return path.size() == root.size() || root.endsWith(QLatin1Char('/')) || path.at(root.size()) == QLatin1Char('/');
}

}  // namespace

bool BRController::catalogueKindWanted(const _QVExploreServiceChange& change) {
  using Change = _QVExploreServiceChange;
  switch (change.kind) {
    case Change::kAdded:
    case Change::kRemoved:
      return (change.hints & Change::kHintMetadata) != 0;
    case Change::kChanged:
      return change.otherKey.isValid() || change.hints == Change::kHintPath || (change.hints & Change::kHintMetadata);
    case Change::kVolumeOnline:
    case Change::kVolumeOffline:
    case Change::kKeyword:
    case Change::kDetailsChanged:
    case Change::kSyncReset:
    case Change::kSyncOnline:
    case Change::kSyncSearchTypes:
    case Change::kSyncDetailsChanged:
    case Change::kOutsideCommit:
      return true;
    default:
      return false;
  }
}

void BRController::catalogueKindChanges(const QList<_QVExploreServiceChange>& changes) {
  using Change = _QVExploreServiceChange;
  for (const Change& change : changes) {
    if (mShutdown) return;
    // Without a grid only the sync service's coming online is heard.
    if (!mGridController && change.kind != Change::kSyncOnline) continue;
    const QVExploreKey key = change.keys.isEmpty() ? QVExploreKey() : change.keys.first();
    switch (change.kind) {
      case Change::kDetailsChanged:
      case Change::kSyncDetailsChanged: {
        const bool refresh = change.kind == Change::kDetailsChanged ? (change.hints & Change::kHintDetails) != 0
                                                                    : change.hints == Change::kHintMetadata;
        if (!refresh) break;
        for (const QVExploreKey& item : change.keys) {
          if (!mGridController->gridKeysContains(item)) continue;
          mGridController->scheduleBrowserItemMetaDataUpdate(item);
          BRFilmstripLeader* leader = mGridController->filmstripLeader();
          if (IFilmstripFollower* strip = leader ? leader->follower() : nullptr) strip->itemMetadataChanged(item);
        }
        break;
      }
      case Change::kChanged:
        // The item was given a new key: its cell follows.
        if (change.otherKey.isValid() && key.isValid() && change.otherKey != key)
          mGridController->scheduleRekey(change.otherKey, key);
        onExploreServiceDataChanged(change);
        break;
      case Change::kAdded:
      case Change::kRemoved:
      case Change::kVolumeOnline:
      case Change::kVolumeOffline:
        onExploreServiceDataChanged(change);
        break;
      case Change::kKeyword:
        if (change.hints & Change::kHintNewKeyword) emit newKeyword(change.name);
        break;
      case Change::kSyncReset:
        emit zelksyncReset();
        break;
      case Change::kSyncOnline:
        if (mGridController) onExploreServiceDataChanged(change);
        emit syncOnline();
        emit onUpdateFilterSearchTypeSignal();
        break;
      case Change::kSyncSearchTypes:
        emit onUpdateFilterSearchTypeSignal();
        break;
      case Change::kOutsideCommit:
        renewShownMarks();
        // Another program's change may move photos into or out of what a search lists (a day of
        // the Dates pane, a smart album): the search runs again.
        if (mCurrentViewStrategyType == kBRViewStrategySearch || mCurrentViewStrategyType == kBRViewStrategySmartAlbum)
          onNeedsRefreshView();
        break;
      default:
        break;
    }
  }
}

void BRController::renewShownMarks() {
  // Only the cells on the screen (and the strip's) are read again: the others read their marks
  // when they are next shown.
  const QList<QVExploreKey> shown = mGridController->visibleKeys();
  BRFilmstripLeader* leader = mGridController->filmstripLeader();
  IFilmstripFollower* strip = leader ? leader->follower() : nullptr;
  for (const QVExploreKey& item : shown) {
    mGridController->scheduleBrowserItemMetaDataUpdate(item);
    if (strip) strip->itemMetadataChanged(item);
  }
  const QVExploreKey most = mGridController->mostSelectedKey();
  if (most.isValid()) emit scheduleMetadataUpdate({most});
  if (mDetailViewController && mDetailViewActive) mDetailViewController->updateMetadata();
  notifySecondaryWindowsOfMetadata();
  trace(QStringLiteral("browse: outside commit, %1 cells read again").arg(shown.size()));
}

void BRController::onExploreServiceDataChanged(const _QVExploreServiceChange& change) {
  using Change = _QVExploreServiceChange;
  if (mShutdown || !mGridController) return;
  ++mCatalogueChangesHeard;
  const QVExploreKey key = change.keys.isEmpty() ? QVExploreKey() : change.keys.first();
  const QVExploreKey lastSelected = mGridController->mostSelectedKey();
  if (change.kind == Change::kVolumeOffline) {
    // The location shown lies on the volume that went: the default location opens instead.
    const QVExploreKey here = mLocation ? mLocation->key() : QVExploreKey();
    if (here.isValid() && key.isValid() && mBrowseModel) {
      const QString gone = mBrowseModel->getObjectPathByID(key).path();
      const QString shown = mBrowseModel->getObjectPathByID(here).path();
      if (BRChangeKindsPathWithin(shown, gone)) emit selectDefaultPathSignal();
    }
  } else if (lastSelected.isValid() && change.keys.contains(lastSelected) && mExploreService &&
             QVExploreService::isKeyPhotoType(change.itemType) && (change.hints & Change::kHintMetadata)) {
    // What the metadata pane and the info navigator show of the last selected photo changed.
    emit scheduleMetadataUpdate({lastSelected});
  }
  switch (change.kind) {
    case Change::kVolumeOffline:
      if (key.isValid() && mGridController->doesGridContainItemsInVolume(key))
        mGridController->scheduleRefreshGrid(kBRChangeKindsRefreshDelay);
      break;
    case Change::kVolumeOnline:
      // Results that were offline may be reachable again.
      if (mGridController->offlineMatches() > 0 &&
          (mCurrentViewStrategyType == kBRViewStrategyAlbum || mCurrentViewStrategyType == kBRViewStrategySearch ||
           mCurrentViewStrategyType == kBRViewStrategySmartAlbum))
        mGridController->scheduleRefreshGrid(kBRChangeKindsRefreshDelay);
      break;
    case Change::kChanged:
      // A photo renamed while raw and JPEG pairs are grouped may pair (or unpair) now.
      if (QVExploreService::isPhotoAnalog(change.itemType) && mCurrentViewStrategyType != kBRViewStrategySearch &&
          change.hints == Change::kHintPath && HMSettings::sharedInstance()->groupRawPlusJpg())
        mGridController->scheduleRefreshGrid(kBRChangeKindsRefreshDelay);
      break;
    default:
      break;
  }
}
