// The compare controller's selection side: which photos are compared (at most fifteen, the box
// beyond), the policy that keeps the grid within that limit, the item set rebuilt from the grid's
// selection, the selection the iterator moves, preview errors, messages and the title's suffix.

#include <algorithm>
#include <mutex>

#include "BRCompareController.h"
#include "BRCompareViewController.h"
#include "BRCompareViewItem.h"
#include "BRCompareViewItems.h"
#include "BRCompareViewLayer.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "IBRController.h"
#include "KTZHost.h"
#include "QVCoreView.h"
#include "QVCoreViewDataProvider.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "ZarvoMessageBox.h"

// ---- the selection the iterator moves: the grid's ----

QList<QVExploreKey> BRCompareController::selectedKeys() const {
  BRGridController* grid = fBrowse ? fBrowse->gridController() : nullptr;
  if (!grid) return {};
  // The sorted order matters beyond display: selectionChange numbers the items by it and, past the
  // limit, keeps the first fifteen photos.
  QList<QVExploreKey> keys = grid->selectionKeys();
  // In the grid's order.
  std::stable_sort(keys.begin(), keys.end(),
                   [grid](const QVExploreKey& a, const QVExploreKey& b) { return grid->indexOfKey(a) < grid->indexOfKey(b); });
  return keys;
}

QVExploreKey BRCompareController::currentKey() const {
  BRGridController* grid = fBrowse ? fBrowse->gridController() : nullptr;
  // An invalid key means no grid or nothing selected, and selectionChange then empties the view.
  return grid ? grid->mostSelectedKey() : QVExploreKey();
}

void BRCompareController::applyChanges(const QList<QVSelectionKeyStatePair>& changes, const void*) {
  BRGridController* grid = fBrowse ? fBrowse->gridController() : nullptr;
  if (!grid) return;
  // The changes are worked out on a local list and reach the grid in a single selectKeys call, so
  // it never sees a half-applied selection.
  QList<QVExploreKey> keys = selectedKeys();
  QVExploreKey most = currentKey();
  for (const QVSelectionKeyStatePair& change : changes) {
    if (change.second == kQVSelectionStateNone) {
      keys.removeAll(change.first);
      if (most == change.first) most = QVExploreKey();
      continue;
    }
    if (!keys.contains(change.first)) keys.append(change.first);
    if (change.second == kQVSelectionStateMostSelected) most = change.first;
  }
  // Changes that would leave nothing selected are dropped, and the grid keeps what it had.
  if (keys.isEmpty()) return;
  // With A, B and C selected and B the most selected, removing B leaves no most-selected key, so
  // the last one, C, takes over.
  grid->selectKeys(keys, most.isValid() ? most : keys.last());
}

// ---- entering and the limit ----

bool BRCompareController::findStartingSelection() {
  BRGridController* grid = fBrowse ? fBrowse->gridController() : nullptr;
  if (!grid) return false;
  QList<QVExploreKey> keys = grid->selectionKeys();
  int photos = 0, folders = 0, layered = 0, extras = 0;
  fBrowse->countKeyCollectionByAttribute(keys, photos, folders, layered, extras);
  // Photos are counted, not keys: a selection holding only folders counts as empty and is replaced
  // by the first photo.
  if (photos <= 0) {
    const QVExploreKey first = fBrowse->makeFirstSelectedItem();
    if (!first.isValid()) {
      QVLogEvent(1003, __FILE__, __LINE__);
      return false;
    }
    grid->selectKeys({first}, first);
    return true;
  }
  if (photos > kMaxPhotos) {
    showMaxCompareViewPhotosReachedDialog();
    return false;
  }
  return true;
}

bool BRCompareController::canChangeSelection(int added) {
  BRGridController* grid = fBrowse ? fBrowse->gridController() : nullptr;
  int photos = 0, folders = 0, layered = 0, extras = 0;
  if (grid && fBrowse) fBrowse->countKeyCollectionByAttribute(grid->selectionKeys(), photos, folders, layered, extras);
  // Fourteen photos and one more make fifteen, which is allowed; one more shows the box. A total
  // of 0 is refused too, but without the box.
  const int total = added + photos;
  if (total > kMaxPhotos) showMaxCompareViewPhotosReachedDialog();
  return selectionCountAllowed(total);
}

void BRCompareController::showMaxCompareViewPhotosReachedDialog() {
  KTZHost* host = fBrowse ? fBrowse->host() : nullptr;
  ZarvoMessageBox::warning(host ? host->hostWindow() : nullptr, tr("Too Many Photos for View"),
                           tr("The maximum number of photos in Compare View is %1.  Please deselect some photos and "
                              "try again.")
                               .arg(kMaxPhotos),
                           ZarvoMessageBox::Ok);
}

// ---- the item set ----

void BRCompareController::selectionDidChange() {
  // Nothing is rebuilt here. The tickle lets a burst of selection changes be handled together, and
  // an inactive view ignores them.
  if (fActive) fCoalescer.tickle();
}

int BRCompareController::selectionChange() {
  std::lock_guard<std::recursive_mutex> lock(fItemsLock);
  if (!fActive || !fItems) return 0;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return 1063;
  BRGridController* grid = fBrowse ? fBrowse->gridController() : nullptr;
  const QList<QVExploreKey> keys = selectedKeys();
  const QVExploreKey most = currentKey();
  if (!most.isValid()) {
    unload();
    updateMessage();
    return 0;
  }
  hideMessage();
  // The items are marked and swept: all start as unused, the loop below claims those still
  // selected, and the rest are removed at the end. A photo that stays keeps its item and the
  // pictures it has loaded.
  fItems->markAllNotInUse();
  for (const auto& [key, item] : fItems->items()) item->mostSelected = false;
  int index = 0;
  int rc = 0;
  for (const QVExploreKey& key : keys) {
    // Folders and other containers are passed over without using up an index, so the photos stay
    // numbered without gaps.
    if (grid && grid->isContainer(key)) continue;
    if (index >= kMaxPhotos) break;
    BRCompareViewItem* item = fItems->find(key);
    if (!item) {
      item = new BRCompareViewItem(key);
      QString guid;
      if (catalogue->guidForKey(key, &guid) == 0) item->guid = guid;
      // A replaced provider goes to the pending list instead of being released on the spot, since
      // buildLoaded may swap providers on a load thread.
      item->docCtrlrReleaser = [this](QVCoreViewDataProvider* provider) { addPendingRelease(provider); };
      fItems->add(item);
      // The item is still used below, so from here on it is the set's reference that keeps it
      // alive.
      item->Release();
    }
    item->inUse = true;
    item->index = index++;
    // A photo that cannot start loading leaves the others loading; the first code is answered.
    if (item->needsToLoad()) {
      const int loaded = loadItem(item, true);
      QV_LOG_EVENT(loaded);
      if (rc == 0) rc = loaded;
    }
  }
  // The old key has to be read before setMostSelected replaces it; the comparison at the end
  // decides whether the title and the browse module hear of a change.
  const QVExploreKey previous = fItems->mostSelectedKey();
  fItems->setMostSelected(most);
  // The sweep walks a separate vector, so removing items from the set does not disturb the loop.
  std::vector<BRCompareViewItem*> sorted;
  fItems->itemsSortedByIndex(sorted);
  for (BRCompareViewItem* item : sorted) {
    if (item->inUse) continue;
    // A photo that left: its render stops, its commands go.
    QV_LOG_EVENT(cancelItemLoad(item));
    removeCommands(item->key);
    {
      // A leftover entry would make loadEmbeddedJpegItem believe a request is still under way, and
      // the photo would get no embedded preview when selected again.
      std::lock_guard<std::mutex> jobs(fEmbeddedJobsMutex);
      fEmbeddedJobs.remove(item->key);
    }
    // Removal comes last because it may drop the item's last reference, and the steps above still
    // need its job and key.
    fItems->remove(item->key);
  }
  updateCompareViewItems();
  if (previous != most && fBrowse) {
    fBrowse->notifySelectionChanged();
    emit titleChanged();
  }
  return rc;
}

int BRCompareController::updateCompareViewItems() {
  std::lock_guard<std::recursive_mutex> lock(fItemsLock);
  if (!fViewController || !fItems) return 0;
  BRCompareViewItems* copy = nullptr;
  const int rc = fItems->createCopy(copy);
  if (rc == 0) {
    // The view gets a copy, so later changes to the controller's set reach it only through another
    // call of this method.
    fViewController->setCompareItems(copy);
    if (BRCompareViewLayer* layer = fViewController->mostSelectedLayer())
      updateZoomSliderByMag(fViewController->screenMagForLayer(layer));
  } else {
    QV_LOG_EVENT(rc);
  }
  if (copy) copy->Release();
  return rc;
}

int BRCompareController::unload() {
  if (fViewController) {
    // The view is emptied before the items are cleared, so it does not go on showing photos whose
    // items are gone.
    fViewController->clearViewContents();
    fViewController->setCompareItems(nullptr);
  }
  // When selectionChange calls this method it already holds the lock, which works because the
  // mutex is recursive.
  std::lock_guard<std::recursive_mutex> lock(fItemsLock);
  if (fItems) fItems->clear();
  return 0;
}

void BRCompareController::deselectMostSelectedItem() {
  std::lock_guard<std::recursive_mutex> lock(fItemsLock);
  BRCompareViewItem* item = fItems ? fItems->mostSelectedItem() : nullptr;
  // At least two photos are needed, so the last one compared cannot be deselected this way.
  if (!item || fItems->count() < 2 || !item->key.isValid() || !fIterator) return;
  fIterator->deselectBrowseItem(item->key, false);
}

bool BRCompareController::selectNextBrowseItem() { return fIterator && fIterator->selectNextBrowseItem(); }

bool BRCompareController::selectPreviousBrowseItem() { return fIterator && fIterator->selectPreviousBrowseItem(); }

bool BRCompareController::hasKey(const QVExploreKey& key) {
  std::lock_guard<std::recursive_mutex> lock(fItemsLock);
  return fItems && fItems->find(key);
}

QVExploreKey BRCompareController::currentPhoto() {
  std::lock_guard<std::recursive_mutex> lock(fItemsLock);
  BRCompareViewItem* item = fItems ? fItems->mostSelectedItem() : nullptr;
  return item ? item->key : QVExploreKey();
}

// ---- the preview service ----

void BRCompareController::previewReady(const QVPreviewSvcInfo&) {}

void BRCompareController::previewError(const QVPreviewSvcInfo& info) {
  std::lock_guard<std::recursive_mutex> lock(fItemsLock);
  BRCompareViewItem* item = fItems ? fItems->find(info.key) : nullptr;
  // Only the photo's pending request: an older one of the same photo changes nothing.
  if (!item || item->previewJobID == 0 || item->previewJobID != info.jobNumber) return;
  // A picture already shown stays when its better render fails (decided when the command runs).
  queueCommand(kCmdUnavailable, item->key, false, true);
  // Clearing the number makes a second report of the same failure fall out at the test above, and
  // leaves cancelItemLoad nothing to cancel.
  item->previewJobID = 0;
}

// Loads already queued are not touched; loadItem reads the mode the next time it runs.
void BRCompareController::onPreviewModeChanged(int mode) { fPreviewMode = mode; }

// ---- messages and the title ----

void BRCompareController::updateMessage() {
  // The text appears only when no photo is current; it depends on how many photos the browse view
  // has and on whether a search or filter is active.
  if (currentPhoto().isValid()) {
    hideMessage();
    return;
  }
  showMessage(BRViewMessage::emptyText(fBrowse ? fBrowse->viewPhotosCount() : 0,
                                       fBrowse && fBrowse->searchOrFilterActive()));
}

void BRCompareController::showMessage(const QString& text) {
  // An inactive view shows no text, while hideMessage works in either state and can still take one
  // down.
  if (fActive) fMessage.show(fView, text);
}

void BRCompareController::hideMessage() { fMessage.hide(); }

QString BRCompareController::messageText() const { return fMessage.text(); }

QString BRCompareController::windowTitleSuffix() {
  const QVExploreKey key = currentPhoto();
  // The suffix stays empty without a current photo, without a browse model, or when the model
  // knows no path for the key.
  if (!key.isValid() || !fBrowse || !fBrowse->browseModel()) return {};
  const QVQtPath path = fBrowse->browseModel()->getObjectPathByID(key);
  if (path.isEmpty()) return {};
  return path.filename() + QLatin1Char(' ') + aspectSuffix();
}
