// The compare view's zoom and pan: each photo's magnification and centre, the click toggle, the
// space bar, the wheel, drags linked across the photos while pan and zoom are locked (Shift acts
// the other way), the match button, the animated zooms and the input passed to the controller.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "BRCompareController.h"
#include "BRCompareViewController.h"
#include "BRCompareViewItem.h"
#include "BRCompareViewLayer.h"
#include "HMSettings.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewZoomStopMgr.h"

namespace {

// Keeps a magnification and a centre for each photo and turns mouse, key, wheel and gesture input
// into changes of them. A stored magnification of 0 stands for fit; screenMagForLayer gives the
// number drawn. Handlers take the most-selected photo or the linked set, convert zooms with
// linkedMag and store them in zoomToMagUpdate, at once or through a smooth zoom. The mouse and
// space handlers branch on panZoomState: 0 at or below fit, 1 at the toggle zoom or after a drag,
// 2 at other zooms or during a drag. A gesture needs smoothZoomBegin before its changes and
// smoothZoomEnd after them.
constexpr float kWheelStep = 0.05f;
// Delay between animation frames in milliseconds, about 60 frames a second; an animation's first
// frame is started with a delay of 0 instead.
constexpr int kAnimationMs = 16;

}  // namespace

// Fit is the smaller of the two side ratios in device pixels, capped at 1 so that a small photo is
// not enlarged. A frame of 800 x 600 at a pixel ratio of 2 and a photo of 6000 x 4000 give
// 1600/6000 = 0.267 and 1200/4000 = 0.3, so 0.267. Without a layer, a view or a photo size the
// answer is 1.
float BRCompareViewController::calcFitMagForLayer(const BRCompareViewLayer* layer) const {
  if (!layer) return 1.0f;
  const QSizeF photo = layer->photoSize();
  if (photo.isEmpty() || !fView) return 1.0f;
  const qreal dpr = fView->devicePixelRatioF();
  const QRectF frame = layer->frame();
  return float(std::min({frame.width() * dpr / photo.width(), frame.height() * dpr / photo.height(), 1.0}));
}

// Resolves a stored 0 to the fit of the moment, so a fitted photo follows changes of its frame or
// of the pixel ratio.
float BRCompareViewController::screenMagForLayer(const BRCompareViewLayer* layer) const {
  if (!layer) return 1.0f;
  return layer->mag != 0 ? layer->mag : calcFitMagForLayer(layer);
}

// Scales a zoom by the ratio of the two fits, so photos of different pixel sizes look equally
// large against their frames. With a fit of 0.2 here and 0.4 for the reference, 1.0 becomes 1.0 *
// (0.2 / 0.4) = 0.5. A 0 passes through, so fit stays fit.
float BRCompareViewController::linkedMag(const BRCompareViewLayer* layer, const BRCompareViewLayer* reference,
                                         float mag) const {
  if (mag == 0 || !layer || !reference || layer == reference) return mag;
  // A photo not loaded yet has no fit of its own to keep a zoom relative to.
  if (layer->photoSize().isEmpty() || reference->photoSize().isEmpty()) return mag;
  const float own = calcFitMagForLayer(layer), theirs = calcFitMagForLayer(reference);
  // Equal fits return the zoom untouched, which keeps kToggleMag exact for the comparison in
  // setModelPanZoomStateFromMag. The second test prevents a division by zero.
  if (own == theirs || theirs <= 0) return mag;
  return std::clamp(mag * (own / theirs), 0.01f, kMaxMag);
}

float BRCompareViewController::calcFitMagForMostSelectedLayer() const {
  BRCompareViewLayer* layer = mostSelectedLayer();
  return layer ? calcFitMagForLayer(layer) : 1.0f;
}

void BRCompareViewController::setModelPanZoomStateFromMag(BRCompareViewLayer* layer, float mag) {
  // The toggle zoom is tested first, so it gives state 1 even when the photo's fit is just as
  // large. A mag of 0 is not above the fit and gives 0.
  if (mag == kToggleMag)
    layer->panZoomState = 1;
  else
    layer->panZoomState = mag > calcFitMagForLayer(layer) ? 2 : 0;
}

void BRCompareViewController::setLayerCenterRI(BRCompareViewLayer* layer, QPointF center) {
  if (!layer) return;
  // Holds the centre between 0 and 1 on both axes, so a drag past the photo's edge stops at the
  // edge.
  layer->centerRI = QPointF(std::clamp(center.x(), 0.0, 1.0), std::clamp(center.y(), 0.0, 1.0));
}

void BRCompareViewController::updateCursorForMag(float mag) {
  if (!fController) return;
  // A fit passed as 0 is below kToggleMag and gets the zoom cursor, whatever magnification that
  // fit has on screen.
  if (mag < kToggleMag)
    fController->setZoomCursor();
  else
    fController->setPanCursor();
}

void BRCompareViewController::updateCursorForLayer(BRCompareViewLayer* layer) {
  if (!fController) return;
  if (!layer) {
    fController->setArrowCursor();
    return;
  }
  if (layer->bound) updateCursorForMag(layer->mag);
}

// Fit also recentres the photo; other values are limited to 0.01 up to kMaxMag. The zoom and the
// state are stored before requestImage, so the request is made with the new values in place.
// Callers that change several photos pass false for display and repaint once themselves.
void BRCompareViewController::zoomToMagUpdate(BRCompareViewLayer* layer, float mag, bool display) {
  if (!layer) return;
  if (mag == 0) {
    layer->centerRI = QPointF(0.5, 0.5);
  } else {
    mag = std::clamp(mag, 0.01f, kMaxMag);
  }
  layer->mag = mag;
  setModelPanZoomStateFromMag(layer, mag);
  requestImage(layer);
  if (display) setNeedsDisplay(false);
  // Reports the magnification drawn, because the stored one may be 0.
  if (fController) fController->onZoomChanged(screenMagForLayer(layer));
}

void BRCompareViewController::zoomToMag(BRCompareViewLayer* layer, float mag, bool smooth) {
  if (!layer) return;
  if (smooth)
    smoothZoomToMag(layer, mag);
  else
    zoomToMagUpdate(layer, mag, true);
  // The cursor follows the target at once, even while a smooth zoom is still on its way there.
  updateCursorForMag(mag);
}

void BRCompareViewController::zoomToFit(BRCompareViewLayer* layer, bool smooth) {
  if (!layer) return;
  // A smooth zoom leaves the centre alone here, because the animation takes it as its starting
  // point.
  if (!smooth) layer->centerRI = QPointF(0.5, 0.5);
  zoomToMag(layer, 0, smooth);
}

void BRCompareViewController::zoomIn(BRCompareViewLayer* layer, bool smooth) {
  if (!layer) return;
  zoomToMag(layer, QVCoreViewZoomStopMgr::sharedInstance()->nextZoomInMag(screenMagForLayer(layer), kMaxMag), smooth);
}

void BRCompareViewController::zoomOut(BRCompareViewLayer* layer, bool smooth) {
  if (!layer) return;
  const float fit = calcFitMagForLayer(layer);
  const float next = QVCoreViewZoomStopMgr::sharedInstance()->nextZoomOutMag(screenMagForLayer(layer));
  // A stop at or below the fit is stored as 0: with a fit of 0.27 and a next stop of 0.25 the
  // photo becomes fitted, not smaller than its fit.
  zoomToMag(layer, next <= fit ? 0 : next, smooth);
}

bool BRCompareViewController::shouldApplyToAllLayers(Qt::KeyboardModifiers modifiers) const {
  // An exclusive or: locked without Shift, or unlocked with Shift, gives true; the other two cases
  // give false.
  return fLockPanZoom != bool(modifiers & Qt::ShiftModifier);
}

std::vector<BRCompareViewLayer*> BRCompareViewController::getCompareLayers(Qt::KeyboardModifiers modifiers) const {
  std::vector<BRCompareViewLayer*> layers;
  // The linked set leaves out hidden and disabled photos, while the single most-selected photo is
  // returned without these tests. The list can be empty.
  if (shouldApplyToAllLayers(modifiers)) {
    for (const auto& [index, layer] : fLayerByIndex)
      if (layer->visible() && layer->enabled()) layers.push_back(layer);
  } else if (BRCompareViewLayer* most = mostSelectedLayer()) {
    layers.push_back(most);
  }
  return layers;
}

// Linked photos keep one zoom relative to their fits: the most-selected photo goes to its next stop,
// each linked photo as far relative to its own fit, and one it would shrink below its fit fits.
void BRCompareViewController::zoomLinkedLayersToStop(bool in, bool smooth) {
  BRCompareViewLayer* most = mostSelectedLayer();
  if (!most) return;
  QVCoreViewZoomStopMgr* stops = QVCoreViewZoomStopMgr::sharedInstance();
  // The start and the stop are read once before the loop, because the loop changes the
  // most-selected photo too and the others must still be scaled from the same target.
  const float from = screenMagForLayer(most);
  const float next = in ? stops->nextZoomInMag(from, kMaxMag) : stops->nextZoomOutMag(from);
  const bool fits = next <= calcFitMagForLayer(most);
  for (BRCompareViewLayer* layer : getCompareLayers(QApplication::keyboardModifiers())) {
    // If the most-selected photo has a fit of 0.4 and goes to 0.5, a photo with a fit of 0.2 goes
    // to 0.25 and keeps that. A stop of 0.33 would be below 0.4, so both store 0.
    const float mag = linkedMag(layer, most, next);
    zoomToMag(layer, fits || mag <= calcFitMagForLayer(layer) ? 0 : mag, smooth);
  }
}

void BRCompareViewController::zoomInSelectedLayer(bool smooth) { zoomLinkedLayersToStop(true, smooth); }

void BRCompareViewController::zoomOutSelectedLayer(bool smooth) { zoomLinkedLayersToStop(false, smooth); }

void BRCompareViewController::zoomToFitSelectedLayer(bool smooth) {
  for (BRCompareViewLayer* layer : getCompareLayers(QApplication::keyboardModifiers())) zoomToFit(layer, smooth);
}

void BRCompareViewController::zoomToMagSelectedLayer(float mag, bool smooth) {
  BRCompareViewLayer* most = mostSelectedLayer();
  // The zoom given is meant for the most-selected photo; the others get its equivalent for their
  // own fit, and 0 fits them all.
  for (BRCompareViewLayer* layer : getCompareLayers(QApplication::keyboardModifiers()))
    zoomToMag(layer, linkedMag(layer, most, mag), smooth);
}

// Moves the centre against the drag, so the picture follows the pointer. Dividing by scale and by
// the capped mag amounts to dividing by the magnification: 100 pixels on a photo 4000 wide are 100
// / 1 / (4000 * 0.5) = 0.05 at 0.5, and 100 / 2 / 4000 = 0.0125 at 2. An empty size returns early,
// since it would divide by zero. Repainting is left to the caller.
void BRCompareViewController::panBy(BRCompareViewLayer* layer, qreal dx, qreal dy) {
  const QSizeF photo = layer ? layer->photoSize() : QSizeF();
  if (photo.isEmpty()) return;
  const qreal scale = std::max(1.0f, screenMagForLayer(layer));
  // Pixels of the view to the photo's normalised coordinates at the magnification drawn.
  const qreal mag = screenMagForLayer(layer);
  const qreal ux = dx / scale / (photo.width() * std::min(mag, 1.0));
  const qreal uy = dy / scale / (photo.height() * std::min(mag, 1.0));
  setLayerCenterRI(layer, layer->centerRI - QPointF(ux, uy));
  requestImage(layer);
}

void BRCompareViewController::onSyncButton() {
  BRCompareViewLayer* most = mostSelectedLayer();
  if (!most) return;
  for (const auto& [index, layer] : fLayerByIndex) {
    if (layer == most || !layer->visible() || !layer->enabled()) continue;
    // The centre goes first, because the next call requests the image; if the most-selected photo
    // is fitted, that call puts the centre in the middle again.
    layer->centerRI = most->centerRI;
    zoomToMagUpdate(layer, linkedMag(layer, most, most->mag), false);
    // Copied last, because zoomToMagUpdate derives the state from the photo's own number. With the
    // most-selected photo at kToggleMag, a photo of half its fit gets half that zoom, which can
    // count as state 2 instead of 1.
    layer->panZoomState = most->panZoomState;
  }
  setNeedsDisplay(false);
}

void BRCompareViewController::onLockPanZoomCheckBox(bool on) {
  fLockPanZoom = on;
  HMSettings::sharedInstance()->setBrowseCompareViewLockPanZoom(on);
  // Gives the focus back to the view; a check box that kept it would take the next space press
  // itself.
  if (fView) fView->setFocus(Qt::OtherFocusReason);
}

// ---- smooth zoom ----

void BRCompareViewController::smoothZoomBegin(bool fromSlider) {
  fGestureZoom = true;
  // The modifiers are read only here. Later steps go to the photos already zooming, so pressing or
  // releasing Shift during a gesture does not change the set.
  for (BRCompareViewLayer* layer : getCompareLayers(QApplication::keyboardModifiers())) {
    BRCompareSmoothZoomLayer::Params params;
    params.layerMag = screenMagForLayer(layer);
    params.fitMag = calcFitMagForLayer(layer);
    params.fitIsMinimum = fromSlider;
    params.centerRI = layer->centerRI;
    layer->smoothZoom.zoomStart(params);
  }
  if (fView) fView->setAllowSleep(false);
}

// The most-selected photo may not be part of the running zoom, for instance when the selection
// moved meanwhile; then the first zooming photo found serves. Null means that no zoom is running.
const BRCompareViewLayer* BRCompareViewController::smoothZoomReference() const {
  BRCompareViewLayer* most = mostSelectedLayer();
  if (most && most->smoothZoom.zooming()) return most;
  for (const auto& [index, layer] : fLayerByIndex)
    if (layer->smoothZoom.zooming()) return layer;
  return nullptr;
}

// The scale counts from the start of the zoom, not from the last step: a start of 0.4 and a scale
// of 1.5 give 0.6 however many steps came before.
void BRCompareViewController::smoothZoomChangedScale(float scale) {
  // The scale is of the reference photo's start; the linked photos take the zoom it gives
  // relative to their fits, each within its own bounds.
  if (const BRCompareViewLayer* reference = smoothZoomReference())
    smoothZoomChangedMag(reference->smoothZoom.startMag * scale);
}

void BRCompareViewController::smoothZoomChangedMag(float mag) {
  const BRCompareViewLayer* reference = smoothZoomReference();
  for (const auto& [index, layer] : fLayerByIndex) {
    if (!layer->smoothZoom.zooming()) continue;
    layer->smoothZoom.zoomUpdateMag(linkedMag(layer, reference, mag));
    // Takes the value the smooth zoom settled on, not the one passed in. panZoomState stays as it
    // was until finishSmoothZoom.
    layer->mag = layer->smoothZoom.currentMag;
    requestImage(layer);
  }
  setNeedsDisplay(false);
}

void BRCompareViewController::finishSmoothZoom(BRCompareViewLayer* layer) {
  const BRCompareSmoothZoomLayer::Result result = layer->smoothZoom.zoomEnd();
  // Stored before the zoom, so that a result of 0 can still replace it with the middle in
  // zoomToMagUpdate.
  layer->centerRI = result.centerRI;
  zoomToMagUpdate(layer, result.mag, false);
}

void BRCompareViewController::smoothZoomEnd() {
  fGestureZoom = false;
  for (const auto& [index, layer] : fLayerByIndex)
    if (layer->smoothZoom.zooming()) finishSmoothZoom(layer);
  if (fView) fView->setAllowSleep(true);
  setNeedsDisplay(false);
}

void BRCompareViewController::smoothZoomToMagPoint(BRCompareViewLayer* layer, float mag, QPointF pointRI) {
  if (!layer) return;
  BRCompareSmoothZoomLayer::Params params;
  params.layerMag = screenMagForLayer(layer);
  params.fitMag = calcFitMagForLayer(layer);
  params.targetMag = mag;
  params.centerRI = layer->centerRI;
  // A negative x means that no point has to stay in place; smoothZoomToMag passes -1 for this.
  params.fixedPointValid = pointRI.x() >= 0;
  params.fixedPoint = pointRI;
  if (layer->smoothZoom.zooming()) {
    // A second zoom during one jumps to its target.
    layer->smoothZoom.deactivate();
    if (params.fixedPointValid) {
      const float to = mag == 0 ? params.fitMag : mag;
      // Keeps the point where it is on screen by shrinking its distance to the centre as the zoom
      // grows. From 0.25 to 1 with the centre at 0.5 and the point at 0.7, the new centre is 0.7 +
      // (0.5 - 0.7) / 4 = 0.65. A fit target discards this, since zoomToMagUpdate recentres.
      const QPointF c = pointRI + (layer->centerRI - pointRI) / (double(to) / double(params.layerMag));
      setLayerCenterRI(layer, c);
    }
    zoomToMagUpdate(layer, mag, true);
    return;
  }
  if (!layer->smoothZoom.zoomToMagStart(params)) return;
  if (fView) fView->setAllowSleep(false);
  // One timer serves all photos. If it is already active it is not restarted, so a photo added
  // later joins at its next frame.
  if (!fAnimationTimer.isActive()) fAnimationTimer.start(0);
}

void BRCompareViewController::smoothZoomToMag(BRCompareViewLayer* layer, float mag) {
  smoothZoomToMagPoint(layer, mag, QPointF(-1, -1));
}

void BRCompareViewController::onZoomToMagAnimate() {
  bool running = false;
  // Each animated photo advances by one frame, and its zoom and centre are copied to the layer so
  // that the repaint shows the values in between. A photo that is done is stored through
  // finishSmoothZoom while the others go on.
  for (const auto& [index, layer] : fLayerByIndex) {
    if (!layer->smoothZoom.animating()) continue;
    const bool more = layer->smoothZoom.zoomToMagAdvanceFrame();
    layer->mag = layer->smoothZoom.currentMag;
    layer->centerRI = layer->smoothZoom.currentCenter();
    if (more) {
      running = true;
      requestImage(layer);
    } else {
      finishSmoothZoom(layer);
    }
  }
  setNeedsDisplay(false);
  // The timer is started again only while some photo has frames left; the controller is told once,
  // after the last one ends.
  if (running) {
    fAnimationTimer.start(kAnimationMs);
  } else {
    if (fView) fView->setAllowSleep(true);
    if (fController) fController->zoomWasUpdated();
  }
}

void BRCompareViewController::deactivateSmoothZoomLayers() {
  // Covers the view's whole layer list, not just fLayerByIndex. The cast requires those layers to
  // be BRCompareViewLayer objects.
  for (QVCoreViewLayer* base : fViewCtl->imageLayers()) static_cast<BRCompareViewLayer*>(base)->smoothZoom.deactivate();
}

// ---- input ----

bool BRCompareViewController::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return false;
  if (fView) fView->setFocus(Qt::MouseFocusReason);
  fMouseDown = true;
  fDragged = false;
  // fPressPos stays put for the hit tests during the drag and at release, while fLastMousePos
  // advances with the drag.
  fPressPos = fLastMousePos = event->position();
  if (fController) fController->onMousePress(event);
  return true;
}

bool BRCompareViewController::mouseMoveEvent(QMouseEvent* event) {
  if (!fMouseDown) {
    BRCompareViewLayer* most = mostSelectedLayer();
    // Away from the most-selected photo a null layer is passed, which asks for the arrow cursor.
    updateCursorForLayer(most && hitLayer(pointToPix(event->position())) == most ? most : nullptr);
    return false;
  }
  BRCompareViewLayer* most = mostSelectedLayer();
  const QPointF delta = event->position() - fLastMousePos;
  // A short step leaves fLastMousePos unchanged, so small moves add up: with a drag distance of
  // 10, horizontal moves of 4, 4 and 4 pan once, by 12.
  if ((std::fabs(delta.x()) + std::fabs(delta.y())) < QApplication::startDragDistance()) return true;
  // The drag belongs to the photo under the press, so it goes on when the pointer leaves that
  // photo's frame, and a press elsewhere pans nothing.
  if (!most || !most->enabled() || hitLayer(pointToPix(fPressPos)) != most) return true;
  fDragged = true;
  fLastMousePos = event->position();
  const QPointF d = pointToPix(delta);
  if (d.isNull()) {
    setNeedsDisplay(false);
    return true;
  }
  // A most-selected photo in state 0 is not panned here. State 2 marks the drag and returns to 1
  // at release.
  if (most->panZoomState == 1 || most->panZoomState == 2) {
    most->panZoomState = 2;
    panBy(most, d.x(), d.y());
  }
  if (shouldApplyToAllLayers(event->modifiers()))
    for (const auto& [index, layer] : fLayerByIndex) {
      if (layer == most || !layer->visible() || !layer->enabled()) continue;
      layer->panZoomState = most->panZoomState;
      // Brings back the linked zoom before panning if a photo has drifted from it, for instance
      // after a zoom with Shift. panBy then uses the photo's own size and zoom, so the pictures
      // move by the same number of pixels.
      const float mag = linkedMag(layer, most, most->mag);
      if (layer->mag != mag) zoomToMagUpdate(layer, mag, false);
      panBy(layer, d.x(), d.y());
    }
  setNeedsDisplay(false);
  return true;
}

bool BRCompareViewController::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return false;
  BRCompareViewLayer* most = mostSelectedLayer();
  // Worked out before the flags are cleared, and from the press position, so a drag that ends
  // outside the photo still counts as its own.
  const bool onMost = fMouseDown && most && most->enabled() && hitLayer(pointToPix(fPressPos)) == most;
  const bool dragged = fDragged;
  fMouseDown = false;
  fDragged = false;
  if (!onMost) {
    if (fController) fController->onMouseRelease(event);
    return true;
  }
  const bool linked = shouldApplyToAllLayers(event->modifiers());
  auto others = [&](auto&& act) {
    if (!linked) return;
    for (const auto& [index, layer] : fLayerByIndex)
      if (layer != most && layer->visible() && layer->enabled()) act(layer);
  };
  // After a drag, or a click in state 2, the most-selected photo keeps its zoom and only its state
  // becomes 1, so the next click fits it. Linked photos glide to the matching zoom where theirs
  // differs.
  if (dragged || most->panZoomState == 2) {
    most->panZoomState = 1;
    others([&](BRCompareViewLayer* layer) {
      layer->panZoomState = 1;
      const float mag = linkedMag(layer, most, most->mag);
      if (layer->mag != mag) smoothZoomToMag(layer, mag);
    });
  } else if (most->panZoomState == 0) {
    // The point clicked, in the photo's normalised coordinates, stays under the pointer.
    const QRectF photo = most->photoRectAt(screenMagForLayer(most), most->centerRI);
    // A click at x 200 on a photo drawn from x 100 with a width of 400 gives (200 - 100) / 400 =
    // 0.25. A click beside the picture is clamped to its edge, and an empty rectangle leaves the
    // middle. Linked photos zoom about the same relative point.
    QPointF ri(0.5, 0.5);
    if (!photo.isEmpty())
      ri = QPointF(std::clamp((fLastMousePos.x() - photo.x()) / photo.width(), 0.0, 1.0),
                   std::clamp((fLastMousePos.y() - photo.y()) / photo.height(), 0.0, 1.0));
    most->panZoomState = 1;
    smoothZoomToMagPoint(most, kToggleMag, ri);
    others([&](BRCompareViewLayer* layer) {
      layer->panZoomState = 1;
      smoothZoomToMagPoint(layer, linkedMag(layer, most, kToggleMag), ri);
    });
    if (fController) fController->setPanCursor();
  } else {
    // State 1 goes back to fit. The centre is set before the smooth zoom starts, because its
    // parameters copy it.
    most->panZoomState = 0;
    most->centerRI = QPointF(0.5, 0.5);
    smoothZoomToMag(most, 0);
    others([&](BRCompareViewLayer* layer) {
      layer->panZoomState = 0;
      layer->centerRI = QPointF(0.5, 0.5);
      smoothZoomToMag(layer, 0);
    });
    if (fController) fController->setZoomCursor();
  }
  if (fController) fController->zoomWasUpdated();
  return true;
}

bool BRCompareViewController::mouseDoubleClickEvent(QMouseEvent* event) {
  if (fController) fController->onMouseDoubleClick(event);
  return true;
}

bool BRCompareViewController::keyPressEvent(QKeyEvent* event) {
  BRCompareViewLayer* most = mostSelectedLayer();
  if (event->key() == Qt::Key_Space) {
    // The first press toggles the zoom; the repeats of a held key only set fSpaceHeld, by which
    // keyReleaseEvent tells a hold from a tap.
    if (event->isAutoRepeat()) {
      fSpaceHeld = true;
    } else if (!fMouseDown && most && most->enabled()) {
      // State 2 goes straight to fit here, whereas a mouse click in state 2 only moves it to state
      // 1.
      if (most->panZoomState != 0) {
        most->panZoomState = 0;
        most->centerRI = QPointF(0.5, 0.5);
        zoomToMagUpdate(most, 0, true);
      } else {
        most->centerRI = QPointF(0.5, 0.5);
        zoomToMagUpdate(most, kToggleMag, true);
      }
      if (shouldApplyToAllLayers(event->modifiers()))
        for (const auto& [index, layer] : fLayerByIndex) {
          if (layer == most || !layer->visible() || !layer->enabled()) continue;
          layer->centerRI = most->centerRI;
          zoomToMagUpdate(layer, linkedMag(layer, most, most->mag), false);
          layer->panZoomState = most->panZoomState;
        }
    }
    fSpaceDown = true;
    return true;
  }
  if (fController) fController->onKeyPress(event);
  return true;
}

bool BRCompareViewController::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) {
    BRCompareViewLayer* most = mostSelectedLayer();
    // After a short tap fSpaceHeld is false and the new zoom stays. Releases that belong to
    // auto-repeat are ignored, or the zoom would flip while the bar is down.
    if (!fMouseDown && most && most->enabled() && fSpaceHeld) {
      if (!event->isAutoRepeat()) {
        // Held: the other zoom shows only while the bar is down.
        most->panZoomState = most->panZoomState != 0 ? 0 : 1;
        most->centerRI = QPointF(0.5, 0.5);
        zoomToMagUpdate(most, most->panZoomState ? kToggleMag : 0, true);
      }
    }
    if (!event->isAutoRepeat()) {
      fSpaceHeld = false;
      fSpaceDown = false;
    }
    return true;
  }
  if (fController) fController->onKeyRelease(event);
  return true;
}

bool BRCompareViewController::wheelEvent(QWheelEvent* event) {
  if (HMSettings::sharedInstance()->scrollingControlsOption() != kHMScrollingPreviewZoom) return false;
  if (event->angleDelta().y() == 0) return false;
  // A mouse wheel has no phases; a touch pad's updates zoom, its begin and end do not.
  if (event->phase() != Qt::NoScrollPhase && event->phase() != Qt::ScrollUpdate) return true;
  BRCompareViewLayer* most = mostSelectedLayer();
  if (!most) return true;
  // A wheel without pixel deltas (a mouse's) steps by its angle: up zooms in.
  const int pixel = event->pixelDelta().isNull() ? event->angleDelta().y() : event->pixelDelta().y();
  // The step depends on the direction, not on the distance: deltas of 120 and 300 both add 0.05,
  // and a delta of exactly 1 changes nothing.
  const float step = pixel > 1 ? kWheelStep : (pixel == 1 ? 0.0f : -kWheelStep);
  // Each photo linked to the most-selected one (it alone with the lock off) takes the same step
  // added to its own zoom, within its own bounds.
  for (BRCompareViewLayer* layer : getCompareLayers(event->modifiers())) {
    const float fit = layer->dataProvider() ? calcFitMagForLayer(layer) : 1.0f;
    // The lower limit is the fit or 0.25, whichever is smaller. With a fit of 0.2, a photo at 0.22
    // would go to 0.17 and is held at 0.2.
    const float next = std::clamp(screenMagForLayer(layer) + step, std::min(fit, 0.25f), kMaxMag);
    // Reaching the fit stores 0, so the photo counts as fitted and follows later changes of its
    // frame; the tolerance absorbs float rounding.
    zoomToMagUpdate(layer, std::fabs(next - fit) < 1e-6f ? 0.0f : next, false);
  }
  setNeedsDisplay(false);
  event->accept();
  return true;
}

bool BRCompareViewController::nativeGestureEvent(QNativeGestureEvent* event) {
  if (event->gestureType() == Qt::BeginNativeGesture) {
    smoothZoomBegin(false);
  } else if (event->gestureType() == Qt::ZoomNativeGesture) {
    // Starts the zoom itself if a zoom step arrives without a begin event.
    if (!fGestureZoom) smoothZoomBegin(false);
    const BRCompareViewLayer* reference = smoothZoomReference();
    // The event carries the change since the last step, while smoothZoomChangedScale wants the
    // scale since the start. From a start of 0.4, now at 0.6, a value of 0.1 gives 1.5 * 1.1 =
    // 1.65, so 0.66.
    const float scale = reference && reference->smoothZoom.startMag > 0
                            ? reference->smoothZoom.currentMag / reference->smoothZoom.startMag
                            : 1.0f;
    smoothZoomChangedScale(scale * float(1.0 + event->value()));
  } else if (event->gestureType() == Qt::EndNativeGesture) {
    smoothZoomEnd();
  }
  return true;
}
