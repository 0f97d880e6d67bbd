// The screen output's colour cube over eight pixels at a time (AVX2): linear ProPhoto pixels
// encoded as 'pp22' and looked up with the same weights, sums and rounding as one pixel at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace stackcube {

// Whether this processor and its operating system run the eight-pixel loop.
bool EightAtATime();

// Converts the first pixels of rows (three floats a pixel) into out (three bytes a pixel) through
// cube (grid^3 entries of three floats, red fastest) and the encoding table, eight pixels at a
// time, and answers how many it converted (a multiple of eight, at most pixels): the caller
// converts the rest. Only when EightAtATime().
size_t CubeEight(const float* rows, size_t pixels, const float* cube, int32_t grid, const float* table, uint8_t* out);

}  // namespace stackcube
