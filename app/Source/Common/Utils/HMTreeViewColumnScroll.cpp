// The panes' trees in the side column: which rows the column shows and scrolling it to one.
#include <algorithm>

#include <QScrollArea>
#include <QScrollBar>

#include "HMTreeView.h"

QScrollArea* HMTreeView::columnScrollArea() const {
  for (QWidget* up = parentWidget(); up; up = up->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(up)) return area;
  return nullptr;
}

int HMTreeView::shownRowsAbove(const QModelIndex& index) const {
  if (!index.isValid()) return -1;
  int steps = 0;
  for (QModelIndex at = indexAbove(index); at.isValid(); at = indexAbove(at)) ++steps;
  return steps;
}

bool HMTreeView::isRowShown(const QModelIndex& index) const {
  for (QModelIndex up = index.isValid() ? index.parent() : QModelIndex(); up.isValid(); up = up.parent())
    if (!isExpanded(up)) return false;
  return true;
}

bool HMTreeView::isRowInColumnView(const QModelIndex& index) const {
  QScrollArea* area = columnScrollArea();
  if (!area || !area->widget() || !index.isValid()) return false;
  const QRect row = visualRect(index);
  if (!row.isValid()) return false;
  const int top = viewport()->mapTo(area->widget(), row.topLeft()).y();
  const int from = area->verticalScrollBar()->value();
  return from <= top && top + row.height() <= from + area->viewport()->height();
}

bool HMTreeView::scrollColumnToRow(const QModelIndex& index) {
  QScrollArea* area = columnScrollArea();
  if (!area || !area->widget() || !index.isValid() || !isRowShown(index)) return false;
  if (isRowInColumnView(index)) return true;
  // From the row's place among the shown rows (the rows are of one height), not its geometry: a
  // tree just grown has not laid its rows out yet.
  const int rowHeight = std::max(0, sizeHintForRow(0));
  const int target = mapTo(area->widget(), QPoint(0, rowHeight * shownRowsAbove(index))).y();
  QScrollBar* bar = area->verticalScrollBar();
  // The column's last rows cannot be its top row: they show with the column scrolled to its end.
  // A row past that end waits for the column to grow.
  if (target + rowHeight > bar->maximum() + area->viewport()->height()) return false;
  bar->setValue(std::min(target, bar->maximum()));
  return true;
}
