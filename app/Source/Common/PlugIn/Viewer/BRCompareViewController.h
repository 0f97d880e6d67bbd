// The compare view's layers: one per compared photo, laid out in a grid that fills the view, each
// drawing its item's provider at its own magnification and centre, the most-selected one framed;
// and their zoom, pan, smooth zoom and input, linked across the photos while pan and zoom are locked.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QTimer>

#include <map>
#include <vector>

#include "CBaseCore.h"
#include "QVExploreKey.h"

class BRCompareController;
class BRCompareViewItem;
class BRCompareViewItems;
class BRCompareViewLayer;
class QKeyEvent;
class QMouseEvent;
class QNativeGestureEvent;
class QVCoreView;
class QVCoreViewController;
class QWheelEvent;
class ZarvoButton;
class ZarvoCheckBox;

class BRCompareViewController : public QObject, public CBaseCore {
  Q_OBJECT

 public:
  // The inset of a cell on each side, in points.
  static constexpr float kInset = 5.0f;
  static constexpr float kToggleMag = 0.5f;
  static constexpr float kMaxMag = 4.0f;

  BRCompareViewController(BRCompareController* controller, ZarvoCheckBox* lockPanZoom, ZarvoButton* matchAll);

  // --- Layout and layers (BRCompareViewController.cpp) ---
  void setView(QVCoreView* view);
  QVCoreView* view() const { return fView.data(); }
  QVCoreViewController* viewController() const { return fViewCtl; }
  // Takes the item set (retained; null empties the view) and lays out one layer per item.
  void setCompareItems(BRCompareViewItems* items);
  BRCompareViewItems* compareItems() const { return fItems; }
  void clearViewContents();
  void activate();
  void deactivate();
  bool active() const { return fActive; }
  void setNeedsDisplay(bool needsDisplay = false);
  void setBackgroundColor(const QColor& color);
  void setDisplayProfileName(const QString& name);
  const QString& displayProfileName() const { return fDisplayProfileName; }
  // The grid cell of a position, inset, in pixels; it also stores the rows and columns.
  QRectF frameForPositionIndex(int index, int count);
  // The grid position under a point in pixels; -1 off the grid or on its left or top edge.
  int indexForPoint(QPointF pixels) const;
  QSizeF calcMaxViewSize() const;
  int columnCount() const { return fColumns; }
  int rowCount() const { return fRows; }
  int compareLayerCount() const;
  BRCompareViewLayer* layerAt(int index) const;
  BRCompareViewLayer* layerForExploreKey(const QVExploreKey& key) const;
  BRCompareViewLayer* mostSelectedLayer() const;
  bool isMostSelected(const BRCompareViewLayer* layer) const;
  BRCompareViewItem* itemForLayer(const BRCompareViewLayer* layer) const;
  BRCompareViewLayer* hitLayer(QPointF pixels) const;
  // Lays out the layers for the items.
  void updateLayerState();
  // The clipping and focus masks, written by the compare controller.
  bool clippingMaskEnabled = false;
  bool focusPeakingEnabled = false;
  void applyMasks();

  // --- Zoom, pan and input (BRCompareViewControllerZoom.cpp) ---
  float calcFitMagForLayer(const BRCompareViewLayer* layer) const;
  float screenMagForLayer(const BRCompareViewLayer* layer) const;
  float calcFitMagForMostSelectedLayer() const;
  // The magnification of a photo linked to reference when reference is at mag: the same zoom
  // relative to each one's fit, within 0.01 ... 4 (mag itself for photos that fit alike; 0, fit, stays 0).
  float linkedMag(const BRCompareViewLayer* layer, const BRCompareViewLayer* reference, float mag) const;
  void zoomToMag(BRCompareViewLayer* layer, float mag, bool smooth);
  void zoomToMagUpdate(BRCompareViewLayer* layer, float mag, bool display);
  void zoomToFit(BRCompareViewLayer* layer, bool smooth);
  void zoomIn(BRCompareViewLayer* layer, bool smooth);
  void zoomOut(BRCompareViewLayer* layer, bool smooth);
  void zoomInSelectedLayer(bool smooth);
  void zoomOutSelectedLayer(bool smooth);
  void zoomToFitSelectedLayer(bool smooth);
  void zoomToMagSelectedLayer(float mag, bool smooth);
  void panBy(BRCompareViewLayer* layer, qreal dxPixels, qreal dyPixels);
  void setLayerCenterRI(BRCompareViewLayer* layer, QPointF center);
  // Whether a gesture on the most-selected photo goes to all: the lock differs from Shift.
  bool shouldApplyToAllLayers(Qt::KeyboardModifiers modifiers) const;
  std::vector<BRCompareViewLayer*> getCompareLayers(Qt::KeyboardModifiers modifiers) const;
  void smoothZoomBegin(bool fromSlider);
  void smoothZoomChangedScale(float scale);
  void smoothZoomChangedMag(float mag);
  void smoothZoomEnd();
  void smoothZoomToMag(BRCompareViewLayer* layer, float mag);
  void smoothZoomToMagPoint(BRCompareViewLayer* layer, float mag, QPointF pointRI);
  void deactivateSmoothZoomLayers();
  bool lockPanZoom() const { return fLockPanZoom; }
  bool animationRunning() const { return fAnimationTimer.isActive(); }

  // The view's input while active (the controller is its delegate through an event filter).
  bool mousePressEvent(QMouseEvent* event);
  bool mouseMoveEvent(QMouseEvent* event);
  bool mouseReleaseEvent(QMouseEvent* event);
  bool mouseDoubleClickEvent(QMouseEvent* event);
  bool keyPressEvent(QKeyEvent* event);
  bool keyReleaseEvent(QKeyEvent* event);
  bool wheelEvent(QWheelEvent* event);
  bool nativeGestureEvent(QNativeGestureEvent* event);
  void viewDidResize();

 public slots:
  void onLockPanZoomCheckBox(bool on);
  void onSyncButton();
  void onZoomToMagAnimate();

 signals:
  void layoutChanged(int count, int columns);

 protected:
  ~BRCompareViewController() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Announces each layer whose quality, magnification or place changed (test tooling).
  void traceLayers();
  void requestImage(BRCompareViewLayer* layer);
  void setModelPanZoomStateFromMag(BRCompareViewLayer* layer, float mag);
  void updateCursorForMag(float mag);
  void updateCursorForLayer(BRCompareViewLayer* layer);
  void finishSmoothZoom(BRCompareViewLayer* layer);
  void zoomLinkedLayersToStop(bool in, bool smooth);
  // The layer a gesture's scale is of: the most-selected one while it zooms, else the first.
  const BRCompareViewLayer* smoothZoomReference() const;
  QPointF pointToPix(QPointF point) const;

  QPointer<BRCompareController> fController;
  QPointer<QVCoreView> fView;
  QVCoreViewController* fViewCtl = nullptr;
  QPointer<ZarvoCheckBox> fLockCheckBox;
  QString fDisplayProfileName;
  int fRows = 0;
  int fColumns = 0;
  BRCompareViewItems* fItems = nullptr;
  std::vector<BRCompareViewItem*> fSortedItems;
  QColor fBackgroundColor = Qt::black;
  std::map<int, BRCompareViewLayer*> fLayerByIndex;
  bool fMouseDown = false;
  bool fDragged = false;
  QPointF fLastMousePos;
  QPointF fPressPos;
  bool fSpaceHeld = false;
  bool fSpaceDown = false;
  bool fLockPanZoom = false;
  bool fActive = false;
  bool fGestureZoom = false;
  QTimer fAnimationTimer;
};
