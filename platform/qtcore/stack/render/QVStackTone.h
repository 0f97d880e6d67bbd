// The develop's tone: one table of 4,096 gains over log luminance made from the tone sliders
// and the composite curve, and a table per channel for the red, green and blue curves.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "QVStackRecipe.h"

namespace stacktone {

// The table's domain: 16 octaves of luminance from 2^-12 to 2^4 in 256 steps each, indexed by
// a float's exponent and top mantissa bits (so finding an entry needs no logarithm).
constexpr int32_t kEntries = 4096;
constexpr int32_t kLowestOctave = -12;

// A table of gains (output ÷ input) over that domain; values below it take the first entry's
// gain, values above it the last's.
struct GainTable {
  std::vector<float> gain;  // kEntries + 1 (the last repeats for the interpolation)
  bool identity = true;

  // The gain for a level v (linear interpolation between entries).
  inline float At(float v) const {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int32_t index = int32_t(bits >> 15) - ((127 + kLowestOctave) << 8);
    if (index < 0 || (bits >> 31) != 0) return gain[0];
    if (index >= kEntries) return gain[kEntries - 1];
    const float fraction = float(bits & 0x7FFF) * (1.0f / 32768.0f);
    return gain[size_t(index)] + (gain[size_t(index) + 1] - gain[size_t(index)]) * fraction;
  }
};

// The level an entry stands for: 2^(octave) x (1 + step / 256).
double EntryLevel(int32_t index);

// The displacement in stops of log luminance the tone sliders give a level of log2 luminance
// e: contrast about log2(0.18), and compact bumps for blacks, shadows, midtones, highlights and
// whites (each 0 outside its zone). Monotone for every slider alone in -1..1.
double ToneShift(const QVStackRecipe& recipe, double e);

// The luminance table: tone sliders, then the composite curve on gamma-2.2-encoded luminance.
GainTable MakeLuminanceTable(const QVStackRecipe& recipe);
// The table of one of the red, green and blue curves (on the gamma-2.2-encoded channel);
// identity for an empty curve.
GainTable MakeChannelTable(const std::vector<QVStackCurvePoint>& curve);

// A curve's output for inputs 0..1 sampled at n points (QVBezierCurve's segments through the
// points); the identity for no points.
std::vector<float> SampleCurve(const std::vector<QVStackCurvePoint>& curve, int32_t n);

}  // namespace stacktone
