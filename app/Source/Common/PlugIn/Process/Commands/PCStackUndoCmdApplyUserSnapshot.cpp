// Applying a user snapshot as one undo step.
#include "PCStackUndoCmdApplyUserSnapshot.h"

#include "PCEditDocsLog.h"
#include "PCStackDocCtrlr.h"
#include "PCStackUserSnapshot.h"

// Holds a document and two snapshots, one to apply and one to go back to. initialize must succeed
// before the first redo, since it takes the undo state from the layer as it then is; redo and undo
// leave their code in fResult.
PCStackUndoCmdApplyUserSnapshot::~PCStackUndoCmdApplyUserSnapshot() {
  if (fUserSnapshot) fUserSnapshot->Release();
  if (fUndoSnapshot) fUndoSnapshot->Release();
  if (fDocCtrlr) fDocCtrlr->Release();
}

void PCStackUndoCmdApplyUserSnapshot::setUndoUserSnapshot(PCStackUserSnapshot* snapshot) {
  PCHoldInSlot(fUndoSnapshot, snapshot);
}

void PCStackUndoCmdApplyUserSnapshot::setRedoUserSnapshot(PCStackUserSnapshot* snapshot) {
  PCHoldInSlot(fUserSnapshot, snapshot);
}

void PCStackUndoCmdApplyUserSnapshot::setDocCtrlr(PCStackDocCtrlr* docCtrlr) { PCHoldInSlot(fDocCtrlr, docCtrlr); }

int PCStackUndoCmdApplyUserSnapshot::initialize(PCStackDocCtrlr* docCtrlr, int layerIndex, PCUserSnapshotApplyInfo info,
                                                PCStackUserSnapshot* snapshot) {
  if (!docCtrlr || !snapshot) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  setDocCtrlr(docCtrlr);
  fLayerIndex = layerIndex;
  fApplyInfo = info;
  setRedoUserSnapshot(snapshot);
  PCStackUserSnapshot* state = nullptr;
  const int err = docCtrlr->createSnapshotDocAndLayer(layerIndex, state);
  PC_LOG_FAILURE(err);
  // On a new command a failure here leaves the document and redo snapshot set but no undo state:
  // redo would still apply, while undo would answer 1026.
  if (err != 0) return err;
  setUndoUserSnapshot(state);
  // The setter took its own reference, so the one from the creation is given back.
  state->Release();
  return 0;
}

void PCStackUndoCmdApplyUserSnapshot::redo() {
  fResult = fDocCtrlr && fUserSnapshot ? fDocCtrlr->applyUserSnapshot(fLayerIndex, fUserSnapshot, fApplyInfo) : 1026;
  PC_LOG_FAILURE(fResult);
}

void PCStackUndoCmdApplyUserSnapshot::undo() {
  // The state taken at initialisation covers every part.
  fResult = fDocCtrlr && fUndoSnapshot
                ? fDocCtrlr->applyUserSnapshot(fLayerIndex, fUndoSnapshot, PCUserSnapshotApplyInfo{})
                : 1026;
  PC_LOG_FAILURE(fResult);
}
