// The preset commands' snapshots.
#include "PCUndoCmdPresetBase.h"

#include "PCEditDocsLog.h"
#include "PCSnapShotGroups.h"
#include "PCStackDocCtrlr.h"
#include "PCStackDocSnapShot.h"

// Runs an edit between two group snapshots. While fAfter is null, redo calls loadNewData, which
// can pass its change through changeBetweenSnapShots to fill fBefore and then fAfter. From then on
// redo applies fAfter and undo applies fBefore.
PCUndoCmdPresetBase::PCUndoCmdPresetBase(PCStackDocCtrlr* docCtrlr, int layerIndex) : fLayerIndex(layerIndex) {
  setDocCtrlr(docCtrlr);
}

PCUndoCmdPresetBase::~PCUndoCmdPresetBase() {
  if (fBefore) fBefore->Release();
  if (fAfter) fAfter->Release();
  if (fDocCtrlr) fDocCtrlr->Release();
}

void PCUndoCmdPresetBase::setDocCtrlr(PCStackDocCtrlr* docCtrlr) { PCHoldInSlot(fDocCtrlr, docCtrlr); }

void PCUndoCmdPresetBase::redo() {
  if (fSkipFirstRedo) {
    // The flag works for one call, which leaves fResult as it was.
    fSkipFirstRedo = false;
    return;
  }
  if (fAfter) {
    fResult = fDocCtrlr ? fDocCtrlr->applySnapShot(fLayerIndex, fAfter) : 1016;
  } else {
    fResult = fDocCtrlr ? loadNewData() : 1016;
  }
  PC_LOG_FAILURE(fResult);
}

void PCUndoCmdPresetBase::undo() {
  fResult = fDocCtrlr && fBefore ? fDocCtrlr->applySnapShot(fLayerIndex, fBefore) : 0;
  PC_LOG_FAILURE(fResult);
}

int PCUndoCmdPresetBase::changeBetweenSnapShots(const QVCoreStackDocGroupIDs& groups,
                                                const std::function<int()>& change) {
  // A first application tried again starts from its own before snapshot.
  if (fBefore) {
    fBefore->Release();
    fBefore = nullptr;
  }
  if (int err = PCCreateSnapShotOfGroups(fDocCtrlr, fLayerIndex, groups, fBefore)) return err;
  if (int err = change()) {
    // Whatever the change did before it failed is taken back.
    PC_LOG_FAILURE(fDocCtrlr->applySnapShot(fLayerIndex, fBefore));
    return err;
  }
  PCStackDocSnapShot* after = nullptr;
  if (int err = fDocCtrlr->createSnapShot(fLayerIndex, groups, after)) return err;
  // Set last: a non-null fAfter is what makes redo stop calling loadNewData and applied() answer
  // true.
  fAfter = after;
  return 0;
}
