// The effects' colour targets: eight colours (red, orange, yellow, green, aqua, blue, purple,
// magenta), each with its own hue shift, saturation, brightness and range, over linear floats.
//   The pixel is taken in linear sRGB primaries, where the colours have their familiar hues, and
//   back. For a pixel of hue h (0..360), largest channel v and saturation s = (v - max(min, 0)) / v, a
//   target centred on c (0, 30, 60, 120, 180, 240, 270, 300) weighs w = max(0, 1 - |h - c| / (g f)),
//   g the gap to the neighbouring target on h's side and f = 1 + 0.75 range (range -1..1: a quarter
//   to 1.75 times its share of the circle). With the weighted sums H, S and B of the targets' hue,
//   saturation and brightness (-1..1 each) the pixel becomes the colour of hue h + 30 H degrees,
//   saturation clamp(s (1 + S), 0, 1) at the pixel's own luminance (Rec. 709 in linear sRGB),
//   then that luminance times 2^(s B): a grey (s = 0) never changes, and all-zero settings change
//   no value.
#pragma once

#include <array>

struct QVStackColorTargetsPlan {
  std::array<float, 8> range{}, hue{}, saturation{}, brightness{};  // -1..1 each
  std::array<float, 9> toSRGB{}, fromSRGB{};                         // linear ProPhoto <-> linear sRGB
  bool active() const;
};

namespace stackcolortargets {

// The targets' centres in degrees, in their order.
constexpr std::array<float, 8> kCentres{0, 30, 60, 120, 180, 240, 270, 300};

// The plan of the stored settings (clamped to -1..1; NaN as 0).
QVStackColorTargetsPlan MakePlan(const std::array<float, 8>& range, const std::array<float, 8>& hue,
                                 const std::array<float, 8>& saturation, const std::array<float, 8>& brightness);
// Target t's weight for hue h (0..360) with its range (-1..1).
float Weight(int t, float h, float range);
// The plan on one pixel (three linear floats), in place.
void Apply(const QVStackColorTargetsPlan& plan, float* px);

}  // namespace stackcolortargets
