// The sources pane widget: its header, its tree as tall as its rows, selecting and revealing
// places, and its expanded rows' state.
#include "BRSourcesPane.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "BRSourcesSharedModel.h"
#include "BRSourcesTreeView.h"
#include "BRSourcesTreeViewDelegate.h"
#include "BRSourcesTreeViewModel.h"
#include "BRSourcesTreeViewNode.h"
#include "HMUtils.h"
#include "HMVolumeEject.h"
#include "QVLog.h"

namespace {

const _HMStyledItemDelegateBadgeInfo kBrowseBadges[] = {
    {":/QVWidgets/Browse/BrowseEject.png", BRSourcesTreeViewModel::kBadgeEject},
    {nullptr, 0},
};

}  // namespace

// Members are initialised in the order the class declares them: fHeader has to come before fTitle
// and fTree before fDelegate, since each is handed to the other as its parent.
BRSourcesPane::BRSourcesPane(const QString& title, BRSourcesTreeViewModel* model, bool multiSelect, bool hasAddButton,
                             QWidget* parent)
    : ZarvoPaneControlsWidget(parent),
      fHeader(new QWidget(this)),
      fTitle(new QToolButton(fHeader)),
      fTree(new BRSourcesTreeView(this)),
      fModel(model),
      fDelegate(new BRSourcesTreeViewDelegate(fTree)),
      fEject(new HMVolumeEject(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* row = new QHBoxLayout(fHeader);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  fTitle->setText(title);
  fTitle->setCheckable(true);
  fTitle->setChecked(true);
  fTitle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  fTitle->setArrowType(Qt::DownArrow);
  fTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  fTitle->setObjectName(QStringLiteral("sourcesPaneTitle"));
  row->addWidget(fTitle);
  if (hasAddButton) {
    fAdd = new QToolButton(fHeader);
    fAdd->setObjectName(QStringLiteral("sourcesPaneAdd"));
    fAdd->setText(QStringLiteral("+"));
    fAdd->setToolTip(tr("Click + button or drag & drop a folder onto the + button to create a new Cataloged Folder"));
    fAdd->setAcceptDrops(true);
    // A tool button does nothing with dropped files by itself; the pane handles the button's drag
    // events in eventFilter.
    fAdd->installEventFilter(this);
    connect(fAdd, &QToolButton::clicked, this, &BRSourcesPane::addClicked);
    row->addWidget(fAdd);
  }
  layout->addWidget(fHeader);
  fTree->setSelectionMode(multiSelect ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
  fTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  fTree->setUniformRowHeights(true);
  fTree->setAllColumnsShowFocus(false);
  fTree->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
  fTree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fTree->setContextMenuPolicy(Qt::CustomContextMenu);
  fDelegate->load(kBrowseBadges);
  fTree->setItemDelegate(fDelegate);
  fTree->setMouseTracking(true);
  connect(fDelegate, &HMStyledItemDelegate::badgeItemClicked, this,
          [this](const QModelIndex& index, QPoint) { onBadgeItemClicked(index); });
  // A volume taken out leaves the list; one that refused stays as it was.
  connect(fEject, &HMVolumeEject::finished, this, [this](const QString&, int rc) {
    if (rc == 0) fModel->refreshRootNodes();
  });
  connect(fTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const QModelIndex index = fTree->indexAt(at);
    if (index.isValid()) emit rowRightClicked(fTree->viewport()->mapToGlobal(at), index);
  });
  fTree->setSourcesModel(model);
  layout->addWidget(fTree);
  setObjectName(title);
  // A click on the title goes to setExpanded, and the expandedChanged handler below sets the
  // button's state again. That second setChecked finds the value unchanged and emits nothing, so
  // the two connections do not chase each other.
  connect(fTitle, &QToolButton::toggled, this, [this](bool open) { setExpanded(open); });
  connect(this, &ZarvoPaneControlsWidget::expandedChanged, this, [this](bool open) {
    fTitle->setChecked(open);
    fTitle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    fTree->setVisible(open);
    drawPane();
  });
  setExpanded(true);
  // Bursts of rows are counted once, half a second after the last.
  fRecount.setSingleShot(true);
  fRecount.setInterval(500);
  connect(&fRecount, &QTimer::timeout, this, &BRSourcesPane::drawPane);
  // The order matters: expanding first can bring in deeper rows, among them the one a selection
  // waits for. Expanding may insert rows and so enter this handler again; restarting the timer
  // keeps that to one recount.
  connect(model, &QAbstractItemModel::rowsInserted, this, [this] {
    applyExpansion();
    retryPendingSelection();
    fRecount.start();
  });
  // A folder the catalogue has only just listed: its parentage is known from its record on, which
  // may add no row to this pane (the rows above it are not read yet).
  connect(model, &BRSourcesTreeViewModel::rowsShown, this, &BRSourcesPane::retryPendingSelection);
  // Removed rows wait for the same timer as inserted ones, while a reset and the expanding or
  // collapsing of a row are measured at once.
  connect(model, &QAbstractItemModel::rowsRemoved, &fRecount, qOverload<>(&QTimer::start));
  connect(model, &QAbstractItemModel::modelReset, this, &BRSourcesPane::drawPane);
  connect(fTree, &QTreeView::expanded, this, &BRSourcesPane::drawPane);
  connect(fTree, &QTreeView::collapsed, this, &BRSourcesPane::drawPane);
  drawPane();
}

void BRSourcesPane::showEvent(QShowEvent* event) {
  ZarvoPaneControlsWidget::showEvent(event);
  drawPane();
}

QScrollArea* BRSourcesPane::parentScrollArea() const { return fTree->columnScrollArea(); }

bool BRSourcesPane::isIndexVisible(const QModelIndex& index) const { return fTree->isRowInColumnView(index); }

// Returns false when the row or the scroll area is not there yet or the scroll could not be made,
// and leaves fPendingScroll alone: remembering the guid for later is up to scrollToOrWait.
bool BRSourcesPane::scrollTo(const QString& guid) {
  QScrollArea* area = parentScrollArea();
  if (guid.isEmpty() || !area || !area->widget()) return false;
  // Connects once for each new area. Without this check every call would add another handler, and
  // the handler itself calls scrollTo again.
  if (fWatchedArea != area) {
    // The panel grows as panes fill: a scroll it could not make yet is tried again then.
    fWatchedArea = area;
    connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
      if (!fPendingScroll.isEmpty() && isVisible() && scrollTo(fPendingScroll)) fPendingScroll.clear();
    });
  }
  QModelIndex first;
  // A folder can have several rows, for instance a favourite inside another favourite; the first
  // one with a valid index is the target.
  for (BRSourcesTreeViewNode* node : fModel->nodesForGuid(guid)) {
    first = fModel->indexOfNode(node);
    if (first.isValid()) break;
  }
  if (!first.isValid() || !fTree->scrollColumnToRow(first)) return false;
  emit scrolledToRow(first);
  return true;
}

// Forgets the waiting scroll, so that a later change of the panel's height does not move it to an
// old place.
void BRSourcesPane::deactivate() { fPendingScroll.clear(); }

void BRSourcesPane::scrollToOrWait(const QString& guid) {
  const QModelIndex index = fModel->indexForGuid(guid);
  // A row under a collapsed parent is neither scrolled to nor remembered; a scroll that was
  // already waiting stays as it is.
  if (!index.isValid() || !isIndexPathVisible(index)) return;
  if (scrollTo(guid))
    fPendingScroll.clear();
  else
    fPendingScroll = guid;
}

bool BRSourcesPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fAdd) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      // QDragEnterEvent derives from QDragMoveEvent, so this one cast serves both event types.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!BRSourcesTreeView::localFilesOf(drag->mimeData()).isEmpty())
        drag->acceptProposedAction();
      else
        drag->ignore();
      return true;
    }
    if (event->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(event);
      // A drop without local files is still consumed here but emits no signal.
      const QStringList paths = BRSourcesTreeView::localFilesOf(drop->mimeData());
      drop->acceptProposedAction();
      if (!paths.isEmpty()) emit addDropped(paths);
      return true;
    }
  }
  return ZarvoPaneControlsWidget::eventFilter(watched, event);
}

// Walks down the rows as the tree shows them, so children of a collapsed row do not count: three
// roots, one of them expanded with four collapsed children, give 7. The cost grows with the rows,
// which is why bursts of insertions are put together before a recount.
unsigned int BRSourcesPane::getRowCount() const {
  unsigned int count = 0;
  for (QModelIndex at = fModel->index(0, 0); at.isValid(); at = fTree->indexBelow(at)) ++count;
  return count;
}

int BRSourcesPane::flatIndex(const QModelIndex& index) const { return fTree->shownRowsAbove(index); }

bool BRSourcesPane::isIndexPathVisible(const QModelIndex& index) const { return fTree->isRowShown(index); }

void BRSourcesPane::drawPane() {
  fRowCount = getRowCount();
  visibleRowCountChanged(fRowCount);
}

void BRSourcesPane::visibleRowCountChanged(unsigned int rows) {
  // The tree is as tall as its shown rows and never scrolls: the side panel scrolls instead.
  const int rowHeight = std::max(0, fTree->sizeHintForRow(0));
  // The height of row 0 stands for all because the tree has uniform row heights. Ten rows of 20
  // pixels give 202; a collapsed pane or one without rows gives 0, without the extra 2.
  const int body = rows < 1 || !isExpanded() ? 0 : int(rows) * rowHeight + 2;
  fTree->setFixedHeight(body);
  updateGeometry();
}

QModelIndex BRSourcesPane::selectedIndex() const {
  const QItemSelectionModel* selection = fTree->selectionModel();
  if (!selection) return QModelIndex();
  const QModelIndexList rows = selection->selectedRows(0);
  return rows.isEmpty() ? QModelIndex() : rows.first();
}

void BRSourcesPane::clearSelection(bool emitSignals) {
  QItemSelectionModel* selection = fTree->selectionModel();
  if (!selection) return;
  // A blocker made with a null pointer does nothing, so the signals are held back only when
  // emitSignals is false.
  const QSignalBlocker quiet(emitSignals ? nullptr : selection);
  selection->clearSelection();
  // The current index is kept apart from the selection and has to be cleared as well, or the
  // keyboard would go on from the old row.
  selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void BRSourcesPane::revertSelection(bool scroll) {
  // Taken before restoreCurrent, since changing the current row may change what the tree reports
  // as the previous one.
  const QModelIndex previous = fTree->previousIndex();
  fTree->restoreCurrent(previous);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("sources: selection reverted %1").arg(fModel->pathForIndex(previous).path()));
  if (scroll && previous.isValid() && isIndexPathVisible(previous)) scrollToOrWait(fModel->guidForIndex(previous));
}

// Opens the folders above the guid as far as their rows exist. Rows that are read later are not
// waited for: the result is then false, and selectLocation keeps the guid for another try.
bool BRSourcesPane::expandTowards(const QString& guid) {
  QStringList chain;
  if (BRSourcesSharedModel* shared = BRSourcesSharedModel::singleton()) shared->getCompleteParentage(guid, chain);
  // Top first: each folder's rows come once the one above is expanded.
  for (const QString& up : chain) {
    // A folder of the chain without a row here is skipped and does not end the walk, as the chain
    // may start above this pane's roots.
    const QModelIndex index = fModel->indexForGuid(up);
    if (index.isValid() && !fTree->isExpanded(index)) fTree->expand(index);
  }
  return fModel->indexForGuid(guid).isValid();
}

// Selects every row of the folder, not just one, so a favourite that is also a row in another
// favourite's subtree is marked in both places.
void BRSourcesPane::selectRows(const QString& guid, bool scroll) {
  QItemSelectionModel* selection = fTree->selectionModel();
  const QList<BRSourcesTreeViewNode*> nodes = fModel->nodesForGuid(guid);
  QItemSelection rows;
  for (BRSourcesTreeViewNode* node : nodes) {
    const QModelIndex index = fModel->indexOfNode(node);
    if (index.isValid()) rows.select(index, index);
  }
  if (!selection) return;
  // Without a row the old selection goes too; otherwise the pane would still mark the place that
  // was left.
  if (rows.isEmpty()) {
    clearSelection(false);
    return;
  }
  selection->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  // NoUpdate moves the current index without touching the selection just made, which may span
  // several rows.
  selection->setCurrentIndex(rows.indexes().first(), QItemSelectionModel::NoUpdate);
  if (scroll && isIndexPathVisible(rows.indexes().first())) scrollToOrWait(guid);
}

void BRSourcesPane::selectLocation(const QString& guid, bool expand, bool scroll) {
  // A new request replaces the one still waiting; otherwise a late row could pull the selection
  // back to the earlier folder.
  fPendingSelect.clear();
  if (guid.isEmpty()) {
    clearSelection(false);
    return;
  }
  if (expand && !isExpanded()) setExpanded(true);
  // Without expand the call only looks for an existing row: nothing is opened and nothing is kept
  // for later.
  const bool shown = expand ? expandTowards(guid) : fModel->indexForGuid(guid).isValid();
  // A folder whose row is not read yet is selected when it comes.
  if (!shown && expand) {
    fPendingSelect = guid;
    fPendingExpand = expand;
    fPendingSelectScroll = scroll;
  }
  // A call that must not scroll also cancels a scroll left over from an earlier one.
  if (!scroll) fPendingScroll.clear();
  // The tree takes the height of its rows first: the scroll aims at the panel's new layout.
  drawPane();
  selectRows(guid, scroll);
  update();
}

void BRSourcesPane::retryPendingSelection() {
  // Many rows and results can arrive in one go; the flag lets them share a single queued retry. If
  // the row is still missing then, selectLocation stores the guid again and the next signal starts
  // another try, so nothing polls in between.
  if (fPendingSelect.isEmpty() || fRetryQueued) return;
  fRetryQueued = true;
  // Once the model has finished with its rows (it may still order them).
  QTimer::singleShot(0, this, [this] {
    fRetryQueued = false;
    const QString guid = fPendingSelect;  // selectLocation starts by forgetting it
    if (!guid.isEmpty()) selectLocation(guid, fPendingExpand, fPendingSelectScroll);
  });
}

void BRSourcesPane::revealNode(const QString& guid, bool scroll) {
  if (guid.isEmpty()) return;
  // A folder just made has no record until the catalogue lists it, and the folders above it read
  // their rows one level at a time: the selection waits for its row, tried again at each result.
  selectLocation(guid, true, scroll);
}

// Writes each expanded guid with the root it lies under. The walk goes up the parents until one
// hangs directly under the invisible root node; a root itself, or a guid without a row, is written
// as its own root. A folder with several rows is placed by its first.
QJsonObject BRSourcesPane::saveState() const {
  QJsonArray expanded;
  for (const QString& guid : fModel->expandedGuids()) {
    const QList<BRSourcesTreeViewNode*> nodes = fModel->nodesForGuid(guid);
    QString root = guid;
    if (!nodes.isEmpty())
      for (BRSourcesTreeViewNode* up = nodes.first(); up && up->parent(); up = up->parent())
        if (up->parent() == fModel->rootNode()) root = up->guid();
    expanded.append(QJsonObject{{QStringLiteral("root"), root}, {QStringLiteral("guid"), guid}});
  }
  return QJsonObject{{QStringLiteral("expanded"), expanded}};
}

void BRSourcesPane::restoreState(const QJsonObject& state) {
  // Set before the checks, so an empty or rejected state counts as restored too.
  fStateRestored = true;
  if (state.isEmpty()) return;
  const QJsonValue list = state.value(QStringLiteral("expanded"));
  if (!list.isArray()) {
    QVLogUTF8("BRSourcesPane: the saved pane state has no list of expanded rows; it is ignored.\n");
    return;
  }
  // The guids are collected first and given to the model only when all entries are sound: one
  // malformed entry leaves the model's expanded rows as they were.
  QStringList guids;
  for (const QJsonValue& entry : list.toArray()) {
    const QJsonValue guid = entry.toObject().value(QStringLiteral("guid"));
    if (!entry.isObject() || !guid.isString() || guid.toString().isEmpty()) {
      QVLogUTF8("BRSourcesPane: the saved pane state has a row of the wrong kind; it is ignored.\n");
      return;
    }
    guids << guid.toString();
  }
  // The model has to know the guids before applyExpansion asks it for them. Those whose rows do
  // not exist yet stay with the model and are opened by the rowsInserted handler when they come.
  fModel->setExpandedGuids(guids);
  applyExpansion();
}

void BRSourcesPane::onBadgeItemClicked(const QModelIndex& index) {
  if (index.data(BRSourcesTreeViewModel::kRoleBadge).toInt() != BRSourcesTreeViewModel::kBadgeEject) return;
  // The return value only tells whether the request itself failed; the list is refreshed from the
  // finished signal when that reports 0.
  const int rc = fEject->eject(fModel->pathForIndex(index));
  if (rc != 0) QVLogEvent(rc, __FILE__, __LINE__);
}

void BRSourcesPane::applyExpansion() {
  // Top down: a row's children exist only once it is expanded.
  QList<QModelIndex> pending{QModelIndex()};
  while (!pending.isEmpty()) {
    const QModelIndex parent = pending.takeFirst();
    // The row count is asked again at each step, because expanding a row can add rows to the model
    // during the loop.
    for (int row = 0; row < fModel->rowCount(parent); ++row) {
      const QModelIndex index = fModel->index(row, 0, parent);
      // A row that is not marked as expanded ends the descent there: an expanded folder below it
      // is not reached until the rows above it are expanded too.
      if (!fModel->isExpanded(fModel->guidForIndex(index))) continue;
      if (!fTree->isExpanded(index)) fTree->expand(index);
      pending.append(index);
    }
  }
}
