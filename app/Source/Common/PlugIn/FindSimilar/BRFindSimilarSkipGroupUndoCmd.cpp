// The find-similar skip: the group hidden in the window, and shown again.
#include "BRFindSimilarSkipGroupUndoCmd.h"

#include "BRFindSimilarDlg.h"

// Hides one group on redo and shows it again on undo. An undo stack runs redo() when the command
// is pushed. If the window is gone, only the trace line remains; the reference keeps the group
// alive.
BRFindSimilarSkipGroupUndoCmd::BRFindSimilarSkipGroupUndoCmd(BRFindSimilarDlg* window, BRFindSimilarResultsGroup* group)
    : fWindow(window), fGroup(QVRef<BRFindSimilarResultsGroup>::Retain(group)) {}

void BRFindSimilarSkipGroupUndoCmd::redo() {
  if (fWindow && fGroup) fWindow->setGroupSkipped(fGroup.get(), true);
  BRFindSimilarDlg::trace(QStringLiteral("resolve skip %1 0").arg(fGroup ? fGroup->photoCount() : 0));
}

void BRFindSimilarSkipGroupUndoCmd::undo() {
  if (fWindow && fGroup) fWindow->setGroupSkipped(fGroup.get(), false);
  BRFindSimilarDlg::trace(QStringLiteral("undo skip %1 0").arg(fGroup ? fGroup->photoCount() : 0));
}
