// The albums pane and the place the browse module shows: the album's row selected and scrolled
// into the side column's view, the selection cleared for any other place.
#include <QItemSelectionModel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>

#include "BRAlbumsPane.h"
#include "BRAlbumsPaneModel.h"
#include "BRAlbumsPaneModelNode.h"
#include "BRAlbumsPaneTreeView.h"
#include "HMUtils.h"
#include "QVExploreBaseItem.h"

void BRAlbumsPane::selectLocation(const QString& guid, bool scroll) {
  fShownGuid = guid;
  fScrollPending = false;
  // The rows come with the first refresh, which selects the place then.
  if (!fLoaded) {
    fScrollOnLoad = scroll;
    return;
  }
  showLocation(scroll);
}

void BRAlbumsPane::showLocation(bool scroll) {
  QVRef<BRAlbumsPaneModelNode> node(fShownGuid.isEmpty() ? nullptr : fModel->findNodeCopy(fShownGuid));
  const bool ours = node && node->item() && node->item()->type() == fKind.itemType;
  QModelIndex index = ours ? fModel->indexFromNode(node.get()) : QModelIndex();
  // An album under two parents keeps the row it was chosen on.
  const QModelIndex selected = selectedIndex();
  if (index.isValid() && selected.isValid()) {
    BRAlbumsPaneModelNode* chosen = fModel->nodeFromIndex(selected);
    if (chosen && chosen->getGuid() == fShownGuid) index = selected;
  }
  if (!index.isValid()) {
    fScrollPending = false;
    QSignalBlocker block(fTree);
    fTree->selectionModel()->clearSelection();
    fTree->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    traceLocation(QModelIndex());
    return;
  }
  if (index != selected) selectIndex(index, false);
  // A row inside a closed one is selected, never scrolled to.
  fScrollPending = scroll && fTree->isRowShown(index) && !fTree->scrollColumnToRow(index);
  if (fScrollPending) scrollWhenGrown();
  traceLocation(index);
}

void BRAlbumsPane::scrollWhenGrown() {
  QScrollArea* area = fTree->columnScrollArea();
  if (!area || fWatchedArea == area) return;
  fWatchedArea = area;
  connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
    if (!fScrollPending || !isVisible()) return;
    QVRef<BRAlbumsPaneModelNode> node(fModel->findNodeCopy(fShownGuid));
    const QModelIndex index = node ? fModel->indexFromNode(node.get()) : QModelIndex();
    if (!index.isValid()) {
      fScrollPending = false;
      return;
    }
    if (!fTree->scrollColumnToRow(index)) return;
    fScrollPending = false;
    traceLocation(index);
  });
}

void BRAlbumsPane::traceLocation(const QModelIndex& index) const {
  if (!HMUtils::startupTraceEnabled()) return;
  if (!index.isValid()) {
    HMUtils::extraLoggingForStartupCrash(fKind.trace + QStringLiteral(": location none"));
    return;
  }
  const QRect rect = fTree->visualRect(index);
  const QPoint at = fTree->viewport()->mapToGlobal(rect.topLeft());
  QScrollArea* area = fTree->columnScrollArea();
  HMUtils::extraLoggingForStartupCrash(
      fKind.trace + QStringLiteral(": location %1 %2 %3 %4 %5 %6 %7")
                        .arg(at.x())
                        .arg(at.y())
                        .arg(rect.width())
                        .arg(rect.height())
                        .arg(area ? area->verticalScrollBar()->value() : 0)
                        .arg(fTree->isRowInColumnView(index) ? QStringLiteral("shown") : QStringLiteral("hidden"))
                        .arg(index.data().toString()));
}
