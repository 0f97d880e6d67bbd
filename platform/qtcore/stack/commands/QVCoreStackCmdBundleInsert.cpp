// Bundle insertion.
#include "QVCoreStackCmdBundleInsert.h"

#include "QVCoreStackBundle.h"
#include "QVCoreStackCtrlr.h"

// Inserts a bundle at a given index and takes it out again; the base class's reference keeps it
// for the next redo.
QVCoreStackCmdBundleInsert::QVCoreStackCmdBundleInsert(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group,
                                                       QVCoreStackBundle* bundle, int index)
    : QVCoreStackCmd(ctrlr, group, bundle), fIndex(index) {}

void QVCoreStackCmdBundleInsert::undo() {
  if (stackCtrlr() && stackCtrlr()->containsBundle(bundle())) stackCtrlr()->removeBundle(bundle());
}

void QVCoreStackCmdBundleInsert::redo() {
  if (takeSkipFirstRedo()) return;
  // The parent test stops a bundle that is already in a group from being inserted again.
  if (stackCtrlr() && bundle() && !bundle()->parent()) stackCtrlr()->insertBundleAtIndex(group(), bundle(), fIndex);
}
