// The transform tool: its binding to a layer, its grips, drags and keys, its box, bar and step.
#include "HMTransformToolCtrlr2.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

#include <cmath>

#include "HMPlaceTrace.h"
#include "HMToolLayerPlace.h"
#include "HMTransformGeometry.h"
#include "HMTransformOptionsBar2.h"
#include "HMUtils.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackChangeMsg.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackLayer.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewTransformLayer.h"

const char* const HMTransformToolCtrlr2::kLayerName = "Transform Tool";

namespace G = HMTransformGeometry;

namespace {
// How near a grip the pointer takes it (view points).
constexpr double kGripReach = 7.0;
}  // namespace

// Starts unbound: the overlay stays hidden until bind gives it a layer, and the bar is made at
// once, so optionsBar has a widget to hand out before the first bind.
HMTransformToolCtrlr2::HMTransformToolCtrlr2() : fOverlay(new QVCoreViewTransformLayer()) {
  fOverlay->setVisible(false);
  fOverlay->setEnabled(false);  // its event filter takes the preview's mouse, not the view
  makeBar();
}

// The order matters. Unbinding first applies a pending change, announced while the layer is still
// held, then drops both references and the listener entry. The bar forgets the tool next and is
// deleted only without a parent, since a parent widget deletes its own children; fBar is a
// QPointer, so a bar already gone reads as null.
HMTransformToolCtrlr2::~HMTransformToolCtrlr2() {
  bind(nullptr, nullptr);
  attach(nullptr);
  if (fBar) fBar->setTool(nullptr);
  if (fBar && !fBar->parent()) delete fBar.data();
}

// Nothing else in the class assigns fController or fView, so both follow from this call. They are
// QPointers and can turn null later, which is why the other methods test them before use.
void HMTransformToolCtrlr2::attach(QVCoreViewController* controller) {
  HMPlaceToolLayer(fController, fView, controller, fOverlay.get(), kLayerName, this);
}

QVCoreViewController* HMTransformToolCtrlr2::attachedController() const { return fController.data(); }

void HMTransformToolCtrlr2::UpdateCursor() { updateCursor(fGripper); }

// Swaps the held pair and takes the new layer's transform as the base for apply and cancel. The
// same pair again returns early, so a pending change and its base survive a repeated bind.
void HMTransformToolCtrlr2::bind(QVCoreStackDocCtrlr* doc, QVCoreStackLayer* layer) {
  if (doc == fDoc && layer == fLayer) return;
  // A change of the layer before is its own step.
  if (valid()) apply();
  fPressed = false;
  // Half a pair counts as none, so fDoc and fLayer are either both set or both null.
  if (!doc || !layer) doc = nullptr, layer = nullptr;
  // The new references are taken before the old ones are dropped: with another layer of the same
  // document, releasing first could free the document about to be kept.
  if (layer) layer->AddRef();
  if (doc) doc->AddRef();
  if (fLayer) fLayer->Release();
  if (fDoc) {
    fDoc->removeListener(this);
    fDoc->Release();
  }
  if (doc) doc->addListener(this);
  fDoc = doc;
  fLayer = layer;
  // Read only after fLayer is replaced, as transform() goes through it; any earlier and the old
  // layer's transform would become the new one's base, showing a change nobody made.
  fSaved = transform();
  fOverlay->setVisible(valid());
  // The base scale comes first because the scale slider is shown relative to it.
  if (fBar) {
    fBar->onResetBaseScale();
    fBar->updateControls();
  }
  if (fView) {
    if (valid())
      fView->setCursor(Qt::SizeAllCursor);
    else
      fView->unsetCursor();
  }
  updateView();
  if (valid()) trace("begin");
}

QVOrientation HMTransformToolCtrlr2::transform() const { return valid() ? fLayer->transform() : kIdentity; }

// The one path by which the tool changes the layer: it writes the transform, tells the document,
// then refreshes bar and box. Without a layer it does nothing, so flips, nudges and turns need no
// check of their own.
void HMTransformToolCtrlr2::setTransform(const QVOrientation& transform) {
  if (!valid()) return;
  fLayer->setTransform(transform);
  // The tool listens to the same document. Unflagged, its own announcement would reach
  // docModelDidChange as an outside change and move fSaved along, leaving cancel nothing to go
  // back to. The flag covers only what is delivered during the call.
  fSetting = true;
  // The second argument is false for the steps of a drag and true otherwise; cancel and
  // mouseRelease clear fPressed beforehand so that their call passes true.
  fDoc->layerPropertiesChanged(fLayer, !fPressed);
  fSetting = false;
  if (fBar) fBar->updateControls();
  updateView();
}

// Exact comparison with no wrapping of the angle: a layer turned from 0 to 360 degrees looks the
// same but counts as changed, and apply would make a step of it.
bool HMTransformToolCtrlr2::sameTransform(const QVOrientation& a, const QVOrientation& b) {
  return a.translationX == b.translationX && a.translationY == b.translationY && a.scaleX == b.scaleX &&
         a.scaleY == b.scaleY && a.centerX == b.centerX && a.centerY == b.centerY && a.angle == b.angle;
}

void HMTransformToolCtrlr2::docModelDidChange(QVCoreStackChangeMsg* message) {
  if (fSetting || !valid() || !message) return;
  for (const QVCoreStackChange& change : message->changes()) {
    if (change.type != kQVCoreStackChangeLayerSettings || change.layer != fLayer) continue;
    // A drag under way ends here, as its remaining steps would build on a transform the pointer
    // never led to.
    fPressed = false;
    const bool moved = !sameTransform(fSaved, transform());
    // The outside transform becomes the base, so a following cancel keeps it and
    // hasTransformChanged is false. An unapplied change is not announced.
    fSaved = transform();
    if (fBar) {
      fBar->onResetBaseScale();
      fBar->updateControls();
    }
    updateView();
    if (moved) trace("outside");
    return;
  }
}

bool HMTransformToolCtrlr2::hasTransformChanged() const { return valid() && !sameTransform(transform(), fSaved); }

void HMTransformToolCtrlr2::apply() {
  if (!hasTransformChanged()) return;
  const QVOrientation before = fSaved;
  // The base moves before the signal goes out, so a slot that asks hasTransformChanged gets false
  // and a nested apply does nothing. The copy in before keeps the old value for the signal.
  fSaved = transform();
  trace("applied");
  emit transformApplied(fLayer, before, fSaved);
  if (fBar) fBar->updateControls();
}

void HMTransformToolCtrlr2::cancel() {
  if (!valid()) return;
  // Further mouse moves then count as hovering and cannot carry on the cancelled drag.
  fPressed = false;
  setTransform(fSaved);
  trace("cancelled");
}

QRect HMTransformToolCtrlr2::bounds() const {
  if (!valid() || !fLayer->stackCtrlr()) return QRect();
  const _QVRectF b = fLayer->stackCtrlr()->filteredImageRectAt100();
  // The origin is dropped and the sides are cut to whole numbers, 99.6 becoming 99.
  return QRect(0, 0, int(b.width), int(b.height));
}

void HMTransformToolCtrlr2::fill() {
  if (!valid() || !fLayer->stackCtrlr()) return;
  const _QVRectF b = fLayer->stackCtrlr()->filteredImageRectAt100();
  const _QVRectF c = fDoc->canvasRect100();
  // A canvas without area gives nothing to cover, so the layer's own rectangle stands in for it.
  const QRectF canvas = c.width > 0 && c.height > 0 ? QRectF(c.x, c.y, c.width, c.height) : QRectF(b.x, b.y, b.width, b.height);
  setTransform(G::filled(transform(), QSizeF(b.width, b.height), QPointF(b.x, b.y), canvas));
  trace("filled");
}

// Only the sign of the scale changes. Scaling comes before turning, so the mirror runs along the
// layer's own axis: on a layer turned by 90 degrees a horizontal flip swaps top and bottom on the
// canvas.
void HMTransformToolCtrlr2::flipHorizontal() {
  QVOrientation t = transform();
  t.scaleX = -t.scaleX;
  setTransform(t);
  trace("flipped");
}

void HMTransformToolCtrlr2::flipVertical() {
  QVOrientation t = transform();
  t.scaleY = -t.scaleY;
  setTransform(t);
  trace("flipped");
}

// The offset runs along the canvas axes however the layer is turned, because the translation is
// added after the turn. Fractions are kept until a mouse release snaps them.
void HMTransformToolCtrlr2::nudge(QPointF by) {
  QVOrientation t = transform();
  t.translationX = float(t.translationX + by.x());
  t.translationY = float(t.translationY + by.y());
  setTransform(t);
  trace("moved");
}

// The angle adds up without wrapping: 350 and 20 give 370.
void HMTransformToolCtrlr2::turn(float degrees) {
  QVOrientation t = transform();
  t.angle += degrees;
  setTransform(t);
  trace("turned");
}

bool HMTransformToolCtrlr2::mousePress(QPointF local) {
  if (!valid() || !fController) return false;
  if (fView) fView->setFocus(Qt::MouseFocusReason);  // the arrows and Return are the tool's then
  fGripper = gripperAt(local);
  // With an outline on the preview some grip is always found, as a point outside the box counts as
  // the rotation grip; only a missing outline leaves the press without a drag.
  fPressed = fGripper != 0;
  fDragWorld = fController->localToWorld100(local);
  updateCursor(fGripper);
  return true;
}

bool HMTransformToolCtrlr2::mouseMove(QPointF local, Qt::KeyboardModifiers modifiers) {
  if (!valid() || !fController) return false;
  if (!fPressed) {
    // The cursor says what a press would do.
    const uint32_t under = gripperAt(local);
    if (under != fGripper) {
      fGripper = under;
      updateCursor(under);
    }
    // Hovering is not consumed, so the view still gets the move.
    return false;
  }
  const QPointF at = fController->localToWorld100(local);
  const _QVRectF b = fLayer->stackCtrlr() ? fLayer->stackCtrlr()->filteredImageRectAt100() : _QVRectF{0, 0, 0, 0};
  const QVOrientation next =
      G::dragStep(transform(), QSizeF(b.width, b.height), QPointF(b.x + b.width / 2.0, b.y + b.height / 2.0),
                  fGripper, fDragWorld, at, modifiers.testFlag(Qt::ShiftModifier),
                  modifiers.testFlag(Qt::AltModifier));
  // Each step starts where the last ended, on the transform that step left. With the pointer at
  // 10, 14 and 19 the steps span 4 and 5; left at 10, the second would span 9 and count the first
  // again.
  fDragWorld = at;
  setTransform(next);
  return true;
}

bool HMTransformToolCtrlr2::mouseRelease(QPointF local, Qt::KeyboardModifiers modifiers) {
  if (!valid()) return false;
  const bool dragged = fPressed;
  // Takes in the way from the last move to the release point. It must run while fPressed is still
  // set, or mouseMove would only look for a grip.
  if (fPressed) mouseMove(local, modifiers);
  fPressed = false;
  // Every release lands the layer on whole pixels, the last step rendered in full.
  const _QVRectF b = fLayer->stackCtrlr() ? fLayer->stackCtrlr()->filteredImageRectAt100() : _QVRectF{0, 0, 0, 0};
  setTransform(G::snapped(transform(), QSizeF(b.width, b.height)));
  // Looked up afresh, since the last step and the snapping may have moved the grips under a still
  // pointer.
  fGripper = fController ? gripperAt(local) : 0;
  updateCursor(fGripper);
  if (dragged) trace("moved");
  return dragged;
}

// Gives the corners in the order top-left, top-right, bottom-right, bottom-left of the layer's own
// pixels, even when flipped: a 100 by 50 layer at the origin with scaleX -1 has its first corner
// at (100, 0). Callers rely on neighbours being adjacent and on an empty polygon when there is no
// layer.
QPolygonF HMTransformToolCtrlr2::worldCorners() const {
  QPolygonF corners;
  if (!valid() || !fLayer->stackCtrlr()) return corners;
  const _QVRectF b = fLayer->stackCtrlr()->filteredImageRectAt100();
  const QVOrientation t = transform();
  // As the render places it: turned and scaled about its middle, then moved.
  const QPointF middle = worldMiddle();
  for (const QPointF p : {QPointF(b.x, b.y), QPointF(b.x + b.width, b.y), QPointF(b.x + b.width, b.y + b.height),
                          QPointF(b.x, b.y + b.height)}) {
    const QPointF d = p - middle;
    corners << middle + G::turned(QPointF(t.scaleX * d.x(), t.scaleY * d.y()), t.angle) +
                   QPointF(t.translationX, t.translationY);
  }
  return corners;
}

QPointF HMTransformToolCtrlr2::worldMiddle() const {
  if (!valid() || !fLayer->stackCtrlr()) return QPointF();
  const _QVRectF b = fLayer->stackCtrlr()->filteredImageRectAt100();
  return QPointF(b.x + b.width / 2.0, b.y + b.height / 2.0);
}

QPointF HMTransformToolCtrlr2::gripperPoint(uint32_t gripper) const {
  if (!fController || worldCorners().size() != 4) return QPointF();
  const QPointF local = fController->world100ToLocal(worldGripper(gripper));
  if (gripper != G::kRotate) return local;
  const QVOrientation t = transform();
  const QPointF centre = worldMiddle() + QPointF(t.translationX, t.translationY);
  // The handle's place is worked out after mapping to view points, from the top's middle and the
  // box's centre.
  return QVCoreViewTransformLayer::handlePoint(local, fController->world100ToLocal(centre));
}

QPointF HMTransformToolCtrlr2::worldGripper(uint32_t gripper) const {
  const QPolygonF world = worldCorners();
  if (world.size() != 4) return QPointF();
  const QVOrientation t = transform();
  const QPointF centre = worldMiddle() + QPointF(t.translationX, t.translationY);
  // The grips named as the box lies turned on the canvas, flips or not: the top-left grip is the
  // one up and to the left in the layer's turned axes.
  QPointF candidates[8];
  // Even places hold the corners, odd ones the middle of the edge that follows.
  for (int i = 0; i < 4; ++i) {
    candidates[2 * i] = world[i];
    candidates[2 * i + 1] = (world[i] + world[(i + 1) % 4]) / 2;
  }
  auto codeOf = [&](QPointF p) {
    // Undoing the turn leaves the box upright, so the signs of x and y alone tell the grip. The
    // small tolerance makes an edge's middle count as zero despite rounding.
    const QPointF v = G::turned(p - centre, -double(t.angle));
    const double ex = std::fabs(v.x()) * 1e-6 + 1e-9, ey = std::fabs(v.y()) * 1e-6 + 1e-9;
    const int sx = v.x() > ex ? 1 : (v.x() < -ex ? -1 : 0), sy = v.y() > ey ? 1 : (v.y() < -ey ? -1 : 0);
    static const uint32_t kCodes[3][3] = {{G::kTopLeft, G::kTop, G::kTopRight},
                                          {G::kLeft, G::kBody, G::kRight},
                                          {G::kBottomLeft, G::kBottom, G::kBottomRight}};
    // For the 100 by 50 layer flipped sideways, the first corner lies at (50, -25) from the
    // centre: column 2, row 0, the top-right grip.
    return kCodes[sy + 1][sx + 1];
  };
  const uint32_t wanted = gripper == G::kRotate ? uint32_t(G::kTop) : gripper;
  for (const QPointF p : candidates)
    if (codeOf(p) == wanted) return p;
  return QPointF();
}

uint32_t HMTransformToolCtrlr2::gripperAt(QPointF local) const {
  const QPolygonF box = outline();
  if (box.size() != 4) return G::kNoGripper;
  auto near = [&](uint32_t g) {
    const QPointF p = gripperPoint(g) - local;
    return std::hypot(p.x(), p.y()) <= kGripReach;
  };
  // The order settles overlaps: the rotation handle wins, then corners, then sides. On a box 10
  // view points wide, a pointer at the top's middle is 5 from the top-left corner, within reach,
  // and gets the corner.
  if (near(G::kRotate)) return G::kRotate;
  for (const uint32_t g : {G::kTopLeft, G::kTopRight, G::kBottomLeft, G::kBottomRight, G::kTop, G::kBottom, G::kLeft,
                           G::kRight})
    if (near(g)) return g;
  return box.containsPoint(local, Qt::OddEvenFill) ? G::kBody : G::kRotate;
}

void HMTransformToolCtrlr2::updateCursor(uint32_t gripper) {
  if (!fView) return;
  if (!valid()) {
    fView->unsetCursor();
    return;
  }
  if (gripper == G::kRotate) {
    // Static inside the function, so the pixmap is loaded at first use, when the application
    // object exists, and only once. A picture that fails to load gives the cross.
    static const QCursor turn(QPixmap(QStringLiteral(":/QVWidgets/Cursors/TransformRotate.png")));
    fView->setCursor(turn.pixmap().isNull() ? QCursor(Qt::CrossCursor) : turn);
    return;
  }
  if (gripper == G::kBody || gripper == G::kNoGripper || !fController) {
    fView->setCursor(Qt::SizeAllCursor);
    return;
  }
  // A two-headed arrow along the grip's direction from the box's middle on the screen.
  const QVOrientation t = transform();
  const QPointF mid = fController->world100ToLocal(worldMiddle() + QPointF(t.translationX, t.translationY));
  const QPointF d = gripperPoint(gripper) - mid;
  double degrees = std::atan2(d.y(), d.x()) * 180.0 / 3.14159265358979323846;
  // Adding 360 makes the angle positive, 22.5 centres each 45-degree sector on its arrow, and the
  // remainder by 180 joins opposite directions. A square's top-left grip lies at -135: 247.5, then
  // 67.5, sector 1, the falling diagonal.
  degrees = std::fmod(degrees + 360.0 + 22.5, 180.0);
  static const Qt::CursorShape kShapes[4] = {Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                             Qt::SizeBDiagCursor};
  fView->setCursor(kShapes[int(degrees / 45.0) % 4]);
}

bool HMTransformToolCtrlr2::eventFilter(QObject* watched, QEvent* event) {
  if (watched != fView.data() || !valid()) return QObject::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Keypad keys, and arrow keys on macOS, carry this modifier; left in, the exact comparisons
    // below would refuse them.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    // An arrow moves the layer a view point: a pixel of the screen at any magnification.
    double step = 1.0;
    if (fController) {
      // At 200 % one view point spans half a canvas pixel, at 50 % two. Without a usable scale the
      // step stays 1.
      const QPointF a = fController->localToWorld100(QPointF(0, 0)), b = fController->localToWorld100(QPointF(1, 0));
      const double across = std::hypot(b.x() - a.x(), b.y() - a.y());
      if (across > 0) step = across;
    }
    switch (key->key()) {
      case Qt::Key_Escape:
        cancel();
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        apply();
        return true;
      case Qt::Key_Left:
      case Qt::Key_Right: {
        const double sign = key->key() == Qt::Key_Left ? -1.0 : 1.0;
        if (modifiers == Qt::AltModifier)
          turn(float(sign));
        else if (modifiers == Qt::NoModifier)
          nudge(QPointF(sign * step, 0));
        else
          return false;
        return true;
      }
      case Qt::Key_Up:
      case Qt::Key_Down:
        if (modifiers != Qt::NoModifier) return false;
        nudge(QPointF(0, key->key() == Qt::Key_Up ? -step : step));
        return true;
      default:
        return false;
    }
  }
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return QObject::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonPress) return mouse->button() == Qt::LeftButton && mousePress(mouse->position());
  if (type == QEvent::MouseButtonRelease)
    return mouse->button() == Qt::LeftButton && mouseRelease(mouse->position(), mouse->modifiers());
  return mouseMove(mouse->position(), mouse->modifiers());
}

QPolygonF HMTransformToolCtrlr2::outline() const {
  QPolygonF corners;
  if (!fController) return corners;
  for (const QPointF p : worldCorners()) corners << fController->world100ToLocal(p);
  return corners;
}


// Must follow each change of transform or layer, as the overlay keeps what it was last given.
// Without a layer the corners are empty.
void HMTransformToolCtrlr2::updateView() const {
  // The layer draws the box as the transform places it now.
  const QVOrientation t = transform();
  fOverlay->setBox(worldCorners(), worldGripper(G::kTop), worldMiddle() + QPointF(t.translationX, t.translationY));
  if (fView) fView->update();
}

ZarvoToolOptionsBar* HMTransformToolCtrlr2::optionsBar() const { return fBar.data(); }

HMTransformOptionsBar2* HMTransformToolCtrlr2::transformBar() const { return fBar.data(); }

// The bar starts without a parent; whoever gives it one takes over its deletion, otherwise the
// destructor does it.
void HMTransformToolCtrlr2::makeBar() {
  fBar = new HMTransformOptionsBar2();
  fBar->setTool(this);
}

// Call it after the change, since it reads the transform as it stands. Drag steps write no line of
// their own; the release writes one for the whole drag.
void HMTransformToolCtrlr2::trace(const char* what) const {
  if (!HMUtils::startupTraceEnabled()) return;
  const QVOrientation t = transform();
  QString line = QStringLiteral("edit: transform %1 %2 %3 angle %4 scale %5 %6")
                     .arg(QLatin1String(what))
                     .arg(double(t.translationX))
                     .arg(double(t.translationY))
                     .arg(double(t.angle))
                     .arg(double(t.scaleX))
                     .arg(double(t.scaleY));
  // The outline's first corner on the screen, where the preview shows it.
  // The outline's corners on the screen (top-left, top-right, bottom-right, bottom-left of the
  // layer's own pixels), where the preview shows them.
  const QPolygonF box = outline();
  if (box.size() == 4 && fView) {
    line += QStringLiteral(" screen");
    for (const QPointF p : box) {
      const QPoint corner = fView->mapToGlobal(p.toPoint());
      line += QStringLiteral(" %1 %2").arg(corner.x()).arg(corner.y());
    }
  }
  HMUtils::extraLoggingForStartupCrash(line);
}
