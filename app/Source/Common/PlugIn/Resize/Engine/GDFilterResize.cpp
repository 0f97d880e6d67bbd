// The resize filter's engines: the core's bicubic blit, and the enlarger through the scaler calls
// (the whole image in one run, mirrored at its edges; a part of it with an 8-pixel margin read
// mirrored), and the AI resize engine's methods (over the same enlarger: no learned model).
#include "GDFilterResize.h"

#include <algorithm>
#include <cmath>

#include "QVLog.h"
#include "QVProcess.h"
#include "QVResizeAIBlitter.h"
#include "STRegion.h"

// One set of counters for the whole process; they are atomic, so renders on different threads can
// add to them.
GDFilterResize::Counts& GDFilterResize::engineCounts() {
  static Counts counts;
  return counts;
}

// AI falls back straight to bicubic at scale 1.0 or below, never to the enlarger. The enlarger
// starts at exactly 2.0, so 1.9 runs bicubic. Any other algorithm number also runs bicubic.
ResizeAlgorithm GDFilterResize::trueAlgorithm(ResizeAlgorithm algorithm, double scale) {
  if (algorithm >= kGDAlgorithmAIFirst) return scale > 1.0 ? algorithm : kGDAlgorithmBicubic;
  if (algorithm == kGDAlgorithmFractal) return scale >= 2.0 ? kGDAlgorithmFractal : kGDAlgorithmBicubic;
  return kGDAlgorithmBicubic;
}

// Asks for the engine that will really run, not the one chosen: the enlarger at scale 1.5 runs as
// bicubic and so reports no limit.
int GDFilterResize::maxCPUThreads() const {
  const ResizeAlgorithm a = trueAlgorithm();
  return a == kGDAlgorithmFractal || a >= kGDAlgorithmAIFirst ? 1 : 0;
}

// A null array is accepted and skips the loop.
int GDFilterResize::mapPointsForward(_QVPointF* points, int count) const {
  for (int i = 0; points && i < count; ++i) points[i] = mapPointForward(points[i]);
  return 0;
}

int GDFilterResize::mapPointsBackward(_QVPointF* points, int count) const {
  for (int i = 0; points && i < count; ++i) points[i] = mapPointBackward(points[i]);
  return 0;
}

// Widens to whole pixels so that no partly covered pixel is lost: at scale 2, x = 5 and width 3
// map to 2.5 up to 4.0, giving x = 2 and width 2. The result is relative to the scaled part, not
// to the input's origin.
_QVRect GDFilterResize::roiPixels(_QVRect rect) const {
  const _QVRectF roi = roiForRect(0, {float(rect.x), float(rect.y), float(rect.width), float(rect.height)});
  const double x0 = std::floor(roi.x), y0 = std::floor(roi.y);
  return {int32_t(x0), int32_t(y0), int32_t(std::ceil(double(roi.x) + roi.width) - x0),
          int32_t(std::ceil(double(roi.y) + roi.height) - y0)};
}

// Finds the output size with outputRect, makes an image of it and has applyToCPUImage fill it. On
// success the caller owns one reference, whether to the input or to a new image; on failure
// outImage holds null.
int GDFilterResize::outputImage(QVImageRef input, QVImageRef* outImage, QVProgressRef progress) const {
  if (!outImage) return 1005;
  *outImage = nullptr;
  if (!input) return 1005;
  const _QVRect bounds = part(input);
  const _QVRect whole = QVImageGetBounds(input);
  // Only the whole input can be handed on. Pass-through of a smaller part still needs a new image,
  // which applyNormal fills.
  if (passThrough && bounds.x == whole.x && bounds.y == whole.y && bounds.width == whole.width &&
      bounds.height == whole.height) {
    *outImage = QVImageRetain(input);
    return 0;
  }
  // The output takes over the input's creation parameters, apart from its bounds and its storage
  // in memory.
  _QVImageCreateParams params{};
  if (int err = QVImageGetCreateParams(input, &params)) return err;
  if (!outputRect(input, params.bounds)) return 1005;
  params.dataSourceType = kQVImageDataSourceMemory;
  QVImageRef made = nullptr;
  if (QVImageCreateWithParams3(&params, &made) != 0 || !made) return 1002;
  const int err = applyToCPUImage(input, made, params.bounds, progress);
  if (err) {
    QVImageRelease(made);
    return err;
  }
  *outImage = made;
  return 0;
}

bool GDFilterResize::outputRect(QVImageRef input, _QVRect& outRect) const {
  const _QVRect bounds = part(input);
  const double w = std::round(bounds.width * scale), h = std::round(bounds.height * scale);
  // Written as a negated test so that a NaN size fails too. A side of 3 at scale 0.1 rounds to 0
  // and is refused.
  if (!(w >= 1 && h >= 1) || w > INT32_MAX || h > INT32_MAX) return false;
  outRect = {0, 0, int32_t(w), int32_t(h)};
  return true;
}

// One empty side is enough to select the whole input.
_QVRect GDFilterResize::part(QVImageRef input) const {
  return sourceRect.width > 0 && sourceRect.height > 0 ? sourceRect : QVImageGetBounds(input);
}

int GDFilterResize::applyToCPUImage(QVImageRef input, QVImageRef destination, _QVRect rect,
                                    QVProgressRef progress) const {
  if (!input || !destination) return 1005;
  const _QVRect within = part(input), whole = QVImageGetBounds(input);
  // A part lying wholly outside the input is refused before any engine starts.
  if (!STRegion::intersect(within, whole).width) return 1005;
  int err = 0;
  const ResizeAlgorithm a = trueAlgorithm();
  // Pass-through goes here whatever algorithm is set, so it never reaches the enlarger or an AI
  // method.
  if (passThrough || a == kGDAlgorithmBicubic) {
    err = applyNormal(input, destination, rect, progress);
  } else if (a == kGDAlgorithmFractal) {
    engineCounts().fractal++;
    err = applyEnlarger(input, destination, rect, progress, settings.smoothness);
  } else {
    // The AI engine's method a - 255, with the workers' count and the smoothness as its strength.
    engineCounts().ai++;
    const _QVRectF roi = roiForRect(0, {float(rect.x), float(rect.y), float(rect.width), float(rect.height)});
    // The size is rounded to nearest, not outwards as in roiPixels, so a very thin rectangle can
    // vanish: width 1 at scale 4 maps to 0.25, rounds to 0 and ends in 1005 below.
    const _QVRect source{int32_t(std::floor(roi.x)), int32_t(std::floor(roi.y)), int32_t(std::lround(roi.width)),
                         int32_t(std::lround(roi.height))};
    QVRef<QVResizeAIBlitter> engine(new QVResizeAIBlitter());
    // The engine scales whole images: a part of the input is copied for it.
    QVImageRef from = input;
    if (within.x != whole.x || within.y != whole.y || within.width != whole.width || within.height != whole.height)
      err = QVImageCreateSubImageFromImage(input, within, &from);
    // The method is passed counted from 0, and the 0 to 100 smoothness as a fraction: 50 becomes
    // 0.5.
    if (err == 0)
      err = source.width > 0 ? engine->blit(from, source, destination, rect, a - kGDAlgorithmAIFirst,
                                            threads > 0 ? threads : QVProcessGetNumProcessors(), progress, 0.01f,
                                            settings.aiSmoothness / 100.0f)
                             : 1005;
    // Releases only the copy made for a part; when from is still the input, the reference belongs
    // to the caller.
    if (from && from != input) QVImageRelease(from);
  }
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}

void GDFilterResize::bicubicRects(QVImageRef input, QVImageRef destination, _QVRect rect, _QVRect& outSource,
                                  _QVRect& outTarget) const {
  const _QVRect within = part(input);
  const _QVRect roi = roiPixels(rect);
  // Moves the region from part coordinates to input coordinates, then cuts it to the part. With
  // the part at (100, 40) and scale 2, the rectangle (0, 0, 20, 10) reads (100, 40, 10, 5).
  outSource = STRegion::intersect({within.x + roi.x, within.y + roi.y, roi.width, roi.height}, within);
  outTarget = STRegion::intersect(rect, QVImageGetBounds(destination));
}

int GDFilterResize::applyNormal(QVImageRef input, QVImageRef destination, _QVRect rect, QVProgressRef progress) const {
  engineCounts().bicubic++;
  _QVRect source{0, 0, 0, 0}, target{0, 0, 0, 0};
  bicubicRects(input, destination, rect, source, target);
  // Nothing to draw counts as success, and the render has already been counted.
  if (!source.width || !target.width) return 0;
  return QVImageBlit2(input, source, destination, target, kQVBlitModeAffine, progress);
}

// Begins with the scaler's default controls and replaces only the fields set here, so the others
// keep their defaults. A negative thread count becomes 0, one worker per processor.
int GDFilterResize::applyEnlarger(QVImageRef input, QVImageRef destination, _QVRect rect, QVProgressRef progress,
                                  int smoothness) const {
  STScaleControlStruct control{};
  if (int err = STGetDefaultScaleControlStruct(&control)) return err;
  control.fromFilter = 1;
  control.biasY = settings.biasY;
  control.threshold = settings.threshold;
  control.smoothness = smoothness;
  control.threads = std::max(0, threads);
  // The rectangle goes in whole, with the scale and the part beside it; unlike applyNormal,
  // nothing is mapped or clipped beforehand.
  return STRegion::scale(control, input, destination, rect, scale, progress, part(input));
}
