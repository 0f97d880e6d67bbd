// The quick mask tool's step: a stroke, reset or Apply pass undone and redone through the tool.
#include "PCUndoCmdQuickMask.h"

#include "HMQuickMaskToolCtrlr2.h"

namespace {
// A free function has no tr() of its own, so the translation context is spelled out; texts are
// looked up under exactly this class name.
QString StepTr(const char* text) { return QCoreApplication::translate("HMQuickMaskToolCtrlr2", text); }

QString StepText(PCUndoCmdQuickMask::Kind kind, bool keep) {
  switch (kind) {
    case PCUndoCmdQuickMask::kStroke:
      return keep ? StepTr("Keep Stroke") : StepTr("Drop Stroke");
    case PCUndoCmdQuickMask::kReset:
      return StepTr("Reset Quick Mask");
    case PCUndoCmdQuickMask::kApply:
      return StepTr("Apply Quick Mask");
  }
  return QString();
}
}  // namespace

PCUndoCmdQuickMask::PCUndoCmdQuickMask(Kind kind, HMQuickMaskToolCtrlr2* tool, bool keepStroke)
    : QUndoCommand(StepText(kind, keepStroke)), fKind(kind), fTool(tool) {}

void PCUndoCmdQuickMask::undo() {
  if (fTool) fTool->restore(fBefore);
}

// QUndoStack::push calls redo once at once. The skip flag is used up by that first call, so a redo
// that follows an undo does restore the state after.
void PCUndoCmdQuickMask::redo() {
  if (fSkip) {
    fSkip = false;
    return;
  }
  if (fTool) fTool->restore(fAfter);
}
