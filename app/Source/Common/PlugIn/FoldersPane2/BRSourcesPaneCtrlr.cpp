// The sources pane controller: model and pane made at start, the shared model's results queued to
// the model, the chosen folder reported, the state kept, the rows traced for the program's tests.
#include "BRSourcesPaneCtrlr.h"

#include <QEvent>
#include <QFile>
#include <QScrollBar>
#include <QToolButton>

#include <sys/stat.h>

#include "BRSourcesPane.h"
#include "BRSourcesSharedModel.h"
#include "BRSourcesTreeView.h"
#include "BRSourcesTreeViewModel.h"
#include "BRSourcesTreeViewNode.h"
#include "HMUtils.h"
#include "IBRController.h"
#include "HMFileOpService.h"
#include "QVLog.h"
#include "ZarvoMessageBox.h"

BRSourcesPaneCtrlr::BRSourcesPaneCtrlr(const QString& name, QObject* parent) : QObject(parent), fName(name) {
  setObjectName(name);
  fTraceTimer.setSingleShot(true);
  fTraceTimer.setInterval(0);
  connect(&fTraceTimer, &QTimer::timeout, this, &BRSourcesPaneCtrlr::traceRows);
}

BRSourcesPaneCtrlr::~BRSourcesPaneCtrlr() {
  delete fPane;
  delete fModel;
}

int BRSourcesPaneCtrlr::initialize(IBRController* controller, bool flag) {
  fController = controller;
  fFlag = flag;
  BRSourcesSharedModel* shared = BRSourcesSharedModel::singleton();
  if (!shared || fModel) return 0;
  fModel = createViewModel(shared);
  if (!fModel) return 0;
  connect(shared, &BRSourcesSharedModel::resultReady, fModel, &BRSourcesTreeViewModel::onResultReady,
          Qt::QueuedConnection);
  connect(shared, &BRSourcesSharedModel::removal, fModel, &BRSourcesTreeViewModel::onRemoval, Qt::QueuedConnection);
  fPane = new BRSourcesPane(title(), fModel, false, hasAddButton());
  connect(fPane, &BRSourcesPane::addClicked, this, [this] { onAddSourceClicked(); });
  connect(fPane, &BRSourcesPane::addDropped, this, [this](const QStringList& paths) { dropTargetEventSlot(paths); });
  connect(fPane, &BRSourcesPane::rowRightClicked, this,
          [this](const QPoint& at, const QModelIndex& index) { showContextMenu(at, index); });
  fPane->hide();
  connect(fPane->treeView(), &BRSourcesTreeView::locationChanged, this, [this](const QString& guid) {
    if (!handleChosen(guid)) emitSourceChangedSignal(guid);
  });
  connect(fPane->treeView(), &BRSourcesTreeView::dropOnFolder, this, &BRSourcesPaneCtrlr::onDrop);
  // Test tooling: where the row the side panel was scrolled to lies on the screen.
  connect(fPane, &BRSourcesPane::scrolledToRow, this, [this](const QModelIndex& index) {
    if (!HMUtils::startupTraceEnabled()) return;
    BRSourcesTreeView* tree = fPane->treeView();
    const QRect box = tree->visualRect(index);
    const QPoint at = tree->viewport()->mapToGlobal(box.topLeft());
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("sources: selected row %1 %2 %3 %4 %5 %6 %7")
                                             .arg(traceName())
                                             .arg(fPane->flatIndex(index))
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(box.width())
                                             .arg(box.height())
                                             .arg(fModel->pathForIndex(index).path()));
  });
  connect(fPane, &ZarvoPaneControlsWidget::expandedChanged, this, [this](bool open) {
    fExpanded = open;
    saveExpanded(open);
  });
  connect(fModel, &BRSourcesTreeViewModel::rowsShown, &fTraceTimer, qOverload<>(&QTimer::start));
  connect(fPane->treeView(), &QTreeView::expanded, &fTraceTimer, qOverload<>(&QTimer::start));
  connect(fPane->treeView()->verticalScrollBar(), &QScrollBar::valueChanged, &fTraceTimer, qOverload<>(&QTimer::start));
  fPane->installEventFilter(this);
  // The tree grows and shrinks with its rows.
  fPane->treeView()->installEventFilter(this);
  fModel->refreshRootNodes();
  return initializeSelf();
}

bool BRSourcesPaneCtrlr::eventFilter(QObject* watched, QEvent* event) {
  // The rows' places on the screen change with the pane's.
  // The tree is the pane's child (asked of the object itself: the pane may be half destroyed).
  if ((watched == fPane || (fPane && watched->parent() == fPane)) &&
      (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show))
    fTraceTimer.start();
  return QObject::eventFilter(watched, event);
}

ZarvoPaneControlsWidget* BRSourcesPaneCtrlr::widget() const { return fPane; }

BRSourcesTreeView* BRSourcesPaneCtrlr::treeView() const { return fPane ? fPane->treeView() : nullptr; }

void BRSourcesPaneCtrlr::setVisible(bool visible) {
  fVisible = visible;
  if (fPane) fPane->setVisible(visible);
  if (visible) fTraceTimer.start();
}

void BRSourcesPaneCtrlr::setExpanded(bool expanded) {
  fExpanded = expanded;
  if (fPane) {
    const QSignalBlocker quiet(fPane);
    fPane->setExpanded(expanded);
  }
}

bool BRSourcesPaneCtrlr::isExpanded() const { return fExpanded; }

void BRSourcesPaneCtrlr::activate() { fActive = true; }

void BRSourcesPaneCtrlr::deactivate() {
  fActive = false;
  // A scroll waiting for the side panel to grow is not made in another module.
  if (fPane) fPane->deactivate();
}

void BRSourcesPaneCtrlr::saveState(QJsonObject& state) const { state = fPane ? fPane->saveState() : fState; }

void BRSourcesPaneCtrlr::restoreState(const QJsonObject& state, bool) {
  fState = state;
  if (fPane) fPane->restoreState(state);
}

void BRSourcesPaneCtrlr::shutdown() {
  fTraceTimer.stop();
  if (fPane) fPane->hide();
}

void BRSourcesPaneCtrlr::selectGuid(const QString& guid) {
  if (!fPane) return;
  fPane->treeView()->selectGuid(guid);
  // The side panel scrolls to the row of the place shown (the tree itself never scrolls).
  if (fPane->isVisible()) fPane->scrollToOrWait(guid);
}

int BRSourcesPaneCtrlr::selectLocation(const QString& guid, bool expand, bool emitSignals, bool scroll) {
  if (guid.isEmpty()) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  if (fPane) fPane->selectLocation(guid, expand, scroll);
  if (emitSignals) emitSourceChangedSignal(guid);
  return 0;
}

int BRSourcesPaneCtrlr::revealLocation(const QString& guid, bool scroll) {
  if (!fPane) return 0;
  fPane->revealNode(guid, scroll);
  // The folders opened to reveal it moved the rows below them.
  fTraceTimer.start();
  return 0;
}

bool BRSourcesPaneCtrlr::canDeleteSelectedItem() const {
  // Asked at every menu update: no log line (the controller has no debug level to keep it to).
  if (!fModel || !fPane || !BRSourcesSharedModel::singleton()) return false;
  const QModelIndex index = fPane->selectedIndex();
  BRSourcesTreeViewNode* node = index.isValid() ? fModel->nodeFromIndex(index) : nullptr;
  return node && node->canDeleteNode();
}

int BRSourcesPaneCtrlr::scheduleSourceScan(const QString& guid) {
  QVLogUTF8("BRSourcesPaneCtrlr::scheduleSourceScan(): External request for scan: %s\n", guid.toUtf8().constData());
  if (BRSourcesSharedModel* shared = BRSourcesSharedModel::singleton()) shared->requestScan(guid);
  return 0;
}

void BRSourcesPaneCtrlr::emitSourceChangedSignal(const QString& guid) {
  // A main-thread re-entrancy flag: a nested event loop inside a slot must not lock anything.
  if (fEmitting) {
    QVLogUTF8("BRSourcesPaneCtrlr::emitSourceChangedSignal - was already in emit.  Ignored.\n");
    return;
  }
  fEmitting = true;
  emit locationChanged(guid);
  fEmitting = false;
}

void BRSourcesPaneCtrlr::refresh() {
  if (fModel) fModel->refreshRootNodes();
}

void BRSourcesPaneCtrlr::onSourcesChangedSlot() {
  ++fSourcesChanges;
  if (fModel) fModel->refreshRootNodes();
}

void BRSourcesPaneCtrlr::onDrop(const QString& targetGuid, const QStringList& paths, bool copy) {
  emit dropTargetEvent(targetGuid, paths, copy);
  dropEvent(targetGuid, paths, copy);
}

bool BRSourcesPaneCtrlr::onDifferentVolumes(const QString& a, const QString& b) {
  struct stat first = {};
  struct stat second = {};
  if (::stat(QFile::encodeName(a).constData(), &first) != 0 || ::stat(QFile::encodeName(b).constData(), &second) != 0)
    return false;
  return first.st_dev != second.st_dev;
}

void BRSourcesPaneCtrlr::sayFailure(const QString& title, int rc, const QString& reason) const {
  if (rc == 0 || rc == 1007) return;
  QWidget* parent = fPane ? fPane->window() : nullptr;
  ZarvoMessageBox::warning(parent, title, reason.isEmpty() ? tr("The operation could not be completed.") : reason,
                           ZarvoMessageBox::Ok);
}

int BRSourcesPaneCtrlr::renamePath(const QString& path) {
  if (path.isEmpty()) return 0;
  QString renamed, reason;
  const int rc = HMFileOpService::sharedInstance()->rename(path, QString(), &renamed, &reason, 1);
  sayFailure(tr("Rename"), rc, reason);
  return rc;
}

int BRSourcesPaneCtrlr::addSubfolder(const QString& path, QString* outPath) {
  if (outPath) outPath->clear();
  if (path.isEmpty()) return 0;
  QString made, reason;
  const int rc = HMFileOpService::sharedInstance()->createDir(path, QString(), &made, &reason, 1);
  sayFailure(tr("Add Subfolder"), rc, reason);
  if (rc == 0 && outPath) *outPath = made;
  return rc;
}

int BRSourcesPaneCtrlr::deletePath(const QString& path) {
  if (path.isEmpty()) return 0;
  const int rc = HMFileOpService::sharedInstance()->recycleSelection({path});
  sayFailure(tr("Delete"), rc, QString());
  return rc;
}

void BRSourcesPaneCtrlr::showSubfolder(const QVQtPath& path, bool show) {
  if (!fController || path.isEmpty()) return;
  if (fController->currentFolder().path() != path.path()) fController->openPath(QVQtPath(path.path(), true), false, false);
  fController->setShowSubFolders(show, true);
}

int BRSourcesPaneCtrlr::dropEvent(const QString& targetGuid, const QStringList& paths, bool copy) {
  BRSourcesSharedModel* shared = BRSourcesSharedModel::singleton();
  QVQtPath target;
  if (!shared || !shared->getPath(targetGuid, target) || target.isEmpty()) return 1016;
  if (paths.isEmpty()) {
    selectGuid(targetGuid);
    return 0;
  }
  copy = copy || onDifferentVolumes(paths.first(), target.path());
  QString reason;
  HMFileOpService* service = HMFileOpService::sharedInstance();
  const int rc = copy ? service->copySelection(paths, target.path(), &reason)
                      : service->moveSelection(paths, target.path(), &reason);
  sayFailure(copy ? tr("Copy") : tr("Move"), rc, reason);
  // The folders on both sides are read again (the watcher would, a little later).
  if (rc == 0 || !reason.isEmpty()) shared->requestScan(targetGuid);
  return rc;
}

void BRSourcesPaneCtrlr::traceRows() {
  if (!HMUtils::startupTraceEnabled() || !fPane || !fPane->isVisible()) return;
  BRSourcesTreeView* tree = fPane->treeView();
  int shown = 0;
  QList<QModelIndex> pending{QModelIndex()};
  while (!pending.isEmpty()) {
    const QModelIndex parent = pending.takeFirst();
    for (int row = 0; row < fModel->rowCount(parent); ++row) {
      const QModelIndex index = fModel->index(row, 0, parent);
      const QRect box = tree->visualRect(index);
      if (box.isValid() && tree->viewport()->rect().intersects(box)) {
        const QPoint at = tree->viewport()->mapToGlobal(box.topLeft());
        // A row without a path (a device of the sync service, its folders) by its name.
        QString shownAs = fModel->pathForIndex(index).path();
        if (shownAs.isEmpty()) shownAs = fModel->data(index, Qt::DisplayRole).toString();
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("sources: row %1 %2 %3 %4 %5 %6 %7")
                                                 .arg(traceName())
                                                 .arg(shown)
                                                 .arg(at.x())
                                                 .arg(at.y())
                                                 .arg(box.width())
                                                 .arg(box.height())
                                                 .arg(shownAs));
        ++shown;
      }
      if (tree->isExpanded(index)) pending.append(index);
    }
  }
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("sources: rows shown %1 %2").arg(traceName()).arg(shown));
  if (QWidget* add = static_cast<QWidget*>(fPane->addButton()); add && add->isVisible()) {
    const QPoint at = add->mapToGlobal(QPoint(0, 0));
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("sources: add %1 %2 %3 %4 %5")
                                             .arg(traceName())
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(add->width())
                                             .arg(add->height()));
  }
}
