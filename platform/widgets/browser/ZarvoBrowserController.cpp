// The grid controller: construction, scene and keys, settings, and the grids' virtual hooks.
#include "ZarvoBrowserController.h"

#include <QGraphicsScene>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include <mutex>
#include <shared_mutex>
#include <vector>

#include "BrowserItem.h"
#include "QVSelection.h"
#include "QVSelectionFactory.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserItemEditHandler.h"
#include "ZarvoBrowserModel.h"
#include "ZarvoBrowserModelItem.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoKeyMimeType.h"

namespace {

// The cells' label font loaded (its engine made, the usual glyphs drawn) before the grid shows:
// otherwise the first label of the first paint pays for it, inside the first screen.
void BrowserControllerLoadLabelFont(const QFont& font) {
  // The picture is thrown away; what stays is the font engine and its cached glyphs. Two draws are
  // made because eliding to 8 pixels leaves hardly any characters: the first goes through eliding
  // and aligned layout, the second draws the full sample.
  QImage scratch(QSize(8, 8), QImage::Format_ARGB32_Premultiplied);
  scratch.fill(Qt::transparent);
  QPainter painter(&scratch);
  painter.setFont(font);
  const QString sample = QStringLiteral("0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ._-");
  painter.drawText(QRectF(0, 0, 8, 8), Qt::AlignCenter, painter.fontMetrics().elidedText(sample, Qt::ElideMiddle, 8));
  painter.drawText(QPointF(0, 8), sample);
}

// The raster engine hands a gradient, a blend or a line of 96 rows or more to the global thread
// pool in pieces and waits for them, and the pool starts its threads at the first such paint.
// When that is the grid's first paint (its scroll bar's groove), the preview workers decode by
// then, and each new thread's stack waits on the address-space lock their page faults hold: 15
// to 40 ms inside the first screen. One tall gradient here starts them before the grid shows
// (they stay while used; the pool lets a thread go after 30 s idle). Nothing is drawn anywhere.
void BrowserControllerStartPaintThreads() {
  // 1024 rows lie well above the 96 from which the work is split, while a width of 16 pixels keeps
  // the fill itself cheap.
  QImage scratch(QSize(16, 1024), QImage::Format_ARGB32_Premultiplied);
  scratch.fill(Qt::transparent);
  QPainter painter(&scratch);
  painter.fillRect(scratch.rect(), QLinearGradient(0, 0, 16, 0));
}

}  // namespace

// Sets up the layout, selection and graphics scene first, which need no view, and hooks into the
// view last. A null view is allowed: the methods that need one test fView and return.
ZarvoBrowserController::ZarvoBrowserController(int mode, int arg, ZarvoGraphicsView* view, ZarvoBrowserModel* model,
                                               QObject* parent, bool oneRow)
    : QObject(parent),
      fMode(mode),
      fArg(arg),
      fView(view),
      fModel(model),
      fTheme(ZarvoBrowserTheme::createDefaultTheme()) {
  fLayout.setOneRow(oneRow);
  fLayout.setCellSize(QSize(kDefaultCellSide, kDefaultCellSide));
  // The render context holds its own copy of the cell size. Wherever the layout's size is set it
  // must be copied again, read back from the layout so that both agree on the value the layout
  // took.
  fRenderContext.cellSize = fLayout.cellSize();
  // The factory comes with a reference that is given back two lines below; the selection it made
  // is held until the destructor releases it.
  QVSelectionFactory* factory = QVSelectionFactory::sharedInstanceAddRef();
  fSelection = factory->createSelection(QVSelectionFactory::kDescriptionOwn);
  factory->Release();

  fGraphicsScene = new QGraphicsScene(this);
  // Cells move whenever the grid scrolls; a few hundred need no spatial index.
  fGraphicsScene->setItemIndexMethod(QGraphicsScene::NoIndex);
  fGraphicsScene->setBackgroundBrush(fTheme.background);
  BrowserControllerLoadLabelFont(fTheme.font);
  BrowserControllerStartPaintThreads();
  // A single shot lets a burst of scheduleRefreshGrid calls end in one updateGrid: each start() on
  // a running timer restarts it, so the last delay counts.
  fRefreshTimer.setSingleShot(true);
  connect(&fRefreshTimer, &QTimer::timeout, this, [this] { updateGrid(false); });
  if (fView) {
    fView->setScene(fGraphicsScene);
    // Qt sends a scroll area's mouse and drop events to its viewport but key events to the view
    // itself, so the filter goes on both. detachView must take both off again.
    fView->viewport()->installEventFilter(this);
    fView->installEventFilter(this);
    fView->viewport()->setAcceptDrops(true);
    fView->setAcceptDrops(true);
    if (oneRow) {
      fView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      fView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
      fView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      fView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    // Only the bar of the scrolling direction is followed. The subclass hook scrollBarMovedSelf
    // runs before the new positions are scheduled.
    QScrollBar* bar = oneRow ? fView->horizontalScrollBar() : fView->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
      scrollBarMovedSelf(value);
      schedulePositions(false);
    });
    connect(fView, &ZarvoGraphicsView::viewportResized, this, [this] { schedulePositions(true); });
    connect(fView, &ZarvoGraphicsView::viewDestroying, this, [this] { detachView(); });
    // The ratio is cut to a whole number and is at least 1: 1.5 gives 1, 2.75 gives 2.
    // refreshDevicePixelRatio must round the same way, or it would see a change where there is
    // none.
    fRenderContext.devicePixelRatio = std::max(1, static_cast<int>(fView->devicePixelRatioF()));
  }
}

void ZarvoBrowserController::refreshDevicePixelRatio() {
  if (!fView) return;
  const int ratio = std::max(1, static_cast<int>(fView->devicePixelRatioF()));
  if (ratio == fRenderContext.devicePixelRatio) return;
  // The context is changed before the signal goes out, so a receiver that reads renderContext()
  // already finds the new ratio.
  fRenderContext.devicePixelRatio = ratio;
  updateView();
  emit devicePixelRatioChanged(ratio);
}

ZarvoBrowserController::~ZarvoBrowserController() {
  // This has to come before detachView, which sets fView to null. A view that shows another scene
  // by now keeps it.
  if (fView && fView->scene() == fGraphicsScene) fView->setScene(nullptr);
  detachView();
  {
    // The maps are emptied under the exclusive lock before the cells are deleted, so a thread that
    // looks up a cell under the shared lock finds none rather than a deleted one.
    std::unique_lock<std::shared_mutex> locker(fItemMapLock);
    fBound.clear();
    fFree.clear();
  }
  delete fGraphicsScene;  // deletes the cells
  fGraphicsScene = nullptr;
  if (fScene) fScene->Release();
  if (fEditHandler) fEditHandler->Release();
  if (fSelection) fSelection->Release();
}

// Runs when the view announces its destruction and again from the destructor; the second call
// finds fView null and does nothing. After it the controller can live on without a view.
void ZarvoBrowserController::detachView() {
  if (!fView) return;
  fView->viewport()->removeEventFilter(this);
  fView->removeEventFilter(this);
  disconnect(fView->verticalScrollBar(), nullptr, this, nullptr);
  disconnect(fView->horizontalScrollBar(), nullptr, this, nullptr);
  disconnect(fView, nullptr, this, nullptr);
  fView = nullptr;
}

// Scene and keys.

void ZarvoBrowserController::setScene(ZarvoBrowserControllerScene* scene, bool resetScroll) {
  // The new reference is taken before the old one is dropped, so setting the scene already held
  // cannot destroy it in between.
  if (scene) scene->AddRef();
  if (fScene) fScene->Release();
  fScene = scene;
  fKeys = scene ? scene->keys() : QList<QVExploreKey>();
  fKeyIndex.clear();
  fKeyIndexValid = false;
  fRequestedRows = 0;
  // Bound cells are filed by index, and the indices now mean other keys, so all are unbound before
  // the layout gets the new count.
  unbindAll();
  fLayout.setCount(static_cast<int>(fKeys.size()));
  // The scene is laid out before any scrolling, because a scroll bar clamps its value to its range
  // and that range follows the scene's size.
  layoutScene();
  if (fView) {
    QScrollBar* bar = fLayout.isOneRow() ? fView->horizontalScrollBar() : fView->verticalScrollBar();
    if (resetScroll) bar->setValue(0);
    const QVExploreKey container = currentContainerKey();
    // This comes after the reset, so a remembered child wins over the return to the start. A
    // container with nothing remembered, or a child no longer in the grid, gives index -1 and
    // leaves the scroll position alone.
    if (fKeepVisible && container.isValid()) {
      const int index = indexOfKey(fRememberedChildren.value(container));
      if (index >= 0) scrollToIndex(index);
    }
  }
  updatePositions(false);
}

void ZarvoBrowserController::buildKeyIndex() const {
  // The index is built at the first lookup after a change, so setScene and rekey only mark it
  // invalid. It is filled without a lock even in const calls, so lookups belong on the thread that
  // changes the keys. If a key occurs twice, its last position wins.
  if (fKeyIndexValid) return;
  fKeyIndex.clear();
  fKeyIndex.reserve(fKeys.size());
  for (int i = 0; i < fKeys.size(); ++i) fKeyIndex.insert(fKeys.at(i), i);
  fKeyIndexValid = true;
}

int ZarvoBrowserController::indexOfKey(const QVExploreKey& key) const {
  if (!key.isValid()) return -1;
  buildKeyIndex();
  return fKeyIndex.value(key, -1);
}

QVExploreKey ZarvoBrowserController::keyAt(int index) const {
  return index >= 0 && index < fKeys.size() ? fKeys.at(index) : QVExploreKey();
}

QVExploreKey ZarvoBrowserController::getItemAtPosition(const QPoint& point) const {
  if (!fView) return QVExploreKey();
  // The point goes from viewport to scene coordinates, which include the scrolling. keyAt turns an
  // index outside the keys into an unset key.
  return keyAt(fLayout.indexAt(fView->mapToScene(point)));
}

ZarvoBrowserModelItem* ZarvoBrowserController::modelItemAt(int index) const {
  if (!fScene) return nullptr;
  // The bound is that of the scene's flat model, not of fKeys; the pointer returned is the scene's
  // and carries no reference for the caller.
  const auto& items = fScene->getFlatModel();
  return index >= 0 && static_cast<size_t>(index) < items.size() ? items[static_cast<size_t>(index)] : nullptr;
}

void ZarvoBrowserController::reinitGrid() {
  unbindAll();
  updateGrid(true);
}

void ZarvoBrowserController::updateGrid(bool fullReset) {
  if (fullReset) unbindAll();
  layoutScene();
  updatePositions(false);
  updateView();
}

void ZarvoBrowserController::updateView() {
  if (fView) fView->viewport()->update();
}

void ZarvoBrowserController::setColumnsFillWidth(bool fill) {
  if (fColumnsFillWidth == fill) return;
  fColumnsFillWidth = fill;
  updateGrid(false);
}

void ZarvoBrowserController::setFillRowHeight(int height) {
  // A negative height becomes 0, which computeRowsAndColumns reads as square cells.
  height = std::max(0, height);
  if (fFillRowHeight == height) return;
  fFillRowHeight = height;
  updateGrid(false);
}

void ZarvoBrowserController::setCellsFillHeight(bool fill) {
  if (fCellsFillHeight == fill) return;
  fCellsFillHeight = fill;
  updateGrid(false);
}

void ZarvoBrowserController::computeRowsAndColumns() {
  if (!fView) return;
  QSize viewport = fView->viewport()->size();
  fLayout.setViewportSize(viewport);
  if (fCellsFillHeight && fLayout.isOneRow() && viewport.height() > 0 &&
      fLayout.cellSize() != QSize(viewport.height(), viewport.height())) {
    // The cell in the strip's middle, kept there once the scene has its new width (layoutScene).
    const int middle = fLayout.indexAt(QPointF(scrollOffset().x() + viewport.width() / 2, 0));
    // A middle cell already waiting to be restored is kept: after a second height change before it
    // is used, the scroll offset may still belong to the earlier cell size and would point at
    // another cell.
    if (middle >= 0 && fStripMiddle < 0) fStripMiddle = middle;
    fLayout.setCellSize(QSize(viewport.height(), viewport.height()));
    fRenderContext.cellSize = fLayout.cellSize();
  }
  if (fColumnsFillWidth && fLayout.fixedColumns() > 0 && !fLayout.isOneRow() && viewport.width() > 0) {
    // The division rounds down so that the columns never exceed the width: 1000 pixels in 6
    // columns give cells of 166 and leave 4 pixels over. With a fill height of 24 the cells are
    // 166 by 24, without one 166 by 166.
    const int side = std::max(1, viewport.width() / fLayout.fixedColumns());
    const int height = fFillRowHeight > 0 ? fFillRowHeight : side;
    if (side != fLayout.cellSize().width() || height != fLayout.cellSize().height()) {
      fLayout.setCellSize(QSize(side, height));
      fRenderContext.cellSize = fLayout.cellSize();
    }
  }
  // A grid taller than its view is about to show its scroll bar, which narrows the viewport: the
  // columns are counted for that width at once, so that the first screen is laid out, bound and
  // painted once, not first for the width without the bar.
  QScrollBar* bar = fView->verticalScrollBar();
  // The width is left as it is where the bar cannot change the column count or takes no room: a
  // strip, a fixed column count, a bar policy other than as-needed, a bar already shown (the
  // viewport is narrowed by then), or a style whose bars float over the contents.
  if (fLayout.isOneRow() || fLayout.fixedColumns() > 0 || fView->verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded ||
      bar->isVisibleTo(fView) || fView->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, bar))
    return;
  // The product is taken in 64 bits, since 20 million rows of 160 pixels make 3.2 billion, more
  // than an int holds.
  if (static_cast<qint64>(numRows()) * fLayout.cellSize().height() <= viewport.height()) return;
  int extent = bar->sizeHint().width();
  // Styles that frame only the contents put a gap between viewport and bar, which is lost to the
  // cells as well.
  if (fView->style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, fView))
    extent += fView->style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, fView);
  // With a bar of 14 pixels a viewport of 970 becomes 956: room for six cells of 160 turns into
  // room for five.
  viewport.setWidth(std::max(1, viewport.width() - extent));
  fLayout.setViewportSize(viewport);
}

// The requested rows are a minimum: 3 laid out and 5 requested give 5. setScene sets the request
// back to 0.
int ZarvoBrowserController::numRows() const { return std::max(fLayout.rows(), fRequestedRows); }

void ZarvoBrowserController::scheduleRefreshGrid(int ms) { fRefreshTimer.start(std::max(0, ms)); }

QString ZarvoBrowserController::displayProfile() const {
  // The caller gets a copy made under the lock, so it stays valid while another thread sets a new
  // profile.
  std::lock_guard<std::mutex> locker(fProfileLock);
  return fRenderContext.displayProfile;
}

void ZarvoBrowserController::setDisplayProfile(const QString& profile) {
  std::lock_guard<std::mutex> locker(fProfileLock);
  fRenderContext.displayProfile = profile;
}

void ZarvoBrowserController::setCellSize(const QSize& size) {
  fLayout.setCellSize(size);
  fRenderContext.cellSize = fLayout.cellSize();
  updateGrid(false);
}

void ZarvoBrowserController::setTheme(const ZarvoBrowserTheme& theme) {
  fTheme = theme;
  if (fGraphicsScene) fGraphicsScene->setBackgroundBrush(fTheme.background);
  BrowserControllerLoadLabelFont(fTheme.font);
  updateView();
}

void ZarvoBrowserController::setEditHandler(ZarvoBrowserItemEditHandler* handler) {
  // As in setScene, the reference is taken first, so passing the current handler again is
  // harmless.
  if (handler) handler->AddRef();
  if (fEditHandler) fEditHandler->Release();
  fEditHandler = handler;
  std::shared_lock<std::shared_mutex> locker(fItemMapLock);
  // A shared lock is enough because the cells change but the map does not. as_const matters here:
  // a plain loop could detach the hash, which is a write to it. The free cells are updated too, so
  // none in the pool is left with the previous handler.
  for (BrowserItem* item : std::as_const(fBound)) item->setEditHandler(handler);
  for (BrowserItem* item : fFree) item->setEditHandler(handler);
}

void ZarvoBrowserController::setLabelOptions(int top, int bottom, int tooltip, int right) {
  // The values are also kept, because configureBrowserItem reads them for cells set up later; the
  // loop below reaches only those bound now.
  fLabelOptions[kZarvoLabelPlaceTop] = top;
  fLabelOptions[kZarvoLabelPlaceBottom] = bottom;
  fLabelOptions[kZarvoLabelPlaceTooltip] = tooltip;
  fLabelOptions[kZarvoLabelPlaceRight] = right;
  std::shared_lock<std::shared_mutex> locker(fItemMapLock);
  for (BrowserItem* item : std::as_const(fBound)) {
    item->setLabelOptions(top, bottom, tooltip, right);
    if (fCellTextEnabled) item->updateText(true);
  }
}

void ZarvoBrowserController::setLabelVisibility(int top, int bottom, int right) {
  // The tooltip place has no visibility of its own, so its entry is left untouched, and
  // configureBrowserItem skips index 2 for the same reason.
  fLabelShow[kZarvoLabelPlaceTop] = top;
  fLabelShow[kZarvoLabelPlaceBottom] = bottom;
  fLabelShow[kZarvoLabelPlaceRight] = right;
  std::shared_lock<std::shared_mutex> locker(fItemMapLock);
  for (BrowserItem* item : std::as_const(fBound)) item->setLabelVisibility(top, bottom, right);
}

void ZarvoBrowserController::rememberVisibleChild(const QVExploreKey& container, const QVExploreKey& child) {
  // The child is recorded even while keep-visible is off; setScene decides whether to use it. A
  // later child replaces the earlier one for the same container.
  if (container.isValid()) fRememberedChildren.insert(container, child);
}

bool ZarvoBrowserController::isContainer(const QVExploreKey& key) const {
  return fModel && key.isValid() && fModel->isContainer(key);
}

QMimeData* ZarvoBrowserController::mimeDataForKeys(const QList<QVExploreKey>& keys) {
  // The caller owns the returned data, unless it hands it on to a drag, which then does.
  auto* data = new QMimeData();
  ZarvoKeyMimeType::constructMimePayload(data, keys);
  return data;
}

// The grids' hooks.

int ZarvoBrowserController::updatePreviewCacheHints(bool) { return 0; }

void ZarvoBrowserController::finishItemInit(BrowserItem* item, ZarvoBrowserModelItem*) { item->finishInit(); }

void ZarvoBrowserController::loadMetadataOptions() {}

int ZarvoBrowserController::updateForModelChanges() {
  std::shared_lock<std::shared_mutex> locker(fItemMapLock);
  for (BrowserItem* item : std::as_const(fBound)) {
    if (fCellTextEnabled) item->updateText(true);
    item->update();
  }
  return 0;
}

void ZarvoBrowserController::setNumColumns(int n) {
  // At least 1, because computeRowsAndColumns divides by this count and takes only a positive one
  // as fixed. Passing 0 therefore gives one column, not an automatic count.
  fLayout.setFixedColumns(std::max(1, n));
  updateGrid(false);
}

void ZarvoBrowserController::activate() {
  // Here and in deactivate the flag changes before the model is told, so isActive() gives the new
  // state to whatever the model sets off.
  fActive = true;
  if (fModel) fModel->activate();
}

void ZarvoBrowserController::deactivate() {
  fActive = false;
  if (fModel) fModel->deactivate();
}

void ZarvoBrowserController::setBrowserItemMetaData(BrowserItem* item, bool scheduleUpdate) {
  if (item && scheduleUpdate) item->update();
}

void ZarvoBrowserController::configureBrowserItem(BrowserItem* item, ZarvoBrowserModelItem*) {
  item->setEditHandler(fEditHandler);
  // The literal indices must match the places setLabelOptions writes: top, bottom, tooltip, right.
  // Options go in before the text is updated, in the same order as there.
  item->setLabelOptions(fLabelOptions[0], fLabelOptions[1], fLabelOptions[2], fLabelOptions[3]);
  item->setLabelVisibility(fLabelShow[0], fLabelShow[1], fLabelShow[3]);
  if (fCellTextEnabled) item->updateText(false);
  setBrowserItemMetaData(item, false);
}

void ZarvoBrowserController::scrollBarMovedSelf(int) {}

void ZarvoBrowserController::rekey(const QVExploreKey& oldKey, const QVExploreKey& newKey) {
  // The scene is told even when the grid holds no such key; the rest is skipped in that case.
  if (fScene) fScene->rekey(oldKey, newKey);
  bool changed = false;
  for (QVExploreKey& key : fKeys) {
    if (key == oldKey) {
      key = newKey;
      changed = true;
    }
  }
  if (!changed) return;
  // The key keeps its position and the count is the same, so the lookup index is rebuilt but no
  // new layout is needed.
  fKeyIndexValid = false;
  if (fSelection) fSelection->rekey(oldKey, newKey);
  {
    // The lists and sets are changed together under one exclusive lock, so a reader never finds a
    // key in the list that the set lacks. The lock is released before the item-map lock is taken;
    // the two are not nested here.
    std::unique_lock<std::shared_mutex> locker(fVisibleLock);
    for (QVExploreKey& key : fVisibleKeys) {
      if (key == oldKey) key = newKey;
    }
    if (fVisibleSet.remove(oldKey)) fVisibleSet.insert(newKey);
    for (QVExploreKey& key : fLookAheadKeys) {
      if (key == oldKey) key = newKey;
    }
    if (fLookAheadSet.remove(oldKey)) fLookAheadSet.insert(newKey);
  }
  // The cells' keys change under the exclusive lock (workers look cells up by key under the
  // shared one); the rest of the binding runs outside it, as the layout's does.
  std::vector<BrowserItem*> renamed;
  {
    std::unique_lock<std::shared_mutex> locker(fItemMapLock);
    for (BrowserItem* item : std::as_const(fBound)) {
      if (item->key() != oldKey) continue;
      item->assignKey(item->index(), newKey);
      renamed.push_back(item);
    }
  }
  for (BrowserItem* item : renamed) item->bind(item->index(), newKey, fLayout.cellRect(item->index()));
}

void ZarvoBrowserController::rightClickSlot(QPoint globalPos) { emit rightClicked(globalPos); }

void ZarvoBrowserController::shiftRightClickSlot(QPoint) {}
