// The part a masks-only change reaches: the masks' pixels compared cell by cell, the cells that
// differ (with the cells a pixel blends beside them) mapped back through the affine map.
#include "QVStackMaskChange.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "QVStackPaintedMask.h"
#include "QVStackPlan.h"

namespace {

void MasksOf(const QVStackPlan& plan, std::vector<const QVStackPaintedMask*>& out) {
  out.push_back(&plan.develop.painted);
  out.push_back(&plan.develop.overallMask.painted);
  out.push_back(&plan.overallMask.painted);
  for (const QVStackVignettePlan& v : plan.vignettes) out.push_back(&v.mask.painted);
  for (const QVStackFilmGrainPlan& grain : plan.grains) out.push_back(&grain.mask.painted);
  for (const QVStackLocalPlan& local : plan.locals) out.push_back(&local.painted);
}

bool SameGeometry(const QVStackGeometry& a, const QVStackGeometry& b) {
  return a.outWidth == b.outWidth && a.outHeight == b.outHeight && a.region.x == b.region.x &&
         a.region.y == b.region.y && a.region.width == b.region.width && a.region.height == b.region.height &&
         a.scale == b.scale && a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty &&
         a.projective == b.projective && std::equal(std::begin(a.h), std::end(a.h), std::begin(b.h)) &&
         a.frameWidth == b.frameWidth && a.frameHeight == b.frameHeight && a.distortion == b.distortion &&
         a.vignette == b.vignette && a.vignetteMidpoint == b.vignetteMidpoint && a.lens == b.lens &&
         a.liquify == b.liquify;
}

bool SameOutput(const QVStackRecipe& a, const QVStackRecipe& b) {
  return a.source.get() == b.source.get() && a.depth == b.depth && a.toDisplay == b.toDisplay &&
         a.profile == b.profile && a.intent == b.intent && a.cropFilled == b.cropFilled;
}

bool SamePlace(const QVStackPaintedMask& a, const QVStackPaintedMask& b) {
  return a.orientedWidth == b.orientedWidth && a.orientedHeight == b.orientedHeight &&
         std::equal(std::begin(a.fromSensor), std::end(a.fromSensor), std::begin(b.fromSensor));
}

// The smallest span of cells holding every cell where two grids of one size differ; false when
// none does.
bool DifferingCells(const QVStackMaskPixels& a, const QVStackMaskPixels& b, int32_t& x0, int32_t& y0, int32_t& x1,
                    int32_t& y1) {
  const int32_t w = a.width, h = a.height;
  x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* ra = a.grey.data() + size_t(y) * size_t(w);
    const uint8_t* rb = b.grey.data() + size_t(y) * size_t(w);
    if (std::memcmp(ra, rb, size_t(w)) == 0) continue;
    y0 = std::min(y0, y), y1 = y;
    int32_t first = 0, last = w - 1;
    while (ra[first] == rb[first]) ++first;
    while (ra[last] == rb[last]) --last;
    x0 = std::min(x0, first), x1 = std::max(x1, last);
  }
  return x1 >= 0;
}

// The output pixels that read any of the cells x0..x1, y0..y1 of a placed mask through the
// geometry's affine map (each pixel blends the two cells about its place each way, and a place
// past the outer cells reads them); false when the map cannot be inverted.
bool OutputOfCells(const QVStackPaintedMask& mask, const QVStackGeometry& g, int32_t x0, int32_t y0, int32_t x1,
                   int32_t y1, _QVRect& out) {
  const int32_t w = mask.pixels->width, h = mask.pixels->height;
  // The places (u, v: shares of the oriented photo) whose reads meet those cells.
  const double u0 = x0 <= 0 ? 0.0 : (double(x0) - 0.5) / w, u1 = x1 >= w - 1 ? 1.0 : (double(x1) + 1.5) / w;
  const double v0 = y0 <= 0 ? 0.0 : (double(y0) - 0.5) / h, v1 = y1 >= h - 1 ? 1.0 : (double(y1) + 1.5) / h;
  // Output position to place: (u, v) = m (x, y) + t.
  const double* f = mask.fromSensor;
  const double W = mask.orientedWidth, H = mask.orientedHeight;
  const double m0 = (f[0] * g.a + f[1] * g.c) / W, m1 = (f[0] * g.b + f[1] * g.d) / W;
  const double m2 = (f[3] * g.a + f[4] * g.c) / H, m3 = (f[3] * g.b + f[4] * g.d) / H;
  const double t0 = (f[0] * g.tx + f[1] * g.ty + f[2]) / W, t1 = (f[3] * g.tx + f[4] * g.ty + f[5]) / H;
  const double det = m0 * m3 - m1 * m2;
  if (!std::isfinite(det) || std::fabs(det) < 1e-300) return false;
  double left = HUGE_VAL, right = -HUGE_VAL, top = HUGE_VAL, bottom = -HUGE_VAL;
  for (const double u : {u0, u1})
    for (const double v : {v0, v1}) {
      const double du = u - t0, dv = v - t1;
      const double x = (m3 * du - m1 * dv) / det, y = (-m2 * du + m0 * dv) / det;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom)) return false;
  // Pixel i's centre lies at i + 0.5; a pixel more each way for the rounding of the places.
  const double kLimit = 1e9;
  const int64_t ix0 = int64_t(std::floor(std::clamp(left - 0.5, -kLimit, kLimit))) - 1;
  const int64_t ix1 = int64_t(std::ceil(std::clamp(right - 0.5, -kLimit, kLimit))) + 1;
  const int64_t iy0 = int64_t(std::floor(std::clamp(top - 0.5, -kLimit, kLimit))) - 1;
  const int64_t iy1 = int64_t(std::ceil(std::clamp(bottom - 0.5, -kLimit, kLimit))) + 1;
  const int64_t rx0 = std::max<int64_t>(ix0, g.region.x), ry0 = std::max<int64_t>(iy0, g.region.y);
  const int64_t rx1 = std::min<int64_t>(ix1, int64_t(g.region.x) + g.region.width - 1);
  const int64_t ry1 = std::min<int64_t>(iy1, int64_t(g.region.y) + g.region.height - 1);
  if (rx1 < rx0 || ry1 < ry0) {
    out = {0, 0, 0, 0};
    return true;
  }
  out = {int32_t(rx0), int32_t(ry0), int32_t(rx1 - rx0 + 1), int32_t(ry1 - ry0 + 1)};
  return true;
}

_QVRect Union(const _QVRect& a, const _QVRect& b) {
  if (a.width <= 0 || a.height <= 0) return b;
  if (b.width <= 0 || b.height <= 0) return a;
  const int32_t x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int32_t x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

namespace stackmaskchange {

bool ChangedPart(const QVStackPlan& before, const QVStackPlan& after, _QVRect& out) {
  out = {0, 0, 0, 0};
  const QVStackGeometry& g = after.geometry;
  if (!SameOutput(before.recipe, after.recipe) || !SameGeometry(before.geometry, g)) return false;
  if (g.projective || g.liquify || after.recipe.cropFilled || after.halo() != 0 || before.halo() != 0) return false;
  std::vector<const QVStackPaintedMask*> was, is;
  MasksOf(before, was);
  MasksOf(after, is);
  if (was.size() != is.size()) return false;
  for (size_t i = 0; i < is.size(); ++i) {
    const QVStackPaintedMask& a = *was[i];
    const QVStackPaintedMask& b = *is[i];
    if (a.pixels == b.pixels && (!a.pixels || SamePlace(a, b))) continue;
    if (a.active() != b.active() || !SamePlace(a, b)) return false;
    if (!b.active()) continue;
    if (a.pixels->width != b.pixels->width || a.pixels->height != b.pixels->height) return false;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!DifferingCells(*a.pixels, *b.pixels, x0, y0, x1, y1)) continue;
    _QVRect part{0, 0, 0, 0};
    if (!OutputOfCells(b, g, x0, y0, x1, y1, part)) return false;
    out = Union(out, part);
  }
  return true;
}

}  // namespace stackmaskchange
