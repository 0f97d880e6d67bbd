// The filled crop's whole-document step.
#include "PCStackCmdBundleInsertRetouchFill2.h"

#include "PCStackDocCtrlr.h"
#include "PCUserSnapshotApplyInfo.h"
#include "QVLog.h"

// Undoes and redoes a filled crop by applying snapshots of one layer, taken before and after the
// change. loadBefore records the target layer's index, and loadAfter and apply use that same
// index, so loadBefore must run first.
PCStackCmdBundleInsertRetouchFill2::~PCStackCmdBundleInsertRetouchFill2() = default;

void PCStackCmdBundleInsertRetouchFill2::setDocCtrlr(PCStackDocCtrlr* docCtrlr) {
  fDocCtrlr = QVRef<PCStackDocCtrlr>::Retain(docCtrlr);
}

int PCStackCmdBundleInsertRetouchFill2::load(QVRef<PCStackUserSnapshot>& into) {
  // A missing document or a negative index, as loadBefore leaves without a document, ends in error
  // 1026 with the target snapshot untouched.
  if (!fDocCtrlr || fLayerIndex < 0) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  PCStackUserSnapshot* made = nullptr;
  if (int err = fDocCtrlr->createSnapshotDocAndLayer(fLayerIndex, made)) {
    QV_LOG_EVENT(err);
    return err;
  }
  into = QVRef<PCStackUserSnapshot>(made);
  return 0;
}

int PCStackCmdBundleInsertRetouchFill2::loadBefore() {
  fLayerIndex = fDocCtrlr ? fDocCtrlr->targetLayerIndex() : -1;
  return load(fBefore);
}

int PCStackCmdBundleInsertRetouchFill2::loadAfter() { return load(fAfter); }

void PCStackCmdBundleInsertRetouchFill2::apply(PCStackUserSnapshot* snapshot) {
  // A snapshot that was never loaded makes undo or redo do nothing.
  if (!fDocCtrlr || !snapshot) return;
  if (int err = fDocCtrlr->applyUserSnapshot(fLayerIndex, snapshot, PCUserSnapshotApplyInfo())) QV_LOG_EVENT(err);
}

void PCStackCmdBundleInsertRetouchFill2::redo() {
  if (mSkipFirstRedo) {
    mSkipFirstRedo = false;
    return;
  }
  apply(fAfter.get());
}

void PCStackCmdBundleInsertRetouchFill2::undo() { apply(fBefore.get()); }
