// The quick mask's arithmetic.
#include "QVCoreStackQuickMask.h"

#include <algorithm>
#include <cmath>

#include "PCStackCtrlr.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackLayerMasks.h"
#include "QVCoreStackMaskGroup.h"
#include "QVOpenCVCalls.h"
#include "QVOpenCVModule.h"

// Turns brushed keep and drop marks into a mask through separate steps that share no state. The
// marks are shrunk into one image per kind, merged into a single plane of marks, cut out by
// GrabCut and then fitted to the photo and its crop. Functions that return images report failure
// as a null image, createMaskPixels as a nonzero code. A scale of 0 means unusable input, and
// createBrushImage refuses it.
double QVCoreStackQuickMask::calcScale(QSizeF rect, double factor) {
  if (!(rect.width() > 0.0) || !(rect.height() > 0.0) || !(factor > 0.0) || !std::isfinite(factor)) return 0.0;
  const double area = rect.width() * rect.height();
  if (!std::isfinite(area)) return 0.0;
  // The root is taken because the scale applies to both sides: with factor 1, an area of four
  // times kPassBudget gives 0.5. It never enlarges.
  return std::min(1.0, std::sqrt(factor * kPassBudget / area));
}

QImage QVCoreStackQuickMask::createBrushImage(const QImage& marks, uint8_t kind, double scale, QRect rect) {
  if (marks.isNull() || (kind != kKeep && kind != kDrop) || !(scale > 0.0) || scale > 1.0) return QImage();
  rect &= marks.rect();
  if (rect.isEmpty()) return QImage();
  const QImage grey = marks.convertToFormat(QImage::Format_Grayscale8);
  // At least one pixel, so a thin rectangle does not vanish at a small scale.
  const int width = std::max(1, int(std::lround(rect.width() * scale)));
  const int height = std::max(1, int(std::lround(rect.height() * scale)));
  QImage out(width, height, QImage::Format_Grayscale8);
  if (out.isNull()) return QImage();
  out.fill(0);
  // Each mark into the pixel of the brush image it falls in: a thin stroke stays a stroke.
  const double kx = double(width) / rect.width(), ky = double(height) / rect.height();
  for (int y = 0; y < rect.height(); ++y) {
    const uint8_t* row = grey.constScanLine(rect.top() + y) + rect.left();
    // Ten rows at scale 0.25 make three (2.5 rounded), so row 9 lands in int(9 * 0.3) = 2; the
    // minimum guards the last row against rounding.
    uint8_t* to = out.scanLine(std::min(height - 1, int(y * ky)));
    for (int x = 0; x < rect.width(); ++x)
      if (row[x] == kind) to[std::min(width - 1, int(x * kx))] = 255;
  }
  return out;
}

QImage QVCoreStackQuickMask::marksOfBrushImages(const QImage& keep, const QImage& drop) {
  if (keep.isNull() || keep.size() != drop.size()) return QImage();
  const QImage k = keep.convertToFormat(QImage::Format_Grayscale8), d = drop.convertToFormat(QImage::Format_Grayscale8);
  QImage out(keep.size(), QImage::Format_Grayscale8);
  for (int y = 0; y < out.height(); ++y) {
    const uint8_t* kr = k.constScanLine(y);
    const uint8_t* dr = d.constScanLine(y);
    uint8_t* row = out.scanLine(y);
    // Where both images are marked, drop wins; any nonzero grey counts as a mark.
    for (int x = 0; x < out.width(); ++x) row[x] = dr[x] ? kDrop : kr[x] ? kKeep : kUnmarked;
  }
  return out;
}

int QVCoreStackQuickMask::createMaskPixels(const uint8_t* rgb, int32_t width, int32_t height, const uint8_t* marks,
                                           uint8_t* outMask) {
  if (!rgb || !marks || !outMask || width <= 0 || height <= 0) return 1005;
  const size_t count = size_t(width) * size_t(height);
  // At sizes refines() turns down, the keep marks themselves become the mask and OpenCV is not
  // needed.
  if (!refines(width, height)) {
    for (size_t i = 0; i < count; ++i) outMask[i] = marks[i] == kKeep ? 255 : 0;
    return 0;
  }
  const QVOpenCVCalls* opencv = QVOpenCVModule::calls();
  if (!opencv || !opencv->grabCutMask) return 1026;
  return opencv->grabCutMask(rgb, width, height, marks, kIterations, outMask);
}

QImage QVCoreStackQuickMask::createRefinedMask(const QImage& mask, PCStackCtrlr* stack, bool refineEdge) {
  if (!stack || mask.isNull()) return QImage();
  QImage frame = mask.convertToFormat(QImage::Format_Grayscale8);
  if (refineEdge) {
    // The blur is optional: without the module the mask goes on with its edge as it is.
    if (const QVOpenCVCalls* opencv = QVOpenCVModule::calls())
      opencv->blurPlane8(frame.bits(), size_t(frame.bytesPerLine()), frame.width(), frame.height(), 1.5);
  }
  const _QVRectF whole = stack->origImageRectAt100();
  const QSize photo(int(std::lround(whole.width)), int(std::lround(whole.height)));
  QVCoreStackCropInfo crop;
  stack->cropInfo(crop);
  return QVCoreStackLayerMasks::ofRenderFrame(frame, photo, QVCoreStackMaskGroup::pixelsSizeFor(photo), crop);
}
