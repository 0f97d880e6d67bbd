// The layer tree view's item delegate: the application's item drawing without a focus frame,
// with check marks drawn as the widget kit's marks tinted in the theme's accent colour.
#pragma once

#include <QPixmap>

#include "HMStyledItemDelegate.h"

class QTreeView;

class HMTreeItemDelegate : public HMStyledItemDelegate {
  Q_OBJECT

 public:
  HMTreeItemDelegate(QTreeView* view, QWidget* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  const QPixmap& uncheckedPixmap() const { return fUnchecked; }
  const QPixmap& checkedPixmap() const { return fChecked; }

 private:
  QTreeView* fView;
  QPixmap fUnchecked;
  QPixmap fChecked;
};
