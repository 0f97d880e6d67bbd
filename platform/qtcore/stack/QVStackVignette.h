// The fall-off of a vignette, shared by the lens correction (in the sensor frame) and the effects'
// vignette (in the output frame) and by the effects' style pictures: the gain at a distance.
#pragma once

#include <algorithm>
#include <cmath>

namespace stackvignette {

// The linear gain at distance r from the frame's centre (1 at the corners): amount -1..1 in stops
// at the corners (negative darkens), midpoint -1..1 where the fall-off starts, from two thirds of
// the way out (-1) to the centre (1); it grows with the square of the way from there.
inline double Gain(double r, float amount, float midpoint) {
  if (amount == 0) return 1.0;
  const double r0 = (1.0 - double(std::clamp(midpoint, -1.0f, 1.0f))) / 3.0;
  const double t = r > r0 ? std::min(1.0, (r - r0) / (1.0 - r0)) : 0.0;
  return std::exp2(double(std::clamp(amount, -1.0f, 1.0f)) * t * t);
}

// The distance of a pixel centre (x, y) from the point (ux, uy) of a width x height frame, given as
// shares of its sides, in half diagonals of the frame: about the frame's centre, 1 at the corners.
inline double RadiusAbout(double x, double y, double ux, double uy, double width, double height) {
  const double cx = width * ux, cy = height * uy;
  const double corner = (width * width + height * height) * 0.25;
  return corner > 0 ? std::sqrt(((x - cx) * (x - cx) + (y - cy) * (y - cy)) / corner) : 0.0;
}

// The distance of a pixel centre (x, y) from the centre of a width x height frame, 1 at the corners.
inline double Radius(double x, double y, double width, double height) {
  return RadiusAbout(x, y, 0.5, 0.5, width, height);
}

}  // namespace stackvignette
