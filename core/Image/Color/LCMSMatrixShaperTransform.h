// A conversion between two RGB matrix-shaper profiles through tables: each source curve read for
// every code value, one 3x3 matrix, each destination curve tabled finely over the square root.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace colortransform {

// The same colours as Little CMS's pipeline evaluated for every pixel (within one level of 16
// bits), without a power function per sample: large 16-bit images convert in a fraction of the
// time. Made only where the result is exact to that level (both profiles RGB matrix shapers
// whose black is zero, the destination's curves given by their formula, relative or perceptual intent, 8- or 16-bit
// samples); read-only once made, so every band shares one.
class MatrixShaperTransform {
 public:
  // Null when the pair or the formats are not ones it converts exactly.
  static std::unique_ptr<MatrixShaperTransform> create(void* sourceProfile, void* targetProfile, uint32_t inFormat,
                                                       uint32_t outFormat, uint32_t lcmsIntent);
  // Converts the colour samples of width pixels (the first three of each; others left alone).
  void convert(const uint8_t* in, uint8_t* out, size_t width) const;

 private:
  MatrixShaperTransform() = default;
  uint32_t encode(int channel, float linear) const;
  // The conversion for one sample width and pixel size in and out: four pixels at a time
  // where the processor has vectors (the same operations in the same order on each sample, so
  // the same results), the rest one by one.
  template <uint32_t InBytes, uint32_t OutBytes>
  void convertRow(const uint8_t* in, uint8_t* out, size_t width) const;
  template <uint32_t InBytes, uint32_t OutBytes>
  void convertPixel(const uint8_t* in, uint8_t* out) const;

  // Source curves by code value (256 or 65536 per channel), then the matrix into the
  // destination's linear values.
  std::vector<float> fInput[3];
  float fMatrix[3][3] = {};
  // Destination curves over u = sqrt(linear) on a grid of kOutputSteps + 1 values.
  std::vector<float> fOutput[3];
  uint32_t fInBytes = 2, fOutBytes = 2;
  uint32_t fInChannels = 3, fOutChannels = 3;
  float fOutMax = 65535.0f;
};

// Below this many pixels the tables cost more than they save.
constexpr size_t kMatrixShaperMinPixels = 1u << 20;

}  // namespace colortransform
