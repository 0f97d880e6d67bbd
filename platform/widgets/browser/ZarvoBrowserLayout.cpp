// Grid geometry from indices.
#include "ZarvoBrowserLayout.h"

#include <algorithm>
#include <cmath>

// Computes the grid by integer arithmetic from the item count, cell size, viewport and column
// settings, storing no rectangle per item. columns() decides the line length that the other
// calculations build on, and visibleRange and poolRange both turn scroll offsets into lines for
// linesToRange to clamp. Cell sides are kept at 1 or more here because the other methods divide by
// them.
void ZarvoBrowserLayout::setCellSize(const QSize& size) {
  fCell = QSize(std::max(1, size.width()), std::max(1, size.height()));
}

int ZarvoBrowserLayout::columns() const {
  if (fOneRow) return std::max(1, fCount);
  if (fFixedColumns > 0) return fFixedColumns;
  return std::max(1, fViewport.width() / fCell.width());
}

int ZarvoBrowserLayout::rows() const {
  if (fCount == 0) return 0;
  if (fOneRow) return 1;
  const int cols = columns();
  // Rounds up so that a partly filled last row counts: 10 items in 4 columns give 13 / 4 = 3 rows.
  return (fCount + cols - 1) / cols;
}

QRect ZarvoBrowserLayout::cellRect(int index) const {
  if (index < 0 || index >= fCount) return {};
  const int cols = columns();
  return QRect(QPoint((index % cols) * fCell.width(), (index / cols) * fCell.height()), fCell);
}

QSize ZarvoBrowserLayout::sceneSize() const { return QSize(columns() * fCell.width(), rows() * fCell.height()); }

int ZarvoBrowserLayout::indexAt(const QPointF& p) const {
  // Must come before the casts, which truncate towards zero and would put -0.5 into column 0.
  if (p.x() < 0 || p.y() < 0) return -1;
  const int col = static_cast<int>(p.x()) / fCell.width();
  const int row = static_cast<int>(p.y()) / fCell.height();
  const int cols = columns();
  if (col >= cols) return -1;
  const qint64 index = static_cast<qint64>(row) * cols + col;
  // Rejects the unfilled end of the last row and points below the grid; in one-row mode any row
  // above 0 already lands past the count.
  return index < fCount ? static_cast<int>(index) : -1;
}

int ZarvoBrowserLayout::screenLines() const {
  const int extent = fOneRow ? fViewport.width() : fViewport.height();
  const int line = fOneRow ? fCell.width() : fCell.height();
  // Rounds up: a 500 pixel extent with 160 pixel cells gives 659 / 160 = 4 lines.
  return std::max(1, (std::max(0, extent) + line - 1) / line);
}

ZarvoBrowserLayout::Range ZarvoBrowserLayout::linesToRange(int firstLine, int lastLine) const {
  if (fCount == 0) return {};
  const int lines = fOneRow ? fCount : rows();
  firstLine = std::clamp(firstLine, 0, lines - 1);
  lastLine = std::clamp(lastLine, 0, lines - 1);
  if (fOneRow) return {firstLine, lastLine};
  const int cols = columns();
  const qint64 last = std::min<qint64>(fCount - 1, static_cast<qint64>(lastLine + 1) * cols - 1);
  return {firstLine * cols, static_cast<int>(last)};
}

ZarvoBrowserLayout::Range ZarvoBrowserLayout::visibleRange(const QPoint& scroll) const {
  if (fCount == 0) return {};
  const int offset = std::max(0, fOneRow ? scroll.x() : scroll.y());
  const int line = fOneRow ? fCell.width() : fCell.height();
  const int extent = std::max(1, fOneRow ? fViewport.width() : fViewport.height());
  return linesToRange(offset / line, (offset + extent - 1) / line);
}

ZarvoBrowserLayout::Range ZarvoBrowserLayout::poolRange(const QPoint& scroll) const {
  if (fCount == 0) return {};
  const int offset = std::max(0, fOneRow ? scroll.x() : scroll.y());
  const int line = fOneRow ? fCell.width() : fCell.height();
  const int extent = std::max(1, fOneRow ? fViewport.width() : fViewport.height());
  const int screen = screenLines();
  // Near either end these lines can fall outside the grid; linesToRange clamps them.
  return linesToRange(offset / line - screen, (offset + extent - 1) / line + screen);
}

int ZarvoBrowserLayout::poolCapacity() const {
  const int perLine = fOneRow ? 1 : columns();
  return (screenLines() + 1 + 2 * screenLines()) * perLine;
}

QList<int> ZarvoBrowserLayout::indexesIn(const QRectF& r) const {
  QList<int> result;
  if (fCount == 0 || r.isEmpty()) return result;
  const QRectF scene(QPointF(0, 0), QSizeF(sceneSize()));
  const QRectF clipped = r.intersected(scene);
  if (clipped.isEmpty()) return result;
  const int cols = columns();
  const int c0 = static_cast<int>(clipped.left()) / fCell.width();
  // A right edge exactly on a cell border leaves the next column out: 320 with 160 pixel cells
  // gives 319 / 160 = 1.
  const int c1 = std::min(cols - 1, (static_cast<int>(std::ceil(clipped.right())) - 1) / fCell.width());
  const int r0 = static_cast<int>(clipped.top()) / fCell.height();
  const int r1 = std::min(rows() - 1, (static_cast<int>(std::ceil(clipped.bottom())) - 1) / fCell.height());
  for (int row = r0; row <= r1; ++row) {
    for (int col = c0; col <= c1; ++col) {
      const qint64 index = static_cast<qint64>(row) * cols + col;
      if (index < fCount) result.append(static_cast<int>(index));
    }
  }
  return result;
}
