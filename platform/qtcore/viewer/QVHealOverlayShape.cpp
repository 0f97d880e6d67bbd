// The heal frame's geometry: its corners mapped once, its grippers and buttons placed in its own
// axes on the mapped space, the hit test in the order the handles lie over each other.
#include "QVHealOverlayShape.h"

#include <cmath>
#include <iterator>

namespace {

double Dot(QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); }

// The unit vector of v, or fallback where v has no length (or none that is finite).
QPointF Unit(QPointF v, QPointF fallback) {
  const double length = std::hypot(v.x(), v.y());
  return length > 1e-12 && std::isfinite(length) ? v / length : fallback;
}

}  // namespace

void QVHealOverlayShape::initialize(const QRectF& extent, float devicePixelRatio, float handleScale,
                                    const PointMap& map) {
  const QPointF own[4] = {extent.topLeft(), extent.topRight(), extent.bottomRight(), extent.bottomLeft()};
  for (int i = 0; i < 4; ++i) fCorners[size_t(i)] = map ? map(own[i]) : own[i];
  fAcross = Unit(fCorners[1] - fCorners[0], {1, 0});
  fDown = Unit(fCorners[3] - fCorners[0], {-fAcross.y(), fAcross.x()});
  fHandleScale = std::isfinite(handleScale) && handleScale > 0.0f ? double(handleScale) : 1.0;
  fDevicePixelRatio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0.0f ? devicePixelRatio : 1.0f;
  fButtonSide = (fCorners[2] + fCorners[3]) / 2.0;
  fButtonOut = fDown;
  fButtonAlong = fAcross;
}

void QVHealOverlayShape::placeButtonsAwayFrom(QPointF at) {
  if (!std::isfinite(at.x()) || !std::isfinite(at.y())) return;
  const QPointF towards = at - centre();
  const struct {
    QPointF side, out, along;
  } sides[] = {{(fCorners[2] + fCorners[3]) / 2.0, fDown, fAcross},
               {(fCorners[1] + fCorners[2]) / 2.0, fAcross, fDown},
               {(fCorners[0] + fCorners[3]) / 2.0, -fAcross, fDown}};
  // The first of the sides facing least towards the point (the bottom where two tie).
  double least = 0.0;
  for (size_t i = 0; i < std::size(sides); ++i) {
    const double facing = Dot(sides[i].out, towards);
    if (i > 0 && !(facing < least - 1e-9)) continue;
    least = facing;
    fButtonSide = sides[i].side;
    fButtonOut = sides[i].out;
    fButtonAlong = sides[i].along;
  }
  // The row reads left to right (or top to bottom) on the screen however the frame is turned.
  if (fButtonAlong.x() < -1e-9 || (std::fabs(fButtonAlong.x()) <= 1e-9 && fButtonAlong.y() < 0.0))
    fButtonAlong = -fButtonAlong;
}

QPointF QVHealOverlayShape::gripperCentre(QVCropOverlayGripper gripper) const {
  using G = QVCropOverlayGripper;
  const std::array<QPointF, 4>& c = fCorners;
  const QPointF top = (c[0] + c[1]) / 2.0, bottom = (c[2] + c[3]) / 2.0;
  const QPointF buttons = fButtonSide + fButtonOut * (kButtonReach * fHandleScale);
  const double step = kButtonStep * fHandleScale;
  switch (gripper) {
    case G::kTopLeft: return c[0];
    case G::kTopRight: return c[1];
    case G::kBottomRight: return c[2];
    case G::kBottomLeft: return c[3];
    case G::kTop: return top;
    case G::kBottom: return bottom;
    case G::kLeft: return (c[0] + c[3]) / 2.0;
    case G::kRight: return (c[1] + c[2]) / 2.0;
    case G::kRotate: return top - fDown * (kRotateReach * fHandleScale);
    case G::kFlipHorizontal: return buttons - fButtonAlong * step;
    case G::kFlipVertical: return buttons;
    case G::kRestart: return buttons + fButtonAlong * step;
    default: return centre();
  }
}

bool QVHealOverlayShape::inSquare(QPointF at, QPointF middle, double half) const {
  const QPointF d = at - middle;
  return std::fabs(Dot(d, fAcross)) <= half && std::fabs(Dot(d, fDown)) <= half;
}

QVCropOverlayGripper QVHealOverlayShape::overlyGripperPart(QPointF at) const {
  using G = QVCropOverlayGripper;
  if (!std::isfinite(at.x()) || !std::isfinite(at.y())) return G::kNone;
  const double half = gripperHalf();
  const QPointF knob = gripperCentre(G::kRotate) - at;
  if (std::hypot(knob.x(), knob.y()) <= 1.5 * half) return G::kRotate;
  // The buttons stand upright on the screen (they mirror across it and down it).
  for (const G button : kButtons) {
    const QPointF d = at - gripperCentre(button);
    if (std::fabs(d.x()) <= buttonHalf() && std::fabs(d.y()) <= buttonHalf()) return button;
  }
  for (const G g : {G::kTopLeft, G::kTopRight, G::kBottomRight, G::kBottomLeft, G::kTop, G::kBottom, G::kLeft,
                    G::kRight})
    if (inSquare(at, gripperCentre(g), half)) return g;
  // Inside: within half the frame's width and height of its middle, in its own axes.
  const QPointF d = at - centre();
  const double halfWidth = 0.5 * Dot(fCorners[1] - fCorners[0], fAcross);
  const double halfHeight = 0.5 * Dot(fCorners[3] - fCorners[0], fDown);
  if (std::fabs(Dot(d, fAcross)) <= halfWidth && std::fabs(Dot(d, fDown)) <= halfHeight) return G::kBody;
  return G::kNone;
}
