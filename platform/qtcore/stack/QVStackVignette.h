// The fall-off of a vignette, shared by the lens correction (in the sensor frame) and the effects'
// vignette (in the output frame) and by the effects' style pictures: the gain at a distance.
#pragma once

#include <algorithm>
#include <cmath>

namespace stackvignette {

// The linear gain at distance r from the frame's centre (1 at the corners): amount -1..1 in stops
// at the corners (negative darkens), midpoint -1..1 where the fall-off starts, from two thirds of
// the way out (-1) to the centre (1); it grows with the square of the way from there over the
// feather's share (0..1, at least 2 %) of the rest of the way out, and stays full beyond: feather 1
// reaches full only at the corners, a small feather makes a hard edge.
inline double Gain(double r, float amount, float midpoint, float feather = 1.0f) {
  if (amount == 0) return 1.0;
  const double r0 = (1.0 - double(std::clamp(midpoint, -1.0f, 1.0f))) / 3.0;
  const double width = (1.0 - r0) * std::max(0.02, double(std::clamp(feather, 0.0f, 1.0f)));
  const double t = r > r0 ? std::min(1.0, (r - r0) / width) : 0.0;
  return std::exp2(double(std::clamp(amount, -1.0f, 1.0f)) * t * t);
}

// The distance of a pixel centre (x, y) from the point (ux, uy) of a width x height frame (shares
// of its sides) for a roundness -1..1, 1 at the frame's corners about its centre: 0 a circle (in
// half diagonals), 1 an ellipse of the frame's proportions, -1 a rounded rectangle of them (a
// superellipse of power 8); between, the distances are blended.
inline double ShapedRadiusAbout(double x, double y, double ux, double uy, double width, double height,
                                float roundness) {
  const double cx = width * ux, cy = height * uy;
  const double corner = (width * width + height * height) * 0.25;
  if (corner <= 0 || width <= 0 || height <= 0) return 0.0;
  const double dx = x - cx, dy = y - cy;
  const double circle = std::sqrt((dx * dx + dy * dy) / corner);
  const double k = double(std::clamp(roundness, -1.0f, 1.0f));
  if (k == 0) return circle;
  const double ex = std::fabs(dx) / (width * 0.5), ey = std::fabs(dy) / (height * 0.5);
  const double power = k > 0 ? 2.0 : 8.0;
  // Normalised so that the frame's corners are at 1.
  const double shaped = std::pow(std::pow(ex, power) + std::pow(ey, power), 1.0 / power) / std::pow(2.0, 1.0 / power);
  const double share = std::fabs(k);
  return (1.0 - share) * circle + share * shaped;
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
