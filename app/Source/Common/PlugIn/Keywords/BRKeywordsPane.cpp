// The keywords pane's tree: built from the catalogue's keywords, rows inserted, found, removed
// and selected; the counts and checks of the statistics task; the filter; the pane's height.
#include "BRKeywordsPane.h"

#include <QDropEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QQueue>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "BRGridController.h"
#include "BRKeywordsTableWidget.h"
#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IBRController.h"
#include "QVExploreHierarchicalKeywordsModel.h"
#include "QVExploreMetadataModel.h"
#include "QVExploreService.h"
#include "QVNaturalStringCompare.h"
#include "ZarvoPane.h"
#include "ZarvoScrollArea.h"
#include "ZarvoSearchEdit.h"
#include "ZarvoToolButton.h"

namespace {

// The catalogue's keywords now (empty without a catalogue).
QStringList PaneCatalogueKeywords() {
  QStringList keywords;
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return keywords;
  // The model copy and the service reference are both released here; the caller keeps nothing but
  // the list of strings.
  if (QVExploreHierarchicalKeywordsModel* model = service->metadataModel()->getHierarchicalKeywordsModelCopy()) {
    keywords = model->keywords();
    model->Release();
  }
  service->Release();
  return keywords;
}

// Brings the two spellings of a top-level path together: "Animals|", as stored on a row that was
// built from levels, becomes "Animals", the form used as key in fTopLevel and fExpanded.
QString PaneStripBar(const QString& keyword) {
  return keyword.endsWith(QLatin1Char('|')) ? keyword.left(keyword.size() - 1) : keyword;
}

}  // namespace

BRKeywordsPane::BRKeywordsPane(IBRController* controller, ZarvoScrollArea* scrollArea)
    : fController(controller),
      fLayout(new QVBoxLayout(this)),
      fFilter(new ZarvoSearchEdit(this)),
      fTree(new BRKeywordsTableWidget(this)) {
  setObjectName(QStringLiteral("BRKeywordsPane"));
  resize(234, 107);
  setAcceptDrops(true);
  setWindowTitle(tr("Keyword List"));
  setHeaderName(tr("Keywords"));
  fLayout->setObjectName(QStringLiteral("verticalLayout"));
  fLayout->setSpacing(2);
  fLayout->setContentsMargins(4, 4, 4, 4);
  fFilter->setObjectName(QStringLiteral("mFilter"));
  fTree->setObjectName(QStringLiteral("mKeywordsListWidget"));
  fLayout->addWidget(fFilter);
  fLayout->addWidget(fTree, 100);
  // The tree never scrolls itself: updateHeight() makes it as tall as its shown rows, and the
  // scroll area around it does the scrolling.
  fTree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fTree->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  fTree->setWordWrap(false);
  fTree->setHeaderHidden(true);
  fTree->setUniformRowHeights(true);
  fTree->setColumnCount(2);
  fTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  fTree->setDragEnabled(true);
  fTree->setDropIndicatorShown(true);
  fTree->setAcceptDrops(true);
  fTree->setDragDropMode(QAbstractItemView::DragDrop);
  // Fixed sections leave both column widths to updateColumnSizes(), which sets them again on each
  // resize and each new count.
  fTree->header()->setSectionResizeMode(QHeaderView::Fixed);
  fTree->header()->setStretchLastSection(false);
  fTree->setEnclosingScrollArea(scrollArea);
  // A click on a row leaves the keyboard where it was: Ctrl+A, Ctrl+Z and the rating keys keep
  // acting on the photos, not on the tree's rows.
  fTree->setFocusPolicy(Qt::NoFocus);
  connect(fTree, &QTreeWidget::itemDoubleClicked, this, &BRKeywordsPane::onItemDoubleClick);
  connect(fTree, &BRKeywordsTableWidget::rightClick, this, &BRKeywordsPane::onTableRightClick);
  connect(fTree, &QTreeWidget::itemChanged, this, &BRKeywordsPane::onItemChanged);
  connect(fTree, &BRKeywordsTableWidget::dropKeyword, this, &BRKeywordsPane::onDropKeyword);
  connect(fTree, &QTreeView::expanded, this, &BRKeywordsPane::onExpandSlot);
  connect(fTree, &QTreeView::collapsed, this, &BRKeywordsPane::onCollapseSlot);
  connect(fFilter, &QLineEdit::textChanged, this, &BRKeywordsPane::onSearch);
  fSearchTimer.setObjectName(QStringLiteral("mSearchTimer"));
  // Each keystroke restarts this single-shot timer, so the tree is rebuilt once, 400 ms after the
  // last change to the text.
  fSearchTimer.setInterval(400);
  fSearchTimer.setSingleShot(true);
  fModelRefreshTimer.setObjectName(QStringLiteral("mModelRefreshTimer"));
  // Requests that come less than a second apart restart the timer and end in one rebuild; the
  // statistics timer below works the same way.
  fModelRefreshTimer.setInterval(1000);
  fModelRefreshTimer.setSingleShot(true);
  fStatsRefreshTimer.setObjectName(QStringLiteral("mStatsRefreshTimer"));
  fStatsRefreshTimer.setInterval(1000);
  fStatsRefreshTimer.setSingleShot(true);
  connect(&fSearchTimer, &QTimer::timeout, this, &BRKeywordsPane::onSearchTimer);
  connect(&fModelRefreshTimer, &QTimer::timeout, this, &BRKeywordsPane::onModelRefresh);
  connect(&fStatsRefreshTimer, &QTimer::timeout, this, &BRKeywordsPane::onStatsRefresh);
  // The viewport is watched only while tracing is on; otherwise eventFilter() gets no paint events
  // from it.
  if (HMUtils::startupTraceEnabled()) {
    fRowTraceTimer.setSingleShot(true);
    fRowTraceTimer.setInterval(0);
    connect(&fRowTraceTimer, &QTimer::timeout, this, [this] { traceRows(); });
    fTree->viewport()->installEventFilter(this);
  }
}

BRKeywordsPane::~BRKeywordsPane() {
  // A count still running is the deactivation's to end; the frame goes with the pane.
  cancelStatsTask();
  QPointer<ZarvoPane> frame = fFrame;
  // The pane is taken out of the frame before the frame is deleted. As its child it would be
  // deleted a second time while its own destructor is still running.
  if (frame && parentWidget() == frame) setParent(nullptr);
  delete frame;
}

// Built on the first call and returned unchanged afterwards. Until then fSettings has no button,
// which is why traceRows() tests it.
ZarvoPane* BRKeywordsPane::frame() {
  if (fFrame) return fFrame;
  fFrame = new ZarvoPane();
  fFrame->setObjectName(QStringLiteral("BRKeywordsPaneFrame"));
  fFrame->setControlsWidget(this);
  // The header's settings button: add, export, import.
  auto* header = new QWidget();
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  fSettings = new ZarvoToolButton(header);
  fSettings->setObjectName(QStringLiteral("mKeywordsSettings"));
  fSettings->setText(QStringLiteral("\u2699"));
  fSettings->setToolTip(tr("Keyword Settings"));
  fSettings->setIconSize(QSize(19, 19));
  fSettings->setCheckable(false);
  row->addWidget(fSettings);
  connect(fSettings, &QToolButton::clicked, this, &BRKeywordsPane::onSettingsClicked);
  fFrame->setRightWidget(header);
  return fFrame;
}

// Fills the tree without a filter and leaves the height as it is; the result is 0 even when there
// is no catalogue.
int BRKeywordsPane::initialize() {
  initializeKeywordsTableModel(false, QString());
  return 0;
}

void BRKeywordsPane::deactivatePane() {
  // Stopped along with the task: a timer still pending would start a new count after the pane was
  // deactivated.
  fStatsRefreshTimer.stop();
  cancelStatsTask();
}

// ---- the tree ----

QTreeWidgetItem* BRKeywordsPane::makeTreeItem(const QString& name, const QString& path) const {
  // The row belongs to no tree yet, so the caller must insert it.
  auto* item = new QTreeWidgetItem(0);
  item->setText(kKeywordColumn, name);
  // The text holds just the last level, so the full path is kept beside it. Finding, selecting,
  // saving and tracing rows read this role.
  item->setData(kKeywordColumn, BRKeywordsTableWidget::kKeywordPathRole, path);
  item->setCheckState(kKeywordColumn, Qt::Unchecked);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsUserCheckable |
                 Qt::ItemIsEnabled);
  return item;
}

// Siblings are ordered without regard to letter case, and an equal name goes after those already
// there: among "ant" and "Cat", "bee" gets index 1 and "cat" gets 2.
int BRKeywordsPane::makeInsertIndex(QTreeWidgetItem* parent, const QString& name) const {
  const QString lower = name.toLower();
  int at = 0;
  const int count = parent->childCount();
  while (at < count && !(lower < parent->child(at)->text(kKeywordColumn).toLower())) ++at;
  return at;
}

// Top-level rows are compared by stored path and with letter case: among "Apple" and "apple",
// "Zebra" gets index 1, as capitals sort before small letters.
int BRKeywordsPane::makeTopLevelInsertIndex(const QString& path) const {
  int at = 0;
  const int count = fTree->topLevelItemCount();
  while (at < count &&
         !(path < fTree->topLevelItem(at)->data(kKeywordColumn, BRKeywordsTableWidget::kKeywordPathRole).toString()))
    ++at;
  return at;
}

// Reuses a child with exactly this text, so "a|b" and "a|b|c" share the row "b". The match
// respects letter case: "Cat" and "cat" become two rows.
QTreeWidgetItem* BRKeywordsPane::childFor(QTreeWidgetItem* parent, const QString& name, const QString& path) {
  for (int i = 0; i < parent->childCount(); ++i)
    if (parent->child(i)->text(kKeywordColumn) == name) return parent->child(i);
  QTreeWidgetItem* item = makeTreeItem(name, path);
  parent->insertChild(makeInsertIndex(parent, name), item);
  return item;
}

void BRKeywordsPane::initializeKeywordsTableModel(bool update, const QString& filter) {
  QStringList keywords = PaneCatalogueKeywords();
  if (!filter.isEmpty()) {
    const QString lower = filter.toLower();
    // The filter is looked for in the whole path, so "cat" keeps "Animals|Cat" and
    // "Animals|Cat|Tom". The rows above a match come back when its path is split below.
    keywords.erase(std::remove_if(keywords.begin(), keywords.end(),
                                  [&](const QString& k) { return !k.toLower().contains(lower); }),
                   keywords.end());
  }
  // Returns only when there is nothing to remove either; an empty list with rows still shown goes
  // on to clear them.
  if (fTopLevel.isEmpty() && keywords.isEmpty()) return;
  // Keeps the tree's signals from the pane's slots during the rebuild, so that onItemChanged and
  // the expand and collapse slots do not act on half-built rows.
  const QSignalBlocker blocker(fTree);
  // The map points at items that fTree->clear() deletes, so both are emptied together.
  fTopLevel.clear();
  fTree->clear();
  NaturalStringSort(keywords, Qt::CaseSensitive);
  for (const QString& keyword : std::as_const(keywords)) {
    const QStringList parts = keyword.split(QLatin1Char('|'));
    QTreeWidgetItem* current = fTopLevel.value(parts.first());
    if (!current) {
      // A root built here has a bar at the end of its path even when it is a plain keyword, while
      // addKeyword() stores a plain one without it. Compare such paths through PaneStripBar().
      current = makeTreeItem(parts.first(), parts.first() + QLatin1Char('|'));
      fTree->addTopLevelItem(current);
      fTopLevel.insert(parts.first(), current);
    }
    for (qsizetype i = 1; i < parts.size(); ++i) {
      // An empty level makes no row: "Animals|" gives the root alone.
      if (parts[i].isEmpty()) continue;
      current = childFor(current, parts[i], parts.mid(0, i + 1).join(QLatin1Char('|')));
    }
  }
  // The new rows start collapsed; the remembered paths open them again, and this must come before
  // the height is measured.
  restoreExpanded();
  if (update) updateHeight();
}

// Keeps the text in the filter field in force. A keyword the filter hides has no row, so it is not
// selected.
void BRKeywordsPane::reloadKeywords(const QString& keyword) {
  initializeKeywordsTableModel(true, fFilter->text());
  if (!keyword.isEmpty()) selectKeyword(keyword);
}

// Changes the tree alone, not the catalogue. A plain keyword that is already a root is not added
// twice.
void BRKeywordsPane::addKeyword(const QString& keyword) {
  if (keyword.contains(QLatin1Char('|'))) {
    addHierarchicalKeywordImpl(keyword);
  } else if (!fTopLevel.contains(keyword)) {
    const QSignalBlocker blocker(fTree);
    QTreeWidgetItem* item = makeTreeItem(keyword, keyword);
    fTree->insertTopLevelItem(makeTopLevelInsertIndex(keyword), item);
    fTopLevel.insert(keyword, item);
  }
  updateHeight();
}

// Adds just the levels that are missing: with "a|b" shown, "a|b|c" reuses two rows and makes one.
void BRKeywordsPane::addHierarchicalKeywordImpl(const QString& keyword) {
  const QStringList parts = keyword.split(QLatin1Char('|'));
  const QSignalBlocker blocker(fTree);
  QTreeWidgetItem* current = fTopLevel.value(parts.first());
  if (!current) {
    current = makeTreeItem(parts.first(), parts.first() + QLatin1Char('|'));
    fTree->insertTopLevelItem(makeTopLevelInsertIndex(keyword), current);
    fTopLevel.insert(parts.first(), current);
  }
  for (qsizetype i = 1; i < parts.size(); ++i) {
    if (parts[i].isEmpty()) continue;
    current = childFor(current, parts[i], parts.mid(0, i + 1).join(QLatin1Char('|')));
  }
}

// Walks down from the root one level at a time by exact text. Returns null when the root or a
// later level is missing.
QTreeWidgetItem* BRKeywordsPane::findItemForKeyword(const QString& keyword) const {
  const QString path = PaneStripBar(keyword);
  if (!path.contains(QLatin1Char('|'))) return fTopLevel.value(path);
  const QStringList parts = path.split(QLatin1Char('|'));
  QTreeWidgetItem* current = fTopLevel.value(parts.first());
  if (!current) return nullptr;
  for (qsizetype i = 1; i < parts.size(); ++i) {
    QTreeWidgetItem* next = nullptr;
    for (int c = 0; c < current->childCount() && !next; ++c)
      if (current->child(c)->text(kKeywordColumn) == parts[i]) next = current->child(c);
    // Stops at the deepest match, which the path test below then judges: looking for
    // "Animals|Cat|Tom" with no "Tom" ends at "Animals|Cat", the paths differ, and null is
    // returned.
    if (!next) break;
    current = next;
  }
  return current->data(kKeywordColumn, BRKeywordsTableWidget::kKeywordPathRole).toString() == path ? current : nullptr;
}

void BRKeywordsPane::removeKeywordFromTable(const QStringList& keywords) {
  const QSignalBlocker blocker(fTree);
  for (const QString& keyword : keywords) {
    const QString path = PaneStripBar(keyword);
    // Looked up afresh for each keyword: if a parent earlier in the list was deleted, its children
    // went with it and are simply not found here.
    QTreeWidgetItem* item = findItemForKeyword(path);
    if (!item) item = fTopLevel.value(path);
    if (!item) continue;
    // Roots leave the map before they are deleted, so no dangling pointer stays behind. For a
    // lower row the path is no key and nothing is removed.
    fTopLevel.remove(path);
    delete item;
  }
  updateHeight();
}

// Adds the row to the selection without clearing the rest, which lets setSelection() call it in a
// loop. Opening the rows above sends the expanded signal, so onExpandSlot() remembers them and
// adjusts the height.
void BRKeywordsPane::selectKeyword(const QString& keyword) {
  QTreeWidgetItem* item = findItemForKeyword(keyword);
  if (!item) return;
  for (QTreeWidgetItem* above = item->parent(); above; above = above->parent())
    if (!above->isExpanded()) above->setExpanded(true);
  item->setSelected(true);
  fTree->scrollToItem(item);
}

void BRKeywordsPane::setSelection(const QStringList& keywords) {
  for (const QString& keyword : keywords) selectKeyword(keyword);
}

// Gives the paths as stored, so a root may come out with a bar at its end, such as "Animals|".
QStringList BRKeywordsPane::getSelectedKeywords() const {
  QStringList paths;
  for (QTreeWidgetItem* item : fTree->selectedItems())
    paths.append(item->data(kKeywordColumn, BRKeywordsTableWidget::kKeywordPathRole).toString());
  return paths;
}

// Lists the rows root by root, breadth first, so a parent comes before its children: root a with
// children b and d, and c below b, gives a, b, d, c. Collapsed rows are included.
QList<QTreeWidgetItem*> BRKeywordsPane::allRows() const {
  QList<QTreeWidgetItem*> rows;
  for (int i = 0; i < fTree->topLevelItemCount(); ++i) {
    QQueue<QTreeWidgetItem*> queue;
    queue.enqueue(fTree->topLevelItem(i));
    while (!queue.isEmpty()) {
      QTreeWidgetItem* item = queue.dequeue();
      rows.append(item);
      for (int c = 0; c < item->childCount(); ++c) queue.enqueue(item->child(c));
    }
  }
  return rows;
}

// A path without a row stays in fExpanded, so rows hidden by a filter open again once it is
// lifted. Signals are blocked, so onExpandSlot() does not run and the caller must update the
// height.
void BRKeywordsPane::restoreExpanded() {
  const QSignalBlocker blocker(fTree);
  for (const QString& path : std::as_const(fExpanded))
    if (QTreeWidgetItem* item = findItemForKeyword(path)) item->setExpanded(true);
}

void BRKeywordsPane::saveState(QJsonObject& state) const {
  QJsonArray expanded;
  for (QTreeWidgetItem* item : allRows())
    if (item->isExpanded())
      expanded.append(PaneStripBar(item->data(kKeywordColumn, BRKeywordsTableWidget::kKeywordPathRole).toString()));
  state.insert(QStringLiteral("expanded"), expanded);
}

void BRKeywordsPane::restoreState(const QJsonObject& state) {
  // The saved list replaces the remembered one; a state without "expanded" leaves it empty. Rows
  // already open are not closed.
  fExpanded.clear();
  for (const QJsonValue& value : state.value(QStringLiteral("expanded")).toArray())
    if (value.isString()) fExpanded.append(value.toString());
  restoreExpanded();
  updateHeight();
}

// ---- counts and checks ----

void BRKeywordsPane::updateStats(const QList<QVExploreKey>& viewKeys, const QList<QVExploreKey>& selectedKeys) {
  // Both lists are kept for later recounts: onStatsRefresh() uses the same selection again, and
  // viewKeys() falls back on the view list when there is no grid.
  fViewKeys = viewKeys;
  fSelectedKeys = selectedKeys;
  // The running count is ended first, so fStatsTask refers to one task at most.
  cancelStatsTask();
  fStatsTask = new BRKeywordsStatsTask(fViewKeys, fSelectedKeys);
  // A task cancelled after it posted its answer still has that answer delivered: only the newest
  // request's is shown.
  const quint64 generation = ++fStatsGeneration;
  // The count runs on its own thread; the queued connection brings the answer to the pane's
  // thread, where the rows may be changed.
  connect(
      fStatsTask, &BRKeywordsStatsTask::keywordStatsReady, this,
      [this, generation](const BRKeywordsStats& stats) {
        if (generation == fStatsGeneration) onKeywordStatsReady(stats);
      },
      Qt::QueuedConnection);
  fStatsTask->start(QThread::InheritPriority);
}

// The order matters: the signal is cut off, the thread is told to stop and then waited for,
// because a QThread must not be destroyed while it runs. The caller is blocked until the task
// ends; without a task nothing happens.
void BRKeywordsPane::cancelStatsTask() {
  if (!fStatsTask) return;
  disconnect(fStatsTask, &BRKeywordsStatsTask::keywordStatsReady, this, nullptr);
  fStatsTask->cancel();
  fStatsTask->wait();
  fStatsTask->deleteLater();
  fStatsTask = nullptr;
}

QList<QVExploreKey> BRKeywordsPane::viewKeys() const {
  // The grid's photos as it shows them now (a listing may have grown since it was last counted).
  if (fController)
    if (BRGridController* grid = fController->gridController()) return grid->keys();
  return fViewKeys;
}

void BRKeywordsPane::selectionChanged() {
  const QList<QVExploreKey> selected = fController ? fController->getSelectedKeys(true) : QList<QVExploreKey>();
  {
    // The marks are cleared by code, not by a click, so itemChanged must not reach
    // onItemChanged(). The block ends the silence before the new count starts.
    const QSignalBlocker blocker(fTree);
    for (QTreeWidgetItem* item : allRows()) {
      // Cleared at once, since the count arrives later and the old marks would meanwhile describe
      // the former selection.
      item->setCheckState(kKeywordColumn, Qt::Unchecked);
      item->setData(1, Qt::DisplayRole, QVariant());
    }
  }
  updateStats(viewKeys(), selected);
}

void BRKeywordsPane::onKeywordStatsReady(const BRKeywordsStats& stats) {
  int largest = 0;
  {
    const QSignalBlocker blocker(fTree);
    // A row the result does not name is carried by none of the photos now: it is cleared rather
    // than left showing the marks of an earlier count.
    for (QTreeWidgetItem* item : allRows()) {
      item->setCheckState(kKeywordColumn, Qt::Unchecked);
      item->setData(1, Qt::DisplayRole, QVariant());
    }
    for (auto it = stats.constBegin(); it != stats.constEnd(); ++it) {
      QTreeWidgetItem* item = findItemForKeyword(it.key());
      // A counted keyword may have no row, for example while a filter hides it; it is then left
      // out of the largest count too.
      if (!item) continue;
      item->setData(1, Qt::DisplayRole, it.value().count);
      largest = std::max(largest, it.value().count);
      const int state = it.value().state;
      item->setCheckState(kKeywordColumn, state == _BRKeywordsStatsEntry::kAll    ? Qt::Checked
                                          : state == _BRKeywordsStatsEntry::kSome ? Qt::PartiallyChecked
                                                                                  : Qt::Unchecked);
    }
  }
  // Stored before updateColumnSizes(), which takes the width of the count column from it.
  fLargestCount = largest;
  fLastStats = stats;
  updateColumnSizes();
  if (HMUtils::startupTraceEnabled()) traceRows();
  // Sent last, when the marks, the stored statistics and the column widths all belong to the new
  // count.
  emit statsShown();
}

// The count column fits the largest number plus 30 pixels, and the names get the rest: in a tree
// 234 wide with a number 28 wide, 58 and 176. In a very narrow tree the name column stops at 0.
void BRKeywordsPane::updateColumnSizes() {
  const int w = QFontMetrics(fTree->font()).horizontalAdvance(QString::number(fLargestCount));
  fTree->setColumnWidth(1, w + 30);
  fTree->setColumnWidth(0, std::max(0, fTree->width() - w - 30));
}

void BRKeywordsPane::resizeEvent(QResizeEvent* event) {
  ZarvoPaneControlsWidget::resizeEvent(event);
  updateColumnSizes();
}

bool BRKeywordsPane::eventFilter(QObject* watched, QEvent* event) {
  // Traced after the paint, not within it: the trace lays the rows out.
  if (event->type() == QEvent::Paint && watched == fTree->viewport() && rowsPlace() != fTracedPlace)
    fRowTraceTimer.start();
  return ZarvoPaneControlsWidget::eventFilter(watched, event);
}

// Joins the viewport's screen position, height and scroll value into one text, so that a move, a
// resize or a scroll shows up as a difference.
QString BRKeywordsPane::rowsPlace() const {
  const QPoint at = fTree->viewport()->mapToGlobal(QPoint(0, 0));
  return QStringLiteral("%1 %2 %3 %4")
      .arg(at.x())
      .arg(at.y())
      .arg(fTree->viewport()->height())
      .arg(fTree->verticalScrollBar()->value());
}

void BRKeywordsPane::traceRows() const {
  // Laid out first, so that the places are those shown.
  fTree->doItemsLayout();
  fTracedPlace = rowsPlace();
  if (fSettings && fSettings->isVisible()) HMPlaceTrace::now(fSettings, QStringLiteral("keywords: settings"));
  for (QTreeWidgetItem* item : allRows()) {
    bool shown = true;
    int depth = 0;
    // One walk up gives both answers: the number of rows above is the depth, and a single
    // collapsed one among them means the row is not shown.
    for (QTreeWidgetItem* above = item->parent(); above; above = above->parent(), ++depth)
      shown = shown && above->isExpanded();
    if (!shown) continue;
    const Qt::CheckState check = item->checkState(kKeywordColumn);
    const char* state = check == Qt::Checked ? "all" : check == Qt::PartiallyChecked ? "some" : "none";
    const QRect box = fTree->checkRect(item);
    const QPoint at = fTree->viewport()->mapToGlobal(box.topLeft());
    const QVariant count = item->data(1, Qt::DisplayRole);
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("keywords: row %1 %2 %3 %4 %5 %6 %7 %8")
            .arg(depth)
            .arg(QLatin1String(state))
            .arg(count.isValid() ? count.toInt() : 0)
            .arg(at.x())
            .arg(at.y())
            .arg(box.width())
            .arg(box.height())
            .arg(PaneStripBar(item->data(kKeywordColumn, BRKeywordsTableWidget::kKeywordPathRole).toString())));
  }
}

// ---- height, filter and refreshes ----

int BRKeywordsPane::getHeight() const {
  // Adds the tree's margins and the heights of the rows whose parents are all open; rows below a
  // collapsed one count nothing.
  const QMargins margins = fTree->contentsMargins();
  int height = margins.top() + margins.bottom();
  for (QTreeWidgetItem* item : allRows()) {
    bool shown = true;
    for (QTreeWidgetItem* above = item->parent(); above && shown; above = above->parent()) shown = above->isExpanded();
    if (shown) height += fTree->calculateItemHeight(item);
  }
  return height;
}

void BRKeywordsPane::updateHeight() {
  const int needed = getHeight();
  // Read before the height is changed, because the pane grows or shrinks by the difference: 60
  // needed and 100 now passes on -40.
  const int now = fTree->height();
  // Leaves the height alone when there is nothing to measure or the tree is 1 pixel high.
  if (needed == 0 || now == 1) return;
  fTree->setFixedHeight(std::max(needed, 24));
  autoResizeHeightIncrement(needed - now);
}

void BRKeywordsPane::onSearch() { fSearchTimer.start(); }

void BRKeywordsPane::onSearchTimer() {
  const QString text = fFilter->text();
  // One character neither sets nor lifts a filter: after "ca", going back to "c" keeps the tree of
  // "ca", and only an emptied field restores the full one.
  if (text.size() >= 2) {
    fFilterApplied = true;
    // fFilterApplied, set above, spares a rebuild when the field is emptied without a filter
    // having been used.
    initializeKeywordsTableModel(true, text);
  } else if (text.isEmpty() && fFilterApplied) {
    fFilterApplied = false;
    initializeKeywordsTableModel(true, QString());
  }
}

void BRKeywordsPane::updatePhotoStats() { fStatsRefreshTimer.start(); }

void BRKeywordsPane::updateKeywordModel() { fModelRefreshTimer.start(); }

// The view's photos are asked for anew, while the selection is the one from the last count.
void BRKeywordsPane::onStatsRefresh() { updateStats(viewKeys(), fSelectedKeys); }

// Rebuilds under the current filter; the empty keyword means that no row is selected afterwards.
void BRKeywordsPane::onModelRefresh() { reloadKeywords(QString()); }

void BRKeywordsPane::onExpandSlot(const QModelIndex& index) {
  if (!index.isValid()) return;
  if (QTreeWidgetItem* item = fTree->itemFromIndex(index)) {
    const QString path = PaneStripBar(item->data(kKeywordColumn, BRKeywordsTableWidget::kKeywordPathRole).toString());
    // Each path is held once, without the bar at its end, the form restoreExpanded() looks up.
    if (!fExpanded.contains(path)) fExpanded.append(path);
  }
  updateHeight();
}

// Forgets only the collapsed row. Open rows below it stay in fExpanded, so they are still open
// when it is expanded again.
void BRKeywordsPane::onCollapseSlot(const QModelIndex& index) {
  if (!index.isValid()) return;
  if (QTreeWidgetItem* item = fTree->itemFromIndex(index))
    fExpanded.removeAll(PaneStripBar(item->data(kKeywordColumn, BRKeywordsTableWidget::kKeywordPathRole).toString()));
  updateHeight();
}
