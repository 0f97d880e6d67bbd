// The item delegate of the plain item views.
#include "HMItemViewDelegate.h"

#include <QAbstractItemView>
#include <QPainter>

#include "HMTreeViewColors.h"

// Fills a band behind each unselected row, then lets the base class draw the item over it in the
// same shortened rectangle.
HMItemViewDelegate::HMItemViewDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), fView(view) {}

void HMItemViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item(option);
  item.rect.setBottom(item.rect.bottom() - 1);
  // A selected row gets no band, so its background is left to the base class.
  if (!(item.state & QStyle::State_Selected)) {
    const bool parentRow = index.model() && index.model()->hasChildren(index);
    painter->fillRect(item.rect, parentRow ? kHMTreeViewTopRowColor : kHMTreeViewChildRowColor);
  }
  QStyledItemDelegate::paint(painter, item, index);
}
