// Canvas size commands.
#include "PCStackCmdBundleCanvasSize.h"

#include <QCoreApplication>

#include "QVCoreStackDocCtrlr.h"

// Makes a canvas resize undoable by adding the canvas rectangle, density and units to the crop
// command it extends. Both states are handed in through the setters before the command runs, and
// redo and undo apply one of them and then call the crop command's own step.
PCStackCmdBundleCanvasSize::PCStackCmdBundleCanvasSize(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group,
                                                       QVCoreStackBundle* bundle)
    : PCStackCmdBundleCrop(ctrlr, group, bundle) {}

void PCStackCmdBundleCanvasSize::setCanvasRects(const _QVRectF& before, const _QVRectF& after) {
  fCanvasBefore = before;
  fCanvasAfter = after;
}

void PCStackCmdBundleCanvasSize::setDensities(double densityBefore, int unitsBefore, double densityAfter,
                                              int unitsAfter) {
  fDensityBefore = densityBefore;
  fUnitsBefore = unitsBefore;
  fDensityAfter = densityAfter;
  fUnitsAfter = unitsAfter;
}

int PCStackCmdBundleCanvasSize::resizeCanvas(const _QVRectF& rect, double density, int units) {
  // Without a document controller the result is 1026, and the navigation refresh still runs.
  const int err = docCtrlr() ? docCtrlr()->resizeCanvas(rect, density, units, true) : 1026;
  if (fNavRefresh) fNavRefresh();
  return err;
}

void PCStackCmdBundleCanvasSize::redo() {
  // The skipped first redo leaves the canvas alone, while the crop step and text still run.
  if (!mSkipFirstRedo) resizeCanvas(fCanvasAfter, fDensityAfter, fUnitsAfter);
  PCStackCmdBundleCrop::redo();
  // Set after the crop redo so that this text is the one that remains.
  setText(QCoreApplication::translate("QVCoreStackCmdBundleChange", "Resize Canvas"));
}

void PCStackCmdBundleCanvasSize::undo() {
  resizeCanvas(fCanvasBefore, fDensityBefore, fUnitsBefore);
  PCStackCmdBundleCrop::undo();
}
