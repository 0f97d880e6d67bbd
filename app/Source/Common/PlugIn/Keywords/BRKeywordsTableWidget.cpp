// The keyword tree's drags, drops, presses and wheel.
#include "BRKeywordsTableWidget.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "BRKeywordsTableItemDelegate.h"
#include "ZarvoKeyMimeType.h"
#include "ZarvoScrollArea.h"

namespace {

// Tests for the format mimeData writes; a null pointer counts as no keyword drag.
bool KeywordDrag(const QMimeData* data) {
  return data && data->hasFormat(QString::fromLatin1(kZarvoKeywordMimeTypeId));
}

}  // namespace

BRKeywordsTableWidget::BRKeywordsTableWidget(QWidget* parent)
    : QTreeWidget(parent), fDelegate(new BRKeywordsTableItemDelegate(this)) {
  setStyleSheet(
      QStringLiteral("QTreeWidget { border: none; padding: 0px; background: transparent; }"
                     "QTreeWidget::item { border-bottom: 1px solid palette(mid); padding-left: -2px; padding-top: 0px; "
                     "padding-bottom: 0px; }"
                     "QTreeWidget::branch { padding-right: 0px; }"));
  setAttribute(Qt::WA_MacShowFocusRect, false);
  // The view does not take ownership of a delegate; this one is freed as a child of the tree, its
  // constructor argument.
  setItemDelegate(fDelegate);
}

BRKeywordsTableWidget::~BRKeywordsTableWidget() = default;

int BRKeywordsTableWidget::calculateItemHeight(QTreeWidgetItem* item) const {
  return rowHeight(indexFromItem(item, 0));
}

// Empty for a row that is not laid out, such as one under a collapsed parent. Otherwise the style
// works out the rectangle from the same option the delegate paints with, so the row's rectangle
// and item data must be filled in first.
QRect BRKeywordsTableWidget::checkRect(QTreeWidgetItem* item) const {
  const QModelIndex index = indexFromItem(item, 0);
  const QRect row = visualRect(index);
  if (!index.isValid() || row.isEmpty()) return QRect();
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = row;
  fDelegate->initOption(&option, index);
  return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
}

QStringList BRKeywordsTableWidget::mimeTypes() const { return {QString::fromLatin1(kZarvoKeywordMimeTypeId)}; }

// The payload holds the full paths from the rows' data, which the pane reads back in
// onDropKeyword.
QMimeData* BRKeywordsTableWidget::mimeData(const QList<QTreeWidgetItem*>& items) const {
  QList<QString> paths;
  for (QTreeWidgetItem* item : items) paths.append(item->data(0, kKeywordPathRole).toString());
  auto* data = new QMimeData();
  data->setData(QString::fromLatin1(kZarvoKeywordMimeTypeId), ZarvoKeyMimeType::encodeKeywords(paths));
  return data;
}

void BRKeywordsTableWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    const QPoint at = event->position().toPoint();
    // Emitted before the base class handles the press, so a directly connected slot runs before
    // the tree reacts to it.
    if (QTreeWidgetItem* item = itemAt(at)) emit rightClick(item, at);
  }
  QTreeWidget::mousePressEvent(event);
}

void BRKeywordsTableWidget::wheelEvent(QWheelEvent* event) {
  const bool vertical = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
  const bool horizontal = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
  const QPoint delta = event->angleDelta();
  // A direction whose scroll bar is switched off is not scrolled here: the ignored event goes on
  // to the parent widget. With the vertical bar off, a delta of (0, 120) is passed on, while (120,
  // 0) still reaches the tree if its horizontal bar is allowed.
  if ((vertical && horizontal) || (vertical && delta.y() != 0) || (horizontal && delta.x() != 0)) {
    event->ignore();
    return;
  }
  QTreeWidget::wheelEvent(event);
}

void BRKeywordsTableWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (!acceptDrops()) return;
  QTreeWidget::dragEnterEvent(event);
  // The base class judges the event first; accepting or ignoring it afterwards overrides that
  // answer, so the keyword format alone decides.
  if (KeywordDrag(event->mimeData())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void BRKeywordsTableWidget::dragMoveEvent(QDragMoveEvent* event) {
  if (!acceptDrops()) return;
  QTreeWidget::dragMoveEvent(event);
  if (!KeywordDrag(event->mimeData())) {
    event->ignore();
    return;
  }
  const QPoint at = event->position().toPoint();
  // Looked up before the scrolling below, which can move the tree under the pointer.
  QTreeWidgetItem* item = itemAt(at);
  if (fScrollArea && fScrollArea->widget()) {
    // ensureVisible expects coordinates of the scrolled content, so the point is mapped from the
    // viewport first. The 50 pixel margins start the scrolling before the pointer reaches the
    // edge.
    const QPoint inContent = viewport()->mapTo(fScrollArea->widget(), at);
    fScrollArea->ensureVisible(inContent.x(), inContent.y(), 50, 50);
  }
  // Opens the row under the pointer so that a drag can reach its children.
  if (item) item->setExpanded(true);
  event->accept();
}

void BRKeywordsTableWidget::dropEvent(QDropEvent* event) {
  const DropIndicatorPosition indicator = dropIndicatorPosition();
  if (!KeywordDrag(event->mimeData())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // The pane decides what the drop means: the tree's own move of rows is not wanted.
  const int kind = indicator == AboveItem ? 1 : indicator == BelowItem ? 2 : 0;
  // The event lives only as long as this handler, so a receiver has to use it during the emit.
  // Kind 0 covers both a drop on a row and one on empty space; the pane tells them apart by
  // looking up the row.
  emit dropKeyword(event, kind);
}

void BRKeywordsTableWidget::startDrag(Qt::DropActions actions) { QTreeWidget::startDrag(actions); }
