// Focus peaking: Sobel magnitude of the luminance against a fixed threshold.
#include "masks/QVCoreFilterFocusPeaking.h"

#include <vector>

// Reduces the picture to a plane of integer luminance, then runs a 3 by 3 Sobel filter over it and
// marks the strong edges. The plane is finished first because each result needs the rows above and
// below.
QImage QVCoreFilterFocusPeaking::compute(const QImage& picture) {
  if (picture.isNull()) return QImage();
  const QImage rgb = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                         ? picture
                         : picture.convertToFormat(QImage::Format_RGB32);
  const int w = rgb.width(), h = rgb.height();
  std::vector<int> luma(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    // The weights add up to 256, so the shift brings white back to exactly 255.
    for (int x = 0; x < w; ++x) luma[size_t(y) * w + x] = (qRed(in[x]) * 77 + qGreen(in[x]) * 150 + qBlue(in[x]) * 29) >> 8;
  }
  QImage mask(rgb.size(), QImage::Format_ARGB32_Premultiplied);
  mask.fill(0u);
  // Squares are compared, which spares a root per pixel: 160 becomes 25600.
  const long long limit = static_cast<long long>(kThreshold) * kThreshold;
  for (int y = 1; y + 1 < h; ++y) {
    const int* a = &luma[size_t(y - 1) * w];
    const int* b = &luma[size_t(y) * w];
    const int* c = &luma[size_t(y + 1) * w];
    QRgb* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
    for (int x = 1; x + 1 < w; ++x) {
      const int gx = (a[x + 1] + 2 * b[x + 1] + c[x + 1]) - (a[x - 1] + 2 * b[x - 1] + c[x - 1]);
      const int gy = (c[x - 1] + 2 * c[x] + c[x + 1]) - (a[x - 1] + 2 * a[x] + a[x + 1]);
      // A vertical edge with a step of 40 gives gx = 160 and stays unmarked; a step of 41 gives
      // 164 and is marked.
      if (static_cast<long long>(gx) * gx + static_cast<long long>(gy) * gy > limit) out[x] = kMark;
    }
  }
  return mask;
}
