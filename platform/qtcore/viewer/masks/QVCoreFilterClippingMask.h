// The clipping mask of a picture: highlights where a channel is at the top of its range shown
// red, shadows where every channel is at the bottom shown blue, everything else transparent.
#pragma once

#include <QImage>

#include <cstdint>

class QVCoreFilterClippingMask {
 public:
  static constexpr QRgb kHighlight = 0xffff0000u;
  static constexpr QRgb kShadow = 0xff0000ffu;

  // 1 highlight (a channel >= 254 at 8 bits), -1 shadow (all <= 1 at 8 bits), 0 neither; the
  // thresholds scale with the bits per channel (8 or 16).
  static int classify(uint32_t r, uint32_t g, uint32_t b, int bits = 8);
  // The mask of an RGB picture (any format Qt converts to RGB32), premultiplied ARGB of its size;
  // a null picture gives a null mask.
  static QImage compute(const QImage& picture);
};
