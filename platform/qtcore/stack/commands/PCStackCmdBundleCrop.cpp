// Crop commands.
#include "PCStackCmdBundleCrop.h"

#include "PCStackCmdBundleInsertRetouchFill.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackDocCtrlr.h"

// Makes a crop undoable as a change of bundle settings, plus a turn of the picture and an optional
// fill command that runs along with it. The orientation starts out the same before and after. The
// base class's redo clears the skip flag, so redo here tests it first and calls the base last.
PCStackCmdBundleCrop::PCStackCmdBundleCrop(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group, QVCoreStackBundle* bundle)
    : QVCoreStackCmdBundleChange(ctrlr, group, bundle) {
  if (ctrlr) mOrientationBefore = mOrientationAfter = ctrlr->orientation();
  setText(QStringLiteral("Crop"));
}

PCStackCmdBundleCrop::~PCStackCmdBundleCrop() {
  // The crop owns the fill it holds; releaseRetouchFillCmd empties the slot, so a fill handed back
  // is not deleted here.
  delete fFill;
  if (fDocCtrlr) fDocCtrlr->Release();
}

void PCStackCmdBundleCrop::setRetouchFillCmd(PCStackCmdBundleInsertRetouchFill* fill) { fFill = fill; }

PCStackCmdBundleInsertRetouchFill* PCStackCmdBundleCrop::releaseRetouchFillCmd() {
  PCStackCmdBundleInsertRetouchFill* fill = fFill;
  fFill = nullptr;
  return fill;
}

void PCStackCmdBundleCrop::setDocCtrlr(QVCoreStackDocCtrlr* docCtrlr) {
  // Taking the new reference first keeps the object alive when the same controller is set again.
  if (docCtrlr) docCtrlr->AddRef();
  if (fDocCtrlr) fDocCtrlr->Release();
  fDocCtrlr = docCtrlr;
}

void PCStackCmdBundleCrop::restoreOrientation(QVMetaDataOrientation orientation) {
  if (fDocCtrlr) {
    // The document controller, when set, takes the turn in place of the stack's. An orientation
    // that already matches skips the turn but still invalidates.
    if (fDocCtrlr->orientation() != orientation) fDocCtrlr->rotate(orientation, false, true);
    fDocCtrlr->invalidateOnLayerTransform();
  } else if (stackCtrlr()) {
    if (stackCtrlr()->orientation() != orientation) stackCtrlr()->rotate(orientation, false, true, nullptr);
    stackCtrlr()->invalidateOnLayerTransform();
  }
}

void PCStackCmdBundleCrop::redo() {
  if (!mSkipFirstRedo) {
    if (fFill) fFill->redo();
    restoreOrientation(mOrientationAfter);
  }
  QVCoreStackCmdBundleChange::redo();
}

void PCStackCmdBundleCrop::undo() {
  if (fFill) fFill->undo();
  restoreOrientation(mOrientationBefore);
  QVCoreStackCmdBundleChange::undo();
}
