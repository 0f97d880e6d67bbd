// Draws the rows of the album trees: the row's background in the theme's colours, its text, icon,
// colour label and badges through the application's item delegate, and its photo count.
#pragma once

#include "HMStyledItemDelegate.h"

class QTreeView;

class BRAlbumsViewDelegate : public HMStyledItemDelegate {
  Q_OBJECT

 public:
  explicit BRAlbumsViewDelegate(QTreeView* view);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The count shown at the row's right (empty for a row without photos to count).
  static QString countText(const QModelIndex& index);

 private:
  QTreeView* fView;
};
