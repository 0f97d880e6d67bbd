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

void HMHealingBrushToolCtrlr::update(const std::vector<Heal>& heals, int last, bool takeLast) {
  const void* kept = targetId();
  if (takeLast || kept) fNoneSelected = false;
  int target = -1;
  if (!takeLast && kept)
    for (size_t i = 0; i < heals.size(); ++i)
      if (heals[i].id == kept) target = int(i);
  if (target < 0 && !fNoneSelected) target = last;
  setHeals(heals, target);
}

void HMHealingBrushToolCtrlr::selectNone() {
  fNoneSelected = true;
  setHeals(fHeals, -1);
}

void HMHealingBrushToolCtrlr::setHeals(const std::vector<Heal>& heals, int target) {
  const bool valid = target >= 0 && size_t(target) < heals.size();
  // A drag under way keeps its own places until it ends; a heal gone ends it.
  if (dragging()) {
    if (!valid) {
      fDragging = Part::kNone;
      fHeals = heals;
      fTarget = -1;
    }
    return;
  }
  fHeals = heals;
  fTarget = valid ? target : -1;
}

HMHealingBrushToolCtrlr::Part HMHealingBrushToolCtrlr::partOf(const Heal& heal, QPointF canvas, double slop) const {
  if (!std::isfinite(canvas.x()) || !std::isfinite(canvas.y())) return Part::kNone;
  const double reach = std::max(0.0, heal.radius) + std::max(0.0, slop);
  if (HealDistance(canvas, heal.source) <= reach) return Part::kSource;
  if (HealDistance(canvas, heal.destination) <= reach) return Part::kDestination;
  return Part::kNone;
}

HMHealingBrushToolCtrlr::Part HMHealingBrushToolCtrlr::hitTest(QPointF canvas, double slop) const {
  return shown() ? partOf(fHeals[size_t(fTarget)], canvas, slop) : Part::kNone;
}

int HMHealingBrushToolCtrlr::heldAt(QPointF canvas, double slop, Part& part) const {
  part = hitTest(canvas, slop);
  if (part != Part::kNone) return fTarget;
  // The other heals show their destinations only: a press there takes one.
  for (size_t i = 0; i < fHeals.size(); ++i) {
    if (int(i) == fTarget) continue;
    if (HealDistance(canvas, fHeals[i].destination) > std::max(0.0, fHeals[i].radius) + std::max(0.0, slop)) continue;
    part = Part::kDestination;
    return int(i);
  }
  part = Part::kNone;
  return -1;
}

bool HMHealingBrushToolCtrlr::press(QPointF canvas, double slop) {
  Part part = Part::kNone;
  const int held = heldAt(canvas, slop, part);
  if (held < 0) return false;
  fTarget = held;
  fDragging = part;
  const Heal& heal = fHeals[size_t(fTarget)];
  fDragStart = fDragging == Part::kSource ? heal.source : heal.destination;
  fGrab = canvas - fDragStart;
  return true;
}

void HMHealingBrushToolCtrlr::move(QPointF canvas) {
  if (!dragging() || !shown() || !std::isfinite(canvas.x()) || !std::isfinite(canvas.y())) return;
  Heal& heal = fHeals[size_t(fTarget)];
  (fDragging == Part::kSource ? heal.source : heal.destination) = canvas - fGrab;
}

bool HMHealingBrushToolCtrlr::release(QPointF canvas, Heal& moved) {
  if (!dragging() || !shown()) return false;
  move(canvas);
  Heal& heal = fHeals[size_t(fTarget)];
  QPointF& at = fDragging == Part::kSource ? heal.source : heal.destination;
  fDragging = Part::kNone;
  // Under half a pixel is where it began: no change to record.
  if (HealDistance(at, fDragStart) < 0.5) {
    at = fDragStart;
    return false;
  }
  moved = heal;
  return true;
}

void HMHealingBrushToolCtrlr::draw(QPainter& painter, const std::function<QPointF(QPointF)>& toView,
                                   double scale) const {
  if (fHeals.empty() || !toView) return;
  const double k = scale > 0.0 ? scale : 1.0;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  // The heals not selected: their destinations, thin.
  for (size_t i = 0; i < fHeals.size(); ++i) {
    if (int(i) == fTarget) continue;
    const double ri = std::max(2.0, fHeals[i].radius * k);
    for (const bool dark : {true, false}) {
      painter.setPen(QPen(dark ? QColor(0, 0, 0, 110) : QColor(255, 255, 255, 170), dark ? 2 : 1));
      painter.drawEllipse(toView(fHeals[i].destination), ri, ri);
    }
  }
  if (!shown()) {
    painter.restore();
    return;
  }
  const Heal& target = fHeals[size_t(fTarget)];
  const double r = std::max(2.0, target.radius * k);
  const QPointF to = toView(target.destination), from = toView(target.source);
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
