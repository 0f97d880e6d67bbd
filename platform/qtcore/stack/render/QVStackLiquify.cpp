// The liquify field: each stroke walked in dabs a tenth of its radius apart, each dab a small warp
// composed onto the field so far (push drags along the dab's step, twirl turns about its centre,
// restore shrinks what is there, pinch draws the photo in towards the centre, bloat swells it out).
#include "QVStackLiquify.h"

#include <algorithm>
#include <cmath>

namespace stackliquify {
namespace {

// How much of a dab's step the photo under the brush's centre follows (it lags behind the brush).
constexpr double kPush = 0.75;
// How much one dab of pinch or bloat scales the photo about its centre, at the centre.
constexpr double kScale = 0.1;

// The brush's weight at distance r of a radius: 1 at the centre, smoothly 0 at the rim.
double Weight(double r2, double radius2) {
  if (r2 >= radius2) return 0.0;
  const double t = 1.0 - r2 / radius2;
  return t * t;
}

bool Moves(const Stroke& s) {
  return std::isfinite(s.radius) && s.radius > 0 && s.path.size() >= 4 && s.path.size() % 2 == 0 &&
         std::isfinite(s.strength) && s.strength > 0 &&
         std::all_of(s.path.begin(), s.path.end(), [](float v) { return std::isfinite(v) && std::fabs(v) < 1e7f; });
}

}  // namespace

std::shared_ptr<const Field> Field::make(const std::vector<Stroke>& strokes) {
  const size_t count = std::min(strokes.size(), kMaxStrokes);
  double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
  for (size_t i = 0; i < count; ++i) {
    const Stroke& s = strokes[i];
    if (!Moves(s)) continue;
    for (size_t p = 0; p + 1 < s.path.size(); p += 2) {
      x0 = std::min(x0, double(s.path[p]) - s.radius), x1 = std::max(x1, double(s.path[p]) + s.radius);
      y0 = std::min(y0, double(s.path[p + 1]) - s.radius), y1 = std::max(y1, double(s.path[p + 1]) + s.radius);
    }
  }
  if (!(x0 < x1)) return nullptr;
  auto field = std::make_shared<Field>();
  // About 512 nodes along the longer side, 2 pixels apart at least.
  field->fStep = std::max(2.0, std::max(x1 - x0, y1 - y0) / 512.0);
  field->fX0 = x0, field->fY0 = y0;
  field->fCols = int32_t(std::ceil((x1 - x0) / field->fStep)) + 2;
  field->fRows = int32_t(std::ceil((y1 - y0) / field->fStep)) + 2;
  field->fD.assign(size_t(field->fCols) * size_t(field->fRows) * 2, 0.0f);
  for (size_t i = 0; i < count; ++i) {
    const Stroke& s = strokes[i];
    if (!Moves(s)) continue;
    const double spacing = std::max(1.0, 0.1 * s.radius);
    for (size_t p = 0; p + 3 < s.path.size(); p += 2) {
      const double ax = s.path[p], ay = s.path[p + 1], bx = s.path[p + 2], by = s.path[p + 3];
      const double length = std::hypot(bx - ax, by - ay);
      const int dabs = std::max(1, int(std::ceil(length / spacing)));
      const double mx = (bx - ax) / dabs, my = (by - ay) / dabs;
      for (int k = 0; k < dabs; ++k) field->dab(s, ax + mx * k, ay + my * k, mx, my);
    }
  }
  return field;
}

void Field::sample(const std::vector<float>& d, double x, double y, double& dx, double& dy) const {
  const double gx = (x - fX0) / fStep, gy = (y - fY0) / fStep;
  dx = dy = 0;
  if (!(gx >= 0 && gy >= 0 && gx <= fCols - 1 && gy <= fRows - 1)) return;
  const int32_t ix = std::min(int32_t(gx), fCols - 2), iy = std::min(int32_t(gy), fRows - 2);
  const double fx = gx - ix, fy = gy - iy;
  const float* n = d.data() + (size_t(iy) * size_t(fCols) + size_t(ix)) * 2;
  const float* s = n + size_t(fCols) * 2;
  for (int c = 0; c < 2; ++c) {
    const double top = n[c] + (n[2 + c] - n[c]) * fx, bottom = s[c] + (s[2 + c] - s[c]) * fx;
    (c == 0 ? dx : dy) = top + (bottom - top) * fy;
  }
}

void Field::at(double x, double y, double& dx, double& dy) const { sample(fD, x, y, dx, dy); }

void Field::displace(double& x, double& y) const {
  double dx = 0, dy = 0;
  sample(fD, x, y, dx, dy);
  x += dx, y += dy;
}

void Field::dab(const Stroke& stroke, double cx, double cy, double mx, double my) {
  const double radius = stroke.radius, radius2 = radius * radius;
  const double strength = std::clamp(double(stroke.strength), 0.0, 1.0);
  const int32_t gx0 = std::max(0, int32_t(std::floor((cx - radius - fX0) / fStep)));
  const int32_t gx1 = std::min(fCols - 1, int32_t(std::ceil((cx + radius - fX0) / fStep)));
  const int32_t gy0 = std::max(0, int32_t(std::floor((cy - radius - fY0) / fStep)));
  const int32_t gy1 = std::min(fRows - 1, int32_t(std::ceil((cy + radius - fY0) / fStep)));
  if (gx0 > gx1 || gy0 > gy1) return;
  // The warp so far, read where this dab sends each node (the nodes it changes read the old one).
  const std::vector<float> before = fD;
  for (int32_t gy = gy0; gy <= gy1; ++gy) {
    for (int32_t gx = gx0; gx <= gx1; ++gx) {
      const double qx = fX0 + gx * fStep, qy = fY0 + gy * fStep;
      const double rx = qx - cx, ry = qy - cy;
      const double w = Weight(rx * rx + ry * ry, radius2) * strength;
      if (w <= 0) continue;
      float* node = fD.data() + (size_t(gy) * size_t(fCols) + size_t(gx)) * 2;
      double wx = qx, wy = qy;
      switch (stroke.kind) {
        case Stroke::Kind::kPush:
          // What lay behind the dab's step is what shows now.
          wx = qx - kPush * mx * w, wy = qy - kPush * my * w;
          break;
        case Stroke::Kind::kTwirl: {
          // Clockwise, by the step's length over the radius at the centre.
          const double angle = -w * std::hypot(mx, my) / radius;
          const double c = std::cos(angle), s = std::sin(angle);
          wx = cx + c * rx - s * ry, wy = cy + s * rx + c * ry;
          break;
        }
        case Stroke::Kind::kPinch:
        case Stroke::Kind::kBloat: {
          // Bloat reads nearer the centre (the photo swells), pinch farther out (it shrinks in).
          const double scale = stroke.kind == Stroke::Kind::kBloat ? 1.0 - kScale * w : 1.0 + kScale * w;
          wx = cx + rx * scale, wy = cy + ry * scale;
          break;
        }
        case Stroke::Kind::kRestore: {
          const double keep = 1.0 - 0.5 * w;
          node[0] = float(node[0] * keep), node[1] = float(node[1] * keep);
          continue;
        }
      }
      double dx = 0, dy = 0;
      sample(before, wx, wy, dx, dy);
      node[0] = float(wx - qx + dx), node[1] = float(wy - qy + dy);
    }
  }
}

}  // namespace stackliquify
