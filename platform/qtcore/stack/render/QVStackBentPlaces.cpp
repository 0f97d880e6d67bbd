// The bent map's places on a grid of nodes and between them.
#include "QVStackBentPlaces.h"

#include <algorithm>
#include <cmath>

namespace {
// The node row at or above output row y.
int32_t CellTop(int32_t y) {
  constexpr int32_t k = QVStackBentPlaces::kStep;
  return (y >= 0 ? y / k : -((-y + k - 1) / k)) * k;
}
}  // namespace

QVStackBentPlaces::QVStackBentPlaces(const QVStackGeometry& geometry, double kx, double ky)
    : fGeometry(geometry), fKX(kx), fKY(ky) {
  const int32_t width = geometry.region.width;
  for (int32_t x = 0; x < width; x += kStep) fColumns.push_back(x);
  if (width > 0 && fColumns.back() != width - 1) fColumns.push_back(width - 1);
}

bool QVStackBentPlaces::exact(double px, double py, double* w) const {
  double sx = 0, sy = 0;
  if (!fGeometry.placeOf(px, py, sx, sy)) return false;
  fGeometry.recorded(sx, sy, w);
  for (int c = 0; c < 3; ++c) {
    w[2 * c] *= fKX;
    w[2 * c + 1] *= fKY;
  }
  return true;
}

void QVStackBentPlaces::fill(NodeRow& nodes, int32_t y) const {
  nodes.y = y;
  const size_t count = fColumns.size() * 2 - 1;
  nodes.places.resize(count * 6);
  nodes.inside.resize(count);
  for (size_t n = 0; n < count; ++n) {
    const double x = n % 2 ? 0.5 * (fColumns[n / 2] + fColumns[n / 2 + 1]) : double(fColumns[n / 2]);
    nodes.inside[n] = exact(fGeometry.region.x + x + 0.5, y + 0.5, nodes.places.data() + n * 6) ? 1 : 0;
  }
}

const QVStackBentPlaces::NodeRow& QVStackBentPlaces::nodes(int32_t y) {
  constexpr int32_t half = kStep / 2;
  if (!fKept.empty() && y >= fKeptFirst && (y - fKeptFirst) % half == 0 &&
      size_t((y - fKeptFirst) / half) < fKept.size())
    return fKept[size_t((y - fKeptFirst) / half)];
  NodeRow* oldest = &fWorking[0];
  for (NodeRow& r : fWorking) {
    if (r.y == y) {
      r.used = ++fAsked;
      return r;
    }
    if (r.used < oldest->used) oldest = &r;
  }
  fill(*oldest, y);
  oldest->used = ++fAsked;
  return *oldest;
}

bool QVStackBentPlaces::extent(int32_t y0, int32_t y1, double bounds[4]) {
  if (fColumns.empty() || y1 <= y0) return false;
  constexpr int32_t half = kStep / 2;
  fKeptFirst = CellTop(y0);
  const int32_t last = CellTop(y1 - 1) + kStep;
  fKept.clear();
  fKept.resize(size_t((last - fKeptFirst) / half + 1));
  double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL}, step = 0;
  const size_t count = fColumns.size() * 2 - 1;
  for (size_t r = 0; r < fKept.size(); ++r) {
    fill(fKept[r], fKeptFirst + int32_t(r) * half);
    const NodeRow& row = fKept[r];
    for (size_t n = 0; n < count; ++n) {
      if (!row.inside[n]) continue;
      const double* w = row.places.data() + n * 6;
      // The steps to the covered node before it across and above it.
      const double* left = n > 0 && row.inside[n - 1] ? w - 6 : nullptr;
      const double* up = r > 0 && fKept[r - 1].inside[n] ? fKept[r - 1].places.data() + n * 6 : nullptr;
      for (int k = 0; k < 6; ++k) {
        lo[k % 2] = std::min(lo[k % 2], w[k]);
        hi[k % 2] = std::max(hi[k % 2], w[k]);
        if (left) step = std::max(step, std::fabs(w[k] - left[k]));
        if (up) step = std::max(step, std::fabs(w[k] - up[k]));
      }
    }
  }
  if (lo[0] > hi[0]) return false;
  const double margin = 2 * step;
  bounds[0] = lo[0] - margin, bounds[1] = lo[1] - margin;
  bounds[2] = hi[0] + margin, bounds[3] = hi[1] + margin;
  return true;
}

void QVStackBentPlaces::row(int32_t y, double* where, uint8_t* empty) {
  if (fColumns.empty()) return;
  // The cell's node rows around y: the one at or above it, the middle and the next.
  const int32_t above = CellTop(y);
  const NodeRow& top = nodes(above);
  const NodeRow& middle = nodes(above + kStep / 2);
  const NodeRow& bottom = nodes(above + kStep);
  // The quadratic through the three node rows (at 0, 1/2 and 1 of the cell) at each node column.
  const double t = double(y - above) / kStep;
  const double lt = 2 * (t - 0.5) * (t - 1), lm = -4 * t * (t - 1), lb = 2 * t * (t - 0.5);
  const double py = y + 0.5;
  const int32_t ox = fGeometry.region.x;
  if (fColumns.size() == 1) {  // one column: no cell
    empty[0] = exact(ox + 0.5, py, where) ? 0 : 1;
    return;
  }
  auto down = [&](size_t n, double* out) {
    const double* a = top.places.data() + n * 6;
    const double* m = middle.places.data() + n * 6;
    const double* b = bottom.places.data() + n * 6;
    for (int k = 0; k < 6; ++k) out[k] = lt * a[k] + lm * m[k] + lb * b[k];
  };
  auto covered = [&](size_t n) { return top.inside[n] && middle.inside[n] && bottom.inside[n]; };
  // Without a lens profile every channel is recorded at the same place.
  const bool shared = !fGeometry.lens;
  for (size_t i = 0; i + 1 < fColumns.size(); ++i) {
    const int32_t x0 = fColumns[i], x1 = fColumns[i + 1];
    // The last cell includes its right column; the others leave it to the next cell.
    const int32_t end = i + 2 == fColumns.size() ? x1 : x1 - 1;
    // The pixels the transform covers are convex: with the cell's nodes covered, every pixel
    // between them is.
    if (covered(2 * i) && covered(2 * i + 1) && covered(2 * i + 2)) {
      double l[6], m[6], r[6], c1[6], c2[6];
      down(2 * i, l), down(2 * i + 1, m), down(2 * i + 2, r);
      // Across the cell (s from 0 to 1): l + s (c1 + s c2) through l, m and r.
      for (int k = 0; k < 6; ++k) {
        c1[k] = 4 * m[k] - 3 * l[k] - r[k];
        c2[k] = 2 * (l[k] + r[k] - 2 * m[k]);
      }
      const double across = 1.0 / double(x1 - x0);
      if (shared) {  // one place for the three channels: made once, copied
        for (int32_t x = x0; x <= end; ++x) {
          const double s = double(x - x0) * across;
          double* w = where + size_t(x) * 6;
          w[0] = w[2] = w[4] = l[0] + s * (c1[0] + s * c2[0]);
          w[1] = w[3] = w[5] = l[1] + s * (c1[1] + s * c2[1]);
          empty[x] = 0;
        }
      } else {
        for (int32_t x = x0; x <= end; ++x) {
          const double s = double(x - x0) * across;
          double* w = where + size_t(x) * 6;
          for (int k = 0; k < 6; ++k) w[k] = l[k] + s * (c1[k] + s * c2[k]);
          empty[x] = 0;
        }
      }
    } else {
      for (int32_t x = x0; x <= end; ++x) empty[x] = exact(ox + x + 0.5, py, where + size_t(x) * 6) ? 0 : 1;
    }
  }
}
