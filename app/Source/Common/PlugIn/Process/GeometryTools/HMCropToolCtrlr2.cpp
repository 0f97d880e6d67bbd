// The crop tool: its session on a stack, its overlay and drags, its bar and its own steps.
#include "HMCropToolCtrlr2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSizeF>
#include <QStringList>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <limits>

#include "HMPlaceTrace.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZCropPresets.h"
#include "KTZCropToolData.h"
#include "KTZUndoStack.h"
#include "PCUndoCmdCrop.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewOverlayTool.h"
#include "QVLog.h"
#include "ZarvoButton.h"
#include "ZarvoToolOptionsBar.h"
#include "ZarvoWidthHeightWidget.h"

const char* const HMCropToolCtrlr2::kLayerName = "Crop Tool";

namespace {
// Half the side of a handle, view points.
constexpr double kCropHandleHalf = 4.0;
constexpr double kCropRadiansPerDegree = 3.14159265358979323846 / 180.0;
// How far (pixels at 100 %) a turned corner may stand past the picture: rounding.
constexpr double kCropFitSlack = 0.01;
// Lines within this of the horizontal are read as horizons, steeper ones as uprights (degrees).
constexpr double kLevelHorizontalReach = 30.0;
// A nudge with Shift held, pixels at 100 %.
constexpr double kCropNudgeShift = 10.0;

QString CropTr(const char* text) { return QCoreApplication::translate("HMCropToolCtrlr2", text); }

bool CropRectsEqual(const _QVRectF& a, const _QVRectF& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// A rectangle of a corner (anchor) and a size growing in the directions sx, sy (1 or -1).
_QVRectF CropFromAnchor(double ax, double ay, double w, double h, int sx, int sy) {
  return {float(sx > 0 ? ax : ax - w), float(sy > 0 ? ay : ay - h), float(w), float(h)};
}
}  // namespace

HMCropToolCtrlr2::HMCropToolCtrlr2() : fLayer(new QVCoreViewOverlayTool()), fUndo(std::make_unique<KTZUndoStack>()) {
  fLayer->setVisible(false);
  fLayer->setEnabled(false);  // the tool controller hands it the mouse, not the view
  fLayer->setDrawCB([this](QVCoreViewOverlayTool*, QPainter& painter) { draw(painter); });
  makeBar();
}

HMCropToolCtrlr2::~HMCropToolCtrlr2() {
  // The stack's crop is the user's again whatever ends the tool.
  if (sessionActive()) cancel();
  attach(nullptr);
  fLayer->setDrawCB({});
  fUndo->clear();
  if (fBar && !fBar->parent()) delete fBar.data();
}

void HMCropToolCtrlr2::attach(QVCoreViewController* controller) {
  if (controller == fController.data()) return;
  if (fController) fController->removeToolLayer(fLayer.get());
  if (fView) fView->removeEventFilter(this);
  fController = controller;
  fView = controller ? controller->view() : nullptr;
  if (!controller) return;
  controller->addToolLayer(fLayer.get(), kLayerName);
  if (fView) fView->installEventFilter(this);
}

bool HMCropToolCtrlr2::eventFilter(QObject* watched, QEvent* event) {
  if (watched != fView.data() || !sessionActive()) return QObject::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress) {
    // The arrows nudge the crop a pixel, ten with Shift; Alt with Left or Right turns it a degree.
    auto* key = static_cast<QKeyEvent*>(event);
    const double step = key->modifiers() & Qt::ShiftModifier ? kCropNudgeShift : 1.0;
    const Qt::KeyboardModifiers others = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (fActive != kNone || fDrawingLine) return QObject::eventFilter(watched, event);
    if (others == Qt::AltModifier && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
      straighten(fAngle + (key->key() == Qt::Key_Left ? -1.0f : 1.0f));
      RefreshTOB();
      UpdateView();
      return true;
    }
    if (others != Qt::NoModifier) return QObject::eventFilter(watched, event);
    QPointF by;
    switch (key->key()) {
      case Qt::Key_Left:
        by = QPointF(-step, 0);
        break;
      case Qt::Key_Right:
        by = QPointF(step, 0);
        break;
      case Qt::Key_Up:
        by = QPointF(0, -step);
        break;
      case Qt::Key_Down:
        by = QPointF(0, step);
        break;
      default:
        return QObject::eventFilter(watched, event);
    }
    nudge(by);
    return true;
  }
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return QObject::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPointF at = mouse->position();
  if (type == QEvent::MouseButtonPress) return mouse->button() == Qt::LeftButton && mousePress(at);
  if (type == QEvent::MouseButtonRelease) return mouse->button() == Qt::LeftButton && mouseRelease(at);
  if (fActive != kNone || fDrawingLine) return mouseMove(at);
  if (fLevelling) return false;  // the cross of the line to draw
  // Hovering: the pointer says what a press would take.
  Qt::CursorShape shape = Qt::ArrowCursor;
  switch (testHit(at)) {
    case kInside:
      shape = Qt::SizeAllCursor;
      break;
    case kLeft:
    case kRight:
      shape = Qt::SizeHorCursor;
      break;
    case kTop:
    case kBottom:
      shape = Qt::SizeVerCursor;
      break;
    case kTopLeft:
    case kBottomRight:
      shape = Qt::SizeFDiagCursor;
      break;
    case kTopRight:
    case kBottomLeft:
      shape = Qt::SizeBDiagCursor;
      break;
    case kNone:
      break;
  }
  fView->setCursor(shape);
  return false;
}

// ---- the session ----

int HMCropToolCtrlr2::begin(QVCoreStackCtrlr* stack) {
  if (sessionActive()) cancel();
  if (!stack) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  const _QVRectF bounds = stack->origImageRectAt100();
  if (!(bounds.width >= kSmallestSide) || !(bounds.height >= kSmallestSide)) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  QVCoreStackCropInfo crop;
  stack->cropInfo(crop);
  fBounds = bounds;
  fCropBefore = crop;
  fAngle = crop.angle;
  // A stored crop that reaches past the picture was filled: the session goes on filling.
  fContentAware = crop.applied && !crop.isEmpty() && !fitsTurned(crop.rect, crop.angle, bounds);
  fRect = crop.applied && !crop.isEmpty() ? dragRect(crop.rect, kInside, QPointF(), cropReach(), 0.0f) : bounds;
  if (crop.applied && !crop.isEmpty() && !CropRectsEqual(fRect, crop.rect))
    QVLogUTF8("HMCropToolCtrlr2: the stored crop %g %g %g %g lay partly outside the photo; taken inside",
              double(crop.rect.x), double(crop.rect.y), double(crop.rect.width), double(crop.rect.height));
  fPreset = KTZCropPresetIndex();
  fLock = QSizeF();
  fStack = QVRef<QVCoreStackCtrlr>::Retain(stack);
  fLifted = false;
  if (crop.applied) {
    // The whole picture shows while the crop is edited: the crop is lifted, kept for cancel.
    fBundle = QVRef<QVCoreStackBundle>::Retain(stack->cropBundle());
    if (fBundle) fSavedCrop.reset(fBundle->createInfo());
    QVCoreStackCropInfo lifted = crop;
    lifted.applied = false;
    lifted.rect = fRect;
    if (int err = stack->setCropInfo(lifted)) {
      QV_LOG_EVENT(err);
      end();
      return err;
    }
    fLifted = true;
  }
  fUndo->clear();
  fLayer->setVisible(true);
  if (fController) {
    fController->refreshPhotoSize();
    fController->zoomToFit(false);
  }
  fillPresets();
  // A photo not cropped yet starts with the preset last applied.
  if (!crop.applied) {
    const QString remembered = HMSettings::sharedInstance() ? HMSettings::sharedInstance()->cropCurrentPresetNameV2()
                                                            : QString();
    const int at = fPresets ? fPresets->findText(remembered) : -1;
    if (at > 0 && at < fPresetEntries.size()) {
      setPresetNoStep(fPresetEntries.at(at));
      RefreshTOB();
    }
  }
  showBar(true);
  UpdateView();
  trace("begin");
  return 0;
}

QVCoreStackCropInfo HMCropToolCtrlr2::cropAfter() const {
  QVCoreStackCropInfo after;
  after.applied = true;
  after.angle = fAngle;
  after.rect = fRect;
  return after;
}

void HMCropToolCtrlr2::cancel() {
  if (!sessionActive()) return;
  if (fLifted && fBundle && fSavedCrop) fStack->reloadBundle(fBundle.get(), fSavedCrop.get());
  trace("cancelled");
  end();
}

void HMCropToolCtrlr2::Apply() {
  if (!sessionActive()) return;
  const QVCoreStackCropInfo after = cropAfter();
  const bool same =
      fCropBefore.applied ? after == fCropBefore : CropRectsEqual(fRect, fBounds) && fAngle == fCropBefore.angle;
  if (same) {
    cancel();
    return;
  }
  // The crop as it was, unannounced: the step's state before; its change is announced by the step.
  if (fLifted && fBundle && fSavedCrop) fBundle->reloadInfo(fSavedCrop.get());
  fLifted = false;
  if (HMSettings* settings = HMSettings::sharedInstance(); settings && fPresets) {
    settings->setCropCurrentPresetNameV2(fPresets->currentText());
    settings->setCropCurrentPresetWidthV2(double(fUnits.toUnits(GetWidth(), fBounds.width)));
    settings->setCropCurrentPresetHeightV2(double(fUnits.toUnits(GetHeight(), fBounds.height)));
  }
  trace("applied");
  end();
  emit cropApply(after, fContentAware);
}

void HMCropToolCtrlr2::end() {
  fStack = QVRef<QVCoreStackCtrlr>();
  fBundle = QVRef<QVCoreStackBundle>();
  fSavedCrop.reset();
  fLifted = false;
  fActive = kNone;
  fLevelling = fDrawingLine = false;
  if (fLevelButton) {
    const QSignalBlocker block(fLevelButton.data());
    fLevelButton->setChecked(false);
  }
  fStep.reset();
  fUndo->clear();
  fLayer->setVisible(false);
  if (fView) fView->unsetCursor();
  showBar(false);
  if (fController) fController->refreshPhotoSize();
  UpdateView();
  emit sessionEnded();
}

// ---- the overlay's state ----

void HMCropToolCtrlr2::SetCropRect(const _QVRectF& rect) { fRect = rect; }

void HMCropToolCtrlr2::RefreshTOB() {
  fFilling = true;
  if (fPresets) fPresets->setCurrentIndex(std::max(0, int(fPresetEntries.indexOf(fPreset))));
  if (fAngleSpin) fAngleSpin->setValue(double(fAngle));
  if (fFillCheck) fFillCheck->setChecked(fContentAware);
  fFilling = false;
  refreshSize();
}

void HMCropToolCtrlr2::UpdateView() const {
  if (QVCoreView* view = fController ? fController->view() : nullptr) view->update();
}

float HMCropToolCtrlr2::presetRatio(const KTZCropPresetIndex& preset) const {
  const int at = int(fPresetEntries.indexOf(preset));
  if (at < 0 || at >= fPresetRatios.size()) return 0.0f;
  const float ratio = fPresetRatios.at(at);  // the longer side over the shorter, 0 for none
  if (!(ratio > 0.0f)) return 0.0f;
  return fRect.width >= fRect.height ? ratio : 1.0f / ratio;
}

void HMCropToolCtrlr2::choosePreset(const KTZCropPresetIndex& preset) {
  if (!sessionActive()) return;
  auto step = std::make_unique<PCUndoCmdCrop>(this);
  setPresetNoStep(preset);
  step->setText(CropTr("Crop Aspect"));
  fUndo->push(step.release());
  refreshSize();
  trace("rect");
}

void HMCropToolCtrlr2::setPresetNoStep(const KTZCropPresetIndex& preset) {
  fPreset = preset;
  fLock = QSizeF();
  // A preset of a fixed size locks it, in its own units, its longer side along the photo's.
  const int at = int(fPresetEntries.indexOf(preset));
  if (at >= 0 && at < fPresetSizes.size() && !fPresetSizes.at(at).isEmpty()) {
    fUnits.setDimensionUnits(fPresetUnits.at(at));
    QSizeF size = fPresetSizes.at(at);
    if ((fBounds.width > fBounds.height) != (size.width() > size.height()) && fBounds.width != fBounds.height)
      size.transpose();
    fLock = QSizeF(fUnits.fromUnits(float(size.width()), fBounds.width),
                   fUnits.fromUnits(float(size.height()), fBounds.height));
  }
  // The largest rectangle of the ratio in the present crop: a size larger than the photo gives
  // no more than fits.
  const float ratio = heldRatio();
  if (ratio > 0.0f) fRect = fitRatio(fRect, ratio);
  if (fAngle != 0.0f) fRect = fitTurned(fRect, fAngle, cropReach());
}

float HMCropToolCtrlr2::heldRatio() const {
  if (fLock.width() > 0 && fLock.height() > 0) return float(fLock.width() / fLock.height());
  return presetRatio(fPreset);
}

void HMCropToolCtrlr2::setLockSide(bool width, float value) {
  if (!sessionActive()) return;
  const float base = width ? fBounds.width : fBounds.height;
  if (!fUnits.acceptsSide(value, base)) {
    QVLogUTF8("HMCropToolCtrlr2: a %s of %g gives no crop; kept", width ? "width" : "height", double(value));
    refreshSize();
    return;
  }
  auto step = std::make_unique<PCUndoCmdCrop>(this);
  QSizeF lock(GetWidth(), GetHeight());
  (width ? lock.rwidth() : lock.rheight()) = fUnits.fromUnits(value, base);
  fLock = lock;
  fRect = fitRatio(fRect, heldRatio());
  if (fAngle != 0.0f) fRect = fitTurned(fRect, fAngle, cropReach());
  step->setText(CropTr("Crop Size"));
  fUndo->push(step.release());
  refreshSize();
  UpdateView();
  trace("rect");
}

void HMCropToolCtrlr2::SetWidth(float value) { setLockSide(true, value); }

void HMCropToolCtrlr2::SetHeight(float value) { setLockSide(false, value); }

void HMCropToolCtrlr2::SetDimensionUnits(int units) {
  fUnits.setDimensionUnits(units);
  refreshSize();
}

void HMCropToolCtrlr2::SetResolution(float value) {
  if (!fUnits.setResolution(value, &fLock))
    QVLogUTF8("HMCropToolCtrlr2: a resolution of %g is refused; kept", double(value));
  refreshSize();
}

void HMCropToolCtrlr2::SetResolutionUnits(int units) {
  fUnits.setResolutionUnits(units);
  refreshSize();
}

void HMCropToolCtrlr2::ToggleWidthHeight() {
  if (!sessionActive()) return;
  auto step = std::make_unique<PCUndoCmdCrop>(this);
  fLock.transpose();
  const double cx = fRect.x + fRect.width / 2.0, cy = fRect.y + fRect.height / 2.0;
  const _QVRectF turned{float(cx - fRect.height / 2.0), float(cy - fRect.width / 2.0), fRect.height, fRect.width};
  fRect = fitTurned(turned, fAngle, cropReach());
  step->setText(CropTr("Crop Swap"));
  fUndo->push(step.release());
  refreshSize();
  UpdateView();
  trace("rect");
}

void HMCropToolCtrlr2::refreshSize() {
  if (!fSize) return;
  const int units = fUnits.dimensionUnits();
  fSize->setUnitsAndBlockSignals(std::max(0, int(KTZCropPresets::dimensionUnitCodes().indexOf(units))));
  fSize->setResolutionUnitsAndBlockSignals(fUnits.resolutionUnits() == HMCropUnits::kPerCentimetre ? 1 : 0);
  fSize->setResolutionAndBlockSignals(int(fUnits.toResolutionUnits(float(fUnits.resolution()))));
  fSize->setResolutionVisible(units != kKTZCropUnitsPixels && units != kKTZCropUnitsPercent);
  fSize->setDecimalsAndBlockSignals(units == kKTZCropUnitsPixels ? 0 : 2);
  fSize->setWidthAndBlockSignals(double(fUnits.toUnits(GetWidth(), fBounds.width)));
  fSize->setHeightAndBlockSignals(double(fUnits.toUnits(GetHeight(), fBounds.height)));
}

// ---- geometry ----

_QVRectF HMCropToolCtrlr2::fitRatio(const _QVRectF& rect, float ratio) {
  if (!(ratio > 0.0f) || !(rect.width > 0.0f) || !(rect.height > 0.0f)) return rect;
  double w = rect.width, h = rect.height;
  if (w / h > ratio)
    w = h * ratio;
  else
    h = w / ratio;
  return {float(rect.x + (rect.width - w) / 2), float(rect.y + (rect.height - h) / 2), float(w), float(h)};
}

_QVRectF HMCropToolCtrlr2::dragRect(const _QVRectF& start, Handle handle, QPointF offset, const _QVRectF& bounds,
                                    float ratio) {
  const double bl = bounds.x, bt = bounds.y, br = bounds.x + bounds.width, bb = bounds.y + bounds.height;
  const double least = std::min<double>(kSmallestSide, std::min(bounds.width, bounds.height));
  double l = start.x, t = start.y, r = start.x + start.width, b = start.y + start.height;
  const double dx = offset.x(), dy = offset.y();
  if (handle == kInside || handle == kNone) {
    // Moved whole, kept inside.
    const double w = std::min(r - l, br - bl), h = std::min(b - t, bb - bt);
    l = std::clamp(l + dx, bl, br - w);
    t = std::clamp(t + dy, bt, bb - h);
    return {float(l), float(t), float(w), float(h)};
  }
  const bool left = handle == kLeft || handle == kTopLeft || handle == kBottomLeft;
  const bool right = handle == kRight || handle == kTopRight || handle == kBottomRight;
  const bool top = handle == kTop || handle == kTopLeft || handle == kTopRight;
  const bool bottom = handle == kBottom || handle == kBottomLeft || handle == kBottomRight;
  const bool corner = (left || right) && (top || bottom);
  if (!(ratio > 0.0f) || !corner) {
    // Each edge that moves stays inside and short of the opposite one.
    if (left) l = std::clamp(l + dx, bl, r - least);
    if (right) r = std::clamp(r + dx, l + least, br);
    if (top) t = std::clamp(t + dy, bt, b - least);
    if (bottom) b = std::clamp(b + dy, t + least, bb);
    if (!(ratio > 0.0f)) return {float(l), float(t), float(r - l), float(b - t)};
    // An edge of a fixed ratio: the other side follows about its middle, as far as the bounds let it.
    if (left || right) {
      const double cy = (t + b) / 2, room = 2 * std::min(cy - bt, bb - cy);
      double w = r - l, h = w / ratio;
      if (h > room) h = room, w = h * ratio;
      if (left) l = r - w;
      if (right) r = l + w;
      t = cy - h / 2, b = cy + h / 2;
    } else {
      const double cx = (l + r) / 2, room = 2 * std::min(cx - bl, br - cx);
      double h = b - t, w = h * ratio;
      if (w > room) w = room, h = w / ratio;
      if (top) t = b - h;
      if (bottom) b = t + h;
      l = cx - w / 2, r = cx + w / 2;
    }
    return {float(l), float(t), float(r - l), float(b - t)};
  }
  // A corner of a fixed ratio: the opposite corner stays; the rectangle the pointer spans, grown to
  // the ratio, then shrunk to the room the bounds leave.
  const int sx = right ? 1 : -1, sy = bottom ? 1 : -1;
  const double ax = right ? l : r, ay = bottom ? t : b;
  const double mx = (right ? r : l) + dx, my = (bottom ? b : t) + dy;
  double w = std::max(least, sx * (mx - ax)), h = std::max(least, sy * (my - ay));
  if (w / h > ratio)
    h = w / ratio;
  else
    w = h * ratio;
  const double roomW = sx > 0 ? br - ax : ax - bl, roomH = sy > 0 ? bb - ay : ay - bt;
  const double fit = std::min({1.0, roomW / w, roomH / h});
  return CropFromAnchor(ax, ay, w * fit, h * fit, sx, sy);
}

_QVRectF HMCropToolCtrlr2::dragTurned(const _QVRectF& start, Handle handle, QPointF offset, float angle,
                                      const _QVRectF& bounds, float ratio) {
  if (angle == 0.0f) return dragRect(start, handle, offset, bounds, ratio);
  // The drag in the crop's own frame, far from any bound; the rectangle it gives put back in the
  // picture's frame about the start's centre.
  const double rad = double(angle) * kCropRadiansPerDegree, cs = std::cos(rad), sn = std::sin(rad);
  const _QVRectF frame{-start.width / 2, -start.height / 2, start.width, start.height};
  const _QVRectF far{-1.0e7f, -1.0e7f, 2.0e7f, 2.0e7f};
  const double startX = start.x + start.width / 2.0, startY = start.y + start.height / 2.0;
  auto moved = [&](double part) {
    const QPointF q(part * (cs * offset.x() + sn * offset.y()), part * (-sn * offset.x() + cs * offset.y()));
    const _QVRectF r = dragRect(frame, handle, q, far, ratio);
    const double mx = r.x + r.width / 2.0, my = r.y + r.height / 2.0;
    const double cx = startX + cs * mx - sn * my, cy = startY + sn * mx + cs * my;
    return _QVRectF{float(cx - r.width / 2), float(cy - r.height / 2), r.width, r.height};
  };
  const _QVRectF whole = moved(1.0);
  if (fitsTurned(whole, angle, bounds)) return whole;
  if (!fitsTurned(start, angle, bounds)) return start;
  // As much of the drag as keeps the turned corners in the picture: the grip stops at its edge.
  double inside = 0.0, outside = 1.0;
  for (int i = 0; i < 24; ++i) {
    const double mid = (inside + outside) / 2.0;
    (fitsTurned(moved(mid), angle, bounds) ? inside : outside) = mid;
  }
  return inside > 0.0 ? moved(inside) : start;
}

HMCropToolCtrlr2::Handle HMCropToolCtrlr2::testHit(QPointF local) const {
  if (!fController || !sessionActive()) return kNone;
  // The point in the crop's own frame (its centre the origin, turned with it), in pixels at 100 %;
  // the reach is the view's, in those pixels.
  const QPointF origin = fController->world100ToLocal(QPointF(0, 0));
  const QPointF unit = fController->world100ToLocal(QPointF(1, 0));
  const double perPixel = std::hypot(unit.x() - origin.x(), unit.y() - origin.y());
  if (!(perPixel > 0)) return kNone;
  const double reach = kGripReach / perPixel;
  const QPointF p = fController->localToWorld100(local);
  const double cx = fRect.x + fRect.width / 2.0, cy = fRect.y + fRect.height / 2.0;
  const double rad = double(fAngle) * kCropRadiansPerDegree, cs = std::cos(rad), sn = std::sin(rad);
  const double dx = p.x() - cx, dy = p.y() - cy;
  const double x = cs * dx + sn * dy, y = -sn * dx + cs * dy;
  const double a = fRect.width / 2.0, b = fRect.height / 2.0;
  const bool nearL = std::fabs(x + a) <= reach, nearR = std::fabs(x - a) <= reach;
  const bool nearT = std::fabs(y + b) <= reach, nearB = std::fabs(y - b) <= reach;
  const bool spanX = std::fabs(x) <= a + reach, spanY = std::fabs(y) <= b + reach;
  if (nearL && nearT) return kTopLeft;
  if (nearR && nearT) return kTopRight;
  if (nearL && nearB) return kBottomLeft;
  if (nearR && nearB) return kBottomRight;
  if (nearL && spanY) return kLeft;
  if (nearR && spanY) return kRight;
  if (nearT && spanX) return kTop;
  if (nearB && spanX) return kBottom;
  if (std::fabs(x) < a && std::fabs(y) < b) return kInside;
  return kNone;
}

QPointF HMCropToolCtrlr2::corner(const _QVRectF& rect, float angle, double sx, double sy) {
  const double rad = double(angle) * kCropRadiansPerDegree, cs = std::cos(rad), sn = std::sin(rad);
  const double qx = sx * rect.width / 2.0, qy = sy * rect.height / 2.0;
  return QPointF(rect.x + rect.width / 2.0 + cs * qx - sn * qy, rect.y + rect.height / 2.0 + sn * qx + cs * qy);
}

bool HMCropToolCtrlr2::fitsTurned(const _QVRectF& rect, float angle, const _QVRectF& bounds) {
  for (const double sx : {-1.0, 1.0})
    for (const double sy : {-1.0, 1.0}) {
      const QPointF c = corner(rect, angle, sx, sy);
      if (c.x() < bounds.x - kCropFitSlack || c.x() > bounds.x + bounds.width + kCropFitSlack ||
          c.y() < bounds.y - kCropFitSlack || c.y() > bounds.y + bounds.height + kCropFitSlack)
        return false;
    }
  return true;
}

_QVRectF HMCropToolCtrlr2::fitTurned(const _QVRectF& rect, float angle, const _QVRectF& bounds) {
  const double rad = double(angle) * kCropRadiansPerDegree, cs = std::fabs(std::cos(rad)),
               sn = std::fabs(std::sin(rad));
  const double a = rect.width / 2.0, b = rect.height / 2.0;
  const double ex = a * cs + b * sn, ey = a * sn + b * cs;
  // The centre kept inside, the rectangle shrunk about it until its turned corners are.
  const double cx = std::clamp(rect.x + a, double(bounds.x), double(bounds.x) + bounds.width);
  const double cy = std::clamp(rect.y + b, double(bounds.y), double(bounds.y) + bounds.height);
  const double roomX = std::min(cx - bounds.x, bounds.x + bounds.width - cx);
  const double roomY = std::min(cy - bounds.y, bounds.y + bounds.height - cy);
  const double fit = std::min({1.0, ex > 0 ? roomX / ex : 1.0, ey > 0 ? roomY / ey : 1.0});
  const double w = rect.width * fit, h = rect.height * fit;
  return {float(cx - w / 2), float(cy - h / 2), float(w), float(h)};
}

_QVRectF HMCropToolCtrlr2::cropReach() const {
  if (!fContentAware) return fBounds;
  return {fBounds.x - fBounds.width, fBounds.y - fBounds.height, 3.0f * fBounds.width, 3.0f * fBounds.height};
}

void HMCropToolCtrlr2::SetContentAware(bool on) {
  if (on == fContentAware) return;
  fContentAware = on;
  if (!on && sessionActive()) {
    fRect = dragRect(fRect, kInside, QPointF(), fBounds, 0.0f);
    if (fAngle != 0.0f) fRect = fitTurned(fRect, fAngle, fBounds);
  }
  RefreshTOB();
  UpdateView();
  trace("rect");
}

void HMCropToolCtrlr2::straighten(float angle) {
  if (!sessionActive() || !std::isfinite(angle)) return;
  const float turned = std::clamp(angle, -kLargestAngle, kLargestAngle);
  if (turned == fAngle) return;
  auto step = std::make_unique<PCUndoCmdCrop>(this);
  fAngle = turned;
  fRect = fitTurned(fRect, fAngle, cropReach());
  step->setText(CropTr("Crop Angle"));
  fUndo->push(step.release());
  trace("rect");
}

void HMCropToolCtrlr2::nudge(QPointF by) {
  if (!sessionActive()) return;
  const _QVRectF moved = dragTurned(fRect, kInside, by, fAngle, cropReach(), 0.0f);
  if (CropRectsEqual(moved, fRect)) return;
  auto step = std::make_unique<PCUndoCmdCrop>(this);
  fRect = moved;
  step->setText(CropTr("Crop Nudge"));
  fUndo->push(step.release());
  refreshSize();
  UpdateView();
  trace("rect");
}

float HMCropToolCtrlr2::levelAngle(QPointF from, QPointF to) {
  double vx = to.x() - from.x(), vy = to.y() - from.y();
  const double length = std::hypot(vx, vy);
  if (!(length >= kShortestLine)) return std::numeric_limits<float>::quiet_NaN();
  // Read as a horizon: its tilt from the horizontal, clockwise positive.
  if (vx < 0) vx = -vx, vy = -vy;
  double tilt = std::acos(std::clamp(vx / length, 0.0, 1.0)) / kCropRadiansPerDegree;
  if (vy < 0) tilt = -tilt;
  if (std::fabs(tilt) > kLevelHorizontalReach) {
    // Steeper: read as an upright, its tilt from the vertical.
    if (vy < 0) vx = -vx, vy = -vy;
    tilt = std::acos(std::clamp(vy / length, 0.0, 1.0)) / kCropRadiansPerDegree;
    if (!(-vx > 0)) tilt = -tilt;
  }
  return float(tilt);
}

void HMCropToolCtrlr2::SetLevelling(bool on) {
  fLevelling = on && sessionActive();
  if (!fLevelling) fDrawingLine = false;
  if (fLevelButton && fLevelButton->isChecked() != fLevelling) {
    const QSignalBlocker block(fLevelButton.data());
    fLevelButton->setChecked(fLevelling);
  }
  if (fView) fView->setCursor(fLevelling ? Qt::CrossCursor : Qt::ArrowCursor);
  UpdateView();
}

// ---- the mouse ----

bool HMCropToolCtrlr2::mousePress(QPointF local) {
  if (!fController || !fController->view() || !sessionActive()) return false;
  // The arrows nudge the crop once the preview was clicked.
  fController->view()->setFocus(Qt::MouseFocusReason);
  if (fLevelling) {
    // The line along what should be level (or upright) is drawn from here.
    fDrawingLine = true;
    fLineFrom = fLineTo = local;
    return true;
  }
  fActive = testHit(local);
  if (fActive == kNone) return true;
  fPressWorld = fController->localToWorld100(local);
  fPressRect = fRect;
  fStep = std::make_unique<PCUndoCmdCrop>(this);
  return true;
}

bool HMCropToolCtrlr2::mouseMove(QPointF local) {
  if (fDrawingLine) {
    fLineTo = local;
    UpdateView();
    return true;
  }
  if (!fController || !fController->view() || fActive == kNone) return false;
  const QPointF offset = fController->localToWorld100(local) - fPressWorld;
  fRect = dragTurned(fPressRect, fActive, offset, fAngle, cropReach(), heldRatio());
  refreshSize();
  UpdateView();
  return true;
}

bool HMCropToolCtrlr2::mouseRelease(QPointF local) {
  if (fDrawingLine) {
    // One line per press of Straighten; a click draws none and changes nothing.
    fDrawingLine = false;
    const float tilt = levelAngle(fLineFrom, local);
    SetLevelling(false);
    if (std::isfinite(tilt)) straighten(fAngle + tilt);
    RefreshTOB();
    UpdateView();
    return true;
  }
  if (fActive == kNone) return false;
  mouseMove(local);
  fActive = kNone;
  std::unique_ptr<PCUndoCmdCrop> step = std::move(fStep);
  if (step && !CropRectsEqual(fRect, fPressRect)) {
    step->setText(CropTr("Crop Rectangle"));
    fUndo->push(step.release());
  }
  trace("rect");
  return true;
}

// ---- the bar ----

ZarvoToolOptionsBar* HMCropToolCtrlr2::optionsBar() const { return fBar.data(); }

void HMCropToolCtrlr2::makeBar() {
  fBar = new ZarvoToolOptionsBar();
  fBar->setObjectName(QStringLiteral("P2cr"));
  // The host's options stack shows the bar as soon as it takes it: its controls show only while a
  // session runs (a hidden button's keys do not fire either).
  auto* outer = new QHBoxLayout(fBar.data());
  outer->setContentsMargins(0, 0, 0, 0);
  fBarControls = new QWidget(fBar.data());
  outer->addWidget(fBarControls.data());
  auto* row = new QHBoxLayout(fBarControls.data());
  row->setContentsMargins(8, 2, 8, 2);
  fPresets = new QComboBox(fBarControls.data());
  fPresets->setObjectName(QStringLiteral("cropPresetCombo"));
  fPresets->setToolTip(CropTr("Crop preset"));
  fPresets->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  row->addWidget(fPresets.data());
  HMPlaceTrace::watch(fPresets.data(), QStringLiteral("edit: crop preset box"));
  auto* angleLabel = new QLabel(CropTr("Angle"), fBarControls.data());
  row->addWidget(angleLabel);
  fAngleSpin = new QDoubleSpinBox(fBarControls.data());
  fAngleSpin->setObjectName(QStringLiteral("cropAngleSpin"));
  fAngleSpin->setToolTip(CropTr("Straighten: the crop's angle in degrees"));
  fAngleSpin->setRange(-kLargestAngle, kLargestAngle);
  fAngleSpin->setDecimals(1);
  fAngleSpin->setSingleStep(0.1);
  fAngleSpin->setSuffix(QStringLiteral("\u00b0"));
  fAngleSpin->setKeyboardTracking(false);
  angleLabel->setBuddy(fAngleSpin.data());
  row->addWidget(fAngleSpin.data());
  HMPlaceTrace::watch(fAngleSpin.data(), QStringLiteral("edit: crop angle field"));
  connect(fAngleSpin.data(), &QDoubleSpinBox::valueChanged, this, [this](double value) {
    if (!fFilling) straighten(float(value));
  });
  fSize = new ZarvoWidthHeightWidget(fBarControls.data());
  fSize->setObjectName(QStringLiteral("cropSizeFields"));
  {
    QStringList names;
    for (const int units : KTZCropPresets::dimensionUnitCodes())
      if (units != kKTZCropUnitsRatio) names << KTZCropPresets::GetDimensionUnitName(units);
    fSize->setUnitNames(names);
    fSize->setResolutionUnitNames({CropTr("pixels/inch"), CropTr("pixels/cm")});
  }
  row->addWidget(fSize.data());
  HMPlaceTrace::watch(fSize->widthField(), QStringLiteral("edit: crop width field"));
  HMPlaceTrace::watch(fSize->heightField(), QStringLiteral("edit: crop height field"));
  HMPlaceTrace::watch(fSize->unitsBox(), QStringLiteral("edit: crop units box"));
  connect(fSize.data(), &ZarvoWidthHeightWidget::widthChangedSignal, this, [this](double v) { SetWidth(float(v)); });
  connect(fSize.data(), &ZarvoWidthHeightWidget::heightChangedSignal, this, [this](double v) { SetHeight(float(v)); });
  connect(fSize.data(), &ZarvoWidthHeightWidget::flipWidthHeightClickedSignal, this,
          &HMCropToolCtrlr2::ToggleWidthHeight);
  connect(fSize.data(), &ZarvoWidthHeightWidget::dimensionUnitsChangedSignal, this, [this](int position) {
    const QList<int> codes = KTZCropPresets::dimensionUnitCodes();
    SetDimensionUnits(position >= 0 && position < codes.size() ? codes.at(position) : kKTZCropUnitsPixels);
  });
  connect(fSize.data(), &ZarvoWidthHeightWidget::resolutionChangedSignal, this,
          [this](int value) { SetResolution(float(value)); });
  connect(fSize.data(), &ZarvoWidthHeightWidget::resolutionUnitsChangedSignal, this, [this](int position) {
    SetResolutionUnits(position == 1 ? HMCropUnits::kPerCentimetre : HMCropUnits::kPerInch);
  });
  fFillCheck = new QCheckBox(CropTr("Content-Aware Fill"), fBarControls.data());
  fFillCheck->setObjectName(QStringLiteral("cropContentAwareCheck"));
  fFillCheck->setToolTip(CropTr("Let the crop reach past the photo and fill what it uncovers"));
  row->addWidget(fFillCheck.data());
  HMPlaceTrace::watch(fFillCheck.data(), QStringLiteral("edit: crop content-aware check"));
  connect(fFillCheck.data(), &QCheckBox::toggled, this, [this](bool on) {
    if (!fFilling) SetContentAware(on);
  });
  fLevelButton = new QToolButton(fBarControls.data());
  fLevelButton->setObjectName(QStringLiteral("cropStraightenButton"));
  fLevelButton->setText(CropTr("Straighten"));
  fLevelButton->setToolTip(CropTr("Draw a line along what should be level or upright"));
  fLevelButton->setCheckable(true);
  row->addWidget(fLevelButton.data());
  HMPlaceTrace::watch(fLevelButton.data(), QStringLiteral("edit: crop straighten button"));
  connect(fLevelButton.data(), &QToolButton::toggled, this, [this](bool on) { SetLevelling(on); });
  row->addStretch(1);
  auto* cancelButton = new ZarvoButton(fBarControls.data());
  cancelButton->setObjectName(QStringLiteral("cropCancelButton"));
  cancelButton->setText(CropTr("Cancel"));
  row->addWidget(cancelButton);
  auto* applyButton = new ZarvoButton(fBarControls.data());
  applyButton->setObjectName(QStringLiteral("cropApplyButton"));
  applyButton->setText(CropTr("Apply"));
  row->addWidget(applyButton);
  connect(cancelButton, &QPushButton::clicked, this, &HMCropToolCtrlr2::cancel);
  connect(applyButton, &QPushButton::clicked, this, &HMCropToolCtrlr2::Apply);
  connect(fPresets.data(), &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!fFilling && index >= 0 && index < fPresetEntries.size()) choosePreset(fPresetEntries.at(index));
  });
  // The keys work while the bar shows, that is while a session runs.
  const struct {
    QKeySequence key;
    QWidget* on;
    void (HMCropToolCtrlr2::*act)();
  } keys[] = {{QKeySequence(Qt::Key_Return), applyButton, &HMCropToolCtrlr2::Apply},
              {QKeySequence(Qt::Key_Enter), applyButton, &HMCropToolCtrlr2::Apply},
              {QKeySequence(Qt::Key_Escape), cancelButton, &HMCropToolCtrlr2::cancel}};
  for (const auto& key : keys) {
    auto* shortcut = new QShortcut(key.key, key.on);
    connect(shortcut, &QShortcut::activated, this, key.act);
    connect(shortcut, &QShortcut::activatedAmbiguously, this, [this, key] {
      QVLogUTF8("HMCropToolCtrlr2: the shortcut %s was activated ambiguously",
                key.key.toString(QKeySequence::PortableText).toUtf8().constData());
      (this->*key.act)();
    });
  }
  fBarControls->hide();
}

void HMCropToolCtrlr2::fillPresets() {
  fPresetEntries.clear();
  fPresetRatios.clear();
  fPresetSizes.clear();
  fPresetUnits.clear();
  if (!fPresets) return;
  fFilling = true;
  fPresets->clear();
  KTZCropPresets* presets = KTZCropPresets::getInstance();
  const QList<KTZCropToolData*> lists[2] = {presets->GetFactoryPresetListCopy(),
                                            presets->GetCustomPresetListCopy(true)};
  for (int list = 0; list < 2; ++list) {
    for (int i = 0; i < lists[list].size(); ++i) {
      const KTZCropToolData* data = lists[list].at(i);
      const float h = data->horizontalValue(), v = data->verticalValue();
      const bool sized = h > 0.0f && v > 0.0f && std::isfinite(h) && std::isfinite(v);
      fPresetEntries.append(KTZCropPresetIndex{list == 1, i});
      fPresetRatios.append(sized ? std::max(h, v) / std::min(h, v) : 0.0f);
      const bool fixed = sized && data->cropMode() == KTZCropToolData::kCropModeDimensions &&
                         data->dimensionUnits() >= kKTZCropUnitsPixels && data->dimensionUnits() < kKTZCropUnitsRatio;
      fPresetSizes.append(fixed ? QSizeF(h, v) : QSizeF());
      fPresetUnits.append(data->dimensionUnits());
      fPresets->addItem(data->presetName());
    }
    KTZCropPresets::dispose(lists[list]);
  }
  fFilling = false;
  RefreshTOB();
}

void HMCropToolCtrlr2::showBar(bool shown) {
  if (fBarControls) fBarControls->setVisible(shown);
}

// ---- drawing and traces ----

void HMCropToolCtrlr2::draw(QPainter& painter) const {
  if (!sessionActive() || !fController || !fController->view()) return;
  // A point of the crop's frame (-1 ... 1 across each side) on the view.
  auto at = [this](double sx, double sy) { return fController->world100ToLocal(corner(fRect, fAngle, sx, sy)); };
  QPolygonF crop;
  crop << at(-1, -1) << at(1, -1) << at(1, 1) << at(-1, 1);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, fAngle != 0.0f);
  // The part cut away, dimmed.
  QPainterPath outside;
  outside.addRect(QRectF(fController->view()->rect()));
  QPainterPath inside;
  inside.addPolygon(crop);
  inside.closeSubpath();
  painter.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 150));
  painter.setBrush(Qt::NoBrush);
  // The thirds.
  painter.setPen(QPen(QColor(255, 255, 255, 110), 1));
  for (const double third : {-1.0 / 3.0, 1.0 / 3.0}) {
    painter.drawLine(at(third, -1), at(third, 1));
    painter.drawLine(at(-1, third), at(1, third));
  }
  painter.setPen(QPen(QColor(0, 0, 0, 160), 3));
  painter.drawPolygon(crop);
  painter.setPen(QPen(QColor(255, 255, 255, 235), 1));
  painter.drawPolygon(crop);
  const double places[8][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const auto& place : places) {
    const QPointF p = at(place[0], place[1]);
    painter.setPen(QPen(QColor(0, 0, 0, 200), 1));
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRect(
        QRectF(p.x() - kCropHandleHalf, p.y() - kCropHandleHalf, 2 * kCropHandleHalf, 2 * kCropHandleHalf));
  }
  if (fDrawingLine) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 3));
    painter.drawLine(fLineFrom, fLineTo);
    painter.setPen(QPen(QColor(255, 255, 255, 235), 1));
    painter.drawLine(fLineFrom, fLineTo);
  }
  painter.restore();
}

void HMCropToolCtrlr2::trace(const char* what) const {
  if (!HMUtils::startupTraceEnabled()) return;
  // The rectangle in pixels at 100 %, and where it lies on the screen when a preview shows it.
  QString line = QStringLiteral("edit: crop %1 %2 %3 %4 %5")
                     .arg(QLatin1String(what))
                     .arg(double(fRect.x))
                     .arg(double(fRect.y))
                     .arg(double(fRect.width))
                     .arg(double(fRect.height));
  if (QVCoreView* view = fController ? fController->view() : nullptr) {
    const QPoint a = view->mapToGlobal(fController->world100ToLocal(QPointF(fRect.x, fRect.y)).toPoint());
    const QPoint c = view->mapToGlobal(
        fController->world100ToLocal(QPointF(fRect.x + fRect.width, fRect.y + fRect.height)).toPoint());
    line += QStringLiteral(" screen %1 %2 %3 %4").arg(a.x()).arg(a.y()).arg(c.x() - a.x()).arg(c.y() - a.y());
  }
  line += QStringLiteral(" angle %1").arg(double(fAngle));
  HMUtils::extraLoggingForStartupCrash(line);
}
