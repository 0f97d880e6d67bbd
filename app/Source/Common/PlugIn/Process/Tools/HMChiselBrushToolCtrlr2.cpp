// The chisel brush's strokes and its whole-mask operation.
#include "HMChiselBrushToolCtrlr2.h"

#include <QCoreApplication>

#include <algorithm>

#include "HMSettings.h"
#include "IPCMaskEditing.h"
#include "IQVModuleCtrlr.h"
#include "QVLog.h"

// Builds the brushes that chisel a mask's edge, for one dab of a stroke or for the whole target
// mask. Both take their strength from the stored amount through scaledChiselAmount when they are
// called. setChiselMode writes the mode to HMSettings and to the base class, so that the two
// agree.
HMChiselBrushToolCtrlr2::HMChiselBrushToolCtrlr2() { setObjectName(QStringLiteral("Chisel Brush Tool")); }

HMChiselBrushToolCtrlr2::~HMChiselBrushToolCtrlr2() = default;

float HMChiselBrushToolCtrlr2::scaledChiselAmount(int amount) {
  // Linear in the amount: 50 gives 9.95 + 0.1 = 10.05.
  return float(double(float(amount)) * 0.19899999999999998 + 0.1);
}

QVBrushMode HMChiselBrushToolCtrlr2::chiselMode() const { return HMSettings::sharedInstance()->chiselBrushMode(); }

void HMChiselBrushToolCtrlr2::setChiselMode(QVBrushMode mode) {
  // Erase, like any other mode but paint in, is stored as paint out.
  if (mode != kQVBrushModePaintIn) mode = kQVBrushModePaintOut;
  HMSettings::sharedInstance()->setChiselBrushMode(mode);
  setBrushMode(mode);
}

int HMChiselBrushToolCtrlr2::chiselAmount() const { return HMSettings::sharedInstance()->chiselBrushAmount(); }

void HMChiselBrushToolCtrlr2::setChiselAmount(int amount) {
  // The floor is 5, so an amount of 0 is stored as 5.
  HMSettings::sharedInstance()->setChiselBrushAmount(std::clamp(amount, 5, 100));
}

QVCoreStackMaskStroke::Brush HMChiselBrushToolCtrlr2::strokeBrush(const Dab& dab) const {
  QVCoreStackMaskStroke::Brush brush(dab.radius, dab.hardness, dab.opacity, dab.paintIn);
  brush.kind = QVCoreStackMaskStroke::kChisel;
  brush.amount = scaledChiselAmount(chiselAmount());
  return brush;
}

int HMChiselBrushToolCtrlr2::chiselEntireMask() {
  IPCMaskEditing* controller = editController();
  if (!controller) {
    QV_LOG_EVENT(-1);
    return -1;
  }
  QVCoreStackMaskStroke::Brush brush;
  brush.kind = QVCoreStackMaskStroke::kChisel;
  brush.amount = scaledChiselAmount(chiselAmount());
  // With no dab to give the direction, it comes from the stored mode; a stroke takes it from
  // dab.paintIn instead.
  brush.paintIn = chiselMode() == kQVBrushModePaintIn;
  return controller->setTargetBundleMaskEdge(
      brush, QCoreApplication::translate("HMChiselBrushToolCtrlr2", "Chisel Entire Mask"));
}
