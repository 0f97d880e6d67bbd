// One brush stroke painted into an 8-bit layer mask.
#include "QVCoreStackMaskStroke.h"

#include <algorithm>
#include <cmath>

#include "QVCoreStackLayerMasks.h"

QVCoreStackMaskStroke::QVCoreStackMaskStroke(const QImage& before, const QSize& size, const Brush& brush)
    : fBrush(brush) {
  fBrush.radius = std::isfinite(fBrush.radius) ? std::clamp(fBrush.radius, 0.5f, 100000.0f) : 0.5f;
  fBrush.hardness = std::isfinite(fBrush.hardness) ? std::clamp(fBrush.hardness, 0.0f, 1.0f) : 0.5f;
  fBrush.opacity = std::isfinite(fBrush.opacity) ? std::clamp(fBrush.opacity, 0.0f, 1.0f) : 1.0f;
  fBefore =
      before.isNull() ? QVCoreStackLayerMasks::revealAll(size) : before.convertToFormat(QImage::Format_Grayscale8);
  if (fBefore.isNull()) return;
  fMask = fBefore.copy();
  if (fMask.isNull()) return;
  fCoverage.assign(size_t(fMask.width()) * size_t(fMask.height()), 0);
}

QRect QVCoreStackMaskStroke::addPoint(QPointF at) {
  QRect dirty;
  if (isNull() || !std::isfinite(at.x()) || !std::isfinite(at.y())) return dirty;
  if (!fHasLast) {
    fHasLast = true;
    fLast = at;
    dab(at, dirty);
    return dirty;
  }
  const QPointF step = at - fLast;
  const double length = std::hypot(step.x(), step.y());
  const double spacing = std::max(0.5, double(fBrush.radius) / 4.0);
  // A path longer than the mask's diagonal many times over is clipped to what can lie on it.
  const double reach = std::hypot(double(fMask.width()), double(fMask.height())) + 2.0 * fBrush.radius;
  const int dabs = int(std::min(std::floor(length / spacing), 4.0 * reach / spacing));
  for (int i = 1; i <= dabs; ++i) dab(fLast + step * (double(i) * spacing / length), dirty);
  if (dabs > 0) fLast += step * (double(dabs) * spacing / length);
  return dirty;
}

void QVCoreStackMaskStroke::dab(QPointF centre, QRect& dirty) {
  const double r = fBrush.radius;
  const int w = fMask.width(), h = fMask.height();
  // A dab wholly off the mask paints nothing (and its bounds need not fit an int).
  if (centre.x() + r < 0.0 || centre.y() + r < 0.0 || centre.x() - r >= double(w) || centre.y() - r >= double(h))
    return;
  const int x0 = std::max(0, int(std::floor(centre.x() - r))), x1 = std::min(w - 1, int(std::ceil(centre.x() + r)));
  const int y0 = std::max(0, int(std::floor(centre.y() - r))), y1 = std::min(h - 1, int(std::ceil(centre.y() + r)));
  if (x0 > x1 || y0 > y1) return;
  const double inner = double(fBrush.hardness) * r;
  const double soft = std::max(r - inner, 1e-6);
  const int target = fBrush.paintIn ? 255 : 0;
  bool any = false;
  for (int y = y0; y <= y1; ++y) {
    const uint8_t* from = fBefore.constScanLine(y);
    uint8_t* to = fMask.scanLine(y);
    uint8_t* cover = fCoverage.data() + size_t(y) * size_t(w);
    const double dy = double(y) + 0.5 - centre.y();
    for (int x = x0; x <= x1; ++x) {
      const double dx = double(x) + 0.5 - centre.x();
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d >= r) continue;
      double c = 1.0;
      if (d > inner) {
        const double t = 1.0 - (d - inner) / soft;  // 1 at the inner edge, 0 at the rim
        c = t * t * (3.0 - 2.0 * t);
      }
      const int coverage = int(std::lround(c * 255.0));
      if (coverage <= cover[x]) continue;
      cover[x] = uint8_t(coverage);
      const double amount = double(fBrush.opacity) * double(coverage) / 255.0;
      const int value = int(std::lround(double(from[x]) + (double(target) - double(from[x])) * amount));
      if (value == to[x]) continue;
      to[x] = uint8_t(value);
      any = true;
    }
  }
  if (!any) return;
  // Coverage only grows within a stroke, so a pixel it moved never comes back to where it began.
  fChanged = true;
  dirty |= QRect(QPoint(x0, y0), QPoint(x1, y1));
}
