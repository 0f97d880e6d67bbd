// The start page's drops: what the controller takes, opened 30 ms after the drop.
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include "BLCtrlr.h"
#include "BLView.h"

// Takes a drag only when it proposes a copy and the controller can handle its URLs, asks the
// controller again at the drop, and then hands it the local paths to open.
void BLView::dragEnterEvent(QDragEnterEvent* event) {
  if (event->proposedAction() == Qt::CopyAction && event->mimeData()->hasUrls() &&
      controller()->canHandleUrls(event->mimeData()->urls()))
    event->acceptProposedAction();
}

void BLView::dragMoveEvent(QDragMoveEvent* event) {
  if (event->proposedAction() == Qt::CopyAction) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  }
}

void BLView::dragLeaveEvent(QDragLeaveEvent* event) { event->accept(); }

void BLView::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  if (!data->hasUrls() || !controller()->canHandleUrls(data->urls())) {
    event->accept();
    return;
  }
  QList<QString> paths;
  for (const QUrl& url : data->urls()) paths << url.toLocalFile();
  event->acceptProposedAction();
  // The paths are copied because the event's data does not outlive this handler. With the page as
  // context, the timer does nothing once the page is destroyed.
  QTimer::singleShot(30, this, [this, paths] {
    activateWindow();
    controller()->open(paths);
  });
}
