// Retouch strokes over a level: coverage along the path, the heal's membrane, clone and erase,
// and the blemish's choice of source.
#include "QVStackRetouch.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "QVLog.h"
#include "QVOpenCVCalls.h"
#include "QVOpenCVModule.h"

namespace stackretouch {

namespace {

constexpr int32_t kCopyRows = 256;
constexpr int32_t kMaxPlanes = 4;
// How far about an erase the fill reads (the inpainting looks 3 pixels in).
constexpr double kEraseRing = 4.0;

// A rectangle of level pixels: x0 <= x < x1, y0 <= y < y1.
struct Box {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int32_t width() const { return x1 - x0; }
  int32_t height() const { return y1 - y0; }
};

Box Clip(Box b, int32_t w, int32_t h) {
  return {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, w), std::min(b.y1, h)};
}

// A source offset in level pixels (0 for one that is not finite).
int32_t RetouchSourceOffset(float offset, double k) {
  const double v = double(offset) * k;
  return std::isfinite(v) ? int32_t(std::clamp(std::lround(v), -1000000000L, 1000000000L)) : 0;
}

// The offset that puts the span lo ... hi (end excluded) moved by it within 0 ... size: the
// nearest one, or its middle on the level's when the span is wider.
int32_t RetouchOntoLevel(int32_t lo, int32_t hi, int32_t offset, int32_t size) {
  if (int64_t(hi) - lo > size) return int32_t(int64_t(size) / 2 - (int64_t(lo) + hi) / 2);
  if (int64_t(lo) + offset < 0) return -lo;
  if (int64_t(hi) + offset > size) return size - hi;
  return offset;
}

// The path's box in level pixels, grown by the reach.
Box PathBox(const std::vector<float>& path, double kx, double ky, double reach) {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (size_t i = 0; i + 1 < path.size(); i += 2) {
    x0 = std::min(x0, path[i] * kx), x1 = std::max(x1, path[i] * kx);
    y0 = std::min(y0, path[i + 1] * ky), y1 = std::max(y1, path[i + 1] * ky);
  }
  if (x0 > x1) return {};
  auto lo = [](double v) { return int32_t(std::clamp(std::floor(v), -1e9, 1e9)); };
  auto hi = [](double v) { return int32_t(std::clamp(std::ceil(v), -1e9, 1e9)); };
  return {lo(x0 - reach), lo(y0 - reach), hi(x1 + reach), hi(y1 + reach)};
}

// The distance from a point to the path (level pixels).
double PathDistance(const std::vector<double>& pts, double x, double y) {
  double best = 1e300;
  const size_t n = pts.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    const double ax = pts[2 * i], ay = pts[2 * i + 1];
    double d2 = 0;
    if (i + 1 < n) {
      const double bx = pts[2 * i + 2], by = pts[2 * i + 3];
      const double vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
      const double t = len2 > 0 ? std::clamp(((x - ax) * vx + (y - ay) * vy) / len2, 0.0, 1.0) : 0.0;
      const double px = ax + t * vx - x, py = ay + t * vy - y;
      d2 = px * px + py * py;
    } else {
      d2 = (ax - x) * (ax - x) + (ay - y) * (ay - y);
      if (n > 1) continue;  // the last point is the end of the last segment
    }
    best = std::min(best, d2);
  }
  return std::sqrt(best);
}

// A path whose brush changes its radius along it (a pen's pressure): how far a point lies from
// the path in radii there, the least over its segments, each segment's radius taken between its
// ends' at the nearest place (radii: level pixels, one a point).
double PathReach(const std::vector<double>& pts, const std::vector<double>& radii, double x, double y) {
  double best = 1e300;
  const size_t n = pts.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    const double ax = pts[2 * i], ay = pts[2 * i + 1];
    double t = 0, bx = ax, by = ay;
    if (i + 1 < n) {
      bx = pts[2 * i + 2], by = pts[2 * i + 3];
      const double vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
      t = len2 > 0 ? std::clamp(((x - ax) * vx + (y - ay) * vy) / len2, 0.0, 1.0) : 0.0;
    } else if (n > 1) {
      continue;  // the last point is the end of the last segment
    }
    const double px = ax + t * (bx - ax) - x, py = ay + t * (by - ay) - y;
    const double r = i + 1 < n ? radii[i] + t * (radii[i + 1] - radii[i]) : radii[i];
    best = std::min(best, std::sqrt(px * px + py * py) / std::max(r, 0.5));
  }
  return best;
}

// How much of the stroke about pts reaches a point: by its one radius, or by the radius of each
// of its points where it has them (radii in level pixels, one a point of pts).
float CoverAt(const Stroke& stroke, const std::vector<double>& pts, double radius, const std::vector<double>& radii,
              double x, double y) {
  if (radii.size() * 2 == pts.size() && !radii.empty()) return Coverage(stroke, 1.0, PathReach(pts, radii, x, y));
  return Coverage(stroke, radius, PathDistance(pts, x, y));
}

// Pixels of a box as floats (planes a pixel), read from the level with the box clipped to it;
// what lies outside repeats the nearest edge pixel.
int ReadBox(QVImageRef image, const _QVRect& bounds, int32_t planes, const Box& box, std::vector<float>& out) {
  const Box inside = Clip(box, bounds.width, bounds.height);
  out.assign(size_t(box.width()) * size_t(box.height()) * size_t(planes), 0.0f);
  if (inside.empty()) return 0;
  std::vector<uint16_t> raw(size_t(inside.width()) * size_t(inside.height()) * size_t(planes));
  if (int err = QVImageRead(image, {bounds.x + inside.x0, bounds.y + inside.y0, inside.width(), inside.height()}, 0, -1,
                            raw.data(), int64_t(inside.width()) * planes * 2))
    return err;
  for (int32_t y = 0; y < box.height(); ++y) {
    const int32_t sy = std::clamp(box.y0 + y, inside.y0, inside.y1 - 1) - inside.y0;
    for (int32_t x = 0; x < box.width(); ++x) {
      const int32_t sx = std::clamp(box.x0 + x, inside.x0, inside.x1 - 1) - inside.x0;
      const uint16_t* from = raw.data() + (size_t(sy) * size_t(inside.width()) + size_t(sx)) * size_t(planes);
      float* to = out.data() + (size_t(y) * size_t(box.width()) + size_t(x)) * size_t(planes);
      for (int32_t c = 0; c < planes; ++c) to[c] = float(from[c]);
    }
  }
  return 0;
}

int WriteBox(QVImageRef image, const _QVRect& bounds, int32_t planes, const Box& box, const std::vector<float>& in) {
  std::vector<uint16_t> raw(in.size());
  for (size_t i = 0; i < in.size(); ++i) raw[i] = uint16_t(std::lround(std::clamp(in[i], 0.0f, 65535.0f)));
  return QVImageWrite(image, {bounds.x + box.x0, bounds.y + box.y0, box.width(), box.height()}, 0, -1, raw.data(),
                      int64_t(box.width()) * planes * 2);
}

// Laplace's equation over the unknown cells of a grid of w x h cells (planes values each), the
// known cells its boundary: a cascade from halves (each coarse cell the mean of its known
// children, unknown when it has none) down to this grid, with over-relaxed sweeps at each.
void Membrane(std::vector<float>& f, const std::vector<uint8_t>& unknown, int32_t w, int32_t h, int32_t planes) {
  bool any = false, knownAny = false;
  for (uint8_t u : unknown) (u ? any : knownAny) = true;
  if (!any || !knownAny) return;
  int sweeps = 0;
  if (std::max(w, h) > 24) {
    const int32_t w2 = (w + 1) / 2, h2 = (h + 1) / 2;
    std::vector<float> f2(size_t(w2) * size_t(h2) * size_t(planes), 0.0f);
    std::vector<uint8_t> u2(size_t(w2) * size_t(h2), 1);
    for (int32_t y = 0; y < h2; ++y)
      for (int32_t x = 0; x < w2; ++x) {
        float sum[kMaxPlanes] = {0, 0, 0, 0};
        int n = 0;
        for (int32_t yy = 2 * y; yy < std::min(h, 2 * y + 2); ++yy)
          for (int32_t xx = 2 * x; xx < std::min(w, 2 * x + 2); ++xx) {
            const size_t i = size_t(yy) * size_t(w) + size_t(xx);
            if (unknown[i]) continue;
            for (int32_t c = 0; c < planes; ++c) sum[c] += f[i * size_t(planes) + size_t(c)];
            ++n;
          }
        const size_t j = size_t(y) * size_t(w2) + size_t(x);
        if (n == 0) continue;
        u2[j] = 0;
        for (int32_t c = 0; c < planes; ++c) f2[j * size_t(planes) + size_t(c)] = sum[c] / float(n);
      }
    Membrane(f2, u2, w2, h2, planes);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        if (!unknown[i]) continue;
        const size_t j = size_t(y / 2) * size_t(w2) + size_t(x / 2);
        for (int32_t c = 0; c < planes; ++c) f[i * size_t(planes) + size_t(c)] = f2[j * size_t(planes) + size_t(c)];
      }
    // The coarser grids carry the smooth part: a dozen sweeps of its own settle each finer grid
    // (more changed the tone of a 50-pixel heal by under 0.01 %).
    sweeps = 12;
  } else {
    // The coarsest grid starts from the mean of its boundary.
    double sum[kMaxPlanes] = {0, 0, 0, 0};
    size_t n = 0;
    for (size_t i = 0; i < unknown.size(); ++i)
      if (!unknown[i]) {
        for (int32_t c = 0; c < planes; ++c) sum[c] += f[i * size_t(planes) + size_t(c)];
        ++n;
      }
    for (size_t i = 0; i < unknown.size(); ++i)
      if (unknown[i])
        for (int32_t c = 0; c < planes; ++c) f[i * size_t(planes) + size_t(c)] = float(sum[c] / double(n));
    sweeps = 4 * std::max(w, h);
  }
  constexpr float kOmega = 1.8f;
  for (int s = 0; s < sweeps; ++s)
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        if (!unknown[i]) continue;
        // Neighbours outside the grid are left out (the edge of the photo: no flow across it).
        size_t next[4];
        int n = 0;
        if (x > 0) next[n++] = i - 1;
        if (x + 1 < w) next[n++] = i + 1;
        if (y > 0) next[n++] = i - size_t(w);
        if (y + 1 < h) next[n++] = i + size_t(w);
        if (n == 0) continue;
        for (int32_t c = 0; c < planes; ++c) {
          float mean = 0;
          for (int k = 0; k < n; ++k) mean += f[next[k] * size_t(planes) + size_t(c)];
          mean /= float(n);
          float& v = f[i * size_t(planes) + size_t(c)];
          v += kOmega * (mean - v);
        }
      }
}

bool LevelReadable(QVImageRef level, int32_t& planes, _QVRect& bounds) {
  if (!level || QVImageGetDepth(level) != 16) return false;
  planes = QVImageGetNumPlanes(level);
  bounds = QVImageGetBounds(level);
  return planes >= 1 && planes <= kMaxPlanes && bounds.width > 0 && bounds.height > 0;
}

// A stroke's path in the level's pixels, shifted by (sx, sy) full-frame pixels.
std::vector<double> LevelPath(const Stroke& stroke, double kx, double ky, double sx, double sy) {
  std::vector<double> pts;
  pts.reserve(stroke.path.size());
  for (size_t i = 0; i + 1 < stroke.path.size(); i += 2) {
    pts.push_back((stroke.path[i] + sx) * kx);
    pts.push_back((stroke.path[i + 1] + sy) * ky);
  }
  return pts;
}

// How much of the stroke about pts reaches each pixel of the box; false when none does.
bool CoverBox(const Stroke& stroke, const std::vector<double>& pts, double radius, const std::vector<double>& radii,
              const Box& box, std::vector<float>& cover) {
  const int32_t w = box.width(), h = box.height();
  cover.assign(size_t(w) * size_t(h), 0.0f);
  bool touched = false;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const float a = CoverAt(stroke, pts, radius, radii, box.x0 + x + 0.5, box.y0 + y + 0.5);
      cover[size_t(y) * size_t(w) + size_t(x)] = a;
      touched = touched || a > 0.0f;
    }
  return touched;
}

// now moved towards wanted by each pixel's cover.
void Blend(std::vector<float>& now, const std::vector<float>& wanted, const std::vector<float>& cover,
           int32_t planes) {
  for (size_t p = 0; p < cover.size(); ++p) {
    const float a = cover[p];
    if (a <= 0.0f) continue;
    for (int32_t c = 0; c < planes; ++c) {
      float& v = now[p * size_t(planes) + size_t(c)];
      v += a * (wanted[p * size_t(planes) + size_t(c)] - v);
    }
  }
}

// Where a heal or clone reads its source from, in level pixels: a point of the stroke's box is
// taken about the box's middle, mirrored, scaled and turned (in full-frame pixels, so a level of
// unequal steps turns as the photo does), and moved by the offset.
struct SourceMap {
  double cx = 0, cy = 0, ox = 0, oy = 0, kx = 1, ky = 1;
  double cs = 1, sn = 0, ax = 1, ay = 1;  // the turn's cosine and sine; each side's mirror and scale
  SourceMap(const Stroke& stroke, const Box& whole, double kx_, double ky_, double ox_, double oy_)
      : cx((double(whole.x0) + whole.x1) * 0.5), cy((double(whole.y0) + whole.y1) * 0.5), ox(ox_), oy(oy_), kx(kx_), ky(ky_) {
    const double turn = double(stroke.angle) * 3.14159265358979323846 / 180.0;
    cs = std::cos(turn), sn = std::sin(turn);
    ax = ((stroke.flip & 1) ? -1.0 : 1.0) * double(stroke.scaleX);
    ay = ((stroke.flip & 2) ? -1.0 : 1.0) * double(stroke.scaleY);
  }
  void forward(double x, double y, double& sx, double& sy) const {
    const double u = (x - cx) / kx * ax, v = (y - cy) / ky * ay;
    sx = cx + ox + (cs * u - sn * v) * kx;
    sy = cy + oy + (sn * u + cs * v) * ky;
  }
  void backward(double x, double y, double& dx, double& dy) const {
    const double u = (x - cx - ox) / kx, v = (y - cy - oy) / ky;
    dx = cx + (cs * u + sn * v) / ax * kx;
    dy = cy + (-sn * u + cs * v) / ay * ky;
  }
  // The box of level pixels the source of a box reads, one pixel of margin for the sampling.
  Box reach(const Box& b) const {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const double x : {double(b.x0), double(b.x1)})
      for (const double y : {double(b.y0), double(b.y1)}) {
        double sx = 0, sy = 0;
        forward(x, y, sx, sy);
        x0 = std::min(x0, sx), x1 = std::max(x1, sx), y0 = std::min(y0, sy), y1 = std::max(y1, sy);
      }
    auto at = [](double v) { return int32_t(std::clamp(v, -1e9, 1e9)); };
    return {at(std::floor(x0) - 1), at(std::floor(y0) - 1), at(std::ceil(x1) + 1), at(std::ceil(y1) + 1)};
  }
};

// The source of each pixel of dest read through the map, bilinear, from the level (what lies off
// it repeats its edge).
int ReadMapped(QVImageRef out, const _QVRect& bounds, int32_t planes, const Box& dest, const SourceMap& map,
               std::vector<float>& wanted) {
  const int32_t w = dest.width(), h = dest.height();
  wanted.assign(size_t(w) * size_t(h) * size_t(planes), 0.0f);
  const Box all = map.reach(dest);
  Box read = Clip(all, bounds.width, bounds.height);
  if (read.empty()) {
    // All of it off the level: its nearest pixel.
    const int32_t x = std::clamp(all.x0, 0, bounds.width - 1), y = std::clamp(all.y0, 0, bounds.height - 1);
    read = {x, y, x + 1, y + 1};
  }
  std::vector<float> src;
  if (int err = ReadBox(out, bounds, planes, read, src)) return err;
  const int32_t rw = read.width(), rh = read.height();
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      double sx = 0, sy = 0;
      map.forward(dest.x0 + x + 0.5, dest.y0 + y + 0.5, sx, sy);
      // Pixel centres at +0.5; clamped onto the pixels read.
      const double fx = std::clamp(sx - 0.5 - read.x0, 0.0, double(rw - 1));
      const double fy = std::clamp(sy - 0.5 - read.y0, 0.0, double(rh - 1));
      const int32_t x0 = int32_t(fx), y0 = int32_t(fy);
      const int32_t x1 = std::min(x0 + 1, rw - 1), y1 = std::min(y0 + 1, rh - 1);
      const float tx = float(fx - x0), ty = float(fy - y0);
      const float* p00 = src.data() + (size_t(y0) * size_t(rw) + size_t(x0)) * size_t(planes);
      const float* p10 = src.data() + (size_t(y0) * size_t(rw) + size_t(x1)) * size_t(planes);
      const float* p01 = src.data() + (size_t(y1) * size_t(rw) + size_t(x0)) * size_t(planes);
      const float* p11 = src.data() + (size_t(y1) * size_t(rw) + size_t(x1)) * size_t(planes);
      float* to = wanted.data() + (size_t(y) * size_t(w) + size_t(x)) * size_t(planes);
      for (int32_t c = 0; c < planes; ++c) {
        const float top = p00[c] + tx * (p10[c] - p00[c]), bottom = p01[c] + tx * (p11[c] - p01[c]);
        to[c] = top + ty * (bottom - top);
      }
    }
  return 0;
}

// A move's source, where the heal took its pixels from, filled from about it: the membrane over
// the pixels the stroke's source covers, the healed place itself kept as it now is.
int FillSource(QVImageRef out, const _QVRect& bounds, int32_t planes, double kx, double ky, double radius,
               const std::vector<double>& radii, const Stroke& stroke, const std::vector<double>& destPts) {
  const std::vector<double> pts = LevelPath(stroke, kx, ky, stroke.dx, stroke.dy);
  std::vector<float> fromPath;
  for (double v : pts) fromPath.push_back(float(v));
  Box box;
  std::vector<float> cover;
  if (stroke.transformed()) {
    // The source as the heal read it: each pixel covered as much as the place it went to.
    const Box whole = PathBox(stroke.path, kx, ky, radius + 1.0);
    const SourceMap map(stroke, whole, kx, ky, double(stroke.dx) * kx, double(stroke.dy) * ky);
    const Box read = map.reach(whole);
    box = Clip({read.x0 - 1, read.y0 - 1, read.x1 + 1, read.y1 + 1}, bounds.width, bounds.height);
    if (box.empty()) return 0;
    cover.assign(size_t(box.width()) * size_t(box.height()), 0.0f);
    bool touched = false;
    for (int32_t y = 0; y < box.height(); ++y)
      for (int32_t x = 0; x < box.width(); ++x) {
        double px = 0, py = 0;
        map.backward(box.x0 + x + 0.5, box.y0 + y + 0.5, px, py);
        const float a = CoverAt(stroke, destPts, radius, radii, px, py);
        cover[size_t(y) * size_t(box.width()) + size_t(x)] = a;
        touched = touched || a > 0.0f;
      }
    if (!touched) return 0;
  } else {
    // One pixel of ring about the reach: the membrane's boundary.
    box = Clip(PathBox(fromPath, 1.0, 1.0, radius + 2.0), bounds.width, bounds.height);
    if (box.empty()) return 0;
    if (!CoverBox(stroke, pts, radius, radii, box, cover)) return 0;
  }
  std::vector<float> keep;
  CoverBox(stroke, destPts, radius, radii, box, keep);
  std::vector<uint8_t> unknown(cover.size(), 0);
  for (size_t p = 0; p < cover.size(); ++p) {
    if (keep[p] > 0.0f) cover[p] = 0.0f;
    unknown[p] = cover[p] > 0.0f;
  }
  std::vector<float> now;
  if (int err = ReadBox(out, bounds, planes, box, now)) return err;
  std::vector<float> filled = now;
  Membrane(filled, unknown, box.width(), box.height(), planes);
  // The fill takes the whole opacity: what is left of the moved content would show as a ghost.
  for (float& a : cover) a = a > 0.0f ? 1.0f : 0.0f;
  Blend(now, filled, cover, planes);
  return WriteBox(out, bounds, planes, box, now);
}

// An erase: the pixels it covers filled from those about it, by OpenCV's inpainting of the
// stroke's kind (the membrane without the module), and blended in by the cover.
int EraseStroke(QVImageRef out, const _QVRect& bounds, int32_t planes, double kx, double ky, double radius,
                const std::vector<double>& radii, const Stroke& stroke) {
  // A ring about the reach that the fill reads from.
  const Box box = Clip(PathBox(stroke.path, kx, ky, radius + kEraseRing), bounds.width, bounds.height);
  if (box.empty()) return 0;
  const std::vector<double> pts = LevelPath(stroke, kx, ky, 0.0, 0.0);
  std::vector<float> cover;
  if (!CoverBox(stroke, pts, radius, radii, box, cover)) return 0;
  std::vector<uint8_t> unknown(cover.size(), 0);
  bool knownAny = false;
  for (size_t p = 0; p < cover.size(); ++p) {
    unknown[p] = cover[p] > 0.0f;
    knownAny = knownAny || !unknown[p];
  }
  // Nothing about it to fill from (a stroke over the whole level): left as it is.
  if (!knownAny) return 0;
  std::vector<float> now;
  if (int err = ReadBox(out, bounds, planes, box, now)) return err;
  std::vector<float> filled = now;
  if (const QVOpenCVCalls* opencv = QVOpenCVModule::calls(); opencv && opencv->inpaint)
    opencv->inpaint(filled.data(), size_t(box.width()) * size_t(planes) * sizeof(float), box.width(), box.height(),
                    planes, 4, unknown.data(), stroke.inpaint);
  else
    Membrane(filled, unknown, box.width(), box.height(), planes);
  Blend(now, filled, cover, planes);
  return WriteBox(out, bounds, planes, box, now);
}

// One stroke over the image.
int ApplyStroke(QVImageRef out, const _QVRect& bounds, int32_t planes, double kx, double ky, const Stroke& stroke) {
  const double scale = std::sqrt(kx * ky);
  const double radius = std::max(0.5, double(stroke.radius) * scale);
  // A pen's stroke: each point's radius, never beyond the stroke's own (which the boxes reach).
  std::vector<double> radii;
  if (!stroke.radii.empty() && stroke.radii.size() * 2 == stroke.path.size())
    for (float r : stroke.radii) radii.push_back(std::clamp(double(r) * scale, 0.5, radius));
  if (stroke.kind == Stroke::Kind::kErase)
    return stroke.opacity <= 0.0f ? 0 : EraseStroke(out, bounds, planes, kx, ky, radius, radii, stroke);
  const Box dest = Clip(PathBox(stroke.path, kx, ky, radius + 1.0), bounds.width, bounds.height);
  if (dest.empty() || stroke.opacity <= 0.0f) return 0;
  const std::vector<double> pts = LevelPath(stroke, kx, ky, 0.0, 0.0);
  const int32_t w = dest.width(), h = dest.height();
  std::vector<float> cover;
  if (!CoverBox(stroke, pts, radius, radii, dest, cover)) return 0;
  std::vector<uint8_t> inside(cover.size(), 0);
  for (size_t p = 0; p < cover.size(); ++p) inside[p] = cover[p] > 0.0f;
  std::vector<float> now;
  if (int err = ReadBox(out, bounds, planes, dest, now)) return err;
  std::vector<float> wanted;
  int32_t ox = RetouchSourceOffset(stroke.dx, kx), oy = RetouchSourceOffset(stroke.dy, ky);
  {
    // A source whose middle lies off the level (a stroke stored so) is moved onto it, whole where it
    // fits; said once.
    const Box whole = PathBox(stroke.path, kx, ky, radius + 1.0);
    const int64_t mx = (int64_t(whole.x0) + whole.x1) / 2 + ox, my = (int64_t(whole.y0) + whole.y1) / 2 + oy;
    if (mx < 0 || my < 0 || mx >= bounds.width || my >= bounds.height) {
      ox = RetouchOntoLevel(whole.x0, whole.x1, ox, bounds.width);
      oy = RetouchOntoLevel(whole.y0, whole.y1, oy, bounds.height);
      static std::atomic<bool> told{false};
      if (!told.exchange(true)) QVLogUTF8("stackretouch: a stroke's source lies off the photo; taken inside it");
    }
  }
  const Box from{dest.x0 + ox, dest.y0 + oy, dest.x1 + ox, dest.y1 + oy};
  if (stroke.transformed()) {
    // Scaled or turned (and mirrored, when it is) about the middle of the stroke's whole box.
    const SourceMap map(stroke, PathBox(stroke.path, kx, ky, radius + 1.0), kx, ky, ox, oy);
    if (int err = ReadMapped(out, bounds, planes, dest, map, wanted)) return err;
  } else if (stroke.flip & 3) {
    // Mirrored about the middle of the stroke's whole box (the part on the level cut from it after).
    const Box whole = PathBox(stroke.path, kx, ky, radius + 1.0);
    std::vector<float> all;
    if (int err = ReadBox(out, bounds, planes, {whole.x0 + ox, whole.y0 + oy, whole.x1 + ox, whole.y1 + oy}, all))
      return err;
    const int32_t ww = whole.width(), wh = whole.height();
    wanted.assign(now.size(), 0.0f);
    for (int32_t y = 0; y < h; ++y) {
      const int32_t wy = dest.y0 + y - whole.y0, sy = (stroke.flip & 2) ? wh - 1 - wy : wy;
      for (int32_t x = 0; x < w; ++x) {
        const int32_t wx = dest.x0 + x - whole.x0, sx = (stroke.flip & 1) ? ww - 1 - wx : wx;
        const float* src = all.data() + (size_t(sy) * size_t(ww) + size_t(sx)) * size_t(planes);
        std::copy(src, src + planes, wanted.data() + (size_t(y) * size_t(w) + size_t(x)) * size_t(planes));
      }
    }
  } else if (int err = ReadBox(out, bounds, planes, from, wanted)) {
    return err;
  }
  if (stroke.kind == Stroke::Kind::kHeal && stroke.mode != Stroke::Mode::kStamp) {
    // The difference the source must take on, known along the edge, smooth inside.
    std::vector<float> diff(now.size());
    for (size_t i = 0; i < now.size(); ++i) diff[i] = now[i] - wanted[i];
    Membrane(diff, inside, w, h, planes);
    for (size_t i = 0; i < now.size(); ++i) wanted[i] += diff[i];
  }
  Blend(now, wanted, cover, planes);
  if (int err = WriteBox(out, bounds, planes, dest, now)) return err;
  if (stroke.kind == Stroke::Kind::kHeal && stroke.mode == Stroke::Mode::kMove)
    return FillSource(out, bounds, planes, kx, ky, radius, radii, stroke, pts);
  return 0;
}

}  // namespace

_QVRectF Area(const Stroke& stroke) {
  if (stroke.path.size() < 2) return {0, 0, 0, 0};
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (size_t i = 0; i + 1 < stroke.path.size(); i += 2) {
    x0 = std::min(x0, double(stroke.path[i])), x1 = std::max(x1, double(stroke.path[i]));
    y0 = std::min(y0, double(stroke.path[i + 1])), y1 = std::max(y1, double(stroke.path[i + 1]));
  }
  const double r = stroke.radius;
  x0 -= r, y0 -= r, x1 += r, y1 += r;
  if (stroke.transformed()) {
    // The source's box as the map reads it (full-frame pixels, so a map of unit steps).
    auto at = [](double v) { return int32_t(std::clamp(v, -1e9, 1e9)); };
    const Box whole{at(std::floor(x0)), at(std::floor(y0)), at(std::ceil(x1)), at(std::ceil(y1))};
    const Box read = SourceMap(stroke, whole, 1.0, 1.0, stroke.dx, stroke.dy).reach(whole);
    x0 = std::min(x0, double(read.x0)), x1 = std::max(x1, double(read.x1));
    y0 = std::min(y0, double(read.y0)), y1 = std::max(y1, double(read.y1));
  } else if (stroke.kind != Stroke::Kind::kErase) {
    x0 = std::min(x0, x0 + stroke.dx), x1 = std::max(x1, x1 + stroke.dx);
    y0 = std::min(y0, y0 + stroke.dy), y1 = std::max(y1, y1 + stroke.dy);
  }
  return {float(x0), float(y0), float(x1 - x0), float(y1 - y0)};
}

float Coverage(const Stroke& stroke, double radius, double d) {
  if (!(d < radius)) return 0.0f;
  const double inner = radius * (1.0 - std::clamp(double(stroke.feather), 0.0, 1.0));
  double a = 1.0;
  if (d > inner) {
    const double t = (radius - d) / (radius - inner);
    a = t * t * (3.0 - 2.0 * t);
  }
  return float(a * std::clamp(double(stroke.opacity), 0.0, 1.0));
}

int Apply(QVImageRef level, double kx, double ky, const std::vector<Stroke>& strokes, QVImageRef& out) {
  out = nullptr;
  int32_t planes = 0;
  _QVRect bounds{0, 0, 0, 0};
  if (!LevelReadable(level, planes, bounds) || !(kx > 0) || !(ky > 0)) return 1005;
  QVImageRef copy = nullptr;
  if (int err = QVImageCreateWithParams2(bounds, 16, planes, QVImageGetColorSpaceType(level),
                                         QVImageGetTransparency(level), 1, &copy))
    return err;
  std::vector<uint16_t> rows(size_t(bounds.width) * size_t(kCopyRows) * size_t(planes));
  int err = 0;
  for (int32_t y = 0; !err && y < bounds.height; y += kCopyRows) {
    const _QVRect band{bounds.x, bounds.y + y, bounds.width, std::min(kCopyRows, bounds.height - y)};
    err = QVImageRead(level, band, 0, -1, rows.data(), int64_t(bounds.width) * planes * 2);
    if (!err) err = QVImageWrite(copy, band, 0, -1, rows.data(), int64_t(bounds.width) * planes * 2);
  }
  for (const Stroke& stroke : strokes) {
    if (err) break;
    err = ApplyStroke(copy, bounds, planes, kx, ky, stroke);
  }
  if (err) {
    QVImageRelease(copy);
    return err;
  }
  out = copy;
  return 0;
}

int ChooseSource(QVImageRef level, double kx, double ky, const std::vector<float>& path, float radius, float& dx,
                 float& dy) {
  int32_t planes = 0;
  _QVRect bounds{0, 0, 0, 0};
  if (!LevelReadable(level, planes, bounds) || path.size() < 2 || !(kx > 0) || !(ky > 0)) return 1005;
  const double scale = std::sqrt(kx * ky);
  const double r = std::max(1.0, double(radius) * scale);
  std::vector<double> pts;
  for (size_t i = 0; i + 1 < path.size(); i += 2) {
    pts.push_back(path[i] * kx);
    pts.push_back(path[i + 1] * ky);
  }
  // The stroke's surroundings: a ring from the radius to 1.6 times it.
  const Box around = Clip(PathBox(path, kx, ky, 1.6 * r + 1.0), bounds.width, bounds.height);
  if (around.empty()) return 1005;
  std::vector<float> here;
  if (int err = ReadBox(level, bounds, planes, around, here)) return err;
  auto tone = [planes](const float* px) {
    float sum = 0;
    for (int32_t c = 0; c < planes; ++c) sum += std::sqrt(std::max(px[c], 0.0f));
    return sum / float(planes);
  };
  std::vector<int8_t> zone(size_t(around.width()) * size_t(around.height()), 0);  // 1 inside, 2 ring
  for (int32_t y = 0; y < around.height(); ++y)
    for (int32_t x = 0; x < around.width(); ++x) {
      const double d = PathDistance(pts, around.x0 + x + 0.5, around.y0 + y + 0.5);
      zone[size_t(y) * size_t(around.width()) + size_t(x)] = d < r ? 1 : d < 1.6 * r ? 2 : 0;
    }
  // The candidates: OpenCV's template match of the ring over every place 2.2 to 4 radii away whose
  // surroundings lie on the photo (where the module can be loaded), and the sixteen places of two
  // rings of eight offsets. Each is scored by how unlike the stroke's its surroundings are, how
  // uneven its inside is and how far its inside's tone is from the stroke's surroundings: a place
  // whose ring matches but whose inside holds a neighbouring spot would copy that spot over the one
  // clicked.
  double ringHere = 0;
  size_t ringHereN = 0;
  for (size_t i = 0; i < zone.size(); ++i)
    if (zone[i] == 2) {
      ringHere += tone(here.data() + i * size_t(planes));
      ++ringHereN;
    }
  ringHere = ringHereN ? ringHere / double(ringHereN) : 0.0;
  std::vector<std::pair<int32_t, int32_t>> offsets;
  if (const QVOpenCVCalls* opencv = QVOpenCVModule::calls()) {
    const double farthest = 4.0 * r;
    const Box search = Clip(PathBox(path, kx, ky, 1.6 * r + 1.0 + farthest), bounds.width, bounds.height);
    std::vector<float> wide;
    if (int err = ReadBox(level, bounds, planes, search, wide)) return err;
    std::vector<float> plane(size_t(search.width()) * size_t(search.height()));
    for (size_t i = 0; i < plane.size(); ++i) plane[i] = tone(wide.data() + i * size_t(planes));
    std::vector<float> templ(zone.size()), mask(zone.size());
    for (size_t i = 0; i < zone.size(); ++i) {
      templ[i] = tone(here.data() + i * size_t(planes));
      mask[i] = zone[i] == 2 ? 1.0f : 0.0f;
    }
    int32_t ox = 0, oy = 0;
    if (opencv->matchRing(plane.data(), search.width(), search.height(), templ.data(), mask.data(), around.width(),
                          around.height(), around.x0 - search.x0, around.y0 - search.y0, 2.2 * r, farthest, ox, oy))
      offsets.emplace_back(ox, oy);
  }
  for (const double distance : {2.2 * r, 3.4 * r})
    for (int k = 0; k < 8; ++k) {
      const double angle = k * 3.14159265358979323846 / 4.0;
      offsets.emplace_back(int32_t(std::lround(distance * std::cos(angle))),
                           int32_t(std::lround(distance * std::sin(angle))));
    }
  const Box reach = PathBox(path, kx, ky, r);
  double bestScore = 1e300;
  bool found = false;
  for (const auto& [ox, oy] : offsets) {
    // The source's inside must lie on the photo.
    if (reach.x0 + ox < 0 || reach.y0 + oy < 0 || reach.x1 + ox > bounds.width || reach.y1 + oy > bounds.height)
      continue;
    std::vector<float> there;
    if (int err =
            ReadBox(level, bounds, planes, {around.x0 + ox, around.y0 + oy, around.x1 + ox, around.y1 + oy}, there))
      return err;
    double ringDiff = 0, inSum = 0, inSq = 0;
    size_t ringN = 0, inN = 0;
    for (size_t i = 0; i < zone.size(); ++i) {
      const float t = tone(there.data() + i * size_t(planes));
      if (zone[i] == 2) {
        ringDiff += std::fabs(t - tone(here.data() + i * size_t(planes)));
        ++ringN;
      } else if (zone[i] == 1) {
        inSum += t, inSq += double(t) * t;
        ++inN;
      }
    }
    if (!ringN || !inN) continue;
    const double mean = inSum / double(inN);
    const double spread = std::sqrt(std::max(0.0, inSq / double(inN) - mean * mean));
    const double score = ringDiff / double(ringN) + spread + std::fabs(mean - ringHere);
    if (score < bestScore) {
      bestScore = score;
      dx = float(ox / kx);
      dy = float(oy / ky);
      found = true;
    }
  }
  if (!found) {
    // Nowhere around fits on the photo: the side with the most room.
    const double cx = (reach.x0 + reach.x1) * 0.5, cy = (reach.y0 + reach.y1) * 0.5;
    dx = float((cx < bounds.width * 0.5 ? 2.2 * r : -2.2 * r) / kx);
    dy = float((cy < bounds.height * 0.5 ? 2.2 * r : -2.2 * r) / ky);
  }
  return 0;
}

}  // namespace stackretouch
