// The light browser controller's side of finished previews: the recent strip hears of them.
#include "BLCtrlr.h"
#include "QVPreviewSvcEntry.h"
#include "QVStandaloneEditFilmstripLeader.h"

void BLCtrlr::updateFromPreviewSvc(QVPreviewSvcEntry* entry) {
  if (!entry || entry->key().origin() == 0) return;
  const QVExploreKey key = entry->key();
  emit updateRecentFileSignal(key);
  if (QVStandaloneEditFilmstripLeader* leader = standaloneLeader()) leader->updateEditFilmstripItem(key);
  emit updateRecentFileLaterSignal(key);
}
