// The line mask's Done step: the mask change undone and redone, the tool's shape given back and ended.
#include "PCUndoCmdLineMaskAddBundle.h"

#include <utility>

#include "HMLineMaskToolCtrlr.h"

PCUndoCmdLineMaskAddBundle::PCUndoCmdLineMaskAddBundle(HMLineMaskToolCtrlr* tool, QUndoCommand* change,
                                                       PCUndoCmdLineMask::Shape before,
                                                       PCUndoCmdLineMask::Shape after, bool skipFirstRedo)
    : QUndoCommand(change ? change->text() : QString()),
      fTool(tool),
      fChange(change),
      fBefore(std::move(before)),
      fAfter(std::move(after)),
      fSkip(skipFirstRedo) {}

PCUndoCmdLineMaskAddBundle::~PCUndoCmdLineMaskAddBundle() = default;

void PCUndoCmdLineMaskAddBundle::undo() {
  if (fChange) fChange->undo();
  // The shape comes back to edit only into a tool that shows and holds none of its own.
  if (fTool && fTool->shown() && !fTool->editing()) fTool->setShape(fBefore.shape, fBefore.editing);
}

void PCUndoCmdLineMaskAddBundle::redo() {
  if (fChange) fChange->redo();  // its own first redo does nothing, like this one's
  if (fSkip) {
    fSkip = false;
    return;
  }
  // The shape given back and left as it was is done again; one edited since is the user's.
  if (fTool && fTool->shown() && fTool->editing() && fTool->shape() == fBefore.shape &&
      fTool->editingShape() == fBefore.editing)
    fTool->setShape(fAfter.shape, fAfter.editing);
}
