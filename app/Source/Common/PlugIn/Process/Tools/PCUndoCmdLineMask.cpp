// The line mask tool's step: the shape under way before or after an edit handed back to the tool.
#include "PCUndoCmdLineMask.h"

#include <utility>

#include "HMLineMaskToolCtrlr.h"

PCUndoCmdLineMask::PCUndoCmdLineMask(HMLineMaskToolCtrlr* tool, Shape before, Shape after, bool skipFirstRedo)
    : fTool(tool), fBefore(std::move(before)), fAfter(std::move(after)), fSkip(skipFirstRedo) {}

void PCUndoCmdLineMask::undo() {
  if (fTool) fTool->setShape(fBefore.shape, fBefore.editing);
}

void PCUndoCmdLineMask::redo() {
  if (fSkip) {
    fSkip = false;
    return;
  }
  if (fTool) fTool->setShape(fAfter.shape, fAfter.editing);
}
