// The tool base's colour under the pointer: a 3 x 3 render of the photo at 100 %, averaged.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "HMToolCtrlr2.h"
#include "QVColor.h"
#include "QVColorProfile.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreViewDataProvider.h"
#include "QVImage.h"
#include "QVLog.h"

bool HMToolCtrlr2::calcColorAt(QVCoreViewDataProvider* source, QPointF point, QVColor& colour) {
  if (!source || !std::isfinite(point.x()) || !std::isfinite(point.y())) return false;
  // The spot about the pixel under the point, as much of it as lies in the render.
  const _QVRectF whole = source->filteredImageRectAt100();
  const int x0 = int(std::ceil(whole.x)), y0 = int(std::ceil(whole.y));
  const int x1 = int(std::floor(double(whole.x) + whole.width)), y1 = int(std::floor(double(whole.y) + whole.height));
  if (point.x() < x0 || point.y() < y0 || point.x() >= x1 || point.y() >= y1) return false;
  const int px = int(std::floor(point.x())), py = int(std::floor(point.y()));
  const int sx0 = std::max(px - 1, x0), sy0 = std::max(py - 1, y0);
  const int sx1 = std::min(px + 2, x1), sy1 = std::min(py + 2, y1);
  if (sx1 <= sx0 || sy1 <= sy0) return false;
  QVCoreStackCreateImageParams params(QStringLiteral("colour sample"), 1.0f);
  params.region = {sx0 - x0, sy0 - y0, sx1 - sx0, sy1 - sy0};
  params.outputDepth = 16;
  QVColorProfileRef srgb = nullptr;
  if (QVColorProfileCreateWithName(kQVColorProfileDisplayNameSRGB, &srgb) == 0 && srgb) {
    params.setOutputProfile(srgb);
    QVColorProfileRelease(srgb);
  }
  QVCoreImage* image = nullptr;
  const int err = source->createImage(params, image);
  QVRef<QVCoreImage> held(image);
  if (err || !image || image->isEmpty()) {
    if (err && err != 1007) QV_LOG_EVENT(err);
    return false;
  }
  QVImageRef pixels = image->image();
  const _QVRect b = QVImageGetBounds(pixels);
  const int32_t depth = QVImageGetDepth(pixels), planes = QVImageGetNumPlanes(pixels), lo = QVImageGetLoPlane(pixels);
  if ((depth != 8 && depth != 16) || planes < 3 || b.width <= 0 || b.height <= 0 || b.width > 64 || b.height > 64)
    return false;
  const int read = planes >= 4 ? 4 : 3;
  const size_t sample = depth == 16 ? 2 : 1;
  const size_t rowBytes = size_t(b.width) * size_t(read) * sample;
  std::vector<uint8_t> bytes(rowBytes * size_t(b.height));
  if (int readErr = QVImageRead(pixels, b, lo, lo + read - 1, bytes.data(), int64_t(rowBytes))) {
    QV_LOG_EVENT(readErr);
    return false;
  }
  const double full = depth == 16 ? 65535.0 : 255.0;
  auto at = [&](size_t i) {
    if (sample == 1) return double(bytes[i]);
    uint16_t v = 0;
    std::memcpy(&v, bytes.data() + i * 2, 2);
    return double(v);
  };
  double sum[3] = {0, 0, 0}, cover = 0;
  const size_t count = size_t(b.width) * size_t(b.height);
  for (size_t p = 0; p < count; ++p) {
    const size_t base = p * size_t(read);
    const double weight = read == 4 ? at(base + 3) / full : 1.0;
    for (int c = 0; c < 3; ++c) sum[c] += weight * at(base + size_t(c)) / full;
    cover += weight;
  }
  if (!(cover > 0)) return false;
  // Straight (not premultiplied) channels are averaged by their cover.
  auto channel = [&](int c) { return int(std::clamp(sum[c] / cover, 0.0, 1.0) * 255.0 + 0.5); };
  colour.setRed(channel(0));
  colour.setGreen(channel(1));
  colour.setBlue(channel(2));
  return true;
}
