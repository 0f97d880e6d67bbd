// The effects' photo filter: one or two colours laid over the photo like a lens filter, evenly,
// through a straight gradient, split between two colours or about the frame's centre.
//   A colour's tint t is its sRGB colour in the develop's linear ProPhoto divided by its own
//   luminance (a grey's tint is 1). The filter's weight w at a pixel is its amount times where the
//   pixel lies: 1 everywhere (Solid), the gradient's coverage (Graduated; colour 1 on the covered
//   side, colour 2 on the other for Bi-Color) or the centre's disc (Center). The mode scales w:
//   Strong 1, Subtle 1/2, Clean Highlights 1 - q, Clean Shadows q, for q = clamp(y, 0, 1)^(1/2.2)
//   of the pixel's luminance y. Each pixel is multiplied by 1 + w (t - 1), then its saturation
//   about its luminance is scaled by 1 + s p for the saturation s (-1..1) and the place p.
//   The gradient: along its direction (rotation in degrees, y down, -90 points up) a pixel's
//   share runs 0 at the far edge to 1 at the covered edge; the covered share is 1/2 at distance 0,
//   1/3 at 0.35 and 2/3 at -0.35 (linear between), all of the frame at distance -1; the edge is
//   soft over 2 transition of the frame. The centre: the disc of radius size (a share of the
//   half diagonal), its edge soft over the transition; Edges takes the disc's outside.
#pragma once

#include <array>
#include <cstdint>

struct QVStackPhotoFilterPlan {
  enum Type { kSolid = 0, kGraduated = 1, kBiColor = 2, kCenter = 4 };
  int type = kSolid;
  std::array<float, 3> tint1{1, 1, 1}, tint2{1, 1, 1};  // luminance 1
  float amount1 = 0, amount2 = 0;                        // 0..1
  float saturation = 0;                                  // -1..1
  int mode = 0;                                          // 0 Strong, 1 Subtle, 2 Clean Highlights, 3 Clean Shadows
  float rotation = -90;                                  // degrees
  float distance = 0;                                    // -1..1
  float transition = 0.05f;                              // 0..1
  float size = 0.5f;                                     // 0..1
  bool centre = true;                                    // Center: inside the disc, else its outside
  bool active() const { return amount1 > 0 || (type == kBiColor && amount2 > 0) || saturation != 0; }
};

namespace stackphotofilter {

// The tint of an sRGB colour (0..255 a channel): linear ProPhoto over its luminance; a black's is 1.
std::array<float, 3> Tint(int red, int green, int blue);

// The place of the frame's point (u, v) (0..1 across, 0..1 down; the frame's aspect w / h) for
// the plan's type: 1 for Solid, the gradient's or the centre's weight otherwise.
float Place(const QVStackPhotoFilterPlan& plan, double u, double v, double aspect);

// The filter on one pixel (three linear floats) in place, at the place p (colour 1's side; a
// Bi-Color's colour 2 takes 1 - p).
void Apply(const QVStackPhotoFilterPlan& plan, float place, float* px);

// The filter over the band's rows first..last of a region of width pixels that starts at
// (x0, y0) on an output of outWidth × outHeight (rows of three floats).
void ApplyRows(const QVStackPhotoFilterPlan& plan, int32_t x0, int32_t y0, int32_t outWidth, int32_t outHeight,
               int32_t width, int32_t first, int32_t last, float* rows);

}  // namespace stackphotofilter
