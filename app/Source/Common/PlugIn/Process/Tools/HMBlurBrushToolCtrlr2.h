// The blur brush: a drag on the preview softens the target's mask where it passes, lowering it,
// raising it or both by its mode, by its amount; the whole mask at once from its tool button.
#pragma once

#include "HMMaskBrushToolCtrlr2.h"
#include "IPCBrushModeAmount.h"

class HMBlurBrushToolCtrlr2 : public HMMaskBrushToolCtrlr2, public IPCBrushModeAmount {
  Q_OBJECT

 public:
  HMBlurBrushToolCtrlr2();
  ~HMBlurBrushToolCtrlr2() override;

  // The amount (the "BlurBrushAmount" setting) as the blur's sigma in pixels, in three pieces:
  // up to 20 a × 0.095 + 0.1, 21 to 50 (a − 21) × 0.655 + 3, above (a − 51) × 1.347 + 34.
  static float rampedBlurAmount(int amount);
  // The model's paint mode of a blur mode: 'ptIN' 1, 'pOUT' 0, 'eras' 2, any other 0.
  static int paintModeOf(QVBrushMode mode);

  // The mode ('pOUT', 'ptIN', 'eras'), size and amount are the application's settings.
  QVBrushMode blurMode() const;
  void setBlurMode(QVBrushMode mode);
  int blurAmount() const;
  void setBlurAmount(int amount);
  // The same, as the option bar sets them.
  QVBrushMode optionsMode() const override { return blurMode(); }
  void setOptionsMode(QVBrushMode mode) override { setBlurMode(mode); }
  int optionsAmount() const override { return blurAmount(); }
  void setOptionsAmount(int amount) override { setBlurAmount(amount); }

  // The brush of a blur stroke: the dab's radius and opacity, the ramped amount and the mode.
  QVCoreStackMaskStroke::Brush strokeBrush(const Dab& dab) const override;
  QString traceWord() const override { return QStringLiteral("blur"); }

  // The target's whole mask blurred as one "Blur Entire Mask" step; 0, -1 without an edit
  // controller, or the controller's code.
  int blurEntireMask();
};
