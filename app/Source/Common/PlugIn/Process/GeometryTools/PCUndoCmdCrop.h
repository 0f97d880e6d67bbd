// The crop tool's own step while its rectangle is edited, before the crop is applied: the
// rectangle, angle, preset, locked size and locked ratio before and after, put back on the tool (not the
// document).
#pragma once

#include <QPointer>
#include <QSizeF>
#include <QUndoCommand>

#include "HMCropToolCtrlr2.h"
#include "KTZCropPresetIndex.h"
#include "QVCoreTypes.h"

class PCUndoCmdCrop : public QUndoCommand {
 public:
  // The state before is the tool's now.
  explicit PCUndoCmdCrop(HMCropToolCtrlr2* tool);
  ~PCUndoCmdCrop() override;

  void setCropToolCtrlr(HMCropToolCtrlr2* tool) { fTool = tool; }
  bool hasAfterState() const { return fHasAfter; }
  _QVRectF rectBefore() const { return fRectBefore; }
  float angleBefore() const { return fAngleBefore; }

  // The first redo takes the tool's state as the state after; later ones put it on the tool.
  void redo() override;
  void undo() override;

 private:
  void put(const _QVRectF& rect, float angle, const KTZCropPresetIndex& preset, QSizeF lock, float ratio);

  QPointer<HMCropToolCtrlr2> fTool;
  bool fHasAfter = false;
  _QVRectF fRectBefore{0, 0, 0, 0};
  float fAngleBefore = 0.0f;
  KTZCropPresetIndex fPresetBefore;
  QSizeF fLockBefore;
  float fRatioBefore = 0.0f;
  _QVRectF fRectAfter{0, 0, 0, 0};
  float fAngleAfter = 0.0f;
  KTZCropPresetIndex fPresetAfter;
  QSizeF fLockAfter;
  float fRatioAfter = 0.0f;
};
