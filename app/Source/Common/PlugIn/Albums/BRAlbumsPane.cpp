// The albums pane: its header and tree, the catalogue's messages, the row menu, drops, selection,
// the saved expanded rows and the rows' trace.
#include "BRAlbumsPane.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <mutex>

#include "BRAlbumNameDialog.h"
#include "BRAlbumThreadCmd.h"
#include "BRAlbumTree.h"
#include "BRAlbumsMenuTrace.h"
#include "BRAlbumsPaneModel.h"
#include "BRAlbumsPaneModelNode.h"
#include "BRAlbumsPaneTreeView.h"
#include "BRAlbumsPaneTypes.h"
#include "BRAlbumsViewDelegate.h"
#include "BRUndoCmdAddToAlbum.h"
#include "BRUndoCmdAlbumLabel.h"
#include "BRUndoCmdCreateAlbum.h"
#include "BRUndoCmdDeleteAlbum.h"
#include "BRUndoCmdMoveAlbum.h"
#include "BRUndoCmdPublishAlbum.h"
#include "BRUndoCmdRenameAlbum.h"
#include "BRUtils.h"
#include "BRVerifyAlbumCmd.h"
#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IAlbumPublish.h"
#include "IBRBrowseModule.h"
#include "IBRController.h"
#include "QVDevivIzuvara.h"
#include "QVExploreAlbum.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVQtNetwork.h"
#include "ZarvoKeyMimeType.h"
#include "ZarvoMessageBox.h"

// Hands the catalogue's batches to the pane while it lives.
class BRAlbumsPane::Listener : public QVExploreService::IListener {
 public:
  explicit Listener(BRAlbumsPane* pane) : fPane(pane) {}
  void message(const QList<_QVExploreServiceChange>& changes) override {
    // The lock is held for the whole delivery, so forget() waits for a running message() and the
    // pane is not touched after forget() has returned. BRAlbumsPane::message() mainly emits queued
    // signals, which keeps the hold short.
    std::lock_guard<std::mutex> hold(fLock);
    if (fPane) fPane->message(changes);
  }
  void forget() {
    std::lock_guard<std::mutex> hold(fLock);
    fPane = nullptr;
  }

 private:
  std::mutex fLock;
  BRAlbumsPane* fPane;
};

namespace {

// Albums of more photos than this are checked under the progress window.
constexpr int kVerifyWithProgress = 500;

// Builds one location for each URL that has a local path; the others are passed over. The key is
// left invalid because only the path is known here. The caller gives the references back with
// ReleaseLocations().
QList<QVPhotoLocation*> LocationsOfPaths(const QList<QUrl>& urls) {
  QList<QVPhotoLocation*> locations;
  for (const QUrl& url : urls) {
    const QString path = url.toLocalFile();
    if (path.isEmpty()) continue;
    locations.append(new QVPhotoLocation(QVExploreKey(), QVQtPath(path, QFileInfo(path).isDir()), false));
  }
  return locations;
}

QList<QVPhotoLocation*> LocationsOfKeys(const QList<QVExploreKey>& keys) {
  QList<QVPhotoLocation*> locations;
  QVExploreService* service = QVExploreService::sharedInstance();
  for (const QVExploreKey& key : keys) {
    QVQtPath path;
    // The result is not tested: a key whose path cannot be read still gets a location, with
    // whatever path was left, so the list matches the keys one to one.
    if (service) service->pathFromKey(key, &path);
    locations.append(new QVPhotoLocation(key, path, false));
  }
  return locations;
}

void ReleaseLocations(QList<QVPhotoLocation*>& locations) {
  for (QVPhotoLocation* location : locations) location->Release();
  locations.clear();
}

}  // namespace

BRAlbumsPane::BRAlbumsPane(QWidget* parent)
    : BRAlbumsPane(parent,
                   Kind{QStringLiteral("BRAlbumsPane"), tr("Albums"), QStringLiteral("albums"), kExploreItemAlbum,
                        tr("Click + button or drag & drop photos on the + button to create an Album"), true},
                   [](QObject* owner) { return new BRAlbumsPaneModel(owner); }) {}

// The shared constructor: kind sets the titles, the item type shown, the trace prefix, the add
// button's tip and whether drops are taken, while makeModel supplies the model. The public
// constructor passes the values for plain albums.
BRAlbumsPane::BRAlbumsPane(QWidget* parent, const Kind& kind,
                           const std::function<BRAlbumsPaneModel*(QObject*)>& makeModel)
    : ZarvoPaneControlsWidget(parent), fKind(kind) {
  if (objectName().isEmpty()) setObjectName(kind.objectName);
  resize(161, 71);
  setAcceptDrops(kind.drops);
  setWindowTitle(kind.title);
  setHeaderName(kind.title);
  setFocusPolicy(Qt::TabFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(createHeader());
  fTree = new BRAlbumsPaneTreeView(this);
  fTree->setObjectName(QStringLiteral("mAlbumsTree"));
  fTree->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
  // Neither scroll bar is wanted because updateHeight() makes the tree as tall as its rows;
  // scrolling is left to the column around the pane.
  fTree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // updateHeight() depends on this: it multiplies the height of the first row by the number of
  // rows.
  fTree->setUniformRowHeights(true);
  fTree->setAttribute(Qt::WA_MacShowFocusRect, false);
  fTree->setDropIndicatorShown(kind.drops);
  fTree->setAcceptDrops(kind.drops);
  fTree->viewport()->setAcceptDrops(kind.drops);
  fTree->setDragEnabled(kind.drops);
  fTree->setDragDropMode(kind.drops ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
  fTree->setContextMenuPolicy(Qt::CustomContextMenu);
  fTree->setHeaderHidden(true);
  // A click gives the tree the keys: Delete and Backspace delete the chosen album.
  fTree->setFocusPolicy(Qt::ClickFocus);
  fTree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  fDelegate = new BRAlbumsViewDelegate(fTree);
  fTree->setItemDelegate(fDelegate);
  layout->addWidget(fTree);
  fModel = makeModel(this);
  fTree->setModel(fModel);

  // These four are queued so that the slots run later from the pane's event loop and not inside
  // the catalogue's notification, where the listener's lock is still held.
  connect(this, &BRAlbumsPane::refreshAlbumsSignal, this, &BRAlbumsPane::onRefreshSignal, Qt::QueuedConnection);
  connect(this, &BRAlbumsPane::addAlbum, this, &BRAlbumsPane::onAddAlbum, Qt::QueuedConnection);
  connect(this, &BRAlbumsPane::removeAlbum, this, &BRAlbumsPane::onRemoveAlbum, Qt::QueuedConnection);
  connect(this, &BRAlbumsPane::updateAlbum, this, &BRAlbumsPane::onUpdateAlbum, Qt::QueuedConnection);
  // The drop connections are direct, as the event passed along lives only while the drop is being
  // handled.
  connect(fTree, &BRAlbumsPaneTreeView::dropUrls, this, &BRAlbumsPane::onDropUrls);
  connect(fTree, &BRAlbumsPaneTreeView::dropKeys, this, &BRAlbumsPane::onDropKeys);
  connect(fTree, &QWidget::customContextMenuRequested, this, &BRAlbumsPane::onRightClick);
  connect(fTree, &QAbstractItemView::clicked, this, &BRAlbumsPane::onTreeClicked);
  // A press on a row's badge: the click it ends in does not open the album.
  connect(fDelegate, &HMStyledItemDelegate::badgeItemClicked, this, [this](const QModelIndex& index, QPoint) {
    if (index.isValid()) fBadgeClick = index;
  });
  // Anything that changes the number of visible rows, whether opening, closing, inserting,
  // removing or a reset, has to lead to updateHeight(), or rows would be cut off.
  connect(fTree, &QTreeView::expanded, this, [this] { updateHeight(); });
  connect(fTree, &QTreeView::collapsed, this, [this] { updateHeight(); });
  connect(fModel, &BRAlbumsPaneModel::renameRequested, this,
          [this](const QVExploreKey& key, const QString& name) { renameInPlace(key, name); });
  connect(fModel, &QAbstractItemModel::layoutChanged, this, [this] { updateHeight(); });
  connect(fModel, &QAbstractItemModel::modelReset, this, [this] { updateHeight(); });
  connect(fModel, &QAbstractItemModel::rowsInserted, this, [this] { updateHeight(); });
  connect(fModel, &QAbstractItemModel::rowsRemoved, this, [this] { updateHeight(); });
  connect(fModel, &QAbstractItemModel::dataChanged, this, [this] { scheduleRowTrace(); });
  connect(fTree, &BRAlbumsPaneTreeView::deletePressed, this, [this] { onDeleteAlbum(nullptr); });

  fRowTrace.setSingleShot(true);
  // Each request restarts the timer, so a burst of changes gives one trace 100 ms after the last
  // of them.
  fRowTrace.setInterval(100);
  connect(&fRowTrace, &QTimer::timeout, this, &BRAlbumsPane::traceRows);
  connect(this, &ZarvoPaneControlsWidget::expandedChanged, this, [this](bool open) {
    fTree->setVisible(open);
    updateHeight();
  });
  if (QVExploreService* service = QVExploreService::sharedInstance()) {
    fListener = new Listener(this);
    service->addListener(fListener, 100);
  }
  // Test tooling: where the pane's header is.
  HMPlaceTrace::watch(fHeader, fKind.trace + QStringLiteral(": header"));
}

BRAlbumsPane::~BRAlbumsPane() { stopListening(); }

// The order matters: the service stops sending first, then forget() waits for a delivery under way
// and cuts the link to the pane, and only then is the pane's reference dropped. A second call
// finds no listener and does nothing.
void BRAlbumsPane::stopListening() {
  if (!fListener) return;
  if (QVExploreService* service = QVExploreService::sharedInstance()) service->removeListener(fListener);
  fListener->forget();
  fListener->Release();
  fListener = nullptr;
}

int BRAlbumsPane::initialize(IBRController* controller) {
  fController = controller;
  return 0;
}

QWidget* BRAlbumsPane::createHeader() {
  // A repeated call returns the header already built instead of making another.
  if (fHeader) return fHeader;
  fHeader = new QWidget(this);
  fHeader->setObjectName(fKind.trace + QStringLiteral("PaneHeader"));
  auto* row = new QHBoxLayout(fHeader);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  auto* title = new QToolButton(fHeader);
  title->setObjectName(fKind.trace + QStringLiteral("PaneTitle"));
  title->setText(fKind.title);
  title->setCheckable(true);
  title->setChecked(isExpanded());
  title->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  title->setArrowType(isExpanded() ? Qt::DownArrow : Qt::RightArrow);
  title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(title, &QToolButton::toggled, this, [this](bool open) { setExpanded(open); });
  connect(this, &ZarvoPaneControlsWidget::expandedChanged, title, [title](bool open) {
    // setChecked() would otherwise emit toggled and call setExpanded() again from within the
    // change being reported.
    QSignalBlocker block(title);
    title->setChecked(open);
    title->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
  });
  row->addWidget(title);
  // A kind without a tip gets no add button; onCreateAlbumContextMenu() allows for that by opening
  // its menu at the mouse pointer.
  if (fKind.addTip.isEmpty()) return fHeader;
  fAddButton = new QToolButton(fHeader);
  fAddButton->setObjectName(fKind.trace + QStringLiteral("PaneAdd"));
  fAddButton->setIcon(QIcon(QStringLiteral(":/QVWidgets/Browse/BrowseAdd.png")));
  fAddButton->setIconSize(QSize(19, 19));
  fAddButton->setCheckable(false);
  fAddButton->setToolTip(fKind.addTip);
  connect(fAddButton, &QToolButton::clicked, this, &BRAlbumsPane::onCreateAlbumContextMenu);
  if (fKind.drops) {
    // Files or photos dropped on it make a new album of them.
    fAddButton->setAcceptDrops(true);
    fAddButton->installEventFilter(this);
  }
  row->addWidget(fAddButton);
  HMPlaceTrace::watch(fAddButton, fKind.trace + QStringLiteral(": add button"));
  return fHeader;
}

// ---- life ----

void BRAlbumsPane::activatePane() {
  fActive = true;
  // Reads the albums at the first activation; later ones return at once while the rows are loaded.
  refreshAlbums();
}

void BRAlbumsPane::deactivatePane() { fActive = false; }

// Reads the tree anew unless it is loaded already; onRefreshSignal() clears the mark to force it.
// The selection is carried over by key, since indexes and nodes from before the rebuild cannot be
// relied on after it.
void BRAlbumsPane::refreshAlbums() {
  if (fLoaded) return;
  QList<QVExploreKey> selected;
  for (const QModelIndex& index : fTree->selectionModel()->selectedRows())
    if (BRAlbumsPaneModelNode* node = fModel->nodeFromIndex(index)) selected.append(node->getUniqueId());
  fTree->setUpdatesEnabled(false);
  // A failure is logged and the pane still counts as loaded, so the next activation does not read
  // again; a refresh signal does.
  BRAlbumThreadCmd::logCode(fModel->rebuildAlbums(), __FILE__, __LINE__);
  fTree->setUpdatesEnabled(true);
  {
    // Putting back the old selection is no new choice, so the selection model stays silent while
    // it happens.
    QSignalBlocker block(fTree->selectionModel());
    for (const QVExploreKey& key : selected) {
      const QModelIndex index = fModel->index(key);
      if (index.isValid()) fTree->selectionModel()->select(index, QItemSelectionModel::Select);
    }
  }
  fLoaded = true;
  // A state restored before the albums were read has waited here for its rows; it is applied once
  // and then dropped.
  if (!fPendingState.isEmpty()) {
    applyState(fPendingState);
    fPendingState = QJsonObject();
  }
  updateHeight();
  // The place shown before the albums were read, or again after a rebuild (scrolled only the
  // first time: a rebuild from another program's change leaves the column where it is).
  if (!fShownGuid.isEmpty()) showLocation(fScrollOnLoad);
  fScrollOnLoad = false;
}

void BRAlbumsPane::onRefreshSignal() {
  fLoaded = false;
  refreshAlbums();
}

void BRAlbumsPane::saveState(QJsonObject& state) const {
  QJsonArray expanded;
  // indexBelow() steps through the rows on show, so an expanded album inside a collapsed one is
  // not saved. Parents come before their children in the list, the order in which applyState()
  // opens them again.
  for (QModelIndex index = fModel->index(0, 0); index.isValid(); index = fTree->indexBelow(index)) {
    if (!fTree->isExpanded(index)) continue;
    if (BRAlbumsPaneModelNode* node = fModel->nodeFromIndex(index))
      expanded.append(QJsonObject{{QStringLiteral("guid"), node->getGuid()}});
  }
  state.insert(QStringLiteral("expanded"), expanded);
}

void BRAlbumsPane::restoreState(const QJsonObject& state) {
  // Kept for refreshAlbums() when the rows are not there yet; with the rows loaded it is applied
  // at once and cleared.
  fPendingState = state;
  if (fLoaded && !state.isEmpty()) {
    applyState(state);
    fPendingState = QJsonObject();
  }
}

void BRAlbumsPane::applyState(const QJsonObject& state) {
  // Each expand() would otherwise signal and recompute the height; with the tree silent, the
  // single updateHeight() at the end does it for all rows.
  QSignalBlocker block(fTree);
  for (const QJsonValue& value : state.value(QStringLiteral("expanded")).toArray()) {
    QVRef<BRAlbumsPaneModelNode> node(fModel->findNodeCopy(value.toObject().value(QStringLiteral("guid")).toString()));
    if (!node) continue;  // an album gone since
    const QModelIndex index = fModel->indexFromNode(node.get());
    if (index.isValid()) fTree->expand(index);
  }
  updateHeight();
}

// ---- the catalogue's changes ----

void BRAlbumsPane::message(const QList<_QVExploreServiceChange>& changes) {
  for (const _QVExploreServiceChange& change : changes) {
    switch (change.kind) {
      case _QVExploreServiceChange::kRebuildAll:
      case _QVExploreServiceChange::kOutsideCommit:
      case _QVExploreServiceChange::kSyncReset:
        // These kinds do not lead to changes of single rows, so the whole tree is read again and
        // the rest of the entry is skipped.
        emit refreshAlbumsSignal();
        continue;
      default:
        break;
    }
    // Changes to items of another type than this pane shows are passed over, as are entries
    // without a key.
    if (change.itemType != fKind.itemType || change.keys.isEmpty()) continue;
    const QVExploreKey key = change.keys.first();
    if (change.kind == _QVExploreServiceChange::kAdded)
      emit addAlbum(key);
    else if (change.kind == _QVExploreServiceChange::kRemoved)
      emit removeAlbum(key);
    else if (change.kind == _QVExploreServiceChange::kChanged)
      emit updateAlbum(key, change.hints);
  }
}

void BRAlbumsPane::onAddAlbum(const QVExploreKey& key) {
  // Before the first load there is nothing to adjust: the load reads the catalogue as it then is,
  // with this change in it. The remove and update slots return early for the same reason.
  if (!fLoaded) return;
  BRAlbumThreadCmd::logCode(fModel->addAlbum(key), __FILE__, __LINE__);
  if (!isExpanded()) setExpanded(true);
  updateHeight();
}

// The row to take over the selection is found before the removal, while the old row still has
// neighbours, and is kept as a key because row numbers shift. Of A, B and C, removing B picks A,
// removing A picks B, and removing an only child picks its parent. When none of these exists, the
// default path is opened.
void BRAlbumsPane::onRemoveAlbum(const QVExploreKey& key) {
  if (!fLoaded) return;
  const QModelIndex row = fModel->index(key);
  const bool wasSelected = row.isValid() && fTree->selectionModel()->isSelected(row);
  QVExploreKey next;
  bool openDefault = false;
  if (wasSelected) {
    // The row above, else the one below, else the parent takes the selection.
    QModelIndex neighbour = row.row() > 0 ? row.sibling(row.row() - 1, 0) : row.sibling(row.row() + 1, 0);
    if (!neighbour.isValid()) neighbour = row.parent();
    if (BRAlbumsPaneModelNode* node = neighbour.isValid() ? fModel->nodeFromIndex(neighbour) : nullptr)
      next = node->getUniqueId();
    else
      openDefault = true;
    // The clearing is silent, so listeners do not see an empty selection between the old album and
    // its successor.
    QSignalBlocker block(fTree->selectionModel());
    fTree->selectionModel()->clearSelection();
  }
  fModel->removeAlbum(key);
  if (next.isValid()) {
    selectKey(next, false);
    // Treated like a click, so that the neighbour's content is opened in place of the removed
    // album's.
    onTreeClicked(fModel->index(next));
  } else if (openDefault && fController) {
    fController->openDefaultPathAsync();
  }
  updateHeight();
}

void BRAlbumsPane::onUpdateAlbum(const QVExploreKey& key, uint hints) {
  if (!fLoaded) return;
  // The counted reference keeps the node alive across updateAlbum(), as its guid is still needed
  // below.
  QVRef<BRAlbumsPaneModelNode> node(fModel->findNodeCopy(key));
  if (!node) return;  // not shown here (a sync album)
  BRAlbumThreadCmd::logCode(fModel->updateAlbum(node->getGuid(), hints), __FILE__, __LINE__);
  if ((hints & _QVExploreServiceChange::kHintPath) && fController) fController->scheduleRebuildBreadcrumbs();
  // The album shown, moved to another parent, keeps its row selected there.
  if (!fShownGuid.isEmpty() && node->getGuid() == fShownGuid) showLocation(false);
  updateHeight();
}

// ---- selection ----

void BRAlbumsPane::selectKey(const QVExploreKey& key, bool notify) { selectIndex(fModel->index(key), notify); }

void BRAlbumsPane::selectIndex(const QModelIndex& index, bool notify) {
  if (!index.isValid()) return;
  {
    // QSignalBlocker accepts null and then blocks nothing, so notify decides whether the tree's
    // signals get out. The node's nodeSelected() below is called in both cases.
    QSignalBlocker block(notify ? nullptr : fTree);
    fTree->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    fTree->setCurrentIndex(index);
  }
  if (BRAlbumsPaneModelNode* node = fModel->nodeFromIndex(index)) node->nodeSelected();
}

void BRAlbumsPane::clearSelection(bool notify) {
  QSignalBlocker block(notify ? nullptr : this);
  fTree->selectionModel()->clearSelection();
}

QModelIndex BRAlbumsPane::selectedIndex() const {
  const QModelIndexList rows = fTree->selectionModel()->selectedRows();
  return rows.isEmpty() ? QModelIndex() : rows.first();
}

// Counts the rows on show, not all albums: two top-level albums, one of them open with three
// sub-albums, make 5 rows, and 2 once it is closed.
int BRAlbumsPane::getRowCount() const {
  int rows = 0;
  for (QModelIndex index = fModel->index(0, 0); index.isValid(); index = fTree->indexBelow(index)) ++rows;
  return rows;
}

bool BRAlbumsPane::isTopLevelAlbum(const QVExploreKey& key) const {
  QVRef<BRAlbumsPaneModelNode> node(fModel->findNodeCopy(key));
  // An album not found in the tree counts as top-level, which keeps "Move to Top" disabled for it.
  if (!node || !node->item()) return true;
  QVExploreItemLocker lock(node->item());
  return !node->item()->parentKey().isValid();
}

void BRAlbumsPane::onTreeClicked(const QModelIndex& index) {
  // The badge press is taken and cleared before the test, so it swallows one click at most, and
  // only when that click lands on the same row.
  const QModelIndex badge = fBadgeClick;
  fBadgeClick = QPersistentModelIndex();
  if (badge.isValid() && badge == index) return;
  BRAlbumsPaneModelNode* node = index.isValid() ? fModel->nodeFromIndex(index) : nullptr;
  if (!node || !node->item() || node->item()->type() != fKind.itemType) return;
  // Key and guid are copied out now, so nothing after the check below depends on the node still
  // being there.
  const QVExploreKey key = node->getUniqueId();
  const QString guid = node->getGuid();
  // The album's photos whose files are gone are marked before the grid shows them (a smart
  // album's are found again by its search).
  const QVariant members = index.data(BRAlbumsPaneTypes::kMemberCountRole);
  // The check comes before the signal, so the marks are set when the album is opened. An album of
  // 500 photos is checked without the progress window, one of 501 with it; a missing count reads
  // as 0.
  if (fKind.itemType == kExploreItemAlbum) verifyAlbumLoaded(key, members.toInt() > kVerifyWithProgress);
  emit albumSelectionChanged(guid);
  // The keys stay with the album chosen (opening it may have given them to the grid).
  QTimer::singleShot(0, fTree, [tree = fTree] { tree->setFocus(Qt::MouseFocusReason); });
}

int BRAlbumsPane::verifyAlbumLoaded(const QVExploreKey& key, bool withProgress) {
  BRVerifyAlbumCmd verify(key, fController);
  return withProgress ? verify.read() : verify.readNoProgress();
}

// ---- commands ----

void BRAlbumsPane::push(QUndoCommand* command) {
  // Takes over the command in both cases: the browse module gets it for its undo list, and without
  // a module it is carried out at once and deleted. Callers must not use it afterwards.
  if (IBRBrowseModule* module = IBRBrowseModule::existing()) {
    module->pushUndoAction(command);
  } else {
    command->redo();
    delete command;
  }
}

QMenu* BRAlbumsPane::tracedMenu(const QString& objectName, const QString& what) {
  QMenu* menu = new QMenu(this);
  menu->setObjectName(objectName);
  // The menu deletes itself when it closes, so callers show it with popup() and keep no pointer to
  // it.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  BRAlbumsMenuTrace::traceWhenShown(menu, fKind.trace + QStringLiteral(": ") + what);
  return menu;
}

void BRAlbumsPane::onCreateAlbumContextMenu() {
  QMenu* menu = tracedMenu(QStringLiteral("albumsCreateMenu"), QStringLiteral("create menu"));
  menu->addAction(tr("Create Album..."), this, [this] { createAlbum(false, {}); });
  menu->popup(fAddButton ? fAddButton->mapToGlobal(QPoint(0, fAddButton->height())) : QCursor::pos());
}

void BRAlbumsPane::createAlbum(bool addSelected, const QList<QVPhotoLocation*>& locations) {
  // The command lives only for this call and is run directly, not through push(). Nothing happens
  // when preflight() says no, for instance after a cancelled dialog.
  BRUndoCmdCreateAlbum command(fController);
  if (!command.preflight(this, addSelected, QVExploreKey(), locations)) return;
  command.redo();
}

void BRAlbumsPane::onDeleteAlbum(QVExploreBaseItem* item) {
  // With no item given, as from the Delete key, the selected row's album is used. The reference
  // held here keeps the item alive until the command has taken its key, even if the row goes.
  QVRef<QVExploreBaseItem> chosen = QVRef<QVExploreBaseItem>::Retain(item);
  if (!chosen) chosen = QVRef<QVExploreBaseItem>(fModel->esItemCopy(selectedIndex()));
  if (!chosen || chosen->type() != fKind.itemType) return;
  QVRef<BRAlbumsPaneModelNode> node(fModel->findNodeCopy(chosen->key()));
  // Asked again here although the menu disables its entry, because the Delete key comes here
  // without passing through the menu.
  if (node && !node->canDelete()) return;
  BRUndoCmdDeleteAlbum::deleteAlbum(IBRBrowseModule::existing(), fController, chosen->key());
}

void BRAlbumsPane::renameAlbum() {
  QVRef<QVExploreBaseItem> item(fModel->esItemCopy(selectedIndex()));
  if (item && item->type() == fKind.itemType) initiatiateRenameAlbum(item.get());
}

int BRAlbumsPane::initiatiateRenameAlbum(QVExploreBaseItem* item) {
  if (!item) return 0;
  BRAlbumParams params;
  {
    // The lock covers only the reading of the name; the dialog below can stay open for long and
    // must not keep the item locked.
    QVExploreItemLocker lock(item);
    params.name = item->name();
  }
  params.title = tr("Rename Album");
  params.canAddSelected = false;
  BRAlbumNameDialog dialog(this);
  // Cancelling is no failure, so it returns 0 just as a rename does.
  if (!dialog.run(params)) return 0;
  auto* rename = new BRUndoCmdRenameAlbum(fController, item->key());
  rename->setNewName(params.name);
  push(rename);
  return 0;
}

bool BRAlbumsPane::renameInPlace(const QVExploreKey& key, const QString& name) {
  QVRef<BRAlbumsPaneModelNode> node(fModel->findNodeCopy(key));
  // An edit that ends with the old name makes no command, so it leaves no empty step in the undo
  // list.
  if (!node || name == node->getName()) return false;
  const QString problem = BRAlbumNameDialog::nameProblem(name);
  if (!problem.isEmpty()) {
    ZarvoMessageBox::critical(this, tr("Rename Album"), problem);
    return false;
  }
  auto* rename = new BRUndoCmdRenameAlbum(fController, key);
  rename->setNewName(name);
  push(rename);
  return true;
}

void BRAlbumsPane::onMoveAlbumToRoot(QVExploreBaseItem* item) {
  if (!item) return;
  // The invalid key as the target stands for the top level. A command that preflight() refuses has
  // not been handed to anyone and is deleted here.
  auto* move = new BRUndoCmdMoveAlbum(fController, QVExploreKey(), {item->key()});
  if (move->preflight())
    push(move);
  else
    delete move;
}

// The menu hands over the label's name, which is looked up among the numbers 1 to kMaxLabel. A
// name that matches none leaves 0.
void BRAlbumsPane::setAlbumLabel(const QVExploreKey& album, const QString& label) {
  int32_t number = 0;
  for (int32_t n = 1; n <= QVExploreService::kMaxLabel; ++n)
    if (BRUtils::labelNameFromNumber(n) == label) number = n;
  push(new BRUndoCmdAlbumLabel(album, number));
}

// A return of 0 covers both photos added and preflight() choosing not to go on, in which case
// proceed stays false. The caller keeps its own references to the locations and releases them
// after this call.
int BRAlbumsPane::addLocationsToAlbum(const QVExploreKey& album, const QList<QVPhotoLocation*>& locations) {
  auto* add = new BRUndoCmdAddToAlbum(fController, album, locations);
  bool proceed = false;
  const int rc = add->preflight(proceed);
  if (rc != 0 || !proceed) {
    delete add;
    return rc;
  }
  push(add);
  return 0;
}

// ---- the row menu ----

QMenu* BRAlbumsPane::makeRowMenu(const QPoint& point) {
  const QModelIndex index = fTree->indexAt(point);
  BRAlbumsPaneModelNode* node = index.isValid() ? fModel->nodeFromIndex(index) : nullptr;
  if (!node || !node->item() || !QVExploreService::sharedInstance()) return nullptr;
  // The entries capture this counted reference, so the item outlives the row if the album is
  // removed while the menu is open. The node is used only while the menu is built.
  QVRef<QVExploreBaseItem> item = QVRef<QVExploreBaseItem>::Retain(node->item());
  const QVExploreKey key = node->getUniqueId();
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("albumsRowMenu"));
  addColorMenu(menu, key);
  QAction* top = menu->addAction(tr("Move to Top"), this, [this, item] { onMoveAlbumToRoot(item.get()); });
  top->setEnabled(node->canMoveToTop() && !isTopLevelAlbum(key));
  QAction* remove = menu->addAction(tr("Delete"), this, [this, item] { onDeleteAlbum(item.get()); });
  remove->setEnabled(node->canDelete());
  QAction* rename = menu->addAction(tr("Rename"), this, [this, item] { initiatiateRenameAlbum(item.get()); });
  rename->setEnabled(node->canRename());
  addPublishEntries(menu, node, item.get());
  return menu;
}

// Adds "Publish" for sync state 0, "Unpublish" with the sync options for state 4, and nothing for
// the other states or for items that are not plain albums.
void BRAlbumsPane::addPublishEntries(QMenu* menu, BRAlbumsPaneModelNode* node, QVExploreBaseItem* item) {
  if (!item || item->type() != kExploreItemAlbum) return;
  // The catalogue's state as it is now (the row's copy follows its messages a moment later).
  int32_t state = 0, policy = 0;
  {
    QVExploreBaseItem* read = nullptr;
    QVExploreService* catalogue = QVExploreService::sharedInstance();
    // The fresh copy replaces the row's item when it can be read; otherwise the row's own copy is
    // used. The lock is declared after the reference and so ends before the copy is released. Past
    // this block item may be gone, so only state and policy are used.
    if (catalogue && catalogue->readCopy(node->getUniqueId(), 0, &read) == 0 && read) item = read;
    QVRef<QVExploreBaseItem> fresh(read);
    QVExploreItemLocker lock(item);
    state = item->syncState();
    policy = item->syncPolicy();
  }
  if (state != 0 && state != 4) return;
  const QString service = QString::fromUtf8(QVDevivIzuvara::kMarketingName);
  const QVExploreKey key = node->getUniqueId();
  // While the sync service cannot publish (signed out here) the entries are shown disabled.
  const bool available = publishingAvailable() && node->canRename();
  menu->addSeparator();
  if (state == 0) {
    QAction* publish = menu->addAction(tr("Publish to %1").arg(service), this, [this, key] { publishAlbum(key, true); });
    // An album holding albums is published through its own sub-albums, never as one.
    const bool holdsAlbums = node->childCount() > 0;
    publish->setEnabled(available && !holdsAlbums);
    return;
  }
  QAction* unpublish =
      menu->addAction(tr("Unpublish from %1").arg(service), this, [this, key] { publishAlbum(key, false); });
  unpublish->setEnabled(available);
  QMenu* options = menu->addMenu(tr("Sync Options"));
  options->setObjectName(QStringLiteral("albumsSyncOptionsMenu"));
  options->setEnabled(available);
  // The numbers are the policy values of BRAlbumParams::syncPolicy, the same that the name dialog
  // returns.
  const QList<QPair<QString, int>> policies = {{tr("Publish Sync Previews"), 1}, {tr("Publish Original Files"), 2}};
  for (const auto& [text, value] : policies) {
    QAction* entry = options->addAction(text);
    entry->setCheckable(true);
    entry->setChecked(policy == value);
    // The policy is the one read when the menu was built, so choosing the entry already checked
    // does nothing. The form value = value is needed because C++17 does not let a lambda capture a
    // structured binding by its name.
    connect(entry, &QAction::triggered, this, [this, key, value = value, policy] {
      if (value == policy) return;
      // Offline the sync service cannot hear of it: the box says so and nothing changes.
      if (!QVQtNetwork::isReachable()) {
        ZarvoMessageBox::warning(window(), QString::fromUtf8(QVDevivIzuvara::kMarketingName),
                                 tr("You can only change this if you are connected to the internet."));
        return;
      }
      QVExploreService* catalogue = QVExploreService::sharedInstance();
      QVExploreBaseItem* read = nullptr;
      // Read again at the moment of the choice, since the menu may have been open for a while and
      // the copy used to build it is gone.
      if (!catalogue || catalogue->readCopy(key, 0, &read) != 0 || !read) return;
      QVRef<QVExploreBaseItem> album(read);
      QString guid;
      {
        QVExploreItemLocker lock(read);
        guid = read->guid();
      }
      // The sync service is told first and the catalogue is written only when it agreed, so a
      // refusal leaves the stored policy unchanged.
      if (const int rc = QVDevivIzuvara::sharedInstance()->changePolicy(guid, value)) {
        BRAlbumThreadCmd::logCode(rc, __FILE__, __LINE__);
        return;
      }
      {
        // The lock ends with this block, before the changed copy is handed to update().
        QVExploreItemLocker lock(read);
        read->setSyncPolicy(value);
      }
      BRAlbumThreadCmd::logCode(catalogue->update(read, 0, QString()), __FILE__, __LINE__);
    });
  }
}

bool BRAlbumsPane::publishingAvailable() {
  QVDevivIzuvara* sync = QVDevivIzuvara::sharedInstance();
  return sync && sync->canPublish() && !sync->clientGUID().isEmpty();
}

// Changes the album through its row's publish interface. A key with no row gives 1016; a row
// without the interface is left alone and gives 0.
int BRAlbumsPane::setAlbumPublishState(const QVExploreKey& key, bool publish) {
  QVRef<BRAlbumsPaneModelNode> node(fModel->findNodeCopy(key));
  if (!node) {
    BRAlbumThreadCmd::logCode(1016, __FILE__, __LINE__);
    return 1016;
  }
  if (IAlbumPublish* state = node->getPublishInterface()) {
    state->setPaused(false);
    state->setPublished(publish);
    const QModelIndex index = fModel->indexFromNode(node.get());
    // Tells the views to redraw the row, and through the pane's own connection asks for a new row
    // trace.
    if (index.isValid()) emit fModel->dataChanged(index, index);
  }
  return 0;
}

// The command is run here and not by push(), because its result decides what happens next: a
// failed one is undone, deleted and reported, and never reaches the undo list.
int BRAlbumsPane::publishAlbum(const QVExploreKey& key, bool publish) {
  auto* command = new BRUndoCmdPublishAlbum(this, key, publish);
  command->redo();
  const int rc = command->result();
  if (rc != 0) {
    // What was published before a refusal is taken back: the step is all or nothing.
    command->undo();
    delete command;
    ZarvoMessageBox::warning(window(), publish ? tr("Publish Album") : tr("Unpublish Album"),
                             rc == 1025 ? tr("%1 is not available.").arg(QString::fromUtf8(QVDevivIzuvara::kMarketingName))
                                        : tr("The album could not be changed (error %1).").arg(rc));
    return rc;
  }
  // Adding a command to an undo list normally runs its redo(), and so does push() without a
  // module. The work is done already, so that one call is skipped.
  command->skipNextRedo();
  push(command);
  return 0;
}

void BRAlbumsPane::addColorMenu(QMenu* menu, const QVExploreKey& key) {
  QMenu* colors = menu->addMenu(tr("Color"));
  colors->setObjectName(QStringLiteral("albumsColorMenu"));
  BRUtils::populateColorMenu(
      colors, key, [this](const QVExploreKey& album, const QString& label) { setAlbumLabel(album, label); }, nullptr,
      true, true);
}

void BRAlbumsPane::onRightClick(const QPoint& point) {
  QMenu* menu = makeRowMenu(point);
  if (!menu) return;
  menu->setAttribute(Qt::WA_DeleteOnClose);
  BRAlbumsMenuTrace::traceWhenShown(menu, fKind.trace + QStringLiteral(": menu"));
  // The point is in the coordinates of the tree's viewport, the same that indexAt() takes, so the
  // viewport and not the pane maps it to the screen.
  menu->popup(fTree->viewport()->mapToGlobal(point));
}

// ---- drops ----

void BRAlbumsPane::onDropUrls(QDropEvent* event) {
  const QModelIndex index = fTree->indexAt(event->position().toPoint());
  QVRef<QVExploreBaseItem> item(fModel->esItemCopy(index));
  // Files can be added only to a plain album; a drop on empty space or on a row of another type
  // does nothing.
  if (!item || item->type() != kExploreItemAlbum) return;
  QList<QVPhotoLocation*> locations = LocationsOfPaths(event->mimeData()->urls());
  if (!locations.isEmpty()) {
    const int rc = addLocationsToAlbum(item->key(), locations);
    // 1007 is passed over in silence, as BRAlbumThreadCmd::logCode() does too.
    if (rc != 0 && rc != 1007) QVLogUTF8("BRAlbumsPane::onDrop::addUrlToAlbum() failed: %d.\n", rc);
  }
  ReleaseLocations(locations);
}

void BRAlbumsPane::onDropKeys(QDropEvent* event, int position) {
  const QModelIndex index = fTree->indexAt(event->position().toPoint());
  if (!index.isValid() && position == BRAlbumsPaneTreeView::kOnRow) {
    // Empty space below the rows: to the top level.
    position = BRAlbumsPaneTreeView::kAboveRow;
  }
  // On a row the target is that album; between rows it is the parent they share. Between two
  // sub-albums of "Travel" the target is "Travel"; between two top-level rows the parent is
  // invalid, the target stays null and the key invalid, which means the top level.
  const QModelIndex targetRow = position == BRAlbumsPaneTreeView::kOnRow ? index : index.parent();
  QVRef<QVExploreBaseItem> target(fModel->esItemCopy(targetRow));
  const QVExploreKey targetKey = target ? target->key() : QVExploreKey();
  QList<QVExploreKey> keys;
  if (!ZarvoKeyMimeType::parseMimePayload(event->mimeData(), keys)) return;
  // Keys of another catalogue are no photos of this one.
  QList<QVExploreKey> ours;
  for (const QVExploreKey& key : keys)
    if (key.origin() == QVExploreService::kKeyOrigin) ours.append(key);
  if (ours.size() != keys.size())
    QVLogUTF8("Albums pane: %d dropped keys of another catalogue ignored.\n", int(keys.size() - ours.size()));
  if (ours.isEmpty()) return;
  // One key that the tree knows is an album being moved. Everything else is taken as photos to add
  // to the target.
  if (ours.size() == 1 && fModel->exists(ours.first())) {
    const QVExploreKey dragged = ours.first();
    // An album onto itself or into an album inside it stays where it is.
    if (dragged == targetKey || (targetKey.isValid() && BRAlbumTree::isParentOf(dragged, targetKey))) return;
    auto* move = new BRUndoCmdMoveAlbum(fController, targetKey, {dragged});
    // preflight() decides before the command is pushed; a refused one still belongs to this method
    // and is deleted.
    if (move->preflight())
      push(move);
    else
      delete move;
    return;
  }
  // Photos need a plain album to go into, so unlike an album they cannot be dropped at the top
  // level.
  if (!target || target->type() != kExploreItemAlbum) return;
  QList<QVPhotoLocation*> locations = LocationsOfKeys(ours);
  const int rc = addLocationsToAlbum(targetKey, locations);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  ReleaseLocations(locations);
}

// ---- a new album from a drop on "+" ----

bool BRAlbumsPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched != fAddButton) return ZarvoPaneControlsWidget::eventFilter(watched, event);
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
    // Qt derives the drag-enter event from the drag-move event, so this cast holds for both types.
    auto* drag = static_cast<QDragMoveEvent*>(event);
    const QMimeData* mime = drag->mimeData();
    if (mime && (mime->hasUrls() || mime->hasFormat(QString::fromLatin1(kZarvoMimeTypeId)))) {
      drag->acceptProposedAction();
      return true;
    }
    return false;
  }
  if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* mime = drop->mimeData();
    QList<QVExploreKey> keys;
    // Keys are tried first, so a drag that carries both keys and file URLs makes one album, from
    // the keys.
    if (mime && ZarvoKeyMimeType::parseMimePayload(mime, keys)) {
      onNewAlbumDropKeys(keys);
    } else if (mime && mime->hasUrls()) {
      QList<QString> paths;
      for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) paths.append(url.toLocalFile());
      onNewAlbumDropUrls(paths);
    }
    drop->acceptProposedAction();
    return true;
  }
  return false;
}

void BRAlbumsPane::onNewAlbumDropUrls(const QList<QString>& paths) {
  QList<QVPhotoLocation*> locations;
  for (const QString& path : paths) {
    // The suffix is put in lower case before the test, so "IMG_1.XMP" is left out just like
    // "IMG_1.xmp".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xmp") || suffix == QLatin1String("zelk")) continue;
    locations.append(new QVPhotoLocation(QVExploreKey(), QVQtPath(path, QFileInfo(path).isDir()), false));
  }
  createAlbumLater(QStringLiteral("onNewAlbumDropUrls.timer"), 100, locations);
}

void BRAlbumsPane::onNewAlbumDropKeys(const QList<QVExploreKey>& keys) {
  QList<QVExploreKey> ours;
  for (const QVExploreKey& key : keys)
    if (key.origin() == QVExploreService::kKeyOrigin) ours.append(key);
  createAlbumLater(QStringLiteral("onNewAlbumDropKeys.timer"), 400, LocationsOfKeys(ours));
}

void BRAlbumsPane::createAlbumLater(const QString& name, int ms, const QList<QVPhotoLocation*>& locations) {
  // With nothing usable in the drop no name dialog appears, and there are no references to
  // release.
  if (locations.isEmpty()) return;
  // After the drop has ended, so that the name dialog is not run inside the drag's own loop.
  auto* timer = new QTimer(this);
  timer->setObjectName(name);
  timer->setSingleShot(true);
  // With the pane as context, this does not run once the pane is gone. While the name dialog is
  // open the timer still exists, and with it the locations, as it is deleted only after
  // createAlbum() has returned.
  connect(timer, &QTimer::timeout, this, [this, timer, locations] {
    createAlbum(true, locations);
    timer->deleteLater();
  });
  // The locations live as long as the timer (also when the pane goes before it fires).
  connect(timer, &QObject::destroyed, [locations] {
    // The captured list is constant inside the lambda and ReleaseLocations() clears the list it
    // gets, so it works on a copy.
    QList<QVPhotoLocation*> held = locations;
    ReleaseLocations(held);
  });
  timer->start(ms);
}

// ---- height and trace ----

void BRAlbumsPane::showEvent(QShowEvent* event) {
  ZarvoPaneControlsWidget::showEvent(event);
  updateHeight();
}

void BRAlbumsPane::updateHeight() {
  const int rows = getRowCount();
  // An empty tree has no first row to measure, so 25 stands in. With four rows of 25 the tree
  // becomes 102 high; with none it keeps the room of one row, 27; a closed pane gets 0.
  const int rowHeight = fTree->sizeHintForRow(0) > 0 ? fTree->sizeHintForRow(0) : 25;
  // The tree never scrolls: the pane grows and shrinks with its rows.
  fTree->setFixedHeight(isExpanded() ? std::max(1, rows) * rowHeight + 2 : 0);
  emit visibleRowCountChanged(rows);
  scheduleRowTrace();
}

void BRAlbumsPane::scheduleRowTrace() {
  if (!HMUtils::startupTraceEnabled()) return;
  // The rows' places on the screen move with the side column's scroll too.
  QScrollArea* area = fTree->columnScrollArea();
  // The area is remembered, so its scroll bar is connected once and not at each call.
  if (area && fTracedArea != area) {
    fTracedArea = area;
    // The overload of start() without arguments is chosen: it keeps the set interval and does not
    // take the scroll position for a number of milliseconds.
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, &fRowTrace, qOverload<>(&QTimer::start));
  }
  fRowTrace.start();
}

void BRAlbumsPane::traceRows() {
  if (!isVisible() || !fTree->isVisible()) return;
  QStringList lines;
  for (QModelIndex index = fModel->index(0, 0); index.isValid(); index = fTree->indexBelow(index)) {
    int depth = 0;
    // The depth is the number of parents above the row: 0 for a top-level album, 1 for one inside
    // it.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) ++depth;
    const QRect rect = fTree->visualRect(index);
    const QPoint at = fTree->viewport()->mapToGlobal(rect.topLeft());
    const QVariant count = index.data(BRAlbumsPaneTypes::kMemberCountRole);
    // A sub-album with 12 photos might read "albums: row 1 12 40 310 161 25 Rome": depth, count,
    // x, y, width, height, name. The name is filled in last, so a "%1" inside it is not taken for
    // a place to fill.
    lines << (fKind.trace + QStringLiteral(": row %1 %2 %3 %4 %5 %6 %7"))
                 .arg(depth)
                 .arg(count.isValid() ? QString::number(count.toInt()) : QStringLiteral("-"))
                 .arg(at.x())
                 .arg(at.y())
                 .arg(rect.width())
                 .arg(rect.height())
                 .arg(index.data().toString());
  }
  const QString all = lines.join(QLatin1Char('\n'));
  // Rows that look and lie just as in the last trace are not written again.
  if (all == fTracedRows) return;
  fTracedRows = all;
  for (const QString& line : lines) HMUtils::extraLoggingForStartupCrash(line);
  // The closing line gives the number of rows, so a reader of the trace can tell that the block is
  // complete.
  HMUtils::extraLoggingForStartupCrash(fKind.trace + QStringLiteral(": rows %1").arg(lines.size()));
}
