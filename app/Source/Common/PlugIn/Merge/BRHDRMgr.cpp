// Placeholder HDR merge manager: the success steps do nothing until merges land.
#include "BRHDRMgr.h"

#include "QVStandInJournal.h"

void BRHDRMgr::shutdown() { QVStandInJournal::stopped("BRHDRMgr"); }

int BRHDRMgr::handleDlgSuccessSelectKey(const QVExploreKey& key) {
  (void)key;
  return 0;
}

int BRHDRMgr::handleDlgSuccess(const QString& moduleID) {
  (void)moduleID;
  return 0;
}
