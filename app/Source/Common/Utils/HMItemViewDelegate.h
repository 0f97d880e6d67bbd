// The item delegate of the plain item views: grey bands (items with children darker) under the
// platform's item drawing, one pixel short at the bottom to leave a line between rows.
#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

class HMItemViewDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit HMItemViewDelegate(QAbstractItemView* view);

  QAbstractItemView* view() const { return fView; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  QAbstractItemView* fView;
};
