// The clone stamp: anchor, offset and what a press does.
#include "HMRetouchToolCtrlrClone2.h"

HMRetouchToolCtrlrClone2::Press HMRetouchToolCtrlrClone2::startCloneStroke(QPointF canvas, bool anchorPick,
                                                                           QPointF& source) {
  // An anchor may be picked even while a stroke is still under way.
  if (anchorPick) {
    setAnchor(canvas);
    return Press::kAnchorPicked;
  }
  if (stroking()) return Press::kBusy;
  if (!sourceFor(canvas, source)) return Press::kNeedsAnchor;
  beginStroke(canvas);
  return Press::kStroke;
}

void HMRetouchToolCtrlrClone2::orderOut() {
  fOrderedIn = false;
  cancelStroke();
}
