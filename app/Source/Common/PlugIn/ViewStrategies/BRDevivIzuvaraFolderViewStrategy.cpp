// A folder of the sync service: breadcrumbs and messages.
#include "BRDevivIzuvaraFolderViewStrategy.h"

#include "BRBreadcrumbMgr.h"
#include "BRTopDevivIzuvaraViewStrategy.h"
#include "IBRController.h"
#include "QVAnalytics.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVExploreServiceChange.h"
#include "QVLog.h"

// Shows one folder of the sync service, held in mItem by the base's open. Its breadcrumbs join the
// folder chain up to the published root with the device named by the folder's client guid.
// Messages either store the folder again, leave the view or schedule a refresh, one of these at
// most for each message.
BRDevivIzuvaraFolderViewStrategy::BRDevivIzuvaraFolderViewStrategy(IBRController* controller)
    : BRDevivIzuvaraContainerViewStrategy(controller, kExploreItemFolder, kQVAnalyticsZelkSyncBrowseFolder) {}

bool BRDevivIzuvaraFolderViewStrategy::buildBreadcrumbs(BRBreadcrumbMgr* mgr) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!mgr || !service) return true;
  mgr->reset();
  addDevicesBreadcrumb(mgr);
  QList<QVExploreBaseItem*> chain = chainUpwards(true);
  // The device the folder comes from goes in front of its root.
  QString client;
  if (!chain.isEmpty()) {
    // The chain is topmost first, so the last entry is the held folder itself, and its client guid
    // names the device.
    QVExploreItemLocker lock(chain.last());
    client = chain.last()->devivIzuvaraClientGuid();
  }
  QVExploreBaseItem* device = nullptr;
  if (!client.isEmpty()) {
    const int rc = service->readCopy(client, QVExploreService::kReadNoDisk, &device);
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  }
  // Once in the chain the device is released by releaseAll with the rest. Folder F under root R
  // from device D reads: overview, D, R, F. If the device cannot be read the trail goes from the
  // overview straight to R.
  if (device) chain.prepend(device);
  for (QVExploreBaseItem* item : std::as_const(chain)) {
    QVExploreItemLocker lock(item);
    mgr->addJumpItem(item->key(), item->name());
  }
  releaseAll(chain);
  return true;
}

void BRDevivIzuvaraFolderViewStrategy::exploreMessage(const _QVExploreServiceChange& change) {
  QVExploreKey open;
  QString guid;
  if (!mItem.keyAndGuid(open, guid) || !mController) return;
  // A reset is handled whatever keys the message carries, and the view is not refreshed from here.
  if (change.kind == BRTopDevivIzuvaraViewStrategy::kChangeSyncReset) {
    // The service starts over: the folder is stored again as it reads now.
    QVExploreService* service = QVExploreService::sharedInstance();
    QVExploreBaseItem* item = nullptr;
    if (service) service->readCopy(open, QVExploreService::kReadNoDisk, &item);
    if (!item) return;
    // A failed update is logged and not retried; the copy is released either way.
    const int rc = service->update(item, 0, QStringLiteral("BRDevivIzuvaraFolderViewStrategy"));
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    item->Release();
  } else if (change.kind == _QVExploreServiceChange::kRemoved && change.keys.contains(open)) {
    mController->openDefaultPathAsync();
  } else if (change.kind == _QVExploreServiceChange::kChanged && change.keys.contains(open) &&
             (change.hints &
              (BRTopDevivIzuvaraViewStrategy::kHintSyncContents | _QVExploreServiceChange::kHintContentsChanged))) {
    // A change must name the folder's key and carry one of the two contents hints; others are
    // ignored.
    mController->scheduleRefreshView(100);
  }
}
