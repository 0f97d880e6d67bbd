// The layer tree view's item delegate.
#include "HMTreeItemDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTreeView>

#include "QVTheme.h"
#include "QVWidgets.h"

// Draws a row through the base delegate, then lays an accent-coloured check mark over its
// indicator. Both pixmaps are tinted at construction, and paint just picks one.
HMTreeItemDelegate::HMTreeItemDelegate(QTreeView* view, QWidget* parent)
    : HMStyledItemDelegate(parent),
      fView(view),
      fUnchecked(QVWidgetsGenerateColorPixmap(QVWidgetsLoadImage(":/QVWidgets/CheckBoxes/CheckMarkOff.png"),
                                              QVTheme::color(QVTheme::ACCENT_COLOR))),
      fChecked(QVWidgetsGenerateColorPixmap(QVWidgetsLoadImage(":/QVWidgets/CheckBoxes/CheckMarkOn.png"),
                                            QVTheme::color(QVTheme::ACCENT_COLOR))) {}

void HMTreeItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item;
  // On false nothing more is drawn here; otherwise the later steps read item, not option.
  if (!beginItemPaint(painter, option, index, item)) return;
  // The base paints first so that the pixmap lands on top of its indicator.
  HMStyledItemDelegate::paint(painter, item, index);
  if (!(item.features & QStyleOptionViewItem::HasCheckIndicator)) return;
  // An item without a widget takes the application's style to locate the indicator.
  QStyle* style = item.widget ? item.widget->style() : QApplication::style();
  const QRect indicator = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, item.widget);
  // A partial check shows as unchecked.
  painter->drawPixmap(indicator.topLeft(), item.checkState == Qt::Checked ? fChecked : fUnchecked);
}
