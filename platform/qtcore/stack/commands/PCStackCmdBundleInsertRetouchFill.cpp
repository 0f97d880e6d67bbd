// The crop's fill step.
#include "PCStackCmdBundleInsertRetouchFill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "QVCoreStackCtrlr.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStatics.h"
#include "QVLog.h"

// Inserts the crop's fill as a retouch bundle while keeping a single fill in the group. Redo sets
// an earlier fill aside before the inherited insertion, and undo takes the new one out before the
// earlier one returns.
PCStackCmdBundleInsertRetouchFill::PCStackCmdBundleInsertRetouchFill(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group,
                                                                     QVCoreStackBundle* bundle, int index)
    : PCStackCmdBundleInsertRetouch(ctrlr, group, bundle, index) {}

// Gives the smallest upright rectangle that holds both rect and the turned crop. With rect and
// crop.rect both 0, 0, 100 x 50 and an angle of 90, the corners span x 25 to 75 and y -25 to 75,
// so the result is 0, -25, 100 x 100.
_QVRectF PCStackCmdBundleInsertRetouchFill::calcCropBounds(const QVCoreStackCropInfo& crop, const _QVRectF& rect) {
  const double a = double(crop.angle) * std::numbers::pi / 180.0, cs = std::cos(a), sn = std::sin(a);
  const double cx = double(crop.rect.x) + crop.rect.width / 2.0, cy = double(crop.rect.y) + crop.rect.height / 2.0;
  double x0 = rect.x, y0 = rect.y, x1 = double(rect.x) + rect.width, y1 = double(rect.y) + rect.height;
  for (const double sx : {-0.5, 0.5})
    for (const double sy : {-0.5, 0.5}) {
      const double dx = sx * crop.rect.width, dy = sy * crop.rect.height;
      const double x = cx + dx * cs + dy * sn, y = cy + dy * cs - dx * sn;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  return {float(x0), float(y0), float(x1 - x0), float(y1 - y0)};
}

void PCStackCmdBundleInsertRetouchFill::redo() {
  const _QVRectF after = afterArea();
  // The same tests stand in the inherited redo; made here first, they keep the earlier fill in
  // place when nothing would be inserted.
  if (!(after.width > 0.0f) || !(after.height > 0.0f)) return;
  QVCoreStackCtrlr* stack = stackCtrlr();
  QVCoreStackGroup* into = group();
  if (!stack || !into || !bundle()) return;
  // A fill made before this one leaves the group: one fill at a time.
  QVCoreStackBundle* earlier = into->bundleWithClassID(PCModel::kBundleRetouchFill);
  if (earlier && earlier != bundle()) {
    // Remembered before the removal, so that undo has a bundle to put back.
    setBeforeFill(earlier);
    if (int err = stack->removeBundle(earlier)) QV_LOG_EVENT(err);
  }
  PCStackCmdBundleInsertRetouch::redo();
}

void PCStackCmdBundleInsertRetouchFill::undo() {
  PCStackCmdBundleInsertRetouch::undo();
  QVCoreStackCtrlr* stack = stackCtrlr();
  // A fill that already has a parent is in a group and must not be inserted twice.
  if (stack && group() && fFillBefore && !fFillBefore->parent()) {
    if (int err = stack->insertBundleAtIndex(group(), fFillBefore.get(), insertIndex())) QV_LOG_EVENT(err);
  }
}
