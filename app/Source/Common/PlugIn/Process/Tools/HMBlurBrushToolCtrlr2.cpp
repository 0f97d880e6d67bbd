// The blur brush's strokes and its whole-mask operation.
#include "HMBlurBrushToolCtrlr2.h"

#include <QCoreApplication>

#include <algorithm>

#include "HMSettings.h"
#include "IPCMaskEditing.h"
#include "IQVModuleCtrlr.h"
#include "QVLog.h"

// Builds the brushes that blur a mask, either for one dab of a stroke or for the whole target
// mask. strokeBrush and blurEntireMask both read the amount and mode from HMSettings at the moment
// of the call, so a changed setting counts from the next brush built. setBlurMode keeps the stored
// mode and the base class's paint mode in step.
HMBlurBrushToolCtrlr2::HMBlurBrushToolCtrlr2() { setObjectName(QStringLiteral("Blur Brush Tool")); }

HMBlurBrushToolCtrlr2::~HMBlurBrushToolCtrlr2() = default;

float HMBlurBrushToolCtrlr2::rampedBlurAmount(int amount) {
  const float a = float(amount);
  // Amount 20 gives 2, 21 gives 3, 50 gives 22, 51 gives 34 and 100 gives 100, so the low end of
  // the range is the finest.
  if (amount <= 20) return float(double(a) * 0.095 + 0.1);
  if (amount <= 50) return float(double(a - 21.0f) * 0.6551724137931034 + 3.0);
  return float(double(a - 51.0f) * 1.346938775510204 + 34.0);
}

int HMBlurBrushToolCtrlr2::paintModeOf(QVBrushMode mode) {
  return mode == kQVBrushModePaintIn ? 1 : mode == kQVBrushModeErase ? 2 : 0;
}

QVBrushMode HMBlurBrushToolCtrlr2::blurMode() const { return HMSettings::sharedInstance()->blurBrushMode(); }

void HMBlurBrushToolCtrlr2::setBlurMode(QVBrushMode mode) {
  // Any mode other than these two is stored as paint out.
  if (mode != kQVBrushModePaintIn && mode != kQVBrushModeErase) mode = kQVBrushModePaintOut;
  HMSettings::sharedInstance()->setBlurBrushMode(mode);
  setBrushMode(mode);
}

int HMBlurBrushToolCtrlr2::blurAmount() const { return HMSettings::sharedInstance()->blurBrushAmount(); }

void HMBlurBrushToolCtrlr2::setBlurAmount(int amount) {
  HMSettings::sharedInstance()->setBlurBrushAmount(std::clamp(amount, 0, 100));
}

QVCoreStackMaskStroke::Brush HMBlurBrushToolCtrlr2::strokeBrush(const Dab& dab) const {
  QVCoreStackMaskStroke::Brush brush(dab.radius, dab.hardness, dab.opacity, dab.paintIn);
  brush.kind = QVCoreStackMaskStroke::kBlur;
  brush.amount = rampedBlurAmount(blurAmount());
  brush.blurMode = paintModeOf(blurMode());
  return brush;
}

int HMBlurBrushToolCtrlr2::blurEntireMask() {
  IPCMaskEditing* controller = editController();
  if (!controller) {
    QV_LOG_EVENT(-1);
    return -1;
  }
  // No dab is involved here, so radius, hardness and opacity stay at the brush's defaults.
  QVCoreStackMaskStroke::Brush brush;
  brush.kind = QVCoreStackMaskStroke::kBlur;
  brush.amount = rampedBlurAmount(blurAmount());
  brush.blurMode = paintModeOf(blurMode());
  return controller->setTargetBundleMaskEdge(brush,
                                             QCoreApplication::translate("HMBlurBrushToolCtrlr2", "Blur Entire Mask"));
}
