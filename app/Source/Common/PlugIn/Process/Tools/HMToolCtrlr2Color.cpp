// The tool base's colour under the pointer: a 3 x 3 render of the photo at 100 %, averaged.
#include <algorithm>
#include <cmath>

#include "HMToolCtrlr2.h"
#include "QVColor.h"
#include "QVColorProfile.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreViewDataProvider.h"
#include "QVEffects.h"
#include "QVImage.h"
#include "QVLog.h"

bool HMToolCtrlr2::calcAverageAt(QVCoreViewDataProvider* source, QPointF point, float rgb[3], float& cover) {
  if (!source || !std::isfinite(point.x()) || !std::isfinite(point.y())) return false;
  // The spot about the pixel under the point, as much of it as lies in the render.
  const _QVRectF whole = source->filteredImageRectAt100();
  // The render's bounds are rounded inwards, so edge pixels it covers only in part are not
  // sampled: x 0.4 with width 10 gives 1 up to, but not including, 10.
  const int x0 = int(std::ceil(whole.x)), y0 = int(std::ceil(whole.y));
  const int x1 = int(std::floor(double(whole.x) + whole.width)), y1 = int(std::floor(double(whole.y) + whole.height));
  if (point.x() < x0 || point.y() < y0 || point.x() >= x1 || point.y() >= y1) return false;
  const int px = int(std::floor(point.x())), py = int(std::floor(point.y()));
  // The spot is cut at the render's edges: with x0 at 0, a point at 0.5 gives columns 0 and 1
  // only, not -1 to 1.
  const int sx0 = std::max(px - 1, x0), sy0 = std::max(py - 1, y0);
  const int sx1 = std::min(px + 2, x1), sy1 = std::min(py + 2, y1);
  if (sx1 <= sx0 || sy1 <= sy0) return false;
  QVCoreStackCreateImageParams params(QStringLiteral("colour sample"), 1.0f);
  // The region counts from the render's rounded corner, not from the coordinates `point` is given
  // in.
  params.region = {sx0 - x0, sy0 - y0, sx1 - sx0, sy1 - sy0};
  params.outputDepth = 16;
  QVColorProfileRef srgb = nullptr;
  if (QVColorProfileCreateWithName(kQVColorProfileDisplayNameSRGB, &srgb) == 0 && srgb) {
    params.setOutputProfile(srgb);
    QVColorProfileRelease(srgb);
  }
  QVCoreImage* image = nullptr;
  const int err = source->createImage(params, image);
  // Wrapped before the result is checked, so the early returns below need no release of their own.
  QVRef<QVCoreImage> held(image);
  if (err || !image || image->isEmpty()) {
    if (err && err != 1007) QV_LOG_EVENT(err);
    return false;
  }
  QVImageRef pixels = image->image();
  const _QVRect b = QVImageGetBounds(pixels);
  if (b.width <= 0 || b.height <= 0 || b.width > 64 || b.height > 64 || QVImageGetNumPlanes(pixels) < 3) return false;
  // Straight (not premultiplied) channels are averaged by their cover.
  if (int err = QVEffectsGetAvgColor(pixels, nullptr, b, rgb, &cover)) {
    QV_LOG_EVENT(err);
    return false;
  }
  // With no cover at all the mean says nothing about the photo, so it counts as a failure.
  return cover > 0;
}

bool HMToolCtrlr2::calcColorAt(QVCoreViewDataProvider* source, QPointF point, QVColor& colour) {
  float rgb[3] = {0, 0, 0};
  float cover = 0;
  if (!calcAverageAt(source, point, rgb, cover)) return false;
  // Clamped, then rounded to the nearest step: 0.5 gives 128, and 1.2 gives 255.
  auto channel = [&](int c) { return int(std::clamp(rgb[c], 0.0f, 1.0f) * 255.0f + 0.5f); };
  colour.setRed(channel(0));
  colour.setGreen(channel(1));
  colour.setBlue(channel(2));
  return true;
}
