// The sources tree view: clicks and keys to locations, expansion to the model, drops to the pane.
#include "BRSourcesTreeView.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPainter>
#include <QSignalBlocker>
#include <QUrl>

#include "BRSourcesTreeViewModel.h"
#include "HMUtils.h"
#include "QVExploreService.h"
#include "QVQtPath.h"
#include "QVTheme.h"
#include "ZarvoKeyMimeType.h"

BRSourcesTreeView::BRSourcesTreeView(QWidget* parent) : HMTreeView(parent) {
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  // A folder dragged within the application moves unless a copy modifier is held.
  setDefaultDropAction(Qt::MoveAction);
  setAutoScroll(true);  // the edge scroll while dragging
  // The module panes' grey bands, with names dark enough to read on them.
  setStyleSheet(styleSheetText(false) + QStringLiteral(" QTreeView { color: #202020; }"));
}

void BRSourcesTreeView::setSourcesModel(BRSourcesTreeViewModel* model) {
  fModel = model;
  setModel(model);
  connect(this, &QTreeView::expanded, model, [model](const QModelIndex& index) { model->setExpanded(index, true); });
  connect(this, &QTreeView::collapsed, model, [model](const QModelIndex& index) { model->setExpanded(index, false); });
}

void BRSourcesTreeView::report(const QModelIndex& index) {
  if (!fModel || !index.isValid() || fSelecting) return;
  if (!index.data(BRSourcesTreeViewModel::kRoleBrowses).toBool()) return;
  const QString guid = fModel->guidForIndex(index);
  if (!guid.isEmpty()) emit locationChanged(guid);
}

void BRSourcesTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex at = indexAt(event->position().toPoint());
  const bool wasExpanded = at.isValid() && isExpanded(at);
  HMTreeView::mouseDoubleClickEvent(event);
  // A folder whose children are not read yet has no rows, and the view opens only rows that
  // have some: it is opened here, which reads them.
  if (fModel && at.isValid() && event->button() == Qt::LeftButton && !wasExpanded && !isExpanded(at) &&
      fModel->hasChildren(at))
    expand(at);
}

void BRSourcesTreeView::mouseReleaseEvent(QMouseEvent* event) {
  HMTreeView::mouseReleaseEvent(event);
  const QModelIndex at = indexAt(event->position().toPoint());
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("sources: click %1 %2")
                                             .arg(parentWidget() ? parentWidget()->objectName() : QString())
                                             .arg(at.row()));
  if (at.isValid() && event->button() == Qt::LeftButton) report(at);
}

void BRSourcesTreeView::keyPressEvent(QKeyEvent* event) {
  const QModelIndex before = currentIndex();
  HMTreeView::keyPressEvent(event);
  if (currentIndex() != before) report(currentIndex());
}

void BRSourcesTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  HMTreeView::currentChanged(current, previous);
  if (!fRestoring) fPrevious = previous;
}

void BRSourcesTreeView::restoreCurrent(const QModelIndex& index) {
  QItemSelectionModel* selection = selectionModel();
  if (!selection) return;
  fRestoring = true;
  {
    const QSignalBlocker quiet(this);
    if (index.isValid()) {
      selection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    } else {
      selection->clearSelection();
      selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
  }
  fRestoring = false;
  viewport()->update();
}

void BRSourcesTreeView::selectGuid(const QString& guid) {
  if (!fModel) return;
  const QModelIndex index = fModel->indexForGuid(guid);
  fSelecting = true;
  if (index.isValid()) {
    setCurrentIndex(index);
    scrollTo(index);
  } else {
    clearSelection();
  }
  fSelecting = false;
}

QStringList BRSourcesTreeView::localFilesOf(const QMimeData* mime) {
  QStringList paths;
  if (!mime || !mime->hasUrls()) return paths;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths << url.toLocalFile();
  return paths;
}

QStringList BRSourcesTreeView::withoutSidecars(const QStringList& paths, const QString& target) {
  QStringList kept;
  for (const QString& path : paths) {
    const QVQtPath file(path);
    if (path != target && (file.isZelk() || file.isXMP())) continue;
    kept << path;
  }
  return kept;
}

void BRSourcesTreeView::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasFormat(QString::fromLatin1(kZarvoMimeTypeId)) || !localFilesOf(event->mimeData()).isEmpty())
    event->acceptProposedAction();
  else
    event->ignore();
}

void BRSourcesTreeView::dragMoveEvent(QDragMoveEvent* event) {
  HMTreeView::dragMoveEvent(event);
  const QModelIndex at = indexAt(event->position().toPoint());
  if (!at.isValid() || !(fModel->flags(at) & Qt::ItemIsDropEnabled)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

void BRSourcesTreeView::dropEvent(QDropEvent* event) {
  const QModelIndex at = indexAt(event->position().toPoint());
  if (!fModel || !at.isValid() || !(fModel->flags(at) & Qt::ItemIsDropEnabled)) {
    event->ignore();
    return;
  }
  QStringList paths;
  bool copy = event->dropAction() == Qt::CopyAction ||
              (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != Qt::NoModifier;
  QList<QVExploreKey> keys;
  if (ZarvoKeyMimeType::parseMimePayload(event->mimeData(), keys)) {
    QVExploreService* service = QVExploreService::sharedInstance();
    for (const QVExploreKey& key : keys) {
      // A version has no file of its own (its path is its photo's, which stays where it is); a
      // folder of the sync service is not on this computer.
      if (key.origin() == QVExploreService::kKeyOrigin && service->isVersion(key)) continue;
      QVQtPath path;
      if (service->pathFromKey(key, &path) != 0 || path.isEmpty()) continue;
      if (key.origin() == QVExploreKey::kOriginSync && !QFileInfo(path.path()).isFile()) continue;
      paths << path.path();
    }
  } else {
    // Another application's files are always copied.
    paths = withoutSidecars(localFilesOf(event->mimeData()), fModel->pathForIndex(at).path());
    copy = true;
  }
  event->acceptProposedAction();
  if (!paths.isEmpty()) emit dropOnFolder(fModel->guidForIndex(at), paths, copy);
}

bool BRSourcesTreeView::viewportEvent(QEvent* event) {
  // Rows carry their path as their tool tip text, shown by the delegate's owner only: the view
  // consumes the event and shows nothing.
  if (event->type() == QEvent::ToolTip) {
    event->accept();
    return true;
  }
  return HMTreeView::viewportEvent(event);
}

void BRSourcesTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex&) const {
  painter->fillRect(rect, QVTheme::color(QVTheme::PANE_BACKGROUND_COLOR));
}
