// A tool layer: its states, mappings, overlay image and the input handed to its callbacks.
#include "QVCoreViewLayer.h"

#include <QMouseEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QTabletEvent>

#include "QVCoreImage.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVImage.h"
#include "QVPreviewPicture.h"

// Keeps a layer's state, paints its overlay and filters its input. The overlay is either a
// reference-counted image or a QImage picture, and setting one clears the other. A draw runs the
// overlay callback first, so that what it sets is painted at once. Input reaches a callback only
// while the layer is enabled and, for events with a position, only inside the covered rectangle.
QVCoreViewLayer::QVCoreViewLayer() = default;

QVCoreViewLayer::~QVCoreViewLayer() {
  if (fOverlay) fOverlay->Release();
}

QVCoreView* QVCoreViewLayer::view() const { return fController ? fController->view() : nullptr; }

void QVCoreViewLayer::redraw() const {
  if (QVCoreView* v = view()) v->update();
}

void QVCoreViewLayer::setFrame(const QRectF& frame) {
  if (frame == fFrame) return;
  fFrame = frame;
  redraw();
}

QRectF QVCoreViewLayer::coveredRect() const {
  if (!fFrame.isEmpty()) return fFrame;
  QVCoreView* v = view();
  // Without a frame or a view the rectangle is empty and contains no point, so positioned input is
  // refused.
  return v ? QRectF(v->rect()) : QRectF();
}

void QVCoreViewLayer::setVisible(bool visible) {
  if (visible == fVisible) return;
  fVisible = visible;
  redraw();
}

QPointF QVCoreViewLayer::pointToPix(QPointF point) const {
  QVCoreView* v = view();
  return v ? v->pointToPix(point) : point;
}

QPointF QVCoreViewLayer::localToWorld100(QPointF point) const {
  // Without a controller the answer is (0, 0), whereas pointToPix hands the point back unchanged.
  return fController ? fController->localToWorld100(point) : QPointF();
}

void QVCoreViewLayer::setOverlayImage(QVCoreImage* image) {
  // The second test matters for null: with a picture set fOverlay is already null, yet the picture
  // must still be cleared.
  if (image == fOverlay && fOverlayGiven.isNull()) return;
  if (image) image->AddRef();
  if (fOverlay) fOverlay->Release();
  fOverlay = image;
  fOverlayPicture = QImage();
  fOverlayGiven = QImage();
  // Set from the layer's own callback, the overlay is drawn by the paint under way: no other.
  if (!fInOverlayCB) redraw();
}

void QVCoreViewLayer::setOverlayPicture(const QImage& picture) {
  const bool drawable =
      picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32_Premultiplied;
  const QImage given = drawable ? picture : QImage();
  // Equal cache keys mean the same picture data. Pixels are not compared, so an equal picture made
  // separately counts as new.
  if (!fOverlay && given.cacheKey() == fOverlayGiven.cacheKey() && given.isNull() == fOverlayGiven.isNull()) return;
  if (fOverlay) fOverlay->Release();
  fOverlay = nullptr;
  fOverlayPicture = QImage();
  fOverlayGiven = given;
  if (!fInOverlayCB) redraw();
}

bool QVCoreViewLayer::drawsNothing() const { return !fOverlayCB && !fOverlay && fOverlayGiven.isNull(); }

void QVCoreViewLayer::draw(QPainter& painter, QVCoreImage* under) {
  if (fOverlayCB) {
    // Without the flag, a callback that sets a new overlay at each paint would make every paint
    // ask for the next.
    fInOverlayCB = true;
    fOverlayCB(under);
    fInOverlayCB = false;
  }
  const QRectF cover = coveredRect();
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  // The cover in device pixels: 400 x 300 points at a ratio of 1.5 give 600 x 450, the size an
  // overlay needs to be drawn unscaled.
  const QSize device = (cover.size() * dpr).toSize();
  if (!fOverlayGiven.isNull()) {
    if (fOverlayGiven.size() == device) {
      // Its ratio is set once: setting it on a shared picture copies the pixels.
      if (fOverlayGiven.devicePixelRatio() != dpr) fOverlayGiven.setDevicePixelRatio(dpr);
      painter.drawImage(cover.topLeft(), fOverlayGiven);
      return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(cover, fOverlayGiven, QRectF(fOverlayGiven.rect()));
    painter.restore();
    return;
  }
  if (!fOverlay || fOverlay->isEmpty()) return;
  QImage direct;
  if (fOverlay->width() == device.width() && fOverlay->height() == device.height() &&
      QVPreviewPicture::view(fOverlay->image(), &direct)) {
    // An overlay of the cover's size in device pixels: one image pixel per screen pixel, drawn
    // from the image's own rows (no copy, no scaling).
    direct.setDevicePixelRatio(dpr);
    painter.drawImage(cover.topLeft(), direct);
    // The picture drawn borrows the image's rows, so the buffer is unlocked only after the draw.
    QVImageUnlockBuffer(fOverlay->image());
    return;
  }
  // Converted at the first draw that needs it and kept until a setter clears it.
  if (fOverlayPicture.isNull() && QVPreviewPicture::fromImage(fOverlay->image(), &fOverlayPicture) != 0) return;
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(cover, fOverlayPicture);
  painter.restore();
}

bool QVCoreViewLayer::mouseEvent(Mouse kind, QMouseEvent* event) {
  // The test holds for every kind: a move or release outside the cover is not handed over, even in
  // a drag begun inside it.
  if (!fEnabled || !fMouseCB || !coveredRect().contains(event->position())) return false;
  return fMouseCB(this, kind, event);
}

bool QVCoreViewLayer::keyPressEvent(QKeyEvent* event) { return fEnabled && fKeyPressCB && fKeyPressCB(this, event); }

bool QVCoreViewLayer::keyReleaseEvent(QKeyEvent* event) {
  return fEnabled && fKeyReleaseCB && fKeyReleaseCB(this, event);
}

bool QVCoreViewLayer::tabletEvent(QTabletEvent* event) {
  if (!fEnabled || !fTabletCB || !coveredRect().contains(event->position())) return false;
  return fTabletCB(this, event);
}

bool QVCoreViewLayer::contextMenuEvent(QPointF point) {
  if (!fEnabled || !fContextMenuCB || !coveredRect().contains(point)) return false;
  return fContextMenuCB(this, point);
}

void QVCoreViewLayer::attachTo(QVCoreViewController* controller) {
  fController = controller;
  redraw();
}

void QVCoreViewLayer::detachFrom(QVCoreViewController* controller) {
  // A controller the layer is no longer on must not detach it from its present one.
  if (fController != controller) return;
  // Asked for before the controller is cleared, since redraw finds the view through it.
  redraw();
  fController = nullptr;
}
