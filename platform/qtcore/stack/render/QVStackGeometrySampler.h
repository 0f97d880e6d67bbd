// The geometry stage: output rows sampled once from a level of stage 1 through the plan's
// map, as floats of stage 1 (0..1): an exact copy where the map is a whole-pixel placement,
// Lanczos-3 for an axis-aligned reduction, the bicubic warp for other affine maps, and bicubic
// samples pixel by pixel where the lens corrections or the transform bend the map.
#pragma once

#include <cstdint>
#include <vector>

#include "QVBlitter.h"
#include "QVImage.h"
#include "QVStackPlan.h"
#include "QVStackScratchBuffer.h"

class QVStackGeometrySampler {
 public:
  enum class Method { kCopy, kLanczos, kBicubic, kBent };

  // level: the mip level that serves the plan's scale (retained); levelScaleX/Y its width and
  // height over the full frame's. 0, or the blitter's code.
  int prepare(const QVStackGeometry& geometry, QVImageRef level, double levelScaleX, double levelScaleY);
  ~QVStackGeometrySampler();

  // The level's pixels a band reads (its window of a level in tiles, for the bent map), the
  // resampled ones and a bent row's places, kept by a caller from band to band (one caller at a
  // time).
  struct Scratch {
    QVStackScratchBuffer<uint16_t> source, pixels;
    QVStackScratchBuffer<double> places;
    QVStackScratchBuffer<uint8_t> empty;
  };

  Method method() const { return fMethod; }
  // Whether the bent map's samples may use the processor's AVX2 vectors (where it has them; the
  // same floats as without). On unless a caller turns it off.
  void setWideVectors(bool wide) { fWide = wide; }
  // Output rows [y0, y1) (absolute output rows inside the region) over the region's width into
  // out (three floats a pixel, rowFloats apart). Independent of how rows are grouped. scratch,
  // when given, holds the working pixels instead of buffers made for the call. 0 or the read's
  // code.
  int sampleRows(int32_t y0, int32_t y1, float* out, int64_t rowFloats, Scratch* scratch = nullptr) const;

 private:
  int sampleAxisAligned(int32_t y0, int32_t y1, float* out, int64_t rowFloats, Scratch& scratch) const;
  int sampleWarp(int32_t y0, int32_t y1, float* out, int64_t rowFloats) const;
  int sampleBent(int32_t y0, int32_t y1, float* out, int64_t rowFloats, Scratch& scratch) const;
  // The fall-off gain over sampled rows, by where each pixel was recorded.
  void applyVignette(int32_t y0, int32_t y1, float* out, int64_t rowFloats) const;

  QVStackGeometry fGeometry;
  QVImageRef fLevel = nullptr;
  Method fMethod = Method::kBicubic;
  // Output to level coordinates (continuous).
  double fA = 1, fB = 0, fC = 0, fD = 1, fTX = 0, fTY = 0;
  double fKX = 1, fKY = 1;  // level pixels per sensor-frame pixel
  // Axis-aligned: whether output x drives level x, the flips, the level window and the size of
  // the whole output in the level's orientation.
  bool fTransposed = false, fFlipX = false, fFlipY = false;
  _QVRect fWindow{0, 0, 0, 0};
  int32_t fTurnedWidth = 0, fTurnedHeight = 0;
  QVBlitterRef fBlitter = nullptr;
  bool fWide = true;
};
