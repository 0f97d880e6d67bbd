// The brush tool base.
#include "HMBrushToolCtrlr2.h"

#include <QByteArray>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>

#include <algorithm>
#include <cmath>

#include "KTZCursorChanger.h"
#include "QVCoreViewController.h"
#include "QVCoreViewLayer.h"

// Keeps the state of a brush and turns it into stroke samples. Setters for size, feather, angle
// and paint mode recompute the radii through updateBrushSize, and createStroke copies these into
// each sample. Alt and the pen's eraser end change the paint mode through swapPaintMode and put it
// back through restorePaintMode. A pressure stroke must run penPressed, penMoved, penReleased in
// that order, because the press records the values that the later calls scale and restore.
HMBrushToolCtrlr2::HMBrushToolCtrlr2() {
  fModeMap = {{0, kQVBrushModePaintOut}, {1, kQVBrushModePaintIn}, {2, kQVBrushModeErase}};
  setObjectName(QStringLiteral("HMBrushToolCtrlr2::HMBrushToolCtrlr2"));
  // A virtual call in a constructor reaches this class's own version; size 150 and feather 0 give
  // both radii 75.
  updateBrushSize();
}

HMBrushToolCtrlr2::~HMBrushToolCtrlr2() = default;

int HMBrushToolCtrlr2::Init(KTZCursorChanger* cursorChanger, KTZHost* host, QVCoreViewController* controller) {
  const int code = HMToolCtrlr2::Init(cursorChanger, host, controller);
  // Without a view controller this returns 0 and no layer is made.
  if (code != 0 || !controller) return code;
  QVRef<QVCoreViewLayer> brushLayer(new QVCoreViewLayer());
  const QByteArray name = objectName().isEmpty() ? QByteArray("HMBrushToolCtrlr2::Init") : objectName().toUtf8();
  setLayer(brushLayer.get(), name.constData());
  SetVisible(false);
  SetEnabled(false);
  return 0;
}

void HMBrushToolCtrlr2::UpdateCursor() {
  if (KTZCursorChanger* cursors = cursorChanger()) cursors->setBlankCursor();
}

void HMBrushToolCtrlr2::setPaintMode(QVCorePaintMode mode) {
  fPaintMode = mode;
  updateBrushSize();
  updateBrushMode();
}

void HMBrushToolCtrlr2::setBrushMode(QVBrushMode mode) {
  // Stays 0 when no entry of the map matches.
  QVCorePaintMode paint = 0;
  for (const auto& [key, value] : fModeMap)
    if (value == mode) paint = key;
  setPaintMode(paint);
}

QVBrushMode HMBrushToolCtrlr2::brushMode() const {
  const auto found = fModeMap.find(fPaintMode);
  return found == fModeMap.end() ? QVBrushMode(0) : found->second;
}

// The outline's numbering differs from the paint mode's: 0 becomes 1, 1 becomes 2, 2 becomes 0.
int HMBrushToolCtrlr2::roundBrushMode() const {
  switch (fPaintMode) {
    case 0:
      return 1;
    case 1:
      return 2;
    case 2:
      return 0;
    default:
      return 1;
  }
}

void HMBrushToolCtrlr2::setBrushSize(int size) {
  // During a pressure stroke that began at size 200, asking for 300 gives 200.
  fBrushSize = std::min(size, fSizeCeiling);
  updateBrushSize();
}

void HMBrushToolCtrlr2::setFeatherPercent(int feather) {
  fFeather = feather;
  updateBrushSize();
}

void HMBrushToolCtrlr2::setAngle(int angle) {
  fAngle = angle;
  updateBrushSize();
}

// An unchanged value returns early here and in the next two setters, so updateBrushImage runs only
// for a real change; a new category and a new name run it once each.
void HMBrushToolCtrlr2::setBrushIsUser(bool user) {
  if (user == fBrushIsUser) return;
  fBrushIsUser = user;
  updateBrushImage();
}

void HMBrushToolCtrlr2::setBrushCategory(const QString& category) {
  if (category == fBrushCategory) return;
  fBrushCategory = category;
  updateBrushImage();
}

void HMBrushToolCtrlr2::setBrushName(const QString& name) {
  if (name == fBrushName) return;
  fBrushName = name;
  updateBrushImage();
}

void HMBrushToolCtrlr2::updateBrushSize() {
  fOuterRadius = float(fBrushSize) * 0.5f;
  // Size 150 with feather 40 gives outer radius 75 and inner radius 75 − 0.4 × 75 = 45; feather
  // 100 brings the inner radius to 0.
  fInnerRadius = fOuterRadius + (float(fFeather) / -100.0f) * fOuterRadius;
}

float HMBrushToolCtrlr2::resizeAsFeather(float radius, float feather) {
  (void)feather;
  return radius;
}

HMBrushToolCtrlr2::StrokeElement HMBrushToolCtrlr2::createStroke(QPointF viewPoint,
                                                                 Qt::KeyboardModifiers modifiers) const {
  const float feather = float(fFeather) * 0.01f;
  StrokeElement element;
  const QVCoreViewController* view = viewController();
  // Without a view controller the point is used unconverted.
  element.position = view ? view->localToWorld100(viewPoint) : viewPoint;
  element.innerRadius = resizeAsFeather(fInnerRadius, feather);
  element.outerRadius = resizeAsFeather(fOuterRadius, feather);
  // The opacity is held as a percentage, so 80 becomes 0.8 in the sample.
  element.opacity = fOpacity / 100.0f;
  element.modifiers = int(modifiers);
  return element;
}

void HMBrushToolCtrlr2::swapPaintMode() {
  fSavedPaintMode = fPaintMode;
  // Paint in becomes paint out; paint out and erase both become paint in. The mode before the swap
  // is kept for restorePaintMode.
  fPaintMode = fPaintMode == 1 ? 0 : 1;
  updateBrushSize();
  updateBrushMode();
}

void HMBrushToolCtrlr2::restorePaintMode() {
  fPaintMode = fSavedPaintMode;
  updateBrushSize();
  updateBrushMode();
}

void HMBrushToolCtrlr2::handleMouseDown(QMouseEvent* event) { (void)event; }
void HMBrushToolCtrlr2::handleMouseMove(QMouseEvent* event) { (void)event; }
void HMBrushToolCtrlr2::handleMouseUp(QMouseEvent* event) { (void)event; }

void HMBrushToolCtrlr2::handleKeyPress(QKeyEvent* event) {
  if (event->key() == Qt::Key_Alt) {
    // A held Alt repeats its key press; without the fAltSwap test the second press would swap back
    // and overwrite the saved mode.
    if (fAltSwitch && !fAltSwap) {
      fAltSwap = true;
      swapPaintMode();
    }
    return;
  }
  // Another key pressed during the swap ends it, so the mode is back before Alt is released;
  // handleKeyRelease then finds fAltSwap false and does nothing.
  if (fAltSwap) {
    fAltSwap = false;
    restorePaintMode();
  }
}

void HMBrushToolCtrlr2::handleKeyRelease(QKeyEvent* event) {
  if (event->key() != Qt::Key_Alt || !fAltSwap) return;
  fAltSwap = false;
  restorePaintMode();
}

void HMBrushToolCtrlr2::handleTabletPress(QTabletEvent* event) {
  penPressed(event->pressure(), event->pointerType() == QPointingDevice::PointerType::Eraser);
}

void HMBrushToolCtrlr2::handleTabletMove(QTabletEvent* event) { penMoved(event->pressure()); }

void HMBrushToolCtrlr2::handleTabletRelease(QTabletEvent* event) {
  (void)event;
  penReleased();
}

void HMBrushToolCtrlr2::penPressed(double pressure, bool eraserEnd) {
  pressure = std::clamp(pressure, 0.0, 1.0);
  if (fPenSwitch && eraserEnd) {
    fPenSwap = true;
    swapPaintMode();
  }
  if (fPressureSetsSize) {
    // The full size is recorded before pressure shrinks it, as penMoved scales from the ceiling
    // and penReleased returns to the start size.
    fStrokeStartSize = fSizeCeiling = fBrushSize;
    fBrushSize = std::clamp(int(pressure * fBrushSize), 1, fSizeCeiling);
    updateBrushSize();
  }
  if (fPressureSetsOpacity) {
    fStrokeStartOpacity = fOpacityCeiling = fOpacity;
    // The cube makes light pressure fainter: at opacity 80, pressure 0.5 gives 0.125 × 80 = 10.
    fOpacity = std::clamp(float(pressure * pressure * pressure) * fOpacityCeiling, 0.0f, fOpacityCeiling);
  }
}

void HMBrushToolCtrlr2::penMoved(double pressure) {
  pressure = std::clamp(pressure, 0.0, 1.0);
  if (fStrokeStartSize > 0 && fPressureSetsSize) {
    // Scaled from the ceiling and not from the current size, so the brush can grow again: from
    // 200, pressure 0.25 gives 50 and then 0.75 gives 150.
    fBrushSize = std::clamp(int(pressure * fSizeCeiling), 1, fSizeCeiling);
    updateBrushSize();
  }
  if (fPressureSetsOpacity) {
    const float ceiling = brushOpacityMax();
    fOpacity = std::clamp(float(pressure * pressure * pressure) * ceiling, 0.0f, ceiling);
  }
}

void HMBrushToolCtrlr2::penReleased() {
  if (fPenSwap) {
    restorePaintMode();
    fPenSwap = false;
  }
  if (fStrokeStartSize > 0 && fPressureSetsSize) {
    // The ceiling is lifted only after the size is restored; from then on setBrushSize accepts up
    // to kSizeLimit again.
    fBrushSize = std::min(fSizeCeiling, fStrokeStartSize);
    updateBrushSize();
    fSizeCeiling = kSizeLimit;
  }
  if (fPressureSetsOpacity) fOpacity = fStrokeStartOpacity;
  // A negative ceiling makes brushOpacityMax fall back to the current opacity.
  fOpacityCeiling = -1.0f;
  fStrokeStartSize = 0;
}
