// The chisel brush: a drag on the preview takes edge pixels away from the target's mask (remove)
// or gives them back (restore) by its amount; the whole mask at once from its tool button.
#pragma once

#include "HMMaskBrushToolCtrlr2.h"
#include "IPCBrushModeAmount.h"

class HMChiselBrushToolCtrlr2 : public HMMaskBrushToolCtrlr2, public IPCBrushModeAmount {
  Q_OBJECT

 public:
  HMChiselBrushToolCtrlr2();
  ~HMChiselBrushToolCtrlr2() override;

  // The amount (the "ChiselBrushAmount" setting) as the stroke's strength in pixels:
  // a × 0.199 + 0.1 (5 gives 1.095, 100 gives 20).
  static float scaledChiselAmount(int amount);

  // The mode ('pOUT' remove, 'ptIN' restore), size and amount are the application's settings;
  // setting the mode also sets the brush's paint mode.
  QVBrushMode chiselMode() const;
  void setChiselMode(QVBrushMode mode);
  int chiselAmount() const;
  void setChiselAmount(int amount);
  // The same, as the option bar sets them.
  QVBrushMode optionsMode() const override { return chiselMode(); }
  void setOptionsMode(QVBrushMode mode) override { setChiselMode(mode); }
  int optionsAmount() const override { return chiselAmount(); }
  void setOptionsAmount(int amount) override { setChiselAmount(amount); }

  // The brush of a chisel stroke: the dab's radius, opacity and in or out, the scaled amount;
  // flow, spacing, angle and the smart brush left at their defaults.
  QVCoreStackMaskStroke::Brush strokeBrush(const Dab& dab) const override;
  QString traceWord() const override { return QStringLiteral("chisel"); }

  // The target's whole mask chiselled as one "Chisel Entire Mask" step; 0, -1 without an edit
  // controller, or the controller's code.
  int chiselEntireMask();
};
