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

  // Where the places of output rows [y0, y1) lie, estimated from the nodes of the cells those
  // rows cross (kept for row()): the covered nodes' least and greatest x and y of any channel,
  // widened by twice the largest step between neighbouring nodes (the places between nodes stray
  // no further from them), into bounds (x0, y0, x1, y1). Pixels may still fall outside it; a caller
  // that reads the level through it checks. False without a covered node.
  bool extent(int32_t y0, int32_t y1, double bounds[4]);

 private:
  struct NodeRow {
    int32_t y = INT32_MIN;
    std::vector<double> places;   // six a node: a cell's left edge, its middle, the next edge...
    std::vector<uint8_t> inside;  // the photo covers the node
    uint64_t used = 0;            // when row() last asked for it (a working row)
  };
  // The exact places of the output point (px, py); false where the transform puts nothing.
  bool exact(double px, double py, double* w) const;
  void fill(NodeRow& nodes, int32_t y) const;
  // The node row at y (a multiple of kStep / 2): one extent() kept, or one of the working rows,
  // made in the one asked for least recently (the two rows row() asked for before it stay).
  const NodeRow& nodes(int32_t y);

  const QVStackGeometry& fGeometry;
  double fKX, fKY;
  std::vector<int32_t> fColumns;  // the cells' edges, region-relative, ascending
  std::vector<NodeRow> fKept;     // node rows fKeptFirst, fKeptFirst + kStep / 2, ...
  int32_t fKeptFirst = 0;
  NodeRow fWorking[3];
  uint64_t fAsked = 0;
};
