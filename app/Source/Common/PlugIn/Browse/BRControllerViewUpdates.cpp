// The browse view after file operations: cached pictures re-keyed to a photo's new key, the
// single-photo view and the info navigator following a rename, the location following a folder
// renamed over it, and the items a restore brought back selected.
#include "BRBrowseOptionsBar.h"
#include "BRController.h"
#include "BRDetailViewIterator.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRViewLocation.h"
#include "HMFileOpMsg.h"
#include "QVExploreService.h"
#include "QVImageCache.h"
#include "QVLog.h"
#include "QVPreviewSvcParams.h"

namespace {
void BRViewUpdatesLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

// A folder path without its trailing separators ("/" stays).
QString BRViewUpdatesFolder(const QString& path) {
  QString clean = path;
  while (clean.size() > 1 && clean.endsWith(QLatin1Char('/'))) clean.chop(1);
  return clean;
}
}  // namespace

int BRController::updatePhotoPath(const QVExploreKey& oldKey, const QVExploreKey& newKey) {
  const QString oldPK = QVPreviewSvcParams::makeDiskCachePKFromExploreKey(oldKey);
  const QString newPK = QVPreviewSvcParams::makeDiskCachePKFromExploreKey(newKey);
  // A photo the caches know under the same key already has nothing to move.
  if (oldPK.isEmpty() || newPK.isEmpty() || oldPK == newPK) return 0;
  for (QVImageCache* cache : {browseCache(), watchedCache()}) {
    if (!cache) continue;
    // The first failure leaves the caches after it as they were.
    if (const int err = cache->updatePath(oldPK, newPK)) {
      BRViewUpdatesLog(err, __FILE__, __LINE__);
      return err;
    }
  }
  return 0;
}

void BRController::updateViewAfterFileRename(const QVExploreKey& oldKey, const QVExploreKey& newKey) {
  if (!newKey.isValid()) return;
  // The single-photo view shows the photo's new name above it.
  if (mDetailViewActive && mBrowseOptionsBar && mBrowseModel)
    mBrowseOptionsBar->appendText(mBrowseModel->labelForItem(newKey, 3));
  if (mInfoNavigatorKey.isValid() && mInfoNavigatorKey == newKey) onUpdateMetaDataInfo({newKey});
  if (mDetailViewIterator && oldKey.isValid() && oldKey != newKey) mDetailViewIterator->rekey(oldKey, newKey);
  trace(QStringLiteral("browse: renamed %1 shown %2")
            .arg(mBrowseModel ? mBrowseModel->labelForItem(newKey, 3) : QString())
            .arg(mBrowseOptionsBar ? mBrowseOptionsBar->appendedText() : QString()));
}

void BRController::updateViewAfterVersionRename(const QVExploreKey& key) { updateViewAfterFileRename({}, key); }

void BRController::updateViewAfterFolderRename(const QString& viewPath, const QString& oldPath,
                                               const QString& newPath) {
  const QString view = BRViewUpdatesFolder(viewPath);
  const QString from = BRViewUpdatesFolder(oldPath);
  const QString to = BRViewUpdatesFolder(newPath);
  if (view.isEmpty() || from.isEmpty() || to.isEmpty() || from == to) return;
  // The folder itself or one inside it: "/a/bc" does not lie in "/a/b".
  const bool inside = view == from || view.startsWith(from == QLatin1String("/") ? from : from + QLatin1Char('/'));
  if (!inside) return;
  const QString moved = to + view.mid(from == QLatin1String("/") ? 0 : from.size());
  // The view opens the same folder under its new path (the location stored with it).
  openPath(QVQtPath(moved, true));
}

int BRController::setSelectionForRestore(const HMFileOpMsg& message) {
  if (!mExploreService) return 1063;
  QList<QVExploreKey> restored;
  int result = 0;
  for (const HMFileOpItemGroup& group : message.groups)
    for (const HMFileOpItem& item : group.items) {
      if (!item.finalKey.isValid()) continue;
      QVQtPath path;
      int32_t type = 0;
      result = mExploreService->pathFromKey(item.finalKey, &path, &type);
      BRViewUpdatesLog(result, __FILE__, __LINE__);
      // A key that no longer leads to a known item is left out.
      if (result == 0 && type != 0 && !restored.contains(item.finalKey)) restored << item.finalKey;
    }
  // Only the grid selects them: the single-photo, compare and map views keep their photo.
  if (mDetailViewActive || mCompareViewActive || mMapViewActive || restored.isEmpty() || !mGridController)
    return result;
  mGridController->clearSelection();
  mGridController->selectKeys(restored, restored.first());
  mGridController->scrollToIndex(mGridController->indexOfKey(restored.first()));
  trace(QStringLiteral("browse: restored %1 selected").arg(restored.size()));
  return result;
}
