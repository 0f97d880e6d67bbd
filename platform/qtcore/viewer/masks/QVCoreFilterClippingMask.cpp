// Highlight and shadow clipping, classified per pixel.
#include "masks/QVCoreFilterClippingMask.h"

// Classifies each pixel by its channel levels and paints the result into a mask of the same size,
// with compute calling classify at its default 8 bits.
int QVCoreFilterClippingMask::classify(uint32_t r, uint32_t g, uint32_t b, int bits) {
  // Multiplying by 257 maps 0..255 onto 0..65535, so at 16 bits the thresholds are 65278 and 257.
  const uint32_t top = bits == 16 ? 254u * 257u : 254u;
  const uint32_t bottom = bits == 16 ? 1u * 257u : 1u;
  if (r >= top || g >= top || b >= top) return 1;
  // Highlights are tested first, so a pure red of 255, 0, 0 counts as clipped.
  if (r <= bottom && g <= bottom && b <= bottom) return -1;
  return 0;
}

QImage QVCoreFilterClippingMask::compute(const QImage& picture) {
  if (picture.isNull()) return QImage();
  const QImage rgb = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                         ? picture
                         : picture.convertToFormat(QImage::Format_RGB32);
  QImage mask(rgb.size(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    QRgb* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      const int kind = classify(qRed(in[x]), qGreen(in[x]), qBlue(in[x]));
      // Every pixel is written, so the new mask needs no fill.
      out[x] = kind > 0 ? kHighlight : kind < 0 ? kShadow : 0u;
    }
  }
  return mask;
}
