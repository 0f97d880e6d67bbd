// Bundle deletion.
#include "QVCoreStackCmdBundleDelete.h"

#include "QVCoreStackBundle.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackGroup.h"

// Removes a bundle and puts it back at the index it had; the base class's reference keeps it alive
// in between.
QVCoreStackCmdBundleDelete::QVCoreStackCmdBundleDelete(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group,
                                                       QVCoreStackBundle* bundle)
    : QVCoreStackCmd(ctrlr, group, bundle) {
  if (group) fIndex = group->indexOfBundle(bundle);
}

void QVCoreStackCmdBundleDelete::undo() {
  // A bundle with a parent is already in a group, so a repeated undo does not insert it twice.
  if (stackCtrlr() && bundle() && !bundle()->parent()) stackCtrlr()->insertBundleAtIndex(group(), bundle(), fIndex);
}

void QVCoreStackCmdBundleDelete::redo() {
  if (takeSkipFirstRedo()) return;
  if (!stackCtrlr() || !stackCtrlr()->containsBundle(bundle())) return;
  // Read again just before removal, since the place may have changed since construction.
  fIndex = bundle()->group()->indexOfBundle(bundle());
  stackCtrlr()->removeBundle(bundle());
}
