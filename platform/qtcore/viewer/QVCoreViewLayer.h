// A layer of an image view: an image layer draws its own provider's photo into its frame at its
// magnification and centre (the compare view lays one per photo), a tool layer is drawn over the
// photo; both have a frame, visible and enabled states, user data, an overlay image, the mappings
// of their view, and callbacks for their input and for the image they are drawn over.
#pragma once

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QRectF>

#include <functional>

#include "CBaseCore.h"
#include "QVCoreViewController.h"
#include "QVCoreViewDataProvider.h"

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QTabletEvent;
class QVCoreImage;
class QVCoreView;
class QVCoreViewDataProvider;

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

  // --- An image layer's photo ---
  // The provider drawn into the frame (one reference kept; null: none).
  void setDataProvider(QVCoreViewDataProvider* provider);
  QVCoreViewDataProvider* dataProvider() const { return fProvider.get(); }
  // The magnification the photo is drawn at, in device pixels (0 fits it into the frame; others
  // clamped to 0.01 ... 4), and the frame's centre in normalised photo coordinates (clamped to 0..1).
  void setMagnification(float magnification);
  float magnification() const { return fMagnification; }
  void setCenterRI(QPointF center);
  QPointF centerRI() const { return fCenterRI; }
  // The caller's own value (a compare item), never touched.
  void setUserData(void* data) { fUserData = data; }
  void* userData() const { return fUserData; }
  // The size of the provider's image drawn last (a mip level), empty before.
  QSize lastLevelSize() const { return fLevelSize; }

  // The image drawn over the layer's frame (retained; null clears). Set from the layer's own
  // callback it is drawn by the paint under way, which asks for no other.
  void setOverlayImage(QVCoreImage* image);
  QVCoreImage* overlayImage() const { return fOverlay; }
  // Instead of an image, a 32-bit picture (RGB32 or premultiplied ARGB32; another format clears
  // it) drawn over the frame: at one pixel per device pixel when it has the cover's size there, a
  // plain copy, the painter's fastest draw. Setting either clears the other; a picture set from
  // the layer's own callback is drawn by the paint under way, as an image is.
  void setOverlayPicture(const QImage& picture);
  const QImage& overlayPicture() const { return fOverlayGiven; }

  void setMouseCB(MouseCB callback) { fMouseCB = std::move(callback); }
  void setKeyPressCB(KeyCB callback) { fKeyPressCB = std::move(callback); }
  void setKeyReleaseCB(KeyCB callback) { fKeyReleaseCB = std::move(callback); }
  void setTabletCB(TabletCB callback) { fTabletCB = std::move(callback); }
  void setContextMenuCB(ContextMenuCB callback) { fContextMenuCB = std::move(callback); }
  void setUpdateOverlayImageCB(UpdateOverlayImageCB callback) { fOverlayCB = std::move(callback); }

  // --- What the view calls (the layer kinds replace them) ---
  // Draws the overlay image into the covered rectangle, after the overlay-image callback.
  virtual void draw(QPainter& painter, QVCoreImage* under);
  // Whether a draw would leave the screen as it is: no overlay image or picture and no callback
  // that could set one (a kind that draws marks of its own answers for them). Under such a layer
  // a pan step moves the frame the view shows at once, before a frame for the new place is made.
  virtual bool drawsNothing() const;
  // Input: handed to the callback when the layer is enabled and the point lies in its cover.
  virtual bool mouseEvent(Mouse kind, QMouseEvent* event);
  virtual bool keyPressEvent(QKeyEvent* event);
  virtual bool keyReleaseEvent(QKeyEvent* event);
  virtual bool tabletEvent(QTabletEvent* event);
  virtual bool contextMenuEvent(QPointF point);

  // The controller's hold on the layer (its addToolLayer and removeToolLayer, addImageLayer and
  // removeImageLayer).
  void attachTo(QVCoreViewController* controller);
  void detachFrom(QVCoreViewController* controller);

 protected:
  ~QVCoreViewLayer() override;
  void redraw() const;
  const MouseCB& mouseCB() const { return fMouseCB; }

 private:
  friend class QVCoreView;
  QRectF fFrame;
  QVRef<QVCoreViewDataProvider> fProvider;
  float fMagnification = 0.0f;
  QPointF fCenterRI{0.5, 0.5};
  void* fUserData = nullptr;
  // The provider's image as the painter takes it, and what it was made from.
  QImage fPicture;
  const void* fPictureSource = nullptr;
  uint64_t fPictureGeneration = 0;
  _QVRectF fPictureExtent{0, 0, 0, 0};  // where that level lies on the photo, in its pixels
  float fPictureScale = 1.0f;           // and its scale (the image's own)
  // The level whose picture a pool thread is making (meanwhile the previous level's picture of
  // the same render is drawn in its place, else the level's own rows).
  const void* fPendingSource = nullptr;
  uint64_t fPendingGeneration = 0;
  QSize fLevelSize;
  QRect fOpaque;  // the points this paint's background fill left for the layer to cover
  bool fVisible = true;
  bool fEnabled = true;
  QPointer<QVCoreViewController> fController;
  QVCoreImage* fOverlay = nullptr;
  QImage fOverlayPicture;  // the overlay image as the painter takes it, made when first drawn
  QImage fOverlayGiven;    // the overlay picture set
  bool fInOverlayCB = false;
  MouseCB fMouseCB;
  KeyCB fKeyPressCB;
  KeyCB fKeyReleaseCB;
  TabletCB fTabletCB;
  ContextMenuCB fContextMenuCB;
  UpdateOverlayImageCB fOverlayCB;
};
