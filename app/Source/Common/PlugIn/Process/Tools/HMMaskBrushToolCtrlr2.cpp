// The masking brush's strokes.
#include "HMMaskBrushToolCtrlr2.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>

#include "HMBrushTipReader.h"
#include "HMUtils.h"
#include "IPCMaskEditing.h"
#include "IQVModuleCtrlr.h"
#include "QVCoreStackMaskStroke.h"
#include "QVCoreViewController.h"

// Feeds mouse strokes to the edit controller as mask painting. A press turns the base brush's
// settings into a dab, then into a full stroke brush, and begins the stroke. Moves and the release
// send positions with size and opacity relative to that first dab. fStroking is set only when the
// controller accepts the stroke, and the later handlers depend on it.
HMMaskBrushToolCtrlr2::HMMaskBrushToolCtrlr2() {
  setSwapSwitches(true, true);
  setObjectName(QStringLiteral("Mask Brush Tool"));
}

HMMaskBrushToolCtrlr2::~HMMaskBrushToolCtrlr2() = default;

IPCMaskEditing* HMMaskBrushToolCtrlr2::editController() const { return dynamic_cast<IPCMaskEditing*>(fController); }

HMMaskBrushToolCtrlr2::Dab HMMaskBrushToolCtrlr2::dabAt(QPointF viewPoint, Qt::KeyboardModifiers modifiers) const {
  const StrokeElement element = createStroke(viewPoint, modifiers);
  Dab dab;
  dab.canvas = element.position;
  dab.radius = element.outerRadius;
  // Inner radius 15 in outer radius 20 gives hardness 0.75; a zero radius counts as fully hard and
  // avoids the division.
  dab.hardness = element.outerRadius > 0.0f ? element.innerRadius / element.outerRadius : 1.0f;
  dab.opacity = element.opacity;
  dab.paintIn = brushMode() == kQVBrushModePaintIn;
  // When the held Alt has already swapped the mode, brushMode() reflects it, and a second flip
  // here would undo the swap.
  if ((modifiers & Qt::AltModifier) && !altSwapActive()) dab.paintIn = !dab.paintIn;
  return dab;
}

QVCoreStackMaskStroke::Brush HMMaskBrushToolCtrlr2::strokeBrush(const Dab& dab) const {
  QVCoreStackMaskStroke::Brush brush(dab.radius, dab.hardness, dab.opacity, dab.paintIn);
  brush.flow = float(flow()) / 100.0f;
  // Zero stands for spacing switched off, so an enabled spacing is raised to at least 1 percent,
  // or 0.01.
  brush.spacing = spacingEnabled() ? float(std::max(1, spacing())) / 100.0f : 0.0f;
  brush.angle = float(angle());
  brush.smart = fSmart;
  brush.threshold = float(fSmartThreshold);
  brush.transition = float(fSmartTransition);
  brush.tip = tip();
  return brush;
}

// The tip is read again only after updateBrushImage has marked it stale, so strokes with an
// unchanged brush reuse the cached image.
QImage HMMaskBrushToolCtrlr2::tip() const {
  if (fTipStale) {
    fTip = HMBrushTipReader::tipFor(brushCategory(), brushName(), brushIsUser());
    fTipStale = false;
  }
  return fTip;
}

void HMMaskBrushToolCtrlr2::handleMouseDown(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  IPCMaskEditing* controller = editController();
  const QVCoreViewController* view = viewController();
  if (!controller || !view || view->photoSize().isEmpty()) return;
  const Dab dab = dabAt(event->position(), event->modifiers());
  const QVCoreStackMaskStroke::Brush brush = strokeBrush(dab);
  // Kept as the base that continueTo divides by, so it must match the dab the stroke begins with.
  fStrokeRadius = dab.radius;
  fStrokeOpacity = dab.opacity;
  // The adjustment brush paints a local adjustment's mask: made here when none is the target.
  int err = fMakesAdjustment ? controller->makeBrushAdjustment() : 0;
  // Skipped when making the adjustment failed; its error then also keeps fStroking false.
  if (err == 0) err = controller->beginMaskStroke(dab.canvas, brush);
  fStroking = err == 0;
  // A window shown meanwhile may have taken the release: the stroke is then one dab.
  if (fStroking && !(QApplication::mouseButtons() & Qt::LeftButton)) endStroke();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: %6 stroke %1 %2 %3 %4 size %5")
                                             .arg(brush.paintIn ? QStringLiteral("in") : QStringLiteral("out"))
                                             .arg(int(dab.canvas.x()))
                                             .arg(int(dab.canvas.y()))
                                             .arg(err)
                                             .arg(brushSize())
                                             .arg(traceWord()));
}

void HMMaskBrushToolCtrlr2::handleMouseMove(QMouseEvent* event) {
  IPCMaskEditing* controller = editController();
  if (!fStroking || !controller) return;
  continueTo(controller, createStroke(event->position(), event->modifiers()));
}

void HMMaskBrushToolCtrlr2::handleMouseUp(QMouseEvent* event) {
  IPCMaskEditing* controller = editController();
  if (!fStroking || !controller) return;
  // The release point is painted before the stroke closes.
  continueTo(controller, createStroke(event->position(), event->modifiers()));
  endStroke();
}

void HMMaskBrushToolCtrlr2::continueTo(IPCMaskEditing* controller, const StrokeElement& element) {
  // A pen's pressure has changed the size and opacity since the press: the dabs scaled by it.
  const float size = fStrokeRadius > 0.0f ? element.outerRadius / fStrokeRadius : 1.0f;
  // Ratios to the press: an opacity of 0.4 after a press at 0.8 sends 0.5. A zero base sends 1,
  // leaving the dab unscaled.
  const float opacity = fStrokeOpacity > 0.0f ? element.opacity / fStrokeOpacity : 1.0f;
  controller->continueMaskStroke(element.position, size, opacity);
}

void HMMaskBrushToolCtrlr2::endStroke() {
  if (!fStroking) return;
  // Cleared before the controller is called, so a repeated or nested call ends the stroke just
  // once.
  fStroking = false;
  if (IPCMaskEditing* controller = editController()) controller->endMaskStroke();
}
