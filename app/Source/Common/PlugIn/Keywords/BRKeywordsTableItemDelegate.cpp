// The keyword rows' painting.
#include "BRKeywordsTableItemDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "BRKeywordsTableWidget.h"

BRKeywordsTableItemDelegate::BRKeywordsTableItemDelegate(BRKeywordsTableWidget* tree)
    : QStyledItemDelegate(tree), fTree(tree) {}

BRKeywordsTableItemDelegate::~BRKeywordsTableItemDelegate() = default;

void BRKeywordsTableItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  if (index.column() != 0) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  // This filled copy serves only to read the row's state and palette; the base class is given the
  // untouched option and fills its own.
  QStyleOptionViewItem shown(option);
  initStyleOption(&shown, index);
  const QPalette& palette = shown.palette;
  QColor background = palette.color(QPalette::Window);
  // Selection is tested first, so a selected row keeps its highlight while hovered.
  if (shown.state & QStyle::State_Selected)
    background = palette.color(QPalette::Highlight);
  else if (shown.state & QStyle::State_MouseOver)
    background = palette.color(QPalette::AlternateBase);
  painter->save();
  QRect row = option.rect;
  // The option's rectangle starts after the indentation; moving its left edge to 0 carries the
  // background across it. The fill must precede the base paint, which draws the text and check
  // mark on top.
  row.setLeft(0);
  painter->fillRect(row, background);
  painter->restore();
  QStyledItemDelegate::paint(painter, option, index);
}

QPixmap BRKeywordsTableItemDelegate::getCheckboxPixmap(Qt::CheckState state) const {
  // Guards against a value cast to the enum from outside its three states.
  if (state != Qt::Checked && state != Qt::PartiallyChecked && state != Qt::Unchecked) return QPixmap();
  QStyle* style = fTree ? fTree->style() : QApplication::style();
  const int side = style->pixelMetric(QStyle::PM_IndicatorWidth);
  QPixmap mark(side, side);
  mark.fill(Qt::transparent);
  QPainter painter(&mark);
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, side, side);
  // The style draws the partly checked mark from State_NoChange, the flag it uses for a tristate
  // indicator.
  option.state = QStyle::State_Enabled | (state == Qt::Checked            ? QStyle::State_On
                                          : state == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                                          : QStyle::State_Off);
  style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &option, &painter, fTree);
  return mark;
}
