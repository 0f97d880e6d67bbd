// The geometry of a grid or a strip computed from indices alone: columns and rows from the
// viewport width and the cell size, each cell's rectangle, the scene size, the visible index
// range for a scroll position and the range that pooled cells cover. No item per key exists.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

class ZarvoBrowserLayout {
 public:
  struct Range {
    int first = -1;
    int last = -1;
    bool isEmpty() const { return first < 0 || last < first; }
    int count() const { return isEmpty() ? 0 : last - first + 1; }
    bool contains(int index) const { return !isEmpty() && index >= first && index <= last; }
    bool operator==(const Range& o) const { return first == o.first && last == o.last; }
  };

  // Logical pixels; sides below 1 become 1.
  void setCellSize(const QSize& size);
  QSize cellSize() const { return fCell; }
  // One row of every item (a strip), scrolled horizontally.
  void setOneRow(bool oneRow) { fOneRow = oneRow; }
  bool isOneRow() const { return fOneRow; }
  // A fixed column count (at least 1); 0 derives it from the viewport width.
  void setFixedColumns(int columns) { fFixedColumns = columns < 0 ? 0 : columns; }
  int fixedColumns() const { return fFixedColumns; }
  void setViewportSize(const QSize& size) { fViewport = size; }
  QSize viewportSize() const { return fViewport; }
  void setCount(int count) { fCount = count < 0 ? 0 : count; }
  int count() const { return fCount; }

  // At least 1 column; rows enough for every item (0 without items).
  int columns() const;
  int rows() const;
  QRect cellRect(int index) const;
  QSize sceneSize() const;
  // The index of the cell under a scene point; -1 outside every cell.
  int indexAt(const QPointF& scenePoint) const;
  // Rows (or, in one row, columns) a viewport shows, partly shown ones included; at least 1.
  int screenLines() const;
  // Items at least partly inside the viewport scrolled to scroll (its top-left scene point).
  Range visibleRange(const QPoint& scroll) const;
  // The visible range grown by one screen of lines before and after: the cells kept bound.
  Range poolRange(const QPoint& scroll) const;
  // The most cells the pool can need: (visible lines + 2 screens) of a line's items.
  int poolCapacity() const;
  // Indices of the cells a scene rectangle touches, in order.
  QList<int> indexesIn(const QRectF& sceneRect) const;

 private:
  Range linesToRange(int firstLine, int lastLine) const;

  QSize fCell{160, 160};
  QSize fViewport;
  int fFixedColumns = 0;
  int fCount = 0;
  bool fOneRow = false;
};
