// The compare view's layout: the grid of cells, one layer per item bound by key (a photo that
// stays keeps its layer, magnification and centre), activation, and the trace of each layer.
#include "BRCompareViewController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <mutex>
#include <cmath>
#include <memory>

#include "BRCompareController.h"
#include "BRCompareViewItem.h"
#include "BRCompareViewItems.h"
#include "BRCompareViewLayer.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewDataProvider.h"
#include "QVTheme.h"
#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"

BRCompareViewController::BRCompareViewController(BRCompareController* controller, ZarvoCheckBox* lockPanZoom,
                                                 ZarvoButton* matchAll)
    : fController(controller), fLockCheckBox(lockPanZoom) {
  fViewCtl = new QVCoreViewController(this);
  fViewCtl->setMaxMagnification(kMaxMag);
  if (matchAll) connect(matchAll, &QAbstractButton::clicked, this, &BRCompareViewController::onSyncButton);
  if (lockPanZoom) {
    connect(lockPanZoom, &QAbstractButton::clicked, this, &BRCompareViewController::onLockPanZoomCheckBox);
    fLockPanZoom = lockPanZoom->isChecked();
  }
  // The timer fires once per start, so each further animation frame needs a new start.
  fAnimationTimer.setSingleShot(true);
  fAnimationTimer.setTimerType(Qt::PreciseTimer);
  connect(&fAnimationTimer, &QTimer::timeout, this, &BRCompareViewController::onZoomToMagAnimate);
}

BRCompareViewController::~BRCompareViewController() {
  // These pointers are borrowed from fItems, so they are dropped before the set is released.
  fSortedItems.clear();
  if (fView) fView->removeEventFilter(this);
  // The loop runs over a copy because removing a layer changes the list itself.
  for (QVCoreViewLayer* layer : QVector<QVCoreViewLayer*>(fViewCtl->imageLayers())) fViewCtl->removeImageLayer(layer);
  if (fItems) fItems->Release();
  fItems = nullptr;
}

void BRCompareViewController::setView(QVCoreView* view) {
  if (fView) fView->removeEventFilter(this);
  fView = view;
  fViewCtl->setView(view);
  if (view) view->setBackgroundColor(fBackgroundColor);
  // The filter is installed only while active; a view set earlier gets it from activate.
  if (view && fActive) view->installEventFilter(this);
}

void BRCompareViewController::setBackgroundColor(const QColor& color) {
  fBackgroundColor = color;
  if (fView) fView->setBackgroundColor(color);
}

void BRCompareViewController::setDisplayProfileName(const QString& name) {
  if (name == fDisplayProfileName) return;
  fDisplayProfileName = name;
  fViewCtl->setDisplayProfileName(name);
  setNeedsDisplay(false);
}

void BRCompareViewController::setNeedsDisplay(bool) {
  if (fView) fView->setNeedsDisplay(true);
}

QPointF BRCompareViewController::pointToPix(QPointF point) const { return fView ? fView->pointToPix(point) : point; }

QSizeF BRCompareViewController::calcMaxViewSize() const {
  if (!fView) return {};
  const QPointF p = fView->pointToPix(QPointF(fView->width(), fView->height()));
  return QSizeF(p.x(), p.y());
}

QRectF BRCompareViewController::frameForPositionIndex(int index, int count) {
  const QSizeF size = calcMaxViewSize();
  const double W = size.width(), H = size.height();
  if (count < 1 || !(W > 0) || !(H > 0)) return {};
  const double s = fView ? fView->devicePixelRatioF() : 1.0;
  // The side of a square cell if the view's area were shared equally. The shorter axis is rounded
  // and the longer one takes the quotient rounded up, so rows times columns is never below count.
  // With 1200 x 800 pixels and 5 photos the side is about 438, the height holds 1.83 cells,
  // rounded to 2 rows, and (5 + 1) / 2 gives 3 columns.
  const double side = std::sqrt(W * H / count);
  const double c0 = W / side, r0 = H / side;
  int rows, columns;
  if (r0 > c0) {
    // A very tall view could round to no column: at least one is kept.
    columns = std::max(1, int(std::lround(c0)));
    rows = (count + columns - 1) / columns;
  } else {
    rows = std::max(1, int(std::lround(r0)));
    columns = (count + rows - 1) / rows;
  }
  fRows = rows;
  fColumns = columns;
  // Cells fill row by row: with 3 columns, index 4 is row 1, column 1.
  const int row = index / columns, column = index - columns * row;
  const double cw = W / columns, ch = H / rows;
  const QRectF cell(column * cw, row * ch, cw, ch);
  // The inset is in points and the cell in pixels, hence the scale.
  const double inset = kInset * s;
  return cell.adjusted(inset, inset, -inset, -inset);
}

// Relies on the rows and columns stored by the last layout. In a 1200 x 800 view with 2 rows of 3,
// the point (500, 450) is column 1, row 1, so index 4. The result can name an empty cell of the
// last row, for which layerAt gives null.
int BRCompareViewController::indexForPoint(QPointF pixels) const {
  if (!fView || fRows < 1 || fColumns < 1 || pixels.x() <= 0 || pixels.y() <= 0) return -1;
  const QSizeF size = calcMaxViewSize();
  const int column = int(pixels.x() / (size.width() / fColumns));
  const int row = int(pixels.y() / (size.height() / fRows));
  return column + fColumns * row;
}

int BRCompareViewController::compareLayerCount() const { return fViewCtl->imageLayers().size(); }

BRCompareViewLayer* BRCompareViewController::layerAt(int index) const {
  auto it = fLayerByIndex.find(index);
  return it == fLayerByIndex.end() ? nullptr : it->second;
}

BRCompareViewLayer* BRCompareViewController::layerForExploreKey(const QVExploreKey& key) const {
  for (QVCoreViewLayer* layer : fViewCtl->imageLayers()) {
    auto* compare = static_cast<BRCompareViewLayer*>(layer);
    // The bound test matters: a layer whose photo has left still holds its old key.
    if (compare->bound && compare->key == key) return compare;
  }
  return nullptr;
}

// The item is borrowed from the current set, so the pointer must not be kept across
// setCompareItems. An unbound layer or an index beyond the items gives null.
BRCompareViewItem* BRCompareViewController::itemForLayer(const BRCompareViewLayer* layer) const {
  if (!layer || !layer->bound || layer->index < 0 || layer->index >= int(fSortedItems.size())) return nullptr;
  return fSortedItems[size_t(layer->index)];
}

BRCompareViewLayer* BRCompareViewController::mostSelectedLayer() const {
  for (size_t i = 0; i < fSortedItems.size(); ++i)
    if (fSortedItems[i]->mostSelected) return layerAt(int(i));
  return nullptr;
}

bool BRCompareViewController::isMostSelected(const BRCompareViewLayer* layer) const {
  BRCompareViewItem* item = itemForLayer(layer);
  return item && item->mostSelected;
}

BRCompareViewLayer* BRCompareViewController::hitLayer(QPointF pixels) const {
  const qreal dpr = fView ? fView->devicePixelRatioF() : 1.0;
  for (QVCoreViewLayer* layer : fViewCtl->imageLayers())
    if (layer->visible() && layer->enabled() && layer->frame().contains(pixels / dpr))
      return static_cast<BRCompareViewLayer*>(layer);
  return nullptr;
}

void BRCompareViewController::setCompareItems(BRCompareViewItems* items) {
  // Retained before the old set is released, so that passing the same set again can't free it in
  // between.
  if (items) items->AddRef();
  if (fItems) fItems->Release();
  fItems = items;
  fSortedItems.clear();
  // The sorted list has to be filled before updateLayerState, which takes both the count and the
  // grid positions from it.
  if (items) items->itemsSortedByIndex(fSortedItems);
  updateLayerState();
  setNeedsDisplay(false);
}

void BRCompareViewController::clearViewContents() {
  for (QVCoreViewLayer* layer : fViewCtl->imageLayers()) layer->setOverlayImage(nullptr);
  setNeedsDisplay(false);
}

// Works in passes: hide all layers and unbind those whose photo has left, add layers until there
// is one per item, bind and place them, then remove what stayed hidden. Visibility doubles as the
// mark that an item claimed the layer in this run. It can be called again at any change of items
// or size; magnifications and centres survive in the bound layers.
void BRCompareViewController::updateLayerState() {
  fLayerByIndex.clear();
  const QVector<QVCoreViewLayer*> layers = fViewCtl->imageLayers();
  for (QVCoreViewLayer* base : layers) {
    auto* layer = static_cast<BRCompareViewLayer*>(base);
    layer->setVisible(false);
    layer->setEnabled(false);
    // With no item set this test is skipped, and the last pass unbinds and removes the layers
    // instead.
    if (layer->bound && fItems && !fItems->find(layer->key)) {
      layer->bound = false;
      // A running zoom belongs to the photo that left; it is cleared so that the layer's next
      // photo doesn't inherit it.
      layer->smoothZoom.deactivate();
      layer->setDataProvider(nullptr);
    }
  }
  const int n = int(fSortedItems.size());
  for (int i = compareLayerCount(); i < n; ++i) {
    auto* layer = new BRCompareViewLayer();
    fViewCtl->addImageLayer(layer);
    // Gives up the creating reference, leaving the layer to the view controller's list.
    layer->Release();
  }
  const qreal dpr = fView ? fView->devicePixelRatioF() : 1.0;
  const QColor accent = QVTheme::color(QVTheme::ACCENT_COLOR);
  for (int i = 0; i < n; ++i) {
    BRCompareViewItem* item = fSortedItems[size_t(i)];
    // Looked up by key and not by position: a photo that moves from index 2 to 0 keeps its layer
    // and zoom, and only its index and frame change.
    BRCompareViewLayer* layer = layerForExploreKey(item->key);
    if (!layer)
      for (QVCoreViewLayer* base : fViewCtl->imageLayers()) {
        auto* free = static_cast<BRCompareViewLayer*>(base);
        // Only unbound layers may be taken, so a layer still owned by a later item in the list is
        // not stolen.
        if (!free->bound) {
          layer = free;
          layer->bound = true;
          // Zero stands for the fit, so a new photo starts fitted and centred. The traced values
          // go back to -1 so that those of the layer's previous photo don't count as already
          // announced.
          layer->mag = 0;
          layer->centerRI = QPointF(0.5, 0.5);
          layer->panZoomState = 0;
          layer->tracedQuality = -1;
          layer->tracedMag = -1;
          break;
        }
      }
    if (!layer) continue;
    layer->key = item->key;
    layer->index = i;
    fLayerByIndex[i] = layer;
    layer->setVisible(true);
    layer->setEnabled(true);
    const QRectF frame = frameForPositionIndex(i, n);
    // The cell comes in pixels, while the layer's frame is in points.
    layer->setFrame(QRectF(frame.topLeft() / dpr, frame.size() / dpr));
    // An unchanged provider is not set again, so a relayout leaves the source of a photo that
    // stays alone.
    if (layer->dataProvider() != item->docCtrlr()) layer->setDataProvider(item->docCtrlr());
    layer->setMagnification(layer->mag);
    layer->setCenterRI(layer->centerRI);
    layer->highlighted = item->mostSelected;
    layer->highlightWidthPx = 6.0 * dpr;
    layer->highlightColor = accent;
  }
  // Surplus layers go.
  for (QVCoreViewLayer* base : QVector<QVCoreViewLayer*>(fViewCtl->imageLayers())) {
    auto* layer = static_cast<BRCompareViewLayer*>(base);
    // A hidden layer was claimed by no item above, so it isn't in fLayerByIndex either and can be
    // removed without leaving an entry behind.
    if (!layer->bound || !layer->visible()) {
      layer->bound = false;
      fViewCtl->removeImageLayer(layer);
    }
  }
  if (n == 0) {
    // frameForPositionIndex isn't called without items, so the old grid is cleared here;
    // indexForPoint then gives -1.
    fRows = fColumns = 0;
  }
  if (HMUtils::startupTraceEnabled() && fActive && n > 0)
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("compare: layout %1 columns %2").arg(n).arg(fColumns));
  emit layoutChanged(n, fColumns);
  traceLayers();
}

// The layer's mag and centerRI fields hold the wanted state. Change them first, then call this to
// pass them on to the drawing side.
void BRCompareViewController::requestImage(BRCompareViewLayer* layer) {
  if (!layer) return;
  layer->setMagnification(layer->mag);
  layer->setCenterRI(layer->centerRI);
  traceLayers();
}

void BRCompareViewController::traceLayers() {
  if (!HMUtils::startupTraceEnabled() || !fActive || !fView) return;
  // The copies drawn from carry no load state: the controller's own items do.
  std::unique_lock<std::recursive_mutex> lock;
  // Held for the whole loop, because the item pointers found below belong to the controller's
  // shared set. Without a controller the lock stays empty.
  if (fController) lock = std::unique_lock<std::recursive_mutex>(fController->itemsLock());
  for (const auto& [index, layer] : fLayerByIndex) {
    BRCompareViewItem* shown = itemForLayer(layer);
    // The shown copy serves as the fallback when the controller has no item set.
    BRCompareViewItem* item = shown && fController && fController->items() ? fController->items()->find(shown->key) : shown;
    if (!item) continue;
    const float mag = screenMagForLayer(layer);
    const QRectF frame = layer->frame();
    const QRect global(fView->mapToGlobal(frame.topLeft().toPoint()), frame.size().toSize());
    // A layer is announced only when something changed. The tolerance of 0.0005 is half the last
    // digit printed, so smaller changes in magnification are passed over.
    if (item->loadedQuality == layer->tracedQuality && std::fabs(mag - layer->tracedMag) < 0.0005f &&
        global == layer->tracedRect)
      continue;
    layer->tracedQuality = item->loadedQuality;
    layer->tracedMag = mag;
    layer->tracedRect = global;
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("compare: layer %1 %2 %3 %4 %5 quality %6 mag %7 %8")
                                             .arg(index)
                                             .arg(global.x())
                                             .arg(global.y())
                                             .arg(global.width())
                                             .arg(global.height())
                                             .arg(item->loadedQuality)
                                             .arg(double(mag), 0, 'f', 3)
                                             .arg(item->path));
  }
}

void BRCompareViewController::applyMasks() {
  fViewCtl->setShowClipping(clippingMaskEnabled);
  // The clipping mask wins when both are enabled.
  fViewCtl->setShowFocusPeaking(!clippingMaskEnabled && focusPeakingEnabled);
  setNeedsDisplay(false);
}

void BRCompareViewController::activate() {
  if (fView && fView->controller() != fViewCtl) fViewCtl->setView(fView);
  fLockPanZoom = HMSettings::sharedInstance()->browseCompareViewLockPanZoom();
  // setChecked doesn't emit clicked, the signal connected in the constructor, so restoring the
  // setting doesn't run onLockPanZoomCheckBox.
  if (fLockCheckBox) fLockCheckBox->setChecked(fLockPanZoom);
  fActive = true;
  fViewCtl->activate();
  if (fView) {
    fView->removeEventFilter(this);
    fView->installEventFilter(this);
    fView->setBackgroundColor(fBackgroundColor);
  }
  // Shows the layers again that deactivate hid. It runs after fActive is set, since traceLayers
  // does nothing while inactive.
  updateLayerState();
  setNeedsDisplay(false);
}

// The layers are hidden but stay bound, with their magnifications and centres, so activating again
// with the same items brings back the same view.
void BRCompareViewController::deactivate() {
  for (QVCoreViewLayer* layer : fViewCtl->imageLayers()) {
    layer->setVisible(false);
    layer->setEnabled(false);
  }
  if (fView) fView->removeEventFilter(this);
  fAnimationTimer.stop();
  // Stopping the timer alone would leave the layers marked as zooming, and zoomToMagStart refuses
  // to start in that state.
  deactivateSmoothZoomLayers();
  fActive = false;
  // A press still held is forgotten, so the next activation doesn't begin in the middle of a drag.
  fMouseDown = fDragged = false;
  setNeedsDisplay(false);
}

void BRCompareViewController::viewDidResize() {
  if (fSortedItems.empty()) return;
  updateLayerState();
  setNeedsDisplay(false);
}

// Handlers that return true keep the event from the view; false lets the view process it as well.
bool BRCompareViewController::eventFilter(QObject* watched, QEvent* event) {
  if (watched != fView || !fActive) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      return mousePressEvent(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
      return mouseMoveEvent(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
      return mouseReleaseEvent(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonDblClick:
      return mouseDoubleClickEvent(static_cast<QMouseEvent*>(event));
    case QEvent::KeyPress:
      return keyPressEvent(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
      return keyReleaseEvent(static_cast<QKeyEvent*>(event));
    case QEvent::Wheel:
      return wheelEvent(static_cast<QWheelEvent*>(event));
    case QEvent::NativeGesture:
      return nativeGestureEvent(static_cast<QNativeGestureEvent*>(event));
    case QEvent::Resize:
      // A filter sees the event before the view does, so the layout is put off to the event loop's
      // next turn. Using this as the context cancels the call if the controller is destroyed
      // first.
      QTimer::singleShot(0, this, [this] { viewDidResize(); });
      return false;
    default:
      return false;
  }
}
