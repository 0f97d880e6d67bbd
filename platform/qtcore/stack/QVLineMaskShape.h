// A line mask's shape: points placed on the photo joined by straight lines or a smooth curve and
// always closed, with its feather and fade, adding to the bundle's mask or taking from it; kept in
// a bundle's mask record as a dictionary.
#pragma once

#include <CoreFoundation/CFDictionary.h>

#include <QPainterPath>
#include <QPointF>
#include <QSize>

#include <vector>

struct QVLineMaskShape {
  // The most points one shape keeps (a stored shape with more is refused).
  static constexpr int kMaxPoints = 1000;
  // The points as fractions of the photo as oriented (0..1 across and down; a point may lie off it).
  std::vector<QPointF> points;
  // Smooth: a closed curve through every point; otherwise straight lines between them.
  bool curved = false;
  // The Gaussian's width: 0..100, 100 a tenth of the photo's long side.
  int feather = 0;
  // How much of the bundle the shape takes inside (0..100).
  int opacity = 100;
  // Taking away: inside, the bundle's mask (its painted pixels, bugs and adding shapes; the whole
  // photo when nothing adds) is cleared by the shape's value, instead of the shape adding to it.
  bool subtract = false;

  // A shape needs two points to cover anything.
  bool usable() const { return points.size() >= 2; }
  // The outline over a grid of this size (the photo's places scaled to it), closed.
  QPainterPath pathIn(QSize grid) const;
  // The Gaussian's sigma in pixels of a grid of this size.
  double sigmaIn(QSize grid) const;

  // The stored form (the caller releases it); null for a shape that is not usable.
  CFDictionaryRef createDictionary() const;
  // A shape from its stored form: false for a form that is not one (a missing or odd field, a
  // coordinate that is not finite, fewer than two or more than kMaxPoints points). A form without
  // the subtracting flag (kept before there was one) adds.
  static bool fromDictionary(CFDictionaryRef form, QVLineMaskShape& out);

  bool operator==(const QVLineMaskShape& other) const = default;
};
