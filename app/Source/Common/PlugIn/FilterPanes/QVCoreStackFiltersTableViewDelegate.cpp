// The filters table's row painter.
#include "QVCoreStackFiltersTableViewDelegate.h"

#include <QApplication>
#include <QPainter>

#include "QVTheme.h"

QVCoreStackFiltersTableViewDelegate::QVCoreStackFiltersTableViewDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
QVCoreStackFiltersTableViewDelegate::~QVCoreStackFiltersTableViewDelegate() = default;

void QVCoreStackFiltersTableViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const {
  QStyleOptionViewItem copy(option);
  // Fills in the check state and the item's layout, which the rectangles below depend on.
  initStyleOption(&copy, index);
  QStyledItemDelegate::paint(painter, copy, index);
  if (copy.checkState != Qt::Checked) return;
  // The painter is shared with the cells painted after this one, so its font and pen are put back
  // at the end.
  painter->save();
  const QWidget* widget = copy.widget;
  if (widget) painter->setFont(widget->font());
  painter->setPen(QVTheme::color(QVTheme::TEXT_COLOR));
  QStyle* style = widget ? widget->style() : QApplication::style();
  const QRect indicator = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &copy, widget);
  const QRect decoration = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &copy, widget);
  // The mark sits one indicator width to the left of the decoration, at the indicator's height.
  // With the decoration at 20 and an indicator 16 wide it starts at 4.
  const QRect mark(decoration.left() - indicator.width(), indicator.top(), indicator.width(), indicator.height());
  painter->drawText(mark, Qt::AlignCenter, QString(QChar(0x2714)));
  painter->restore();
}
