// The album tree's drag rules and drops.
#include "BRAlbumsPaneTreeView.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>

#include "BRAlbumTree.h"
#include "BRAlbumsPaneModel.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "ZarvoKeyMimeType.h"

BRAlbumsPaneTreeView::BRAlbumsPaneTreeView(QWidget* parent) : HMTreeView(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDefaultDropAction(Qt::MoveAction);
  // The module panes' grey bands, with names dark enough to read on them (as the sources panes').
  setStyleSheet(styleSheetText(false) + QStringLiteral(" QTreeView { color: #202020; }"));
}

bool BRAlbumsPaneTreeView::acceptActionForKeys(QVExploreBaseItem* item, const QList<QVExploreKey>& keys) {
  if (!item) return true;
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return true;
  const bool published = item->syncState() == 4;
  for (const QVExploreKey& key : keys) {
    QVExploreBaseItem* dragged = nullptr;
    if (service->readCopy(key, QVExploreService::kReadNoDisk, &dragged) != 0 || !dragged) continue;
    const bool album = dragged->type() == kExploreItemAlbum;
    const bool draggedPublished = dragged->syncState() == 4;
    dragged->Release();
    if (album && (published || draggedPublished)) return false;
  }
  return true;
}

bool BRAlbumsPaneTreeView::dragAccepted(QVExploreBaseItem* item, const QList<QVExploreKey>& keys,
                                        DropPosition position) {
  if (!acceptActionForKeys(item, keys)) return false;
  if (position == kAboveRow) return true;
  if (position == kBelowRow) return false;
  if (!item || item->type() == kExploreItemSmartAlbum || item->type() != kExploreItemAlbum) return false;
  for (const QVExploreKey& key : keys)
    if (key == item->key() || BRAlbumTree::isParentOf(key, item->key())) return false;
  return true;
}

BRAlbumsPaneTreeView::DropPosition BRAlbumsPaneTreeView::dropPosition() const {
  switch (dropIndicatorPosition()) {
    case QAbstractItemView::AboveItem:
      return kAboveRow;
    case QAbstractItemView::BelowItem:
      return kBelowRow;
    default:
      return kOnRow;
  }
}

namespace {

bool IsDeleteKey(const QKeyEvent* key) {
  return key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace);
}

}  // namespace

bool BRAlbumsPaneTreeView::event(QEvent* event) {
  // The album's Delete is the tree's own while it has the keys, not a menu's shortcut.
  if (event->type() == QEvent::ShortcutOverride && IsDeleteKey(static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  return HMTreeView::event(event);
}

void BRAlbumsPaneTreeView::keyPressEvent(QKeyEvent* event) {
  if (IsDeleteKey(event) && state() != EditingState) {
    emit deletePressed();
    event->accept();
    return;
  }
  HMTreeView::keyPressEvent(event);
}

void BRAlbumsPaneTreeView::paintEvent(QPaintEvent* event) {
  fExpanders.clear();
  HMTreeView::paintEvent(event);
}

void BRAlbumsPaneTreeView::dragEnterEvent(QDragEnterEvent* event) {
  if (!acceptDrops()) return;
  HMTreeView::dragEnterEvent(event);
  const QMimeData* mime = event->mimeData();
  if (!mime || (!mime->hasUrls() && !mime->hasFormat(QString::fromLatin1(kZarvoMimeTypeId)))) return;
  for (const QUrl& url : mime->urls()) {
    if (QFileInfo(url.toLocalFile()).isDir()) {
      event->ignore();
      return;
    }
  }
  event->acceptProposedAction();
}

void BRAlbumsPaneTreeView::dragMoveEvent(QDragMoveEvent* event) {
  if (!acceptDrops()) return;
  HMTreeView::dragMoveEvent(event);
  const QMimeData* mime = event->mimeData();
  if (!mime || (!mime->hasUrls() && !mime->hasFormat(QString::fromLatin1(kZarvoMimeTypeId)))) return;
  const QPoint point = event->position().toPoint();
  const QModelIndex index = indexAt(point);
  auto* model = qobject_cast<BRAlbumsPaneModel*>(this->model());
  QVExploreBaseItem* item = model ? model->esItemCopy(index) : nullptr;
  QList<QVExploreKey> keys;
  ZarvoKeyMimeType::parseMimePayload(mime, keys);
  const DropPosition position = index.isValid() ? dropPosition() : kOnRow;
  const bool accepted = dragAccepted(item, keys, position);
  if (item) item->Release();
  if (!accepted) {
    event->ignore();
    return;
  }
  // Hovering the arrow of a closed album opens it.
  if (index.isValid() && position == kOnRow && !isExpanded(index) && point.x() < visualRect(index).left())
    expand(index);
  event->acceptProposedAction();
}

void BRAlbumsPaneTreeView::dropEvent(QDropEvent* event) {
  const QMimeData* mime = event->mimeData();
  if (mime && mime->hasFormat(QString::fromLatin1(kZarvoMimeTypeId))) {
    const DropPosition position = indexAt(event->position().toPoint()).isValid() ? dropPosition() : kOnRow;
    event->acceptProposedAction();
    emit dropKeys(event, position);
  } else if (mime && mime->hasUrls()) {
    event->acceptProposedAction();
    emit dropUrls(event);
  }
  stopAutoScroll();
  setState(NoState);
  viewport()->update();
}
