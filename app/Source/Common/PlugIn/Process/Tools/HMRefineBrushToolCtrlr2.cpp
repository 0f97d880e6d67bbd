// The refine brush's strokes.
#include "HMRefineBrushToolCtrlr2.h"

// Turns the brush mode and each dab's own side into the brush a refine stroke is painted with,
// starting out painting in.
HMRefineBrushToolCtrlr2::HMRefineBrushToolCtrlr2() {
  setObjectName(QStringLiteral("Refine Brush Tool"));
  setBrushMode(kQVBrushModePaintIn);
}

HMRefineBrushToolCtrlr2::~HMRefineBrushToolCtrlr2() = default;

int HMRefineBrushToolCtrlr2::flags() const {
  const QVBrushMode mode = brushMode();
  return mode == kQVBrushModePaintIn ? 1 : mode == kQVBrushModePaintOut ? 2 : 0;
}

// The numbers differ from those of flags(): there 2 is paint out and 0 both ways, here 2 is both
// ways.
int HMRefineBrushToolCtrlr2::strokeSide(const Dab& dab) const {
  if (flags() == 0) return 2;
  return dab.paintIn ? 1 : 0;
}

QVCoreStackMaskStroke::Brush HMRefineBrushToolCtrlr2::strokeBrush(const Dab& dab) const {
  QVCoreStackMaskStroke::Brush brush(dab.radius, dab.hardness, dab.opacity, dab.paintIn);
  brush.kind = QVCoreStackMaskStroke::kRefine;
  brush.blurMode = strokeSide(dab);
  return brush;
}
