// The light browser controller's side of finished previews: the recent strip hears of them.
#include "BLCtrlr.h"
#include "QVPreviewSvcEntry.h"

void BLCtrlr::updateFromPreviewSvc(QVPreviewSvcEntry* entry) {
  if (!entry || entry->key().origin() == 0) return;
  const QVExploreKey key = entry->key();
  emit updateRecentFileSignal(key);
  // The stand-alone edit filmstrip's item refresh joins here once that filmstrip exists.
  emit updateRecentFileLaterSignal(key);
}
