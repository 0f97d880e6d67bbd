// A move or resize of a text area as one step: the text bundle's settings before and after, and
// the area's rectangle before and after, handed to the text tool's overlay by undo and redo.
#pragma once

#include <functional>

#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreTypes.h"

class PCStackCmdBundleText : public QVCoreStackCmdBundleChange {
 public:
  PCStackCmdBundleText(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group, QVCoreStackBundle* bundle);

  // Set by the text tool: the area before and after the move (empty: none), and what puts its
  // overlay to a rectangle.
  _QVRectF areaBefore{0, 0, 0, 0};
  _QVRectF areaAfter{0, 0, 0, 0};
  std::function<void(const _QVRectF&)> setArea;

  // Undo puts the overlay to the area before (when there is one), then the settings before.
  void undo() override;
  // Unless the first redo is skipped, the overlay to the area after (when there is one); named
  // "Text Move"; then the settings after.
  void redo() override;
};
