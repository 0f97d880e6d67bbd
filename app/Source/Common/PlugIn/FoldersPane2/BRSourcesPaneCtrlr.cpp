// The sources pane controller: model and pane made at start, the shared model's results queued to
// the model, the chosen folder reported, the state kept, the rows traced for the program's tests.
#include "BRSourcesPaneCtrlr.h"

#include <QEvent>
#include <QScrollBar>

#include "BRSourcesPane.h"
#include "BRSourcesSharedModel.h"
#include "BRSourcesTreeView.h"
#include "BRSourcesTreeViewModel.h"
#include "HMUtils.h"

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

int BRSourcesPaneCtrlr::initialize(BRController* controller, bool flag) {
  fController = controller;
  fFlag = flag;
  BRSourcesSharedModel* shared = BRSourcesSharedModel::singleton();
  if (!shared || fModel) return 0;
  fModel = createViewModel(shared);
  if (!fModel) return 0;
  connect(shared, &BRSourcesSharedModel::resultReady, fModel, &BRSourcesTreeViewModel::onResultReady,
          Qt::QueuedConnection);
  connect(shared, &BRSourcesSharedModel::removal, fModel, &BRSourcesTreeViewModel::onRemoval, Qt::QueuedConnection);
  fPane = new BRSourcesPane(title(), fModel);
  fPane->hide();
  connect(fPane->treeView(), &BRSourcesTreeView::locationChanged, this, &BRSourcesPaneCtrlr::locationChanged);
  connect(fPane->treeView(), &BRSourcesTreeView::dropOnFolder, this, &BRSourcesPaneCtrlr::onDrop);
  connect(fPane, &ZarvoPaneControlsWidget::expandedChanged, this, [this](bool open) {
    fExpanded = open;
    saveExpanded(open);
  });
  connect(fModel, &BRSourcesTreeViewModel::rowsShown, &fTraceTimer, qOverload<>(&QTimer::start));
  connect(fPane->treeView(), &QTreeView::expanded, &fTraceTimer, qOverload<>(&QTimer::start));
  connect(fPane->treeView()->verticalScrollBar(), &QScrollBar::valueChanged, &fTraceTimer, qOverload<>(&QTimer::start));
  fPane->installEventFilter(this);
  fModel->refreshRootNodes();
  return 0;
}

bool BRSourcesPaneCtrlr::eventFilter(QObject* watched, QEvent* event) {
  // The rows' places on the screen change with the pane's.
  if (watched == fPane &&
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

void BRSourcesPaneCtrlr::deactivate() { fActive = false; }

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
  if (fPane) fPane->treeView()->selectGuid(guid);
}

void BRSourcesPaneCtrlr::onSourcesChangedSlot() {
  ++fSourcesChanges;
  if (fModel) fModel->refreshRootNodes();
}

void BRSourcesPaneCtrlr::onDrop(const QString& targetGuid, const QStringList& paths, bool copy) {
  emit dropTargetEvent(targetGuid, paths, copy);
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
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("sources: row %1 %2 %3 %4 %5 %6 %7")
                                                 .arg(traceName())
                                                 .arg(shown)
                                                 .arg(at.x())
                                                 .arg(at.y())
                                                 .arg(box.width())
                                                 .arg(box.height())
                                                 .arg(fModel->pathForIndex(index).path()));
        ++shown;
      }
      if (tree->isExpanded(index)) pending.append(index);
    }
  }
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("sources: rows shown %1 %2").arg(traceName()).arg(shown));
}
