// Crop commands.
#include "PCStackCmdBundleCrop.h"

#include "QVCoreStackCtrlr.h"
#include "QVCoreStackDocCtrlr.h"

PCStackCmdBundleCrop::PCStackCmdBundleCrop(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group, QVCoreStackBundle* bundle)
    : QVCoreStackCmdBundleChange(ctrlr, group, bundle) {
  if (ctrlr) mOrientationBefore = mOrientationAfter = ctrlr->orientation();
  setText(QStringLiteral("Crop"));
}

PCStackCmdBundleCrop::~PCStackCmdBundleCrop() {
  if (fDocCtrlr) fDocCtrlr->Release();
}

void PCStackCmdBundleCrop::setDocCtrlr(QVCoreStackDocCtrlr* docCtrlr) {
  if (docCtrlr) docCtrlr->AddRef();
  if (fDocCtrlr) fDocCtrlr->Release();
  fDocCtrlr = docCtrlr;
}

void PCStackCmdBundleCrop::restoreOrientation(QVMetaDataOrientation orientation) {
  if (fDocCtrlr) {
    if (fDocCtrlr->orientation() != orientation) fDocCtrlr->rotate(orientation, false, true);
    fDocCtrlr->invalidateOnLayerTransform();
  } else if (stackCtrlr()) {
    if (stackCtrlr()->orientation() != orientation) stackCtrlr()->rotate(orientation, false, true, nullptr);
    stackCtrlr()->invalidateOnLayerTransform();
  }
}

void PCStackCmdBundleCrop::redo() {
  if (!mSkipFirstRedo) restoreOrientation(mOrientationAfter);
  QVCoreStackCmdBundleChange::redo();
}

void PCStackCmdBundleCrop::undo() {
  restoreOrientation(mOrientationBefore);
  QVCoreStackCmdBundleChange::undo();
}
