// The picked parts' step: the selection before or after handed back to the tool.
#include "PCUndoCmdAIQuickMask.h"

#include <utility>

PCUndoCmdAIQuickMask::PCUndoCmdAIQuickMask(const QString& text, Apply apply)
    : QUndoCommand(text), fApply(std::move(apply)) {}

void PCUndoCmdAIQuickMask::undo() {
  if (fApply) fApply(fBefore);
}

void PCUndoCmdAIQuickMask::redo() {
  if (fSkip) {
    fSkip = false;
    return;
  }
  if (fApply) fApply(fAfter);
}
