// The transform tool's arithmetic: drag steps of its grips, the landing on whole pixels, the fill.
#include "HMTransformGeometry.h"

#include <algorithm>
#include <cmath>

namespace HMTransformGeometry {

namespace {
constexpr double kDegreesPerRadian = 57.29577951308232;

double dot(QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); }
double length(QPointF a) { return std::sqrt(dot(a, a)); }
bool isCorner(uint32_t g) { return g == kTopLeft || g == kTopRight || g == kBottomLeft || g == kBottomRight; }

// The nearest whole number, halves away from zero.
double nearest(double v) { return v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5); }

// The turn from the centre's direction to `from` to its direction to `to`, in degrees, positive
// from x towards y (clockwise on the screen); 0 where either lies on the centre.
double turnBetween(QPointF centre, QPointF from, QPointF to) {
  const QPointF a = from - centre, b = to - centre;
  const double la = length(a), lb = length(b);
  if (la == 0 || lb == 0) return 0;
  const double theta = std::acos(std::clamp(dot(a, b) / (la * lb), -1.0, 1.0)) * kDegreesPerRadian;
  return a.x() * b.y() - a.y() * b.x() < 0 ? -theta : theta;
}
}  // namespace

QPointF turned(QPointF p, double degrees) {
  const double a = degrees / kDegreesPerRadian, c = std::cos(a), s = std::sin(a);
  return QPointF(c * p.x() - s * p.y(), s * p.x() + c * p.y());
}

QVOrientation dragStep(const QVOrientation& transform, QSizeF size, QPointF middle, uint32_t gripper, QPointF start,
                       QPointF current, bool shift, bool option) {
  QVOrientation o = transform;
  const double w = size.width(), h = size.height();
  if (w <= 0 || h <= 0) return o;
  const QPointF g = current - start;
  // The step in the layer's own axes.
  const QPointF u = turned(g, -double(o.angle));
  const double signX = o.scaleX < 0 ? -1.0 : 1.0, signY = o.scaleY < 0 ? -1.0 : 1.0;
  const QPointF shown(std::fabs(o.scaleX) * w, std::fabs(o.scaleY) * h);
  // F: how much the box grows along its axes; E: how far its grip moved on the canvas.
  QPointF f, e;
  if (gripper == kRight || gripper == kLeft) {
    f = QPointF(u.x(), shift && shown.x() > 0 ? shown.y() * u.x() / shown.x() : 0);
    e = turned(QPointF(u.x(), 0), o.angle);
  } else if (gripper == kTop || gripper == kBottom) {
    f = QPointF(shift && shown.y() > 0 ? shown.x() * u.y() / shown.y() : 0, u.y());
    e = turned(QPointF(0, u.y()), o.angle);
  } else if (isCorner(gripper) && shift && shown.x() > 0 && shown.y() > 0) {
    const double diagonal = length(shown);
    const QPointF d = (gripper == kTopLeft || gripper == kBottomRight) ? QPointF(shown.x(), shown.y()) / diagonal
                                                                       : QPointF(shown.x(), -shown.y()) / diagonal;
    f = dot(u, d) * d;
    e = turned(f, o.angle);
  } else {
    f = u;
    e = g;
  }
  // The middle moves half the step, so the opposite side stays where it is.
  QPointF half = e / 2;
  switch (gripper) {
    case kBottomRight:
    case kBottom:
    case kRight:
      break;
    case kBottomLeft:
      f = QPointF(-f.x(), f.y());
      break;
    case kTopRight:
      f = QPointF(f.x(), -f.y());
      break;
    case kTopLeft:
    case kTop:
    case kLeft:
      f = -f;
      break;
    case kBody:
      half = e;
      f = QPointF();
      break;
    case kRotate: {
      const QPointF centre(double(o.translationX) + middle.x(), double(o.translationY) + middle.y());
      double angle = double(o.angle) + turnBetween(centre, start, current);
      if (angle > 360) angle -= 360;
      if (angle < -360) angle += 360;
      o.angle = float(angle);
      half = QPointF();
      f = QPointF();
      break;
    }
    default:
      f = QPointF();
      break;
  }
  // With Alt (Option) the box grows on both sides about its middle.
  if (option && gripper != kBody) {
    f *= 2;
    half = QPointF();
  }
  o.translationX = float(double(o.translationX) + half.x());
  o.translationY = float(double(o.translationY) + half.y());
  o.scaleX = float(signX * (shown.x() + f.x()) / w);
  o.scaleY = float(signY * (shown.y() + f.y()) / h);
  return o;
}

QVOrientation snapped(const QVOrientation& transform, QSizeF size) {
  QVOrientation o = transform;
  // Floored, a float's noise under a whole number kept on it.
  o.translationX = std::floor(o.translationX + 1e-3f);
  o.translationY = std::floor(o.translationY + 1e-3f);
  const double w = size.width(), h = size.height();
  if (w > 0) o.scaleX = float(std::copysign(nearest(std::fabs(double(o.scaleX)) * w) / w, double(o.scaleX)));
  if (h > 0) o.scaleY = float(std::copysign(nearest(std::fabs(double(o.scaleY)) * h) / h, double(o.scaleY)));
  return o;
}

QVOrientation filled(const QVOrientation& transform, QSizeF size, QPointF origin, QRectF canvas) {
  QVOrientation o = transform;
  const double w = size.width(), h = size.height();
  if (w <= 0 || h <= 0 || canvas.isEmpty()) return o;
  const QPointF centre = canvas.center();
  // The canvas's corners in the layer's own axes.
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool first = true;
  for (const QPointF corner : {canvas.topLeft(), canvas.topRight(), canvas.bottomRight(), canvas.bottomLeft()}) {
    const QPointF p = std::fabs(o.angle) > 0.01f ? turned(corner - centre, o.angle) : corner - centre;
    minX = first ? p.x() : std::min(minX, p.x());
    maxX = first ? p.x() : std::max(maxX, p.x());
    minY = first ? p.y() : std::min(minY, p.y());
    maxY = first ? p.y() : std::max(maxY, p.y());
    first = false;
  }
  const double scale = std::max((maxX - minX) / w, (maxY - minY) / h);
  o.scaleX = float(std::copysign(scale, double(o.scaleX)));
  o.scaleY = float(std::copysign(scale, double(o.scaleY)));
  o.translationX = float(centre.x() - (origin.x() + w / 2));
  o.translationY = float(centre.y() - (origin.y() + h / 2));
  return o;
}

}  // namespace HMTransformGeometry
