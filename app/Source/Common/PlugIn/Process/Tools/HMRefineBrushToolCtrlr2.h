// The refine brush: a drag on the preview fits the target's mask edge to the photo's colours where
// it passes, taking pixels in, leaving them out or both by its mode ('ptIN', 'pOUT', else both).
#pragma once

#include "HMMaskBrushToolCtrlr2.h"

class HMRefineBrushToolCtrlr2 : public HMMaskBrushToolCtrlr2 {
  Q_OBJECT

 public:
  HMRefineBrushToolCtrlr2();
  ~HMRefineBrushToolCtrlr2() override;

  // The mode as a number: 1 for 'ptIN', 2 for 'pOUT', 0 for any other (both ways).
  int flags() const;
  // The model's side of a refine for a dab: 1 only raises, 0 only lowers (in and out, swapped when
  // the dab's own in or out is: Alt held), 2 both ways.
  int strokeSide(const Dab& dab) const;

  // The brush of a refine stroke: the dab's radius, opacity and side; flow, spacing, angle and
  // the smart brush left at their defaults.
  QVCoreStackMaskStroke::Brush strokeBrush(const Dab& dab) const override;
  QString traceWord() const override { return QStringLiteral("refine"); }
};
