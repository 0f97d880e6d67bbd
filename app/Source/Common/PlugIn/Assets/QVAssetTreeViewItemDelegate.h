// The asset picker's cells: a hovered or chosen asset is drawn on the popup background with an
// outline in the accent colour; headings and empty cells are drawn as usual.
#pragma once

#include <QStyledItemDelegate>

class QVAssetTreeViewItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit QVAssetTreeViewItemDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Whether a cell of that state and index gets the outline (an asset hovered or chosen).
  static bool outlines(const QStyleOptionViewItem& option, const QModelIndex& index);
};
