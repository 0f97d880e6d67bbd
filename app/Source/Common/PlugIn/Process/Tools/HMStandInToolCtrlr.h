// A tool whose gestures the tool controller still handles itself: it holds the tool's place in
// the tool manager (shown and enabled while current, the space bar's hand over it) with an input-
// free layer, and the cursor that says what a click does (blank where a brush outline shows).
#pragma once

#include <QString>

#include "HMToolCtrlr2.h"

class HMStandInToolCtrlr : public HMToolCtrlr2 {
  Q_OBJECT

 public:
  explicit HMStandInToolCtrlr(bool blankCursor);
  // With the cursor of an image (its hot spot at its centre).
  explicit HMStandInToolCtrlr(const QString& cursorImage);
  ~HMStandInToolCtrlr() override;

  int Init(KTZCursorChanger* cursorChanger, KTZHost* host, QVCoreViewController* controller) override;
  bool HasModalState() const override { return false; }
  bool IsInModalState() const override { return false; }
  void UpdateCursor() override;

 private:
  bool fBlank;
  QString fCursorImage;
};
