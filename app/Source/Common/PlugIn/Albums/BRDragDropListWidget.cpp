// The drag-and-drop list: its drop rules, marks, hover row, keys and drag payload.
#include "BRDragDropListWidget.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>

#include "QVExploreKey.h"
#include "QVQtPathFilter.h"
#include "ZarvoKeyMimeType.h"

// Decides which drags may drop on the list, marks the row under a drag and tracks the row under
// the mouse. Enter and move events pass through allowDrop and then updateDragRow, which keeps
// fDragRow and the Qt::UserRole mark of that row in step; leaving undoes both. Mouse tracking is
// switched on so that move events, and with them fHover, arrive without a pressed button.
BRDragDropListWidget::BRDragDropListWidget(QWidget* parent) : QListWidget(parent) { setMouseTracking(true); }

// A drag that carries URLs is judged by them alone, even if it also carries catalogue keys;
// fAcceptKeyDrops matters only without URLs.
bool BRDragDropListWidget::allowDrop(const QMimeData* mime, bool count) const {
  if (!mime) return false;
  if (mime->hasFormat(QStringLiteral("text/uri-list")))
    return !mime->urls().isEmpty() && (!count || countRecognizedFiles(mime->urls()) > 0);
  return fAcceptKeyDrops && mime->hasFormat(QString::fromLatin1(kZarvoMimeTypeId));
}

int BRDragDropListWidget::countRecognizedFiles(const QList<QUrl>& urls) const {
  static const QVQtPathFilter filter;
  int recognised = 0;
  for (const QUrl& url : urls) {
    const QFileInfo info(url.toLocalFile());
    // Two supported photos and one folder give 2, or 3 when fCountFolders is set.
    if (info.isDir())
      recognised += fCountFolders ? 1 : 0;
    else if (filter.isSupported(info.suffix()))
      ++recognised;
  }
  return recognised;
}

void BRDragDropListWidget::updateDragRow(const QPoint& point) {
  QListWidgetItem* item = itemAt(point);
  // Between rows the last mark stays, so fDragRow keeps naming a marked row.
  if (!item || !indexFromItem(item).isValid()) return;
  // The old mark goes before the new one is set; the other way round, a drag staying on one row
  // would wipe its own mark.
  if (QListWidgetItem* before = this->item(fDragRow)) before->setData(Qt::UserRole, 0);
  item->setData(Qt::UserRole, 1);
  fDragRow = row(item);
  viewport()->update();
}

void BRDragDropListWidget::clearDragRow() {
  if (QListWidgetItem* marked = fDragRow >= 0 ? item(fDragRow) : nullptr) marked->setData(Qt::UserRole, 0);
  fDragRow = -1;
  viewport()->update();
}

void BRDragDropListWidget::mouseMoveEvent(QMouseEvent* event) {
  QListWidget::mouseMoveEvent(event);
  QListWidgetItem* item = itemAt(event->position().toPoint());
  const QModelIndex index = item ? indexFromItem(item) : QModelIndex();
  // Over empty space the last row stays the hover row until the mouse leaves the list.
  if (!index.isValid() || index == fHover) return;
  if (fHover.isValid()) viewport()->update(visualRect(fHover));
  fHover = index;
}

void BRDragDropListWidget::leaveEvent(QEvent* event) {
  QListWidget::leaveEvent(event);
  if (fHover.isValid()) viewport()->update(visualRect(fHover));
  fHover = QModelIndex();
}

void BRDragDropListWidget::keyPressEvent(QKeyEvent* event) {
  // Every other key is the list's owner's: the list itself takes none.
  if (event->key() != Qt::Key_Delete && event->key() != Qt::Key_Backspace) return;
  const QList<QListWidgetItem*> chosen = selectedItems();
  if (!chosen.isEmpty()) emit itemDeleted(chosen);
}

void BRDragDropListWidget::dragEnterEvent(QDragEnterEvent* event) {
  QListWidget::dragEnterEvent(event);
  // Files are counted only on entry: counting asks the file system about each URL, too much work
  // for every move event.
  if (acceptDrops() && allowDrop(event->mimeData(), true)) {
    updateDragRow(event->position().toPoint());
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void BRDragDropListWidget::dragMoveEvent(QDragMoveEvent* event) {
  QListWidget::dragMoveEvent(event);
  if (acceptDrops() && allowDrop(event->mimeData(), false)) {
    updateDragRow(event->position().toPoint());
    event->acceptProposedAction();
  }
}

void BRDragDropListWidget::dragLeaveEvent(QDragLeaveEvent* event) {
  QListWidget::dragLeaveEvent(event);
  if (acceptDrops()) clearDragRow();
}

void BRDragDropListWidget::dropEvent(QDropEvent* event) {
  if (!acceptDrops()) return;
  // The base handler is not called, so Qt inserts no rows itself. The event pointer lives only as
  // long as this call.
  emit favoriteListDropSignal(event);
  event->acceptProposedAction();
}

QStringList BRDragDropListWidget::mimeTypes() const {
  return QListWidget::mimeTypes() << QString::fromLatin1(kZarvoMimeTypeId);
}

// The caller owns the result. The base returns null for an empty item list, and rows without a
// valid key add nothing to the key payload.
QMimeData* BRDragDropListWidget::mimeData(const QList<QListWidgetItem*>& items) const {
  QMimeData* mime = QListWidget::mimeData(items);
  QList<QVExploreKey> keys;
  for (QListWidgetItem* item : items) {
    const QVExploreKey key = QVExploreKey::fromVariant(item->data(kKeyRole));
    if (key.isValid()) keys.append(key);
  }
  if (mime && !keys.isEmpty()) ZarvoKeyMimeType::constructMimePayload(mime, keys);
  return mime;
}
