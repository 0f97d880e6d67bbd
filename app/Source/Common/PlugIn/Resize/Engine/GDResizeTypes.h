// The resize engine's shared types: the resize type of a target size, the resampling algorithm
// and the algorithm settings record.
#pragma once

#include <cstdint>

// How the target size is given (the labels of the Document Size pane).
enum GDResizeType : int32_t {
  kGDResizeDimensions = 0,
  kGDResizeLongEdge = 1,
  kGDResizeShortEdge = 2,
  kGDResizeWidth = 3,
  kGDResizeHeight = 4,
  kGDResizeMegapixels = 5,
  kGDResizePercentage = 6
};

// 0 the enlarger, 1 (and anything up to 254) bicubic, 255 + i the i-th method of the AI engine.
using ResizeAlgorithm = int32_t;
constexpr ResizeAlgorithm kGDAlgorithmFractal = 0;
constexpr ResizeAlgorithm kGDAlgorithmBicubic = 1;
constexpr ResizeAlgorithm kGDAlgorithmAIFirst = 255;

struct GDAlgorithmSettings {
  ResizeAlgorithm algorithm = kGDAlgorithmAIFirst;
  int32_t biasY = 3;
  int32_t threshold = 25;
  int32_t smoothness = 0;    // used below 255
  int32_t aiSmoothness = 0;  // used from 255 on
  bool operator==(const GDAlgorithmSettings& o) const {
    return algorithm == o.algorithm && biasY == o.biasY && threshold == o.threshold && smoothness == o.smoothness &&
           aiSmoothness == o.aiSmoothness;
  }
};
