// The grid controller's drag and drop: the selected keys dragged as a key list; a key list
// dropped on a folder cell of the grid it came from becomes a move of those cells (Ctrl: a copy),
// elsewhere on it a reorder; local files dropped become a file operation.
#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

#include "ZarvoBrowserController.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoKeyMimeType.h"

const char* const ZarvoBrowserController::kGridSourceMimeType = "application/x-zelk-grid-source";

namespace {
// This grid's mark: the process and the controller's address.
QByteArray GridSourceMark(const ZarvoBrowserController* controller) {
  return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
         QByteArray::number(reinterpret_cast<quintptr>(controller), 16);
}
}  // namespace

QMimeData* ZarvoBrowserController::mimeDataForDrag(const QList<QVExploreKey>& keys) const {
  QMimeData* data = mimeDataForKeys(keys);
  data->setData(QString::fromLatin1(kGridSourceMimeType), GridSourceMark(this));
  return data;
}

void ZarvoBrowserController::startDrag() {
  QList<int> indexes = selectedIndexes();
  if (indexes.isEmpty() || !fView) return;
  QList<QVExploreKey> keys;
  keys.reserve(indexes.size());
  for (int index : indexes) keys.append(fKeys.at(index));
  auto* drag = new QDrag(fView->viewport());
  drag->setMimeData(mimeDataForDrag(keys));
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

bool ZarvoBrowserController::handleDragMove(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  const bool keysFromHere = data && data->hasFormat(QString::fromLatin1(kZarvoMimeTypeId)) &&
                            data->data(QString::fromLatin1(kGridSourceMimeType)) == GridSourceMark(this);
  bool localFiles = false;
  if (data && data->hasUrls()) {
    for (const QUrl& url : data->urls()) localFiles = localFiles || url.isLocalFile();
  }
  // The grid's own cells over one of its folders (not one of the cells dragged) go into it.
  bool ontoFolder = false;
  if (keysFromHere && fView) {
    const int index = fLayout.indexAt(fView->mapToScene(event->position().toPoint()));
    const QVExploreKey cell = keyAt(index);
    QList<QVExploreKey> keys;
    ZarvoKeyMimeType::parseMimePayload(data, keys);
    ontoFolder = cell.isValid() && isContainer(cell) && !keys.contains(cell);
  }
  const bool accepted = (keysFromHere && (fReorderEnabled || ontoFolder)) || localFiles;
  if (accepted) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
  if (fView) emit dragMoveAnswered(fView->viewport()->mapToGlobal(event->position().toPoint()), accepted);
  return true;
}

bool ZarvoBrowserController::handleDrop(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  if (!data || !fView) return false;
  const QPointF scenePos = fView->mapToScene(event->position().toPoint());
  const int index = fLayout.indexAt(scenePos);
  if (data->hasFormat(QString::fromLatin1(kZarvoMimeTypeId))) {
    const bool fromHere = data->data(QString::fromLatin1(kGridSourceMimeType)) == GridSourceMark(this);
    QList<QVExploreKey> keys;
    // Read as outside input whatever its origin: a payload that is malformed in any way gives no keys.
    ZarvoKeyMimeType::parseMimePayload(data, keys);
    const QVExploreKey cell = keyAt(index);
    if (fromHere && !keys.isEmpty() && cell.isValid() && isContainer(cell) && !keys.contains(cell)) {
      // Onto one of the grid's folders: the cells go into it, Ctrl copies them.
      ZarvoFileOpMsg message;
      message.keys = keys;
      message.target = cell;
      message.operation = (event->modifiers() & Qt::ControlModifier) ? ZarvoFileOpMsg::kCopy : ZarvoFileOpMsg::kMove;
      event->setDropAction(message.operation == ZarvoFileOpMsg::kCopy ? Qt::CopyAction : Qt::MoveAction);
      event->accept();
      emit fileOperationRequested(message);
      return true;
    }
    if (!fromHere || !fReorderEnabled || keys.isEmpty() || count() == 0) {
      event->ignore();
      return true;
    }
    QVExploreKey target;
    bool dropBefore = true;
    if (index >= 0) {
      target = fKeys.at(index);
      dropBefore = scenePos.x() < fLayout.cellRect(index).center().x();
    } else {
      target = fKeys.last();  // below or beside the last cell: after it
      dropBefore = false;
    }
    event->acceptProposedAction();
    emit browserItemOrderChange(keys, target, dropBefore);
    return true;
  }
  if (data->hasUrls()) {
    ZarvoFileOpMsg message;
    for (const QUrl& url : data->urls()) {
      // Only files of this machine: nothing is ever fetched for a drop.
      if (url.isLocalFile()) message.sources.append(url.toLocalFile());
    }
    if (message.sources.isEmpty()) {
      event->ignore();
      return true;
    }
    const QVExploreKey cellKey = keyAt(index);
    message.target = isContainer(cellKey) ? cellKey : currentContainerKey();
    // A drop from another application always copies; from this one Ctrl copies, else it moves.
    const bool fromThisApplication = event->source() != nullptr;
    message.operation = (!fromThisApplication || (event->modifiers() & Qt::ControlModifier)) ? ZarvoFileOpMsg::kCopy
                                                                                             : ZarvoFileOpMsg::kMove;
    event->setDropAction(message.operation == ZarvoFileOpMsg::kCopy ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
    emit fileOperationRequested(message);
    return true;
  }
  return false;
}
