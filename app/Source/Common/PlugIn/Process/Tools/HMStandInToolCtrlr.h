// A tool whose gestures the tool controller still handles itself: it holds the tool's place in
// the tool manager (shown and enabled while current, the space bar's hand over it) with an input-
// free layer, and the cursor that says what a click does (blank where a brush outline shows).
#pragma once

#include "HMToolCtrlr2.h"

class HMStandInToolCtrlr : public HMToolCtrlr2 {
  Q_OBJECT

 public:
  explicit HMStandInToolCtrlr(bool blankCursor);
  ~HMStandInToolCtrlr() override;

  int Init(KTZCursorChanger* cursorChanger, KTZHost* host, QVCoreViewController* controller) override;
  bool HasModalState() const override { return false; }
  bool IsInModalState() const override { return false; }
  void UpdateCursor() override;

 private:
  bool fBlank;
};
