// The sync listener: each change of the sync service's own kinds passed to the browse controller,
// in order, until the controller shuts down.
#include "BRDevivIzuvaraListener.h"

#include "IBRController.h"
#include "QVCoreTypes.h"
#include "QVDevivIzuvara.h"
#include "QVLog.h"

void BRDevivIzuvaraListener::message(const QList<_QVExploreServiceChange>& changes) {
  if (changes.isEmpty()) return;
  fBatches.fetch_add(1);
  for (const _QVExploreServiceChange& change : changes) {
    IBRController* controller = fController.load();
    if (!controller || controller->isShutdown()) return;
    if (change.kind == _QVExploreServiceChange::kSyncPreviewReady &&
        (change.hints & (_QVExploreServiceChange::kHintSyncPreview | _QVExploreServiceChange::kHintSyncOriginal)) &&
        !change.guid.isEmpty()) {
      controller->syncPreviewReady(change.guid);
      fPreviews.fetch_add(1);
    } else if (change.kind == _QVExploreServiceChange::kSyncClientChanged) {
      QVDevivIzuvara::ClientData record;
      const int rc = QVDevivIzuvara::sharedInstance()->getClientData(change.guid, true, record);
      if (rc != 0) {
        if (rc != kQVResultCancelled) QVLogEvent(rc, __FILE__, __LINE__);
        continue;
      }
      // A GUID of no device of the account has nothing to show.
      if (record.id.isEmpty()) continue;
      controller->syncClientChanged();
      fClients.fetch_add(1);
    }
  }
}
