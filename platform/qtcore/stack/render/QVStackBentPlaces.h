// Where a bent map sends each output pixel's channels in a level, a row at a time: exact at the
// nodes of a fixed grid of the output and linear between them where the photo covers the cell.
#pragma once

#include <cstdint>
#include <vector>

#include "QVStackPlan.h"

class QVStackBentPlaces {
 public:
  // The cells: kStep columns wide from the region's left edge (the last one to its last column)
  // and kStep rows high counted from output row 0 (so a row's places do not depend on the band
  // asking). Their nodes: the corners, the middles of the sides and the centre, through which the
  // places are quadratic across and down the cell.
  static constexpr int32_t kStep = 8;

  // kx, ky: level pixels per sensor-frame pixel. The geometry is kept by reference.
  QVStackBentPlaces(const QVStackGeometry& geometry, double kx, double ky);

  // Output row y (absolute) over the region's width: six doubles a pixel into where (x then y
  // of red, green and blue, in level pixels, centres at +0.5), and empty[x] 1 where the
  // transform puts nothing (its place left as it was). Inside a cell whose nodes the photo covers
  // the places are interpolated (the map is smooth there: the error stays below a 200th of a
  // pixel for the transforms and lens corrections the sliders reach); elsewhere each is exact.
  void row(int32_t y, double* where, uint8_t* empty);

 private:
  struct NodeRow {
    int32_t y = INT32_MIN;
    std::vector<double> places;   // six a node: a cell's left edge, its middle, the next edge...
    std::vector<uint8_t> inside;  // the photo covers the node
  };
  // The exact places of the output point (px, py); false where the transform puts nothing.
  bool exact(double px, double py, double* w) const;
  void fill(NodeRow& nodes, int32_t y) const;

  const QVStackGeometry& fGeometry;
  double fKX, fKY;
  std::vector<int32_t> fColumns;  // the cells' edges, region-relative, ascending
  NodeRow fTop, fMiddle, fBottom;
};
