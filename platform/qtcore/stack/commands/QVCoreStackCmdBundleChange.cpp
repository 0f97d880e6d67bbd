// Bundle changes.
#include "QVCoreStackCmdBundleChange.h"

// Swaps a bundle between two stored states: undo applies the original settings and redo the new
// ones, unless the skip flag uses up that redo.
QVCoreStackCmdBundleChange::QVCoreStackCmdBundleChange(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group,
                                                       QVCoreStackBundle* bundle)
    : QVCoreStackCmd(ctrlr, group, bundle) {}

void QVCoreStackCmdBundleChange::undo() { applyToBundle(origInfo()); }

void QVCoreStackCmdBundleChange::redo() {
  if (takeSkipFirstRedo()) return;
  applyToBundle(info());
}
