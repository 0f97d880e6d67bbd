// The enlarger behind the scaler: Lanczos-3 upsampling refined by rounds of back-projection whose
// correction is weighted by an edge-preserving range term, tile by tile over worker threads.
#pragma once

#include <cstdint>

#include "STScaler.h"

class STEnlarger {
 public:
  struct Settings {
    float strength = 1.0f;   // weight of each round's correction
    float edge = 0.25f;      // range of the edge-stopping weight, in the samples' 0 to 1 scale
    float smoothing = 0.0f;  // 0 to 1: blend with a 3 x 3 binomial of the result
    int rounds = 3;          // rounds of back-projection
    int threads = 0;         // 0: one per processor
    STCancelProc cancel = nullptr;
    void* cancelContext = nullptr;
  };
  // The settings a control record asks for.
  static Settings fromControl(const STScaleControlStruct& control);

  // Enlarges (or reduces) interleaved samples of channels (3 or 4) and bytes (1 or 2) each from
  // source (sw x sh, its row bytes apart) into destination (dw x dh). Pixels beyond the source's
  // edges are read mirrored. The last channel of four is resampled without correction (alpha).
  // 0; 1007 when cancelled; 1005 for sizes or formats it does not take.
  static int run(const void* source, int64_t sourceRowBytes, int sw, int sh, void* destination,
                 int64_t destinationRowBytes, int dw, int dh, int channels, int bytes, const Settings& settings);

  // The index i of a line of n samples, mirrored at both ends (-1 reads 0, n reads n - 1): how
  // pixels beyond an image's edges are read.
  static int mirror(int i, int n);

  // The destination tiles' edge in pixels: each tile is computed on its own.
  static constexpr int kTile = 256;
  // Source pixels read around a tile beyond those it covers.
  static constexpr int kMargin = 12;
};
