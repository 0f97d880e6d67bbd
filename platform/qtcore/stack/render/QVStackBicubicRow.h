// The bent map's bicubic samples of a row of output pixels at their places in a level's 16-bit
// pixels: SSE2 vectors, AVX2 ones where the processor runs them (the same floats), plain otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

namespace stackbicubic {

// The level's pixels the taps read: x0..x1 and y0..y1 (inclusive) are the level's pixels the
// buffer holds; edgeX0..edgeY1 the level's own, whose edges taps past them replicate. A tap past
// a side of the buffer that is not the level's edge finds the buffer short.
struct Source {
  const uint16_t* pixels = nullptr;  // the pixel (x0, y0)
  size_t stride = 0;                 // samples a row
  size_t planes = 3;                 // samples a pixel, the first three red, green and blue
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int32_t edgeX0 = 0, edgeY0 = 0, edgeX1 = 0, edgeY1 = 0;
};

enum class RowResult { kDone, kFarPlace, kShort };

// Whether this processor and system run the AVX2 build.
bool HasWideVectors();

// The width pixels of a row: where holds six doubles a pixel (x then y of red, green and blue in
// level pixels, centres at +0.5), empty[x] 1 for a pixel the map puts nothing into (black). The
// samples, clamped to 0..1, into row (three floats a pixel). wide: the AVX2 build (only where
// HasWideVectors()). Stops at the first place no level has (a map gone wrong: kFarPlace) or whose
// taps the buffer does not hold (kShort).
RowResult SampleRow(const Source& source, const double* where, const uint8_t* empty, int32_t width, float* row,
                    bool wide);

}  // namespace stackbicubic
