// A tool layer: its states, mappings, overlay image and the input handed to its callbacks.
#include "QVCoreViewLayer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTabletEvent>

#include "QVCoreImage.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVPreviewPicture.h"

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
  return fController ? fController->localToWorld100(point) : QPointF();
}

void QVCoreViewLayer::setOverlayImage(QVCoreImage* image) {
  if (image == fOverlay) return;
  if (image) image->AddRef();
  if (fOverlay) fOverlay->Release();
  fOverlay = image;
  fOverlayPicture = QImage();
  redraw();
}

void QVCoreViewLayer::draw(QPainter& painter, QVCoreImage* under) {
  if (fOverlayCB) fOverlayCB(under);
  if (!fOverlay || fOverlay->isEmpty()) return;
  if (fOverlayPicture.isNull() && QVPreviewPicture::fromImage(fOverlay->image(), &fOverlayPicture) != 0) return;
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(coveredRect(), fOverlayPicture);
  painter.restore();
}

bool QVCoreViewLayer::mouseEvent(Mouse kind, QMouseEvent* event) {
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
  if (fController != controller) return;
  redraw();
  fController = nullptr;
}
