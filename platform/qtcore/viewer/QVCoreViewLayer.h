// A tool layer of an image view: drawn over the photo in the order the layers were added, with a
// frame, visible and enabled states, an overlay image, the mappings of its view, and callbacks for
// the input that reaches it (mouse, keys, tablet, context menu) and for the image it is drawn over.
#pragma once

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <functional>

#include "CBaseCore.h"
#include "QVCoreViewController.h"

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QTabletEvent;
class QVCoreImage;
class QVCoreView;

class QVCoreViewLayer : public CBaseCore {
 public:
  // The input a layer is handed, top layer first; a callback that answers true keeps it from the
  // layers below.
  enum class Mouse { kPress, kMove, kRelease, kDoubleClick };
  using MouseCB = std::function<bool(QVCoreViewLayer* layer, Mouse kind, QMouseEvent* event)>;
  using KeyCB = std::function<bool(QVCoreViewLayer* layer, QKeyEvent* event)>;
  using TabletCB = std::function<bool(QVCoreViewLayer* layer, QTabletEvent* event)>;
  using ContextMenuCB = std::function<bool(QVCoreViewLayer* layer, QPointF point)>;
  // Called whenever the view composes the layer, with the provider's image the frame drawn was
  // made from (null before one is drawn).
  using UpdateOverlayImageCB = std::function<void(QVCoreImage* image)>;

  QVCoreViewLayer();
  QVCoreViewLayer(const QVCoreViewLayer&) = delete;
  QVCoreViewLayer& operator=(const QVCoreViewLayer&) = delete;

  // The layer's rectangle in view points; an empty frame covers the whole view.
  void setFrame(const QRectF& frame);
  QRectF frame() const { return fFrame; }
  // The part of the view the layer covers now (its frame, or the whole view).
  QRectF coveredRect() const;
  void setVisible(bool visible);
  bool visible() const { return fVisible; }
  // A disabled layer is drawn but handed no input.
  void setEnabled(bool enabled) { fEnabled = enabled; }
  bool enabled() const { return fEnabled; }

  // The controller the layer is on and its view (null while the layer is on none).
  QVCoreViewController* controller() const { return fController.data(); }
  QVCoreView* view() const;
  // View points to device pixels; view points to photo pixels at 100 %.
  QPointF pointToPix(QPointF point) const;
  QPointF localToWorld100(QPointF point) const;

  // The image drawn over the layer's frame (retained; null clears).
  void setOverlayImage(QVCoreImage* image);
  QVCoreImage* overlayImage() const { return fOverlay; }

  void setMouseCB(MouseCB callback) { fMouseCB = std::move(callback); }
  void setKeyPressCB(KeyCB callback) { fKeyPressCB = std::move(callback); }
  void setKeyReleaseCB(KeyCB callback) { fKeyReleaseCB = std::move(callback); }
  void setTabletCB(TabletCB callback) { fTabletCB = std::move(callback); }
  void setContextMenuCB(ContextMenuCB callback) { fContextMenuCB = std::move(callback); }
  void setUpdateOverlayImageCB(UpdateOverlayImageCB callback) { fOverlayCB = std::move(callback); }

  // --- What the view calls (the layer kinds replace them) ---
  // Draws the overlay image into the covered rectangle, after the overlay-image callback.
  virtual void draw(QPainter& painter, QVCoreImage* under);
  // Input: handed to the callback when the layer is enabled and the point lies in its cover.
  virtual bool mouseEvent(Mouse kind, QMouseEvent* event);
  virtual bool keyPressEvent(QKeyEvent* event);
  virtual bool keyReleaseEvent(QKeyEvent* event);
  virtual bool tabletEvent(QTabletEvent* event);
  virtual bool contextMenuEvent(QPointF point);

  // The controller's hold on the layer (its addToolLayer and removeToolLayer).
  void attachTo(QVCoreViewController* controller);
  void detachFrom(QVCoreViewController* controller);

 protected:
  ~QVCoreViewLayer() override;
  void redraw() const;
  const MouseCB& mouseCB() const { return fMouseCB; }

 private:
  QRectF fFrame;
  bool fVisible = true;
  bool fEnabled = true;
  QPointer<QVCoreViewController> fController;
  QVCoreImage* fOverlay = nullptr;
  QImage fOverlayPicture;  // the overlay image as the painter takes it, made when first drawn
  MouseCB fMouseCB;
  KeyCB fKeyPressCB;
  KeyCB fKeyReleaseCB;
  TabletCB fTabletCB;
  ContextMenuCB fContextMenuCB;
  UpdateOverlayImageCB fOverlayCB;
};
