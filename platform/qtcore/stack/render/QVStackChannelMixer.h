// The effects' channel mixer: each output channel of the photo a weighted sum of the three input
// channels plus a constant, mixed in linear sRGB primaries over the develop's linear floats.
//   With A the linear ProPhoto to linear sRGB matrix (D50 to D65 by Bradford), W the 3 x 3 weights
//   (row: output red, green, blue; column: input red, green, blue) and c the constants, a pixel p
//   becomes A^-1 (W A p + c); folded into one matrix A^-1 W A and one offset A^-1 c. Nothing is
//   clipped here (the output stage clips). Identity weights and zero constants are no stage.
#pragma once

#include <array>

struct QVStackChannelMixerPlan {
  std::array<float, 9> matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};  // row by row, over linear ProPhoto
  std::array<float, 3> offset{0, 0, 0};
};

namespace stackchannelmixer {

// The plan of twelve mixer values (row r: output r's red, green and blue weights, then its
// constant); false when they are the identity, which needs no stage.
bool MakePlan(const std::array<float, 12>& mixture, QVStackChannelMixerPlan& plan);

// The plan's mix on one pixel (three linear floats), in place.
inline void Apply(const QVStackChannelMixerPlan& plan, float* px) {
  const float r = px[0], g = px[1], b = px[2];
  const float* m = plan.matrix.data();
  px[0] = m[0] * r + m[1] * g + m[2] * b + plan.offset[0];
  px[1] = m[3] * r + m[4] * g + m[5] * b + plan.offset[1];
  px[2] = m[6] * r + m[7] * g + m[8] * b + plan.offset[2];
}

}  // namespace stackchannelmixer
