// The keyword tree's rows as painted: the row's background (hovered, selected or plain) across
// its indentation, then the row with its all, some or none check mark.
#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

class BRKeywordsTableWidget;

class BRKeywordsTableItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit BRKeywordsTableItemDelegate(BRKeywordsTableWidget* tree);
  ~BRKeywordsTableItemDelegate() override;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Rows are never edited in place.
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
  // The mark of a check state (checked, partly checked, unchecked); empty for any other value.
  QPixmap getCheckboxPixmap(Qt::CheckState state) const;
  // The option a row is painted with (what the tree's check rectangles are worked out from).
  void initOption(QStyleOptionViewItem* option, const QModelIndex& index) const { initStyleOption(option, index); }

 private:
  BRKeywordsTableWidget* fTree;
};
