// The effects' replace colour: the colours near a source colour turned towards a destination
// colour by an amount, over linear floats.
//   The pixel is taken in linear sRGB primaries and back. With the pixel's hue h, saturation s
//   and encoded value e = v^(1/2.2), and the source's (hs, ss, es), the distance is
//   d = sqrt((t (h - hs) / 180)^2 + (s - ss)^2 + 0.25 (e - es)^2), t = min(1, 4 min(s, ss)) (the
//   hue counts only between coloured pixels); the tolerance T = 0.05 + 0.45 range (range 0..1); the
//   weight w = a smoothstep(1 - d / T) for the amount a (0..1). The pixel becomes the colour of hue
//   h + w (hd - hs), saturation clamp(s + w (sd - ss), 0, 1) and encoded value
//   clamp(e + w (ed - es), 0, 1) for the destination's (hd, sd, ed): a pixel of the source colour
//   at amount 1 becomes the destination colour, and a zero amount or a destination equal to the
//   source changes nothing.
#pragma once

#include <array>

struct QVStackReplaceColorPlan {
  std::array<float, 3> source{}, dest{};  // (hue 0..360, saturation 0..1, encoded value 0..1)
  float tolerance = 0.275f;
  float amount = 0;
  std::array<float, 9> toSRGB{}, fromSRGB{};
  bool active() const { return amount > 0 && source != dest; }
};

namespace stackreplacecolor {

// The plan of two 8-bit sRGB colours, the range (0..1) and the amount (0..1); NaN as 0.
QVStackReplaceColorPlan MakePlan(const std::array<int, 3>& source, const std::array<int, 3>& dest, float range,
                                 float amount);
// The share (0..1, before the amount) of a pixel's change: 1 on the source colour, 0 beyond the
// tolerance.
float Weight(const QVStackReplaceColorPlan& plan, float h, float s, float e);
// The plan on one pixel (three linear floats), in place.
void Apply(const QVStackReplaceColorPlan& plan, float* px);

}  // namespace stackreplacecolor
