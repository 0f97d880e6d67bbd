// The clone stamp: an Alt-click (or Ctrl-click) sets the anchor to copy from, the first stroke
// after it fixes the offset, and a press without an anchor asks for one instead of painting.
#pragma once

#include <QPointF>

#include "HMRetouchToolCtrlrBase2.h"

class HMRetouchToolCtrlrClone2 : public HMRetouchToolCtrlrBase2 {
  Q_OBJECT

 public:
  // What a press did: picked the anchor (nothing painted), found none set (the tool asks for
  // one, nothing painted), started a stroke, or nothing while a stroke is still under way.
  enum class Press { kAnchorPicked, kNeedsAnchor, kStroke, kBusy };
  // A press at a canvas point; anchorPick: Alt or Ctrl went with it. A stroke started has its
  // source (its start + the offset) in source.
  Press startCloneStroke(QPointF canvas, bool anchorPick, QPointF& source);

  // Taken as the tool or left (a stroke under way dropped); the anchor and offset last across both.
  void orderIn() { fOrderedIn = true; }
  void orderOut();
  bool orderedIn() const { return fOrderedIn; }

 private:
  bool fOrderedIn = false;
};
