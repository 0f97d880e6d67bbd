// The main grid's catalogue changes: folder cells redrawn, photos whose metadata another command
// changed checked against the filter again.
#include "BRGridController.h"
#include "IBRController.h"
#include "QVExploreService.h"
#include "QVExploreServiceChange.h"
#include "QVLog.h"

namespace {

// The source text of the grid's own metadata edits (they re-filter their keys themselves).
constexpr char kBRGridOwnEditSource[] = "BRUndoCmdEditMetaData";
// A folder change that changes its cell (its preview photos).
constexpr uint32_t kBRGridFolderPreviewHint = 0x100;

}  // namespace

void BRGridController::onExploreServiceDataChanged(const _QVExploreServiceChange& change, bool& handled) {
  handled = false;
  if (change.kind != _QVExploreServiceChange::kAdded && change.kind != _QVExploreServiceChange::kChanged) return;
  for (const QVExploreKey& key : change.keys) {
    if (!gridKeysContains(key)) continue;
    if (change.itemType == kExploreItemFolder && (change.hints & kBRGridFolderPreviewHint)) {
      scheduleBrowserItemUpdate(key);
    } else if ((QVExploreService::isPhotoAnalog(change.itemType) || QVExploreService::isVideoAnalog(change.itemType)) &&
               (change.hints & _QVExploreServiceChange::kHintUserMetadata)) {
      if (!change.source.startsWith(QLatin1String(kBRGridOwnEditSource))) emit updateBrowserItemFilterSignal(key);
      handled = true;
    }
  }
}

void BRGridController::updateBrowserItemFilterSlot(const QVExploreKey& key) {
  if (!mController) {
    QVLogEvent(1003, __FILE__, __LINE__);
    return;
  }
  bool matches = true;
  const int rc = mController->keyMatchesFilter(key, matches);
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return;
  }
  if (matches)
    scheduleBrowserItemMetaDataUpdate(key);
  else
    mController->refreshView();
}
