// The layout of one paint request: how many photos and pages, which pages to paint, where each cell
// of a page lies and how big it is, in the printer's device pixels.
#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

struct QVPrintLayoutInfo {
  int itemCount = 0;
  int pageCount = 0;
  int fromPage = 0;  // first page to paint, 1-based
  int toPage = 0;    // last page to paint, 1-based, inclusive
  int photosPerPage = 0;
  QList<QPointF> photoPositions;  // top-left of each cell, row by row, left to right
  QSizeF photoSize{-1, -1};       // cell size in device pixels
  QSizeF scale{-1, -1};           // device pixels per point, horizontally and vertically
};
