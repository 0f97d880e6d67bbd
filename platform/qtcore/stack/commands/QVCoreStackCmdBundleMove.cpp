// Bundle moves.
#include "QVCoreStackCmdBundleMove.h"

#include "QVCoreStackCtrlr.h"

// Moves a bundle within its group by index alone, holding no bundle; undo makes the same move with
// the two indexes swapped.
QVCoreStackCmdBundleMove::QVCoreStackCmdBundleMove(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group, int from, int to)
    : QVCoreStackCmd(ctrlr, group, nullptr), fFrom(from), fTo(to) {}

void QVCoreStackCmdBundleMove::undo() {
  if (stackCtrlr()) stackCtrlr()->moveBundle(group(), fTo, fFrom);
}

void QVCoreStackCmdBundleMove::redo() {
  if (takeSkipFirstRedo()) return;
  if (stackCtrlr()) stackCtrlr()->moveBundle(group(), fFrom, fTo);
}
