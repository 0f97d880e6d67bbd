// The healing brush's mode, and its heal editing: hit test, source and destination drags, the
// outlines.
#include "HMHealingBrushToolCtrlr.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <cmath>

#include "HMUtils.h"
#include "QVCoreFilterHealTransformOverlay.h"
#include "KTZSettings.h"

namespace {

double HealDistance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

constexpr const char* kHealingBrushModeKey = "HealingBrushMode";

// A vector turned by degrees, clockwise on the photo (its y runs down).
QPointF Turn(QPointF v, double degrees) {
  const double a = degrees * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
  return {c * v.x() - s * v.y(), s * v.x() + c * v.y()};
}

bool Finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// How far a point lies from a heal's stroke put at a place (its first point there).
double StrokeDistance(QPointF point, QPointF at, const std::vector<QPointF>& along) {
  double best = HealDistance(point, at);
  QPointF a = at;
  for (const QPointF& step : along) {
    const QPointF b = at + step, d = b - a;
    const double length2 = d.x() * d.x() + d.y() * d.y();
    const double t = length2 > 0.0
                         ? std::clamp(((point.x() - a.x()) * d.x() + (point.y() - a.y()) * d.y()) / length2, 0.0, 1.0)
                         : 0.0;
    best = std::min(best, HealDistance(point, a + t * d));
    a = b;
  }
  return best;
}

// A heal's stroke at a place on the screen: the outline of the brush's reach (r screen pixels)
// about its whole line; a dab's is its circle.
QPainterPath StrokeOutline(QPointF at, const std::vector<QPointF>& along,
                           const std::function<QPointF(QPointF)>& toView, double r) {
  QPainterPath line(toView(at));
  for (const QPointF& step : along) line.lineTo(toView(at + step));
  QPainterPath outline;
  if (line.elementCount() < 2 || line.boundingRect().width() + line.boundingRect().height() < 0.5) {
    outline.addEllipse(toView(at), r, r);
    return outline;
  }
  QPainterPathStroker stroker;
  stroker.setWidth(2.0 * r);
  stroker.setCapStyle(Qt::RoundCap);
  stroker.setJoinStyle(Qt::RoundJoin);
  return stroker.createStroke(line).simplified();
}

// A scale that gives a whole number of pixels of a size (halves away from zero), its sign kept.
double WholePixels(double scale, double size) {
  if (!(size >= 1.0)) return scale;
  const double whole = std::round(std::fabs(scale) * size) / size;
  return std::copysign(whole > 0.0 ? whole : 1.0 / size, scale);
}

constexpr double kMinScale = 0.05, kMaxScale = 20.0;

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
  // A step of the history taken, undone or redone that changed the heals ends a none asked for
  // with Escape: the newest left is selected again. Reading the same heals again (a paint, the
  // pointer moving, a zoom) keeps none.
  if (fNoneSelected) {
    bool same = heals.size() == fHeals.size();
    for (size_t i = 0; same && i < heals.size(); ++i) same = heals[i].id == fHeals[i].id;
    if (!same) fNoneSelected = false;
  }
  int target = takeLast && last >= 0 && size_t(last) < heals.size() ? last : -1;
  if (!takeLast && kept)
    for (size_t i = 0; i < heals.size(); ++i)
      if (heals[i].id == kept) target = int(i);
  // The heal selected gone (its stroke undone, it deleted), or none selected yet: the newest
  // left (the heals come in the order they were painted), unless none was asked for since.
  if (target < 0 && !fNoneSelected) target = int(heals.size()) - 1;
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
      fGripper = Gripper::kNone;
      fTransform = false;
      fHeals = heals;
      fTarget = -1;
    }
    return;
  }
  fHeals = heals;
  fTarget = valid ? target : -1;
  if (fTarget < 0) fTransform = false;
  // The heal under the pointer gone (undone, deleted): none until the pointer moves again.
  if (hover() < 0) fHover = -1;
}

HMHealingBrushToolCtrlr::Part HMHealingBrushToolCtrlr::partOf(const Heal& heal, QPointF canvas, double slop) const {
  if (!std::isfinite(canvas.x()) || !std::isfinite(canvas.y())) return Part::kNone;
  const double reach = std::max(0.0, heal.radius) + std::max(0.0, slop);
  if (StrokeDistance(canvas, heal.source, heal.along) <= reach) return Part::kSource;
  if (StrokeDistance(canvas, heal.destination, heal.along) <= reach) return Part::kDestination;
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
    if (StrokeDistance(canvas, fHeals[i].destination, fHeals[i].along) >
        std::max(0.0, fHeals[i].radius) + std::max(0.0, slop))
      continue;
    part = Part::kDestination;
    return int(i);
  }
  part = Part::kNone;
  return -1;
}

bool HMHealingBrushToolCtrlr::setHover(QPointF canvas, double slop) {
  const int was = hover();
  const Part wasPart = hoverPart();
  Part part = Part::kNone;
  fHover = dragging() || stroking() || fTransform ? -1 : heldAt(canvas, slop, part);
  fHoverId = fHover >= 0 ? fHeals[size_t(fHover)].id : nullptr;
  fHoverPart = fHover >= 0 ? part : Part::kNone;
  return fHover != was || fHoverPart != wasPart;
}

int HMHealingBrushToolCtrlr::hover() const {
  // The heals read again since: still the heal it was, or none.
  return fHover >= 0 && size_t(fHover) < fHeals.size() && fHeals[size_t(fHover)].id == fHoverId ? fHover : -1;
}

bool HMHealingBrushToolCtrlr::press(QPointF canvas, double slop) {
  Part part = Part::kNone;
  const int held = heldAt(canvas, slop, part);
  if (held < 0) return false;
  fTarget = held;
  fDragging = part;
  fHover = -1;
  fHoverPart = Part::kNone;
  const Heal& heal = fHeals[size_t(fTarget)];
  fDragStart = fDragging == Part::kSource ? heal.source : heal.destination;
  fGrab = canvas - fDragStart;
  return true;
}

void HMHealingBrushToolCtrlr::move(QPointF canvas) {
  if (fDragging == Part::kNone || !shown() || !std::isfinite(canvas.x()) || !std::isfinite(canvas.y())) return;
  Heal& heal = fHeals[size_t(fTarget)];
  (fDragging == Part::kSource ? heal.source : heal.destination) = canvas - fGrab;
}

bool HMHealingBrushToolCtrlr::release(QPointF canvas, Heal& moved) {
  if (fDragging == Part::kNone || !shown()) return false;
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

void HMHealingBrushToolCtrlr::setTransformMode(bool on) {
  if (on) {
    fTransform = shown();
    fTransformOffAtRelease = false;
  } else if (fGripper != Gripper::kNone) {
    fTransformOffAtRelease = true;
  } else {
    fTransform = false;
  }
}

QVHealOverlayShape HMHealingBrushToolCtrlr::frameShape(const Heal& heal, const QVHealOverlayShape::PointMap& toView,
                                                       double handleScale, float devicePixelRatio) {
  // The frame's own rectangle about its middle, scaled, turned about it and put at its place.
  const double w = heal.frameSize.width(), h = heal.frameSize.height();
  const QPointF centre = heal.frameCentre;
  const double sx = heal.scaleX, sy = heal.scaleY, angle = heal.angle;
  QVHealOverlayShape shape;
  shape.initialize(QRectF(-0.5 * w, -0.5 * h, w, h), devicePixelRatio, float(handleScale),
                   [&](QPointF p) {
                     const QPointF on = centre + Turn({p.x() * sx, p.y() * sy}, angle);
                     return toView ? toView(on) : on;
                   });
  // The buttons away from where the heal paints, which its user watches.
  shape.placeButtonsAwayFrom(toView ? toView(heal.destination) : heal.destination);
  return shape;
}

QVHealOverlayShape HMHealingBrushToolCtrlr::createOverlayShape(const QVHealOverlayShape::PointMap& toView,
                                                              double handleScale) const {
  return shown() ? frameShape(fHeals[size_t(fTarget)], toView, handleScale) : QVHealOverlayShape();
}

std::array<QPointF, 4> HMHealingBrushToolCtrlr::frameCorners(const Heal& heal) {
  return frameShape(heal, {}, 1.0).corners();
}

QPointF HMHealingBrushToolCtrlr::rotateHandle(const Heal& heal, double reach) {
  return frameShape(heal, {}, std::max(0.0, reach) / kGripperReach).gripperCentre(Gripper::kRotate);
}

HMHealingBrushToolCtrlr::Gripper HMHealingBrushToolCtrlr::gripperAt(QPointF canvas, double reach) const {
  if (!fTransform || !shown() || !Finite(canvas) || !(reach > 0.0)) return Gripper::kNone;
  return createOverlayShape({}, reach / kGripperReach).overlyGripperPart(canvas);
}

bool HMHealingBrushToolCtrlr::pressTransform(QPointF canvas, double reach) {
  if (dragging()) return false;
  const Gripper gripper = gripperAt(canvas, reach);
  if (gripper == Gripper::kNone) return false;
  fGripper = gripper;
  fTransformStart = fHeals[size_t(fTarget)];
  fTransformAt = fTransformPress = canvas;
  fClickSlop = 0.5 * std::max(0.0, reach);
  fTransformStrayed = false;
  return true;
}

void HMHealingBrushToolCtrlr::moveTransform(QPointF canvas, bool keep) {
  if (fGripper == Gripper::kNone || !shown() || !Finite(canvas)) return;
  if (HealDistance(canvas, fTransformPress) > fClickSlop) fTransformStrayed = true;
  // A button acts at the release; dragged it changes nothing.
  if (QVGripperIsButton(fGripper)) return;
  Heal& heal = fHeals[size_t(fTarget)];
  const QSizeF z = heal.frameSize;
  const QPointF centre = heal.frameCentre;
  const double theta = heal.angle;
  // The frame's size now, and the pointer's movement in the frame's own axes.
  const QPointF size(z.width() * heal.scaleX, z.height() * heal.scaleY);
  const QPointF raw = canvas - fTransformAt;
  const QPointF d = Turn(raw, -theta);
  QPointF w = d, t = raw;
  const Gripper g = fGripper;
  const bool corner = g == Gripper::kTopLeft || g == Gripper::kTopRight || g == Gripper::kBottomLeft ||
                      g == Gripper::kBottomRight;
  if (g == Gripper::kTop || g == Gripper::kBottom) {
    w = {keep && size.y() > 0 ? size.x() * d.y() / size.y() : 0.0, d.y()};
    t = Turn({0.0, d.y()}, theta);
  } else if (g == Gripper::kLeft || g == Gripper::kRight) {
    w = {d.x(), keep && size.x() > 0 ? size.y() * d.x() / size.x() : 0.0};
    t = Turn({d.x(), 0.0}, theta);
  } else if (corner && keep && size.x() > 0 && size.y() > 0) {
    // Along the frame's diagonal through the corner held.
    const double length = std::hypot(size.x(), size.y());
    QPointF u(size.x() / length, size.y() / length);
    if (g == Gripper::kTopRight || g == Gripper::kBottomLeft) u.setY(-u.y());
    w = (d.x() * u.x() + d.y() * u.y()) * u;
    t = Turn(w, theta);
  }
  QPointF grow(0, 0), shift = t / 2.0;
  double angle = theta;
  switch (g) {
    case Gripper::kBottomRight: case Gripper::kBottom: case Gripper::kRight: grow = w; break;
    case Gripper::kTopLeft: case Gripper::kTop: case Gripper::kLeft: grow = -w; break;
    case Gripper::kBottomLeft: grow = {-w.x(), w.y()}; break;
    case Gripper::kTopRight: grow = {w.x(), -w.y()}; break;
    case Gripper::kBody: shift = t; break;
    case Gripper::kRotate: {
      // Turned by the angle the pointer swept about the frame's middle.
      shift = {0, 0};
      const QPointF f = fTransformAt - centre, h = canvas - centre;
      const double lf = std::hypot(f.x(), f.y()), lh = std::hypot(h.x(), h.y());
      if (lf > 0 && lh > 0) {
        const double cosine = std::clamp((f.x() * h.x() + f.y() * h.y()) / (lf * lh), -1.0, 1.0);
        const double a = std::acos(cosine) * 180.0 / 3.14159265358979323846;
        angle = f.x() * h.y() - f.y() * h.x() >= 0 ? theta + a : theta - a;
        if (angle > 360.0) angle -= 360.0;
        if (angle < -360.0) angle += 360.0;
      }
      break;
    }
    default: break;
  }
  fTransformAt = canvas;
  const QPointF next = size + grow;
  if (!(next.x() > 0.0) || !(next.y() > 0.0) || !(z.width() > 0.0) || !(z.height() > 0.0)) return;
  const double sx = next.x() / z.width(), sy = next.y() / z.height();
  if (sx < kMinScale || sy < kMinScale || sx > kMaxScale || sy > kMaxScale) return;
  heal.frameCentre = centre + shift;
  heal.source += shift;
  heal.scaleX = sx;
  heal.scaleY = sy;
  heal.angle = angle;
}

bool HMHealingBrushToolCtrlr::releaseTransform(QPointF canvas, bool keep, Heal& changed, bool* clicked,
                                               Gripper* pushed) {
  if (clicked) *clicked = false;
  if (pushed) *pushed = Gripper::kNone;
  if (fGripper == Gripper::kNone || !shown()) return false;
  moveTransform(canvas, keep);
  Heal& heal = fHeals[size_t(fTarget)];
  if (QVGripperIsButton(fGripper)) {
    // The frame stays as it is; the button's change is the caller's, one step of its own.
    if (pushed) *pushed = fGripper;
    fGripper = Gripper::kNone;
    if (fTransformOffAtRelease) fTransform = false;
    fTransformOffAtRelease = false;
    return false;
  }
  if (fGripper == Gripper::kBody && !fTransformStrayed) {
    // A click inside the frame: the frame stays, the next stroke takes its source there.
    heal = fTransformStart;
    fGripper = Gripper::kNone;
    if (fTransformOffAtRelease) fTransform = false;
    fTransformOffAtRelease = false;
    if (Finite(canvas)) {
      setAnchor(canvas);
      if (clicked) *clicked = true;
    }
    return false;
  }
  if (fGripper != Gripper::kBody && fGripper != Gripper::kRotate) {
    heal.scaleX = std::clamp(WholePixels(heal.scaleX, heal.frameSize.width()), kMinScale, kMaxScale);
    heal.scaleY = std::clamp(WholePixels(heal.scaleY, heal.frameSize.height()), kMinScale, kMaxScale);
  }
  fGripper = Gripper::kNone;
  if (fTransformOffAtRelease) fTransform = false;
  fTransformOffAtRelease = false;
  const Heal& was = fTransformStart;
  const QPointF moved = heal.frameCentre - was.frameCentre;
  // Under a hundredth of a pixel, of a per cent and of a degree is where it began: no change.
  if (std::hypot(moved.x(), moved.y()) < 0.01 && std::fabs(heal.scaleX - was.scaleX) < 1e-4 &&
      std::fabs(heal.scaleY - was.scaleY) < 1e-4 && std::fabs(heal.angle - was.angle) < 0.01) {
    heal = was;
    return false;
  }
  changed = heal;
  return true;
}

void HMHealingBrushToolCtrlr::draw(QPainter& painter, const std::function<QPointF(QPointF)>& toView,
                                   double scale) const {
  if (fHeals.empty() || !toView) return;
  const double k = scale > 0.0 ? scale : 1.0;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  if (fTransform && shown()) {
    // Transform mode: the selected heal's source frame, its grippers, turning handle and buttons
    // only, the one held drawn pressed.
    QVCoreFilterHealTransformOverlay overlay;
    overlay.setShape(createOverlayShape(toView, 1.0));
    overlay.setPressed(fGripper != Gripper::kNone);
    overlay.setActiveGripper(fGripper);
    overlay.draw(painter);
    painter.restore();
    return;
  }
  // The heals neither selected nor hovered: their destinations, thin (unless the overlay shows
  // the selected only).
  const int hovered = hover();
  for (size_t i = 0; fOthersShown && i < fHeals.size(); ++i) {
    if (int(i) == fTarget || int(i) == hovered) continue;
    const double ri = std::max(2.0, fHeals[i].radius * k);
    for (const bool dark : {true, false}) {
      painter.setPen(QPen(dark ? QColor(0, 0, 0, 110) : QColor(255, 255, 255, 170), dark ? 2 : 1));
      painter.drawPath(StrokeOutline(fHeals[i].destination, fHeals[i].along, toView, ri));
    }
  }
  // The selected heal and the one under the pointer: destination and source (dashed), the line
  // between them and their handles, dark under light so the outlines read on any photo.
  for (const int shownIndex : {fTarget, hovered == fTarget ? -1 : hovered}) {
    if (shownIndex < 0) continue;
    const Heal& heal = fHeals[size_t(shownIndex)];
    const double r = std::max(2.0, heal.radius * k);
    const QPointF to = toView(heal.destination), from = toView(heal.source);
    for (const bool dark : {true, false}) {
      const QColor colour = dark ? QColor(0, 0, 0, 150) : QColor(255, 255, 255, 230);
      painter.setPen(QPen(colour, dark ? 3 : 1));
      painter.drawPath(StrokeOutline(heal.destination, heal.along, toView, r));
      painter.setPen(QPen(colour, dark ? 3 : 1, dark ? Qt::SolidLine : Qt::DashLine));
      painter.drawPath(StrokeOutline(heal.source, heal.along, toView, r));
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
  }
  painter.restore();
}
