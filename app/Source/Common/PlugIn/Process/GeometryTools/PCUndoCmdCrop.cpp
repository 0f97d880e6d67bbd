// The crop tool's own step: its overlay's rectangle, angle, preset and locked size before and after.
#include "PCUndoCmdCrop.h"

#include "HMCropToolCtrlr2.h"

PCUndoCmdCrop::PCUndoCmdCrop(HMCropToolCtrlr2* tool) : fTool(tool) {
  if (!tool) return;
  fRectBefore = tool->GetCropRect();
  fAngleBefore = tool->GetCropAngle();
  fPresetBefore = tool->GetCropPresetData();
  fLockBefore = tool->lockSize();
}

PCUndoCmdCrop::~PCUndoCmdCrop() = default;

void PCUndoCmdCrop::put(const _QVRectF& rect, float angle, const KTZCropPresetIndex& preset, QSizeF lock) {
  fTool->SetCropRect(rect);
  fTool->SetCropAngle(angle);
  fTool->SetCropPresetData(preset);
  fTool->SetLockSize(lock);
}

void PCUndoCmdCrop::redo() {
  if (!fTool) return;
  if (!fHasAfter) {
    fRectAfter = fTool->GetCropRect();
    fAngleAfter = fTool->GetCropAngle();
    fPresetAfter = fTool->GetCropPresetData();
    fLockAfter = fTool->lockSize();
    fHasAfter = true;
  } else {
    put(fRectAfter, fAngleAfter, fPresetAfter, fLockAfter);
  }
  fTool->RefreshTOB();
  fTool->UpdateView();
}

void PCUndoCmdCrop::undo() {
  if (!fTool) return;
  put(fRectBefore, fAngleBefore, fPresetBefore, fLockBefore);
  fTool->RefreshTOB();
  fTool->UpdateView();
}
