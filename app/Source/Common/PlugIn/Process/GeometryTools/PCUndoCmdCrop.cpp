// The crop tool's own step: its overlay's rectangle, angle, preset, locked size and ratio before and
// after.
#include "PCUndoCmdCrop.h"

#include "HMCropToolCtrlr2.h"

// Holds two snapshots of the crop overlay, five values each, and puts one or the other back on the
// tool. The first is taken at construction, so the command has to be built before the edit; the
// second is taken by the first redo, which QUndoStack::push calls, so the push has to follow the
// edit.
PCUndoCmdCrop::PCUndoCmdCrop(HMCropToolCtrlr2* tool) : fTool(tool) {
  if (!tool) return;
  fRectBefore = tool->GetCropRect();
  fAngleBefore = tool->GetCropAngle();
  fPresetBefore = tool->GetCropPresetData();
  fLockBefore = tool->lockSize();
  fRatioBefore = tool->lockedRatio();
}

PCUndoCmdCrop::~PCUndoCmdCrop() = default;

void PCUndoCmdCrop::put(const _QVRectF& rect, float angle, const KTZCropPresetIndex& preset, QSizeF lock,
                        float ratio) {
  fTool->SetCropRect(rect);
  fTool->SetCropAngle(angle);
  fTool->SetCropPresetData(preset);
  fTool->SetLockSize(lock);
  fTool->SetLockedRatio(ratio);
}

void PCUndoCmdCrop::redo() {
  // A QPointer turns null when the tool is destroyed, and the step then does nothing.
  if (!fTool) return;
  if (!fHasAfter) {
    fRectAfter = fTool->GetCropRect();
    fAngleAfter = fTool->GetCropAngle();
    fPresetAfter = fTool->GetCropPresetData();
    fLockAfter = fTool->lockSize();
    fRatioAfter = fTool->lockedRatio();
    fHasAfter = true;
  } else {
    put(fRectAfter, fAngleAfter, fPresetAfter, fLockAfter, fRatioAfter);
  }
  fTool->RefreshTOB();
  fTool->UpdateView();
}

void PCUndoCmdCrop::undo() {
  if (!fTool) return;
  put(fRectBefore, fAngleBefore, fPresetBefore, fLockBefore, fRatioBefore);
  fTool->RefreshTOB();
  fTool->UpdateView();
}
