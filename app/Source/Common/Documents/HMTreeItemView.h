// The layer tree view: shows an HMTreeItemModel with its layers expanded, sizes itself to its
// visible rows (at most ten top-level rows by default), can keep one row selected, and owns the
// models it is given.
#pragma once

#include <QList>
#include <QTreeView>

class HMTreeItem;
class HMTreeItemDelegate;
class HMTreeItemModel;

class HMTreeItemView : public QTreeView {
  Q_OBJECT

 public:
  explicit HMTreeItemView(QWidget* parent = nullptr);
  ~HMTreeItemView() override;

  // Installs the model (the view owns it from now on) and deletes the previous one.
  void setModel(QAbstractItemModel* model) override;
  HMTreeItemModel* treeModel() const;
  HMTreeItemDelegate* treeDelegate() const { return fDelegate; }

  // Expands every top-level row that is not expanded.
  void expandAllLayers();
  // When enabled, resizes the view to its best visible height and signals the change.
  void autoResize();
  // The nodes of the selected rows (column 0), in selection order.
  QList<HMTreeItem*> selectedItems() const;
  int rowCount() const;
  int selectedRowCount() const;
  int visibleRowCount(const QModelIndex& parent) const;
  int visibleRowHeight(const QModelIndex& parent) const;
  // The height of the first top-level row, or 50 without rows.
  int singleItemRowHeight() const;
  // The height of the first top-level rows (at most the maximum) with what they show expanded.
  int bestVisibileHeight() const;

  bool autoResizeEnabled() const { return fAutoResizeEnabled; }
  void setAutoResizeEnabled(bool enabled) { fAutoResizeEnabled = enabled; }
  int autoResizeMinimum() const { return fAutoResizeMinimum; }
  void setAutoResizeMinimum(int rows) { fAutoResizeMinimum = rows; }
  int autoResizeMaximum() const { return fAutoResizeMaximum; }
  void setAutoResizeMaximum(int rows) { fAutoResizeMaximum = rows; }
  bool ensureAtLeastOneRowSelectedEnabled() const { return fEnsureOneRowSelected; }
  void setEnsureAtLeastOneRowSelectedEnabled(bool enabled) { fEnsureOneRowSelected = enabled; }

 signals:
  void autoResizeHeightIncrement(int delta);

 public slots:
  void onRowsInserted(const QModelIndex& parent, int first, int last);
  void onRowsRemoved(const QModelIndex& parent, int first, int last);
  void ensureAtLeastOneRowSelected();
  void onExpanded(const QModelIndex& index);
  void onCollapsed(const QModelIndex& index);

 private:
  bool fAutoResizeEnabled = true;
  int fAutoResizeMinimum = 1;
  int fAutoResizeMaximum = 10;
  bool fEnsureOneRowSelected = false;
  HMTreeItemDelegate* fDelegate;
};
