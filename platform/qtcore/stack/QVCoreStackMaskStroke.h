// One brush stroke painted into an 8-bit layer mask: round dabs along the pointer's path, soft by
// the brush's hardness, painted out towards 0 (hiding the layer) or in towards 255 (showing it).
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

class QVCoreStackMaskStroke {
 public:
  struct Brush {
    float radius = 50.0f;   // in mask pixels (at least half a pixel)
    float hardness = 0.5f;  // 0: soft from the centre out, 1: a hard edge
    float opacity = 1.0f;   // 0..1: how far the stroke moves the mask towards its end
    bool paintIn = false;   // towards 255, else towards 0
  };

  // The stroke starts from before (made 8-bit grey), or, for a null mask, from one that shows
  // the whole layer of size. A mask that cannot be made leaves the stroke empty (isNull).
  QVCoreStackMaskStroke(const QImage& before, const QSize& size, const Brush& brush);

  bool isNull() const { return fMask.isNull(); }
  // Dabs from the last point to this one, spaced a quarter of the radius apart (the first point
  // is one dab), in mask pixels; points off the mask paint only the part of their dab on it. The
  // part of the mask that changed (empty when none did). Each pixel keeps the largest coverage
  // of the stroke's dabs, so a stroke crossing itself never paints past its opacity.
  QRect addPoint(QPointF at);
  // The mask with the stroke so far, and the mask it started from.
  const QImage& mask() const { return fMask; }
  const QImage& before() const { return fBefore; }
  // Whether any pixel differs from the mask it started from.
  bool changed() const { return fChanged; }

 private:
  void dab(QPointF centre, QRect& dirty);

  Brush fBrush;
  QImage fBefore;
  QImage fMask;
  std::vector<uint8_t> fCoverage;  // per mask pixel, the stroke's largest coverage 0..255
  QPointF fLast;
  bool fHasLast = false;
  bool fChanged = false;
};
