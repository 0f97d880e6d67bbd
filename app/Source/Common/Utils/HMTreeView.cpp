// The plain tree view of the module panes.
#include "HMTreeView.h"

#include <QHeaderView>
#include <QPainter>

#include "HMTreeViewColors.h"

// Paints the row bands itself and leaves branches and item contents to QTreeView. The constructor
// sets no style sheet, so the grey background and 25-pixel rows appear only after
// installStyleSheet.
HMTreeView::HMTreeView(QWidget* parent) : QTreeView(parent) {
  setHeaderHidden(true);
  setFocusPolicy(Qt::NoFocus);
}

QString HMTreeView::styleSheetText(bool bordered) {
  const QString border = bordered ? QStringLiteral("border: 5px solid rgb(155,155,155);") : QStringLiteral("border: none");
  // The leading dot matches this exact class, so a subclass would get neither background nor
  // border from that rule.
  return QStringLiteral(".HMTreeView { background-color: rgb(155,155,155); %1 }QTreeView::item { height: 25px; }")
             .arg(border) +
         QStringLiteral(
             "QScrollBar:vertical {\n"
             "\tbackground-color: rgba(155,155,155,255);\n"
             "\tmargin: 0px;\n"
             "\tborder: none;\n"
             "\tpadding: 0px 1px 0px 1px;\n"
             "\twidth: 15px;\n"
             "}\n"
             "QScrollBar::handle:vertical:enabled {\n"
             "\tmargin: 2px;\n"
             "\tborder-radius: 4px;\n"
             "\tbackground-color: rgb(192,192,192);\n"
             "}\n"
             "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical,\n"
             "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {\n"
             "\tbackground: none;\n"
             "}\n");
}

void HMTreeView::installStyleSheet(bool bordered) { setStyleSheet(styleSheetText(bordered)); }

void HMTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem row(option);
  // The pixel given up at the bottom lets the view's background show as the line between rows.
  row.rect.setBottom(row.rect.bottom() - 1);
  // Filled before the base class draws, so the contents land on top; a selected row is left to the
  // style's highlight.
  if (!(row.state & QStyle::State_Selected))
    painter->fillRect(row.rect, index.parent() == rootIndex() ? kHMTreeViewTopRowColor : kHMTreeViewChildRowColor);
  QTreeView::drawRow(painter, row, index);
}
