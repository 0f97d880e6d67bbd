// The reset flow over its two boxes and its two outcomes.
#include "BRResetSyncWorkflow.h"

#include "BRDevivIzuvaraResetCmd.h"
#include "BRResetConfirmDlg.h"
#include "BRResetSyncChoiceDlg.h"
#include "HMUtils.h"
#include "QVDevivIzuvara.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {

// Leads the user through the choice box and the confirmation box, then carries out what was
// decided. Unpublishing runs inside the loop, while the account reset waits until the loop has
// ended with a confirmation. With the start-up trace on, each outcome is also written there with a
// code.
void ResetSaid(const char* decision, int code) {
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("sync: reset %1 %2").arg(QLatin1String(decision)).arg(code));
}

}  // namespace

void BRResetSyncWorkflow::reset(QWidget* parent) {
  // Recorded ahead of the test hook, so the list grows whether or not the boxes are shown.
  sResets.push_back(parent);
  if (sOnResetForTesting) {
    sOnResetForTesting();
    return;
  }
  QVLogWithParams(3, CFSTR("BRResetSyncWorkflow"), 0, CFSTR("Zelk Sync: User initiated reset."));
  bool confirmed = false;
  // Only Back goes round again, with fresh results for both boxes; cancel, unpublish and a
  // confirmed reset leave through a break.
  for (;;) {
    BRResetSyncChoiceDlg::Result choice;
    BRResetSyncChoiceDlg::run(choice, parent);
    if (choice.choice == 0) {
      ResetSaid("cancel", 0);
      break;
    }
    if (choice.choice == 2) {
      QVLogWithParams(3, CFSTR("BRResetSyncWorkflow"), 0, CFSTR("Zelk Sync: Performing unpublish all."));
      unpublishAll();
      ResetSaid("unpublish", 0);
      break;
    }
    BRResetConfirmDlg::Result decision;
    BRResetConfirmDlg::run(decision, parent);
    if (decision.decision == 2) continue;  // Back: the choice again
    if (decision.decision == 0) ResetSaid("cancel", 0);
    confirmed = decision.decision == 1;
    break;
  }
  if (confirmed) {
    QVLogWithParams(3, CFSTR("BRResetSyncWorkflow"), 0, CFSTR("Zelk Sync: Performing hard reset."));
    ResetSaid("reset", BRDevivIzuvaraResetCmd::execute(false, parent));
  }
  QVLogWithParams(3, CFSTR("BRResetSyncWorkflow"), 0, CFSTR("Zelk Sync: User initiated reset done."));
}

int BRResetSyncWorkflow::unpublishAll() {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  if (!catalogue || !engine) return 0;
  QList<QVExploreKey> roots;
  const int found = catalogue->getRootCatalogedFolders(&roots);
  if (found != 0) {
    // Code 1007 ends the run like other failures but is not logged.
    if (found != 1007) QV_LOG_EVENT(found);
    return 0;
  }
  QVLogWithParams(3, CFSTR("BRResetSyncWorkflow"), 0, CFSTR("Zelk Sync: Unpublishing %d roots."), int(roots.size()));
  int done = 0;
  // A root that cannot be read is passed over. With three roots, of which one is unreadable, one
  // answers 1007 and one answers 0, the result is 1.
  for (const QVExploreKey& key : roots) {
    QVExploreBaseItem* read = nullptr;
    if (catalogue->readCopy(key, 0, &read) != 0 || !read) continue;
    QVRef<QVExploreBaseItem> item(read);
    const int code = engine->unpublish(item->guid());
    if (code != 0 && code != 1007)
      QV_LOG_EVENT(code);
    else if (code == 0)
      ++done;
  }
  return done;
}
