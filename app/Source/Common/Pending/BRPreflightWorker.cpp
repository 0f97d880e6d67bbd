// Placeholder of the preflight worker: nothing to act on but the end of its run.
#include "BRPreflightWorker.h"

#include "BRGridControllerBase.h"

BRPreflightWorker::BRPreflightWorker(BRGridControllerBase* grid, BRBrowsePreflightController* controller,
                                     const std::vector<QVExploreKey>& keys)
    : fGrid(grid), fController(controller), fKeys(keys) {}

void BRPreflightWorker::run() {
  if (fGrid) fGrid->preflightWorkerDone(this);
}
