// A canvas size change as one undo step: the crop command's steps and the document's canvas and
// density before and after.
#pragma once

#include <functional>

#include "PCStackCmdBundleCrop.h"
#include "QVCoreTypes.h"

class PCStackCmdBundleCanvasSize : public PCStackCmdBundleCrop {
 public:
  PCStackCmdBundleCanvasSize(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group, QVCoreStackBundle* bundle);
  void setCanvasRects(const _QVRectF& before, const _QVRectF& after);
  void setDensities(double densityBefore, int unitsBefore, double densityAfter, int unitsAfter);
  // What the edit controller refreshes after each resize (its navigator's picture of the canvas).
  void setNavRefresh(std::function<void()> refresh) { fNavRefresh = std::move(refresh); }
  // Resizes the document controller's canvas (announced) and refreshes the navigator: 0 or its code.
  int resizeCanvas(const _QVRectF& rect, double density, int units);
  void undo() override;
  void redo() override;

 private:
  _QVRectF fCanvasBefore{0, 0, 0, 0};
  _QVRectF fCanvasAfter{0, 0, 0, 0};
  double fDensityBefore = 300.0;
  double fDensityAfter = 300.0;
  int fUnitsBefore = 1;
  int fUnitsAfter = 1;
  std::function<void()> fNavRefresh;
};
