// The smart-album strategy: open and leave with the date albums' sort switch, the stored search
// as the listing's scope, searches and filters, watched folders and the album's changes.
#include "BRSmartAlbumViewStrategy.h"

#include "BRSearchDlg.h"
#include "BRViewLocation.h"
#include "IBRController.h"
#include "QVExploreBaseItem.h"
#include "QVExplorePhoto.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSmartAlbum2.h"
#include "QVExploreSortParams.h"
#include "QVLog.h"

namespace {
void BRSmartAlbumStrategyLog(int rc, const char* file, int line) {
  // 0 and 1007 are not logged; other codes go out with the caller's file and line.
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}
}  // namespace

BRSmartAlbumViewStrategy::~BRSmartAlbumViewStrategy() {
  if (mSmartAlbum) mSmartAlbum->Release();
}

// Null and items of other types answer false. A caller passing mSmartAlbum must hold mAlbumLock,
// as another thread may ask for it.
bool BRSmartAlbumViewStrategy::isDateAlbum(const QVExploreBaseItem* item) {
  const auto* album = dynamic_cast<const QVExploreSmartAlbum2*>(item);
  return album && album->albumType() == QVExploreSmartAlbum2::kDateAlbum;
}

// Refuses in two cases: without a controller, and when a date album is open and the selection
// includes a smart album. Photos selected in a date album, or smart albums selected elsewhere, are
// allowed.
bool BRSmartAlbumViewStrategy::deleteOrRename() const {
  if (!mController) return false;
  bool dateAlbum = false;
  {
    std::lock_guard<std::mutex> lock(mAlbumLock);
    dateAlbum = isDateAlbum(mSmartAlbum);
  }
  return !dateAlbum || !selectionIncludesType(kSmartAlbumItemType);
}

int BRSmartAlbumViewStrategy::open(BRViewLocation* where) {
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (service && where) {
    QVExploreBaseItem* album = nullptr;
    const int rc = service->readSmartAlbumCopy(where->key(), &album);
    BRSmartAlbumStrategyLog(rc, __FILE__, __LINE__);
    {
      std::lock_guard<std::mutex> lock(mAlbumLock);
      if (mSmartAlbum) mSmartAlbum->Release();
      // On success the reference moves to mSmartAlbum, so album must not be released again below.
      // On failure it stays with the local pointer, which is released after the lock.
      mSmartAlbum = rc == 0 ? album : nullptr;
      mAlbumGuid = mSmartAlbum ? mSmartAlbum->guid() : QString();
    }
    if (rc != 0 && album) album->Release();
    if (rc == 0 && album) {
      where->set(BRViewLocation::kSmartAlbum, where->key(), album->name());
      // Going from date album A to date album B saves nothing new, because the first save still
      // stands. With name order before A, opening a plain album after B brings name order back.
      if (isDateAlbum(album)) {
        saveSortOrderType();
      } else {
        // Restoring comes before the test for custom order, so that a custom order saved ahead of
        // a date album is caught too and turned into name order.
        restoreSortOrderType();
        // A smart album has no custom order of its own.
        if (mController && mController->sortType() == QVExploreSortParams::kSortCustom) {
          auto* sort = new QVExploreSortParams();
          sort->setSortType(QVExploreSortParams::kSortName);
          mController->setSortParams(*sort, false);
          sort->Release();
        }
      }
      rebuildBreadcrumbs();
    } else if (rc == 0) {
      QVLogEvent(1016, __FILE__, __LINE__);
    }
  }
  if (service) service->Release();
  return watchAllSmartAlbumFolders();
}

void BRSmartAlbumViewStrategy::deactivate() {
  unwatchPaths();
  {
    std::lock_guard<std::mutex> lock(mAlbumLock);
    if (mSmartAlbum) mSmartAlbum->Release();
    // With the pointer null, exploreMessage returns early for messages that arrive after leaving.
    mSmartAlbum = nullptr;
    mAlbumGuid.clear();
  }
  // Does nothing unless a date album had saved an order.
  restoreSortOrderType();
}

QVExploreSearchNode* BRSmartAlbumViewStrategy::createSearchParams() {
  QVExploreSearchNode* node = BRViewStrategy::createSearchParams();
  // A search in progress takes precedence over the album's stored one; otherwise the base's node
  // is given back and replaced.
  if (mController && mController->isSearch(node)) return node;
  if (node) node->Release();
  std::lock_guard<std::mutex> lock(mAlbumLock);
  const auto* album = dynamic_cast<const QVExploreSmartAlbum2*>(mSmartAlbum);
  if (album && album->searchNode()) {
    // The changes below are made to a copy, so the album's stored search keeps its own values. A
    // stored kind of 0 becomes 5 for a date album and 4 for another; a kind already set, say 2, is
    // kept.
    QVExploreSearchNode* copy = album->searchNode()->deepCopy();
    copy->setSourceOnline(true);
    // A smart album's node, whoever stored it, lists the smart album and is no free search.
    if (copy->kind() == 0) copy->setKind(isDateAlbum(album) ? 5 : 4);
    return copy;
  }
  // Reached when no smart album is held or it has no stored search.
  return BRSearchDlg::sharedInstance()->createSearchParams();
}

void BRSmartAlbumViewStrategy::searchAdvanced(QVExploreSearchNode* node, BRSearchMode mode) {
  if (!mResultsLoaded) {
    QVExploreKey key;
    {
      // Only the key is read under the lock. mAlbumLock is not recursive, so holding it across
      // openSmartAlbum would deadlock if that call came back to code that locks it.
      std::lock_guard<std::mutex> lock(mAlbumLock);
      if (mSmartAlbum) key = mSmartAlbum->key();
    }
    if (key.isValid()) {
      const int rc = openSmartAlbum(key);
      BRSmartAlbumStrategyLog(rc, __FILE__, __LINE__);
    }
    mResultsLoaded = true;
  }
  // The mark is set on the caller's own node, not on a copy.
  if (node) node->setCatalog(true);
  if (mode == kBRSearchModeSearch) {
    auto* empty = new QVExploreSearchNode();
    performSearchAdvanced(node, empty);
    empty->Release();
  } else {
    performFilterAdvanced(node);
  }
  mResultsLoaded = true;
  rebuildBreadcrumbs();
}

void BRSmartAlbumViewStrategy::exploreMessage(const _QVExploreServiceChange& change) {
  QString guid;
  {
    std::lock_guard<std::mutex> lock(mAlbumLock);
    if (!mSmartAlbum) return;
    // The GUID is copied so that the lock is free again before the results are searched and the
    // controller is called.
    guid = mAlbumGuid;
  }
  if (!mController) return;
  if (change.kind == _QVExploreServiceChange::kChanged && change.itemType == kSmartAlbumItemType &&
      !guid.isEmpty() && change.guid == guid) {
    const QVExploreKey hint = change.hintKeys.isEmpty() ? QVExploreKey() : change.hintKeys.first();
    // The hints are compared as whole values, not bit by bit: 8 refreshes only if the key is among
    // the results, 4 only if it is not, and 12 would take the full refresh. A 4 for a photo
    // already listed therefore costs nothing.
    if (change.hints == 8) {
      if (resultContains(hint)) mController->scheduleRefreshView(100);
    } else if (change.hints == 4) {
      if (!resultContains(hint)) mController->scheduleRefreshView(100);
    } else {
      mController->refreshViewFromAnyThread();
    }
    return;
  }
  if (change.kind == _QVExploreServiceChange::kRemoved && QVExploreService::isPhotoAnalog(change.itemType)) {
    for (const QVExploreKey& key : change.keys) {
      if (resultContains(key)) {
        // A removed photo waits longer than an album change, 1000 against 100, and the first one
        // found is enough.
        mController->scheduleRefreshView(1000);
        return;
      }
    }
  }
}

void BRSmartAlbumViewStrategy::saveSortOrderType() {
  // A second save would store the capture order set below in place of the user's.
  if (mSortTypeSaved || !mController) return;
  mSortTypeSaved = true;
  mSavedSortType = mController->sortType();
  auto* sort = new QVExploreSortParams();
  sort->setSortType(QVExploreSortParams::kSortCapture);
  mController->setSortParams(*sort, true);
  sort->Release();
}

void BRSmartAlbumViewStrategy::restoreSortOrderType() {
  // Without a controller the saved flag stays set, so a later call can still restore the order.
  if (!mSortTypeSaved || !mController) return;
  auto* sort = new QVExploreSortParams();
  sort->setSortType(mSavedSortType);
  mController->setSortParams(*sort, true);
  sort->Release();
  mSortTypeSaved = false;
}

// Gathers the distinct folders of the photos shown: 300 photos from two folders give two keys. On
// a failed read the set holds only what was found so far, so callers must check the code before
// using it.
int BRSmartAlbumViewStrategy::getParentKeys(QSet<QVExploreKey>& parents) {
  parents.clear();
  const QList<QVExploreKey> keys = getKeysInCachedResults();
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return 1063;
  int rc = 0;
  for (const QVExploreKey& key : keys) {
    QVExploreBaseItem* item = nullptr;
    rc = service->readCopy(key, 0, &item);
    if (rc != 0) {
      BRSmartAlbumStrategyLog(rc, __FILE__, __LINE__);
      break;
    }
    if (item && QVExploreService::isPhotoAnalog(item->type()) && item->parentKey().isValid())
      parents.insert(item->parentKey());
    if (item) item->Release();
  }
  service->Release();
  return rc;
}

int BRSmartAlbumViewStrategy::watchAllSmartAlbumFolders() {
  // With no results cached there is nothing to watch, and that counts as success.
  if (getKeysInCachedResults().isEmpty()) return 0;
  QSet<QVExploreKey> parents;
  int rc = getParentKeys(parents);
  if (rc != 0) return rc;
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return 1063;
  for (const QVExploreKey& key : std::as_const(parents)) {
    QVExploreBaseItem* folder = nullptr;
    rc = service->readFolderCopy(key, &folder);
    // A folder that reads as null without an error is skipped and the loop goes on. An error from
    // the read or the watch ends it, leaving the paths already watched in place until
    // unwatchPaths.
    if (rc == 0 && folder) rc = watchPath(folder->path());
    if (folder) folder->Release();
    if (rc != 0) {
      BRSmartAlbumStrategyLog(rc, __FILE__, __LINE__);
      break;
    }
  }
  service->Release();
  return rc;
}
