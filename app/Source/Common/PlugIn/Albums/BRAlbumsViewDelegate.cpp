// The album rows' painting.
#include "BRAlbumsViewDelegate.h"

#include <QPainter>
#include <QTreeView>

#include "BRAlbumsPaneTreeView.h"
#include "BRAlbumsPaneTypes.h"

BRAlbumsViewDelegate::BRAlbumsViewDelegate(QTreeView* view) : HMStyledItemDelegate(view), fView(view) {}

QString BRAlbumsViewDelegate::countText(const QModelIndex& index) {
  const QVariant count = index.data(BRAlbumsPaneTypes::kMemberCountRole);
  return count.isValid() ? QString::number(count.toInt()) : QString();
}

void BRAlbumsViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QStyleOptionViewItem item;
  if (!beginItemPaint(painter, option, index, item)) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  const QString count = countText(index);
  const int countWidth = count.isEmpty() ? 0 : item.fontMetrics.horizontalAdvance(count) + 8;
  QStyleOptionViewItem text = item;
  text.rect.setRight(item.rect.right() - countWidth);
  HMStyledItemDelegate::paint(painter, text, index);
  if (!count.isEmpty()) {
    painter->save();
    painter->setPen(item.palette.color(QPalette::Disabled, QPalette::Text));
    painter->drawText(item.rect.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, count);
    painter->restore();
  }
  // The strip left of the row, where the tree draws its arrow.
  if (auto* tree = qobject_cast<BRAlbumsPaneTreeView*>(fView)) {
    const QRect row = item.rect;
    tree->setExpanderRect(
        index, QRect(QPoint(row.left() - tree->indentation(), row.top()), QPoint(row.left() - 1, row.bottom())));
  }
}
