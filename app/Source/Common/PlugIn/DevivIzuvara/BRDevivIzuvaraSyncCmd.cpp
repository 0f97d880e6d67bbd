// The sync action's worker: catalogue items enrolled one by one, stopping at the first failure.
#include "BRDevivIzuvaraSyncCmd.h"

#include <QCoreApplication>

#include "HMThreadedProgressCmd.h"
#include "QVCoreTypes.h"
#include "QVDevivIzuvara.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {
// Passed with each photo, version and video; containers are queued without a priority.
constexpr int kSyncCmdPriority = 80;
constexpr int32_t kSyncCmdSyncedState = 4;
}  // namespace

BRDevivIzuvaraSyncCmd::BRDevivIzuvaraSyncCmd(QVExploreService* explore, QVDevivIzuvara* engine)
    : fExplore(explore ? explore : QVExploreService::sharedInstance()),
      fEngine(engine ? engine : QVDevivIzuvara::sharedInstance()) {}

// The list is captured by value, so the worker has its own and does not depend on the caller's
// reference.
int BRDevivIzuvaraSyncCmd::execute(const QStringList& guids, QWidget* parent) {
  const QString title = QCoreApplication::translate("BRDevivIzuvaraSyncCmd", "Sync to %1")
                            .arg(QString::fromUtf8(QVDevivIzuvara::kMarketingName));
  HMThreadedProgressCmd command;
  return command.execute(title, true, [this, guids](__QVProgress*) { return syncAll(guids); }, parent);
}

int BRDevivIzuvaraSyncCmd::syncAll(const QStringList& guids) {
  // Without a service or engine an empty list still succeeds, since it asks for nothing.
  if (!fExplore || !fEngine) return guids.isEmpty() ? 0 : 1063;
  // Read once before the loop, so the whole run marks its items with the same client.
  const QString client = fEngine->clientGUID();
  for (const QString& guid : guids) {
    QVExploreBaseItem* raw = nullptr;
    int rc = fExplore->readCopy(guid, 0, &raw);
    QVRef<QVExploreBaseItem> item(raw);
    if (rc != 0) {
      if (rc != kQVResultCancelled) QVLogEvent(rc, __FILE__, __LINE__);
      return rc;
    }
    if (!item) continue;  // gone from the catalogue since it was selected
    item->setDevivIzuvaraClientGuid(client);
    item->setSyncState(kSyncCmdSyncedState);
    // The mark is stored before the item is queued. If storing fails, the item is not queued; if
    // queuing fails afterwards, the stored mark stays.
    if ((rc = fExplore->update(item.get(), 0, QString())) != 0) return rc;
    // rc is 0 on entry, so a type without a case keeps its stored mark and the loop goes on.
    switch (item->type()) {
      case kExploreItemFolder:
      case kExploreItemAlbum: rc = fEngine->syncContainer(guid); break;
      case kExploreItemPhoto: rc = fEngine->syncItem(guid, true, true, kSyncCmdPriority); break;
      case kExploreItemVersion: rc = fEngine->syncItem(guid, true, false, kSyncCmdPriority); break;
      case kExploreItemVideo: rc = fEngine->syncItem(guid, false, false, kSyncCmdPriority); break;
      default: break;
    }
    // With three GUIDs and a failure on the second, the first stays queued and the third is never
    // read.
    if (rc != 0) return rc;
  }
  return 0;
}
