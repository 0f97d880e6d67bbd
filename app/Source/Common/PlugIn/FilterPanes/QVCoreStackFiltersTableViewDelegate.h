// The filters table's row painter: the standard row, and a check mark of its own for a checked
// row (the style's indicator is hidden).
#pragma once

#include <QStyledItemDelegate>

class QVCoreStackFiltersTableViewDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit QVCoreStackFiltersTableViewDelegate(QObject* parent = nullptr);
  ~QVCoreStackFiltersTableViewDelegate() override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
