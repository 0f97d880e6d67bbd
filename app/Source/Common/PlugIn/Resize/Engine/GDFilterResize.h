// The resize filter: a layer's base image at the scale of the document-size bundle, rendered by
// the enlarger (two times and more), an AI method (enlargements only) or the core's bicubic
// resampler; pass-through hands the input on.
#pragma once

#include <QString>
#include <atomic>

#include "GDResizeTypes.h"
#include "QVCoreTypes.h"
#include "QVImage.h"
#include "QVProgress.h"

class GDFilterResize {
 public:
  static constexpr const char* kFilterName = "GDFilterResize";

  bool passThrough = true;
  double scale = 1.0;
  GDAlgorithmSettings settings{0, 0, 0, 0, 0};
  // The part of the input that is scaled, in the input's coordinates (the output's origin is its
  // origin; its edges are read mirrored as the image's are); empty: the whole input.
  _QVRect sourceRect{0, 0, 0, 0};
  // The workers the enlarger and the AI methods render on (the layer's processor limit); 0: one
  // per processor. The pixels never depend on it.
  int threads = 0;

  // The engine that really runs for an algorithm at a scale: AI methods only when enlarging, the
  // enlarger from two times on, bicubic otherwise.
  static ResizeAlgorithm trueAlgorithm(ResizeAlgorithm algorithm, double scale);
  ResizeAlgorithm trueAlgorithm() const { return trueAlgorithm(settings.algorithm, scale); }
  // 1 for the enlarger and the AI methods (one render at a time), else 0 (no limit).
  int maxCPUThreads() const;

  // Geometry between the input (at 100 %) and the output: forward multiplies coordinates (and a
  // rectangle's origin and size) by the scale, backward by 1 / scale, in double and stored as
  // float. The point-array forms map in place and answer 0. The region of the input a rectangle
  // of the output is made from (input index 0) is the rectangle mapped backward (relative to the
  // part scaled).
  _QVPointF mapPointForward(_QVPointF point) const { return scaled(point, scale); }
  _QVPointF mapPointBackward(_QVPointF point) const { return scaled(point, 1.0 / scale); }
  int mapPointsForward(_QVPointF* points, int count) const;
  int mapPointsBackward(_QVPointF* points, int count) const;
  _QVRectF mapRectForward(_QVRectF rect) const { return scaled(rect, scale); }
  _QVRectF mapRectBackward(_QVRectF rect) const { return scaled(rect, 1.0 / scale); }
  _QVRectF roiForRect(int index, _QVRectF rect) const {
    (void)index;
    return mapRectBackward(rect);
  }
  // The filter renders on the processor only: it has no GPU program (empty texts).
  QString vertexListing() const { return QString(); }
  QString fragmentListing() const { return QString(); }

  // The output for the input image: the input itself (one more reference) with pass-through of the
  // whole input, else a new memory image of the part's size times the scale, wholly rendered. 0; 1002 when it
  // cannot be made; the engine's code (1007 when cancelled).
  int outputImage(QVImageRef input, QVImageRef* outImage, QVProgressRef progress) const;
  // The size of that output: the part's sides times the scale, rounded; false when a side comes
  // out below one pixel or beyond 32 bits.
  bool outputRect(QVImageRef input, _QVRect& outRect) const;
  // Fills rect of destination (its coordinates) from the input's part scaled by the scale. 0; 1004 for
  // pixels the enlarger does not take; the engine's code (logged unless 1007).
  int applyToCPUImage(QVImageRef input, QVImageRef destination, _QVRect rect, QVProgressRef progress) const;

  // The rectangles of the bicubic blit that fills rect of destination: the input's pixels it
  // scales (source) onto the destination's (target); empty when nothing is to be drawn. A
  // render that blits the same rectangles band by band makes the same pixels.
  void bicubicRects(QVImageRef input, QVImageRef destination, _QVRect rect, _QVRect& outSource,
                    _QVRect& outTarget) const;

  // How many renders went through each engine (bicubic, enlarger, AI) since the start.
  struct Counts {
    std::atomic<int> bicubic{0}, fractal{0}, ai{0};
  };
  static Counts& engineCounts();

 private:
  static _QVPointF scaled(_QVPointF p, double k) { return {float(p.x * k), float(p.y * k)}; }
  static _QVRectF scaled(_QVRectF r, double k) {
    return {float(r.x * k), float(r.y * k), float(r.width * k), float(r.height * k)};
  }
  // The pixels of the part a destination rectangle is made from: roiForRect snapped outwards.
  _QVRect roiPixels(_QVRect rect) const;
  // The part scaled: the source rectangle, or the input's bounds.
  _QVRect part(QVImageRef input) const;
  int applyNormal(QVImageRef input, QVImageRef destination, _QVRect rect, QVProgressRef progress) const;
  int applyEnlarger(QVImageRef input, QVImageRef destination, _QVRect rect, QVProgressRef progress,
                    int smoothness) const;
};
