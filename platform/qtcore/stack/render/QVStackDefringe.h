// The develop's colour-fringe removal: the chroma of purple and green pixels next to
// high-contrast edges pulled toward neutral, on stage 1 before the develop's matrix.
//   Colours are judged through the develop's matrix m (white balance and camera matrix): with
//   c = m x, luminance y (ProPhoto's weights) and its contrast k, the range of log2 y over the
//   (2r + 1)^2 pixels around, in stops: the edge weight e = smoothstep(1, 3, k). Purple is red
//   and blue both above green, p = (min(R, B) - G) / max(R, G, B); green is green above both, q =
//   (G - max(R, B)) / max(R, G, B); the hue weight h = smoothstep(0.05, 0.3, max(p, q)). The
//   colour becomes c' = y + (c - y)(1 - s e h) for the strength s (0..1) and x' = m^-1 c', so
//   neutral pixels, pixels away from edges and other hues keep their values exactly.
#pragma once

#include <array>
#include <cstdint>

struct QVStackDefringePlan {
  float strength = 0;  // "RAWDecodeDefringeExStrengthKey", 0..1
  int32_t radius = 0;  // output pixels around a pixel where an edge counts
  std::array<float, 9> matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};   // stage 1 to the space colours are judged in
  std::array<float, 9> inverse{1, 0, 0, 0, 1, 0, 0, 0, 1};  // and back
  bool active() const { return strength > 0 && radius > 0; }
  int32_t halo() const { return active() ? radius : 0; }
};

namespace stackdefringe {

// rows holds the stage-1 rows [first, last) of an image `height` rows high and `width` pixels
// wide (three floats a pixel, packed); changes them in place. Rows [first + radius, last -
// radius) (or to the image's edge) come out as a render of the whole image gives them.
void Apply(const QVStackDefringePlan& plan, int32_t width, int32_t height, int32_t first, int32_t last, float* rows);

}  // namespace stackdefringe
