// The asset picker's cells.
#include "QVAssetTreeViewItemDelegate.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "QVTheme.h"

// Paints a marked cell in three layers: a background fill, the base class's own drawing, then the
// outline, so the icon covers the fill but not the stroke. paint() asks outlines() first and hands
// every other cell straight to the base class. The painter's state is restored between the layers,
// so the base class draws with the settings it was given.
bool QVAssetTreeViewItemDelegate::outlines(const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (!index.isValid() || !index.model()) return false;
  if (!(option.state & (QStyle::State_MouseOver | QStyle::State_Selected))) return false;
  return !index.data(Qt::DecorationRole).isNull();
}

void QVAssetTreeViewItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (!outlines(option, index)) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->fillRect(option.rect, QVTheme::color(QVTheme::POPUP_BACKGROUND_COLOR));
  painter->restore();
  QStyledItemDelegate::paint(painter, option, index);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  QPen pen(QVTheme::color(QVTheme::ACCENT_COLOR), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  // Half the pen's width, here 1, keeps the whole stroke inside the cell: a 64 by 64 cell gets a
  // 62 by 62 path.
  const qreal inset = pen.widthF() / 2;
  QPainterPath path;
  path.addRoundedRect(QRectF(option.rect).adjusted(inset, inset, -inset, -inset), 0, 0);
  painter->drawPath(path);
  painter->restore();
}
