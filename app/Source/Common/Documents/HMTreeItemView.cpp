// The layer tree view.
#include "HMTreeItemView.h"

#include <QItemSelectionModel>

#include <algorithm>

#include "HMTreeItem.h"
#include "HMTreeItemDelegate.h"
#include "HMTreeItemModel.h"
#include "QVWidgets.h"

namespace {
// Keeps the view's height in step with the rows it shows. A new model and inserted or removed rows
// lead to expandAllLayers() and then autoResize(), while a single expand or collapse leads to
// autoResize() alone. autoResize() takes its target from bestVisibileHeight(), which adds up row
// heights recursively, and reports the difference by signal. Row changes finish by restoring a
// selection when that option is on.
constexpr int kTreeItemViewEmptyRowHeight = 50;
}  // namespace

HMTreeItemView::HMTreeItemView(QWidget* parent) : QTreeView(parent), fDelegate(new HMTreeItemDelegate(this, this)) {
  fDelegate->setRightSideBadge(1, QPixmap::fromImage(QVWidgetsLoadImage(":/QVWidgets/Browse/LayersSmartLayer.png")));
  connect(this, &QTreeView::expanded, this, &HMTreeItemView::onExpanded);
  connect(this, &QTreeView::collapsed, this, &HMTreeItemView::onCollapsed);
  setItemDelegate(fDelegate);
}

HMTreeItemView::~HMTreeItemView() {
  // The view owns its model: it goes with the view.
  QAbstractItemModel* owned = QTreeView::model();
  if (!owned) return;
  // The slots are cut off and the model detached before the delete, so the dying model cannot call
  // back into a view that is being destroyed.
  disconnect(owned, nullptr, this, nullptr);
  QTreeView::setModel(nullptr);
  delete owned;
}

void HMTreeItemView::setModel(QAbstractItemModel* model) {
  QAbstractItemModel* previous = QTreeView::model();
  // The selection is cleared while the old model is still installed, because its indexes belong to
  // that model.
  if (selectionModel()) selectionModel()->clearSelection();
  QTreeView::setModel(model);
  if (model) {
    connect(model, &QAbstractItemModel::rowsInserted, this, &HMTreeItemView::onRowsInserted);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &HMTreeItemView::onRowsRemoved);
  }
  // The old model goes only after the new one is in place, so the view does not point at a deleted
  // model. Setting the same model again must not delete it.
  if (previous && previous != model) {
    disconnect(previous, nullptr, nullptr, nullptr);
    delete previous;
  }
  expandAllLayers();
  autoResize();
}

HMTreeItemModel* HMTreeItemView::treeModel() const { return qobject_cast<HMTreeItemModel*>(model()); }

void HMTreeItemView::expandAllLayers() {
  HMTreeItemModel* tree = treeModel();
  if (!tree) return;
  // Expanding a row can emit expanded(), which runs autoResize() through onExpanded() while this
  // loop is still going.
  for (const QModelIndex& index : tree->layerIndexes())
    if (!isExpanded(index)) expand(index);
}

void HMTreeItemView::autoResize() {
  if (!fAutoResizeEnabled) return;
  const int best = bestVisibileHeight();
  // Taken before the resize, since height() changes with it. Going from 100 to 120 emits 20, and
  // shrinking emits a negative number.
  const int delta = best - height();
  if (delta == 0) return;
  resize(width(), best);
  emit autoResizeHeightIncrement(delta);
}

QList<HMTreeItem*> HMTreeItemView::selectedItems() const {
  QList<HMTreeItem*> items;
  HMTreeItemModel* tree = treeModel();
  if (!tree || !selectionModel()) return items;
  for (const QModelIndex& index : selectionModel()->selectedIndexes())
    if (index.column() == 0) items << tree->nodeFromIndex(index);
  return items;
}

int HMTreeItemView::rowCount() const { return model() ? model()->rowCount(QModelIndex()) : 0; }

int HMTreeItemView::selectedRowCount() const {
  // Counts selected indexes, not rows; the two agree as long as the model has one column.
  return selectionModel() ? int(selectionModel()->selectedIndexes().size()) : 0;
}

int HMTreeItemView::visibleRowCount(const QModelIndex& parent) const {
  if (!model()) return 0;
  const int rows = model()->rowCount(parent);
  int count = rows;
  for (int row = 0; row < rows; ++row) {
    const QModelIndex child = model()->index(row, 0, parent);
    // A collapsed row counts as one and its children are not visited. Three rows, the first
    // expanded over two collapsed children, give 5.
    if (isExpanded(child)) count += visibleRowCount(child);
  }
  return count;
}

int HMTreeItemView::visibleRowHeight(const QModelIndex& parent) const {
  if (!model()) return 0;
  int height = 0;
  const int rows = model()->rowCount(parent);
  for (int row = 0; row < rows; ++row) {
    const QModelIndex child = model()->index(row, 0, parent);
    height += rowHeight(child);
    if (isExpanded(child)) height += visibleRowHeight(child);
  }
  return height;
}

int HMTreeItemView::singleItemRowHeight() const {
  if (rowCount() == 0) return kTreeItemViewEmptyRowHeight;
  return rowHeight(model()->index(0, 0, QModelIndex()));
}

int HMTreeItemView::bestVisibileHeight() const {
  int rows = rowCount();
  if (rows == 0) return singleItemRowHeight();
  // The maximum limits top-level rows only. With 12 layers and a maximum of 10, the last two are
  // left out, but the expanded children of the first ten still add their full height.
  rows = std::min(rows, fAutoResizeMaximum);
  int height = 0;
  for (int row = 0; row < rows; ++row) {
    const QModelIndex index = model()->index(row, 0, QModelIndex());
    height += rowHeight(index);
    if (isExpanded(index)) height += visibleRowHeight(index);
  }
  return height;
}

void HMTreeItemView::ensureAtLeastOneRowSelected() {
  if (!fEnsureOneRowSelected || rowCount() == 0 || !selectionModel()) return;
  if (!selectionModel()->selectedIndexes().isEmpty()) return;
  // The current row is preferred, and the first row is the fallback when there is none. The select
  // call adds to the selection without moving the current index.
  QModelIndex index = currentIndex();
  if (!index.isValid()) index = model()->index(0, 0, QModelIndex());
  selectionModel()->select(index, QItemSelectionModel::Select);
}

void HMTreeItemView::onRowsInserted(const QModelIndex&, int, int) {
  expandAllLayers();
  autoResize();
  ensureAtLeastOneRowSelected();
}

void HMTreeItemView::onRowsRemoved(const QModelIndex&, int, int) {
  expandAllLayers();
  autoResize();
  ensureAtLeastOneRowSelected();
}

void HMTreeItemView::onExpanded(const QModelIndex&) { autoResize(); }

void HMTreeItemView::onCollapsed(const QModelIndex&) { autoResize(); }
