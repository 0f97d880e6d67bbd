// The healing brush's mode, and its heal editing: hit test, source and destination drags, the
// outlines.
#include "HMHealingBrushToolCtrlr.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <cmath>

#include "HMUtils.h"
#include "KTZSettings.h"

namespace {

double HealDistance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

constexpr const char* kHealingBrushModeKey = "HealingBrushMode";

}  // namespace

HMHealingBrushToolCtrlr::Mode HMHealingBrushToolCtrlr::healMode() const {
  bool ok = false;
  const int mode = fSettings ? fSettings->value(kHealingBrushModeKey, 0).toInt(&ok) : 0;
  return ok && mode >= 0 && mode < kModeCount ? Mode(mode) : Mode::kHeal;
}

void HMHealingBrushToolCtrlr::setHealMode(int mode) {
  if (!fSettings || mode < 0 || mode >= kModeCount) return;
  fSettings->setValue(kHealingBrushModeKey, mode);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal mode %1").arg(mode));
}

void HMHealingBrushToolCtrlr::setHeal(const Heal& heal, bool shown) {
  // A drag under way keeps its own places until it ends.
  if (dragging()) {
    fShown = shown;
    if (!shown) fDragging = Part::kNone;
    return;
  }
  fHeal = heal;
  fShown = shown;
}

HMHealingBrushToolCtrlr::Part HMHealingBrushToolCtrlr::hitTest(QPointF canvas, double slop) const {
  if (!fShown || !std::isfinite(canvas.x()) || !std::isfinite(canvas.y())) return Part::kNone;
  const double reach = std::max(0.0, fHeal.radius) + std::max(0.0, slop);
  if (HealDistance(canvas, fHeal.source) <= reach) return Part::kSource;
  if (HealDistance(canvas, fHeal.destination) <= reach) return Part::kDestination;
  return Part::kNone;
}

bool HMHealingBrushToolCtrlr::press(QPointF canvas, double slop) {
  fDragging = hitTest(canvas, slop);
  if (!dragging()) return false;
  fDragStart = fDragging == Part::kSource ? fHeal.source : fHeal.destination;
  fGrab = canvas - fDragStart;
  return true;
}

void HMHealingBrushToolCtrlr::move(QPointF canvas) {
  if (!dragging() || !std::isfinite(canvas.x()) || !std::isfinite(canvas.y())) return;
  (fDragging == Part::kSource ? fHeal.source : fHeal.destination) = canvas - fGrab;
}

bool HMHealingBrushToolCtrlr::release(QPointF canvas, Heal& moved) {
  if (!dragging()) return false;
  move(canvas);
  QPointF& at = fDragging == Part::kSource ? fHeal.source : fHeal.destination;
  fDragging = Part::kNone;
  // Under half a pixel is where it began: no change to record.
  if (HealDistance(at, fDragStart) < 0.5) {
    at = fDragStart;
    return false;
  }
  moved = fHeal;
  return true;
}

void HMHealingBrushToolCtrlr::draw(QPainter& painter, const std::function<QPointF(QPointF)>& toView,
                                   double scale) const {
  if (!fShown || !toView) return;
  const double r = std::max(2.0, fHeal.radius * (scale > 0.0 ? scale : 1.0));
  const QPointF to = toView(fHeal.destination), from = toView(fHeal.source);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  // Dark under light, so the outlines read on any photo; the source dashed.
  for (const bool dark : {true, false}) {
    const QColor colour = dark ? QColor(0, 0, 0, 150) : QColor(255, 255, 255, 230);
    painter.setPen(QPen(colour, dark ? 3 : 1));
    painter.drawEllipse(to, r, r);
    painter.setPen(QPen(colour, dark ? 3 : 1, dark ? Qt::SolidLine : Qt::DashLine));
    painter.drawEllipse(from, r, r);
    // The line from the source's edge to the destination's.
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (length > 2.0 * r) {
      const QPointF unit = d / length;
      painter.setPen(QPen(colour, dark ? 3 : 1));
      painter.drawLine(from + unit * r, to - unit * r);
    }
    // The handles: squares at the centres.
    painter.setPen(QPen(colour, dark ? 3 : 1));
    painter.drawRect(QRectF(to - QPointF(3, 3), QSizeF(6, 6)));
    painter.drawRect(QRectF(from - QPointF(3, 3), QSizeF(6, 6)));
  }
  painter.restore();
}
