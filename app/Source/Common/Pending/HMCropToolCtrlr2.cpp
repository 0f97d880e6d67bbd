// The crop tool: its session on a stack, its overlay and drags, its bar and its own steps.
#include "HMCropToolCtrlr2.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QShortcut>

#include <algorithm>
#include <cmath>

#include "HMUtils.h"
#include "KTZCropPresets.h"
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

const char* const HMCropToolCtrlr2::kLayerName = "Crop Tool";

namespace {
// Half the side of a handle, view points.
constexpr double kCropHandleHalf = 4.0;

QString CropTr(const char* text) { return QCoreApplication::translate("HMCropToolCtrlr2", text); }

// Exact comparison with no tolerance: the smallest float difference counts as a change.
bool CropRectsEqual(const _QVRectF& a, const _QVRectF& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// A rectangle of a corner (anchor) and a size growing in the directions sx, sy (1 or -1).
_QVRectF CropFromAnchor(double ax, double ay, double w, double h, int sx, int sy) {
  // The anchor stays a corner whichever way the rectangle grows: anchor (100, 100), size 40 x 20,
  // sx -1 and sy 1 give x 60, y 100, width 40, height 20.
  return {float(sx > 0 ? ax : ax - w), float(sy > 0 ? ay : ay - h), float(w), float(h)};
}
}  // namespace

HMCropToolCtrlr2::HMCropToolCtrlr2() : fLayer(new QVCoreViewOverlayTool()), fUndo(std::make_unique<KTZUndoStack>()) {
  fLayer->setVisible(false);
  fLayer->setEnabled(false);  // the tool controller hands it the mouse, not the view
  // The callback captures this, so the destructor has to clear it before the members it draws from
  // are gone.
  fLayer->setDrawCB([this](QVCoreViewOverlayTool*, QPainter& painter) { draw(painter); });
  makeBar();
}

HMCropToolCtrlr2::~HMCropToolCtrlr2() {
  // The stack's crop is the user's again whatever ends the tool.
  if (sessionActive()) cancel();
  // Detaching comes after cancel(), because end() still uses the controller and the view to
  // refresh the photo and reset the cursor.
  attach(nullptr);
  fLayer->setDrawCB({});
  fUndo->clear();
  // A bar that a host has taken into its widget tree is deleted by its parent; only a bar without
  // a parent is deleted here.
  if (fBar && !fBar->parent()) delete fBar.data();
}

// Moves the overlay layer and the event filter from the old controller to the new one. The same
// controller again is a no-op, so the layer is not added twice; null only detaches.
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

// Returning true keeps an event from the view. Without a session, and for other event types,
// everything passes on as if the tool were not there.
bool HMCropToolCtrlr2::eventFilter(QObject* watched, QEvent* event) {
  if (watched != fView.data() || !sessionActive()) return QObject::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return QObject::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPointF at = mouse->position();
  // Only the left button belongs to the tool; a press of another button goes on to the view.
  if (type == QEvent::MouseButtonPress) return mouse->button() == Qt::LeftButton && mousePress(at);
  if (type == QEvent::MouseButtonRelease) return mouse->button() == Qt::LeftButton && mouseRelease(at);
  // While a handle is held the move belongs to the drag, and the cursor stays as the last hover
  // set it.
  if (fActive != kNone) return mouseMove(at);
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
  // A hover only changes the cursor, so the view still receives the move.
  return false;
}

// ---- the session ----

int HMCropToolCtrlr2::begin(QVCoreStackCtrlr* stack) {
  // A running session is cancelled first, so the earlier stack has its crop back before fStack and
  // the saved crop are replaced.
  if (sessionActive()) cancel();
  if (!stack) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  const _QVRectF bounds = stack->origImageRectAt100();
  // The comparisons are negated so that a NaN size is refused along with one that is too small.
  if (!(bounds.width >= kSmallestSide) || !(bounds.height >= kSmallestSide)) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  QVCoreStackCropInfo crop;
  stack->cropInfo(crop);
  fBounds = bounds;
  fCropBefore = crop;
  fAngle = crop.angle;
  // Dragging the whole rectangle by a zero offset serves to bring a stored crop inside the
  // picture: in bounds 1000 wide, a crop at x 900 with width 200 starts at x 800. Without an
  // applied crop the session starts from the full picture.
  fRect = crop.applied && !crop.isEmpty() ? dragRect(crop.rect, kInside, QPointF(), bounds, 0.0f) : bounds;
  fPreset = KTZCropPresetIndex();
  fStack = QVRef<QVCoreStackCtrlr>::Retain(stack);
  fLifted = false;
  if (crop.applied) {
    // The whole picture shows while the crop is edited: the crop is lifted, kept for cancel.
    fBundle = QVRef<QVCoreStackBundle>::Retain(stack->cropBundle());
    // The snapshot must be taken before setCropInfo below changes the bundle; cancel() and Apply()
    // both put the crop back from it.
    if (fBundle) fSavedCrop.reset(fBundle->createInfo());
    QVCoreStackCropInfo lifted = crop;
    lifted.applied = false;
    lifted.rect = fRect;
    if (int err = stack->setCropInfo(lifted)) {
      QV_LOG_EVENT(err);
      // fLifted is still false here, so end() alone is enough: it drops the references taken
      // above. It also emits sessionEnded, although begin() returns an error.
      end();
      return err;
    }
    fLifted = true;
  }
  fUndo->clear();
  fLayer->setVisible(true);
  if (fController) {
    // The lifted crop changes the size of the photo, so the size is refreshed before the zoom is
    // fitted to it.
    fController->refreshPhotoSize();
    fController->zoomToFit(false);
  }
  // The presets are read again for each session, before the bar's controls appear.
  fillPresets();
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

// Does nothing without a session, so a second call neither touches the stack nor emits
// sessionEnded again. When no crop was lifted the stack was not changed by begin(), and there is
// nothing to put back.
void HMCropToolCtrlr2::cancel() {
  if (!sessionActive()) return;
  if (fLifted && fBundle && fSavedCrop) fStack->reloadBundle(fBundle.get(), fSavedCrop.get());
  trace("cancelled");
  end();
}

void HMCropToolCtrlr2::Apply() {
  if (!sessionActive()) return;
  const QVCoreStackCropInfo after = cropAfter();
  // With a crop applied before, the whole crop info is compared; without one, "unchanged" means
  // the full picture at the same angle. An uncropped 4000 x 3000 picture left at 0, 0, 4000, 3000
  // therefore ends as a cancel, and cropApply is not emitted.
  const bool same =
      fCropBefore.applied ? after == fCropBefore : CropRectsEqual(fRect, fBounds) && fAngle == fCropBefore.angle;
  if (same) {
    cancel();
    return;
  }
  // The crop as it was, unannounced: the step's state before; its change is announced by the step.
  if (fLifted && fBundle && fSavedCrop) fBundle->reloadInfo(fSavedCrop.get());
  fLifted = false;
  trace("applied");
  // The session is over before the result is announced: listeners get sessionEnded first and then
  // cropApply, with the copy made at the top.
  end();
  emit cropApply(after);
}

// The common ending of cancel(), Apply() and a failed begin(). It doesn't restore the crop, and it
// drops the stack, the bundle and the snapshot a restore needs, so callers must do that first.
void HMCropToolCtrlr2::end() {
  fStack = QVRef<QVCoreStackCtrlr>();
  fBundle = QVRef<QVCoreStackBundle>();
  fSavedCrop.reset();
  fLifted = false;
  fActive = kNone;
  // A drag still in progress is dropped with its step, and the session's own undo steps go with
  // it; sessionEnded is emitted last, when the state is already cleared.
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

// Shows fPreset in the combo box. A preset missing from the list gives -1, which max turns into
// the first row; fPreset itself is not changed.
void HMCropToolCtrlr2::RefreshTOB() {
  if (!fPresets) return;
  const int at = int(fPresetEntries.indexOf(fPreset));
  // setCurrentIndex emits currentIndexChanged; without the flag, showing a preset would count as
  // choosing it and push an undo step.
  fFilling = true;
  fPresets->setCurrentIndex(std::max(0, at));
  fFilling = false;
}

void HMCropToolCtrlr2::UpdateView() const {
  if (QVCoreView* view = fController ? fController->view() : nullptr) view->update();
}

// Width over height for the preset, turned to match the present rectangle; 0 means no fixed ratio.
// A stored 1.5 gives 1.5 for 600 x 400 and 0.667 for 400 x 600, and a square counts as lying.
float HMCropToolCtrlr2::presetRatio(const KTZCropPresetIndex& preset) const {
  const int at = int(fPresetEntries.indexOf(preset));
  if (at < 0 || at >= fPresetRatios.size()) return 0.0f;
  const float ratio = fPresetRatios.at(at);  // the longer side over the shorter, 0 for none
  if (!(ratio > 0.0f)) return 0.0f;
  return fRect.width >= fRect.height ? ratio : 1.0f / ratio;
}

void HMCropToolCtrlr2::choosePreset(const KTZCropPresetIndex& preset) {
  if (!sessionActive()) return;
  // The step is made while fPreset and fRect still hold the old values, as mousePress() makes its
  // step before the drag.
  auto step = std::make_unique<PCUndoCmdCrop>(this);
  fPreset = preset;
  const float ratio = presetRatio(preset);
  // A preset without a ratio leaves the rectangle as it is and only frees later drags.
  if (ratio > 0.0f) fRect = fitRatio(fRect, ratio);
  step->setText(CropTr("Crop Aspect"));
  fUndo->push(step.release());
  trace("rect");
}

// ---- geometry ----

_QVRectF HMCropToolCtrlr2::fitRatio(const _QVRectF& rect, float ratio) {
  // The largest rectangle of the ratio that fits in rect, about the same centre. For 600 x 400 at
  // 0, 0 and ratio 1 the width is cut to 400, giving x 100, y 0, 400 x 400. A ratio of 0 or an
  // empty rectangle returns rect unchanged.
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
  // Works only from its arguments: start is the rectangle at the press and offset the whole way
  // since then, both in the coordinates of bounds. It is worked out in double and rounded to float
  // on return.
  const double bl = bounds.x, bt = bounds.y, br = bounds.x + bounds.width, bb = bounds.y + bounds.height;
  // In a picture smaller than kSmallestSide the picture's own shorter side becomes the minimum.
  const double least = std::min<double>(kSmallestSide, std::min(bounds.width, bounds.height));
  double l = start.x, t = start.y, r = start.x + start.width, b = start.y + start.height;
  const double dx = offset.x(), dy = offset.y();
  if (handle == kInside || handle == kNone) {
    // Moved whole, kept inside.
    const double w = std::min(r - l, br - bl), h = std::min(b - t, bb - bt);
    // The size was capped to the bounds just above, so the upper limit is not below the lower one,
    // as std::clamp requires.
    l = std::clamp(l + dx, bl, br - w);
    t = std::clamp(t + dy, bt, bb - h);
    return {float(l), float(t), float(w), float(h)};
  }
  const bool left = handle == kLeft || handle == kTopLeft || handle == kBottomLeft;
  const bool right = handle == kRight || handle == kTopRight || handle == kBottomRight;
  const bool top = handle == kTop || handle == kTopLeft || handle == kTopRight;
  const bool bottom = handle == kBottom || handle == kBottomLeft || handle == kBottomRight;
  const bool corner = (left || right) && (top || bottom);
  // Free drags of any handle and fixed-ratio drags of an edge are handled here; only a corner with
  // a fixed ratio goes on to the code below.
  if (!(ratio > 0.0f) || !corner) {
    // Each edge that moves stays inside and short of the opposite one.
    if (left) l = std::clamp(l + dx, bl, r - least);
    if (right) r = std::clamp(r + dx, l + least, br);
    if (top) t = std::clamp(t + dy, bt, b - least);
    if (bottom) b = std::clamp(b + dy, t + least, bb);
    if (!(ratio > 0.0f)) return {float(l), float(t), float(r - l), float(b - t)};
    // An edge of a fixed ratio: the other side follows about its middle, as far as the bounds let it.
    if (left || right) {
      // room is the greatest height that stays centred on cy inside the bounds. With bounds from 0
      // to 800, an edge from 100 to 300 has cy 200 and room 400; at ratio 1, a width dragged to
      // 500 is cut to 400 x 400.
      const double cy = (t + b) / 2, room = 2 * std::min(cy - bt, bb - cy);
      double w = r - l, h = w / ratio;
      if (h > room) h = room, w = h * ratio;
      // The dragged edge is set again from the opposite, fixed one, because w may have been cut.
      if (left) l = r - w;
      if (right) r = l + w;
      t = cy - h / 2, b = cy + h / 2;
    } else {
      // The same with the axes exchanged: the height is dragged, and the width follows about cx.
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
  // Multiplying by the direction makes the size negative once the pointer passes the anchor, so
  // max holds it at least instead of letting the rectangle flip over.
  double w = std::max(least, sx * (mx - ax)), h = std::max(least, sy * (my - ay));
  // The side that is too short for the ratio grows: 300 x 100 at ratio 1.5 becomes 300 x 200.
  if (w / h > ratio)
    h = w / ratio;
  else
    w = h * ratio;
  const double roomW = sx > 0 ? br - ax : ax - bl, roomH = sy > 0 ? bb - ay : ay - bt;
  // One factor for both sides keeps the ratio, and the 1.0 keeps it from enlarging. If 300 x 200
  // has only 150 of height left, the factor is 0.75 and the result 225 x 150.
  const double fit = std::min({1.0, roomW / w, roomH / h});
  return CropFromAnchor(ax, ay, w * fit, h * fit, sx, sy);
}

// The rectangle is mapped to view coordinates before testing, so the reach of a grip is the same
// on screen at any zoom.
HMCropToolCtrlr2::Handle HMCropToolCtrlr2::testHit(QPointF local) const {
  if (!fController || !sessionActive()) return kNone;
  const QPointF a = fController->world100ToLocal(QPointF(fRect.x, fRect.y));
  const QPointF c = fController->world100ToLocal(QPointF(fRect.x + fRect.width, fRect.y + fRect.height));
  const double l = std::min(a.x(), c.x()), r = std::max(a.x(), c.x());
  const double t = std::min(a.y(), c.y()), b = std::max(a.y(), c.y());
  const double x = local.x(), y = local.y();
  const bool nearL = std::fabs(x - l) <= kGripReach, nearR = std::fabs(x - r) <= kGripReach;
  const bool nearT = std::fabs(y - t) <= kGripReach, nearB = std::fabs(y - b) <= kGripReach;
  const bool spanX = x >= l - kGripReach && x <= r + kGripReach, spanY = y >= t - kGripReach && y <= b + kGripReach;
  // Corners are tested first, because a point near a corner is also near two edges; edges come
  // before the inside, so a grip reaches to both sides of its line.
  if (nearL && nearT) return kTopLeft;
  if (nearR && nearT) return kTopRight;
  if (nearL && nearB) return kBottomLeft;
  if (nearR && nearB) return kBottomRight;
  if (nearL && spanY) return kLeft;
  if (nearR && spanY) return kRight;
  if (nearT && spanX) return kTop;
  if (nearB && spanX) return kBottom;
  if (x > l && x < r && y > t && y < b) return kInside;
  return kNone;
}

// ---- the mouse ----

bool HMCropToolCtrlr2::mousePress(QPointF local) {
  // Starts a drag when a handle or the inside is hit. A press elsewhere also returns true, so the
  // view does not act on it during a session.
  if (!fController || !fController->view() || !sessionActive()) return false;
  fActive = testHit(local);
  if (fActive == kNone) return true;
  // The press is kept in picture coordinates, so the offset is right at any zoom: where one view
  // point covers two pixels, moving 10 points moves the crop by 20.
  fPressWorld = fController->localToWorld100(local);
  fPressRect = fRect;
  // Made before the first move changes fRect; mouseRelease() pushes it only if the rectangle ended
  // up different.
  fStep = std::make_unique<PCUndoCmdCrop>(this);
  return true;
}

bool HMCropToolCtrlr2::mouseMove(QPointF local) {
  if (!fController || !fController->view() || fActive == kNone) return false;
  // Measured from the press and applied to the rectangle of that moment, not added up from move to
  // move, so a pointer that overshoots the bounds and comes back finds the edge under it again.
  const QPointF offset = fController->localToWorld100(local) - fPressWorld;
  fRect = dragRect(fPressRect, fActive, offset, fBounds, presetRatio(fPreset));
  UpdateView();
  return true;
}

bool HMCropToolCtrlr2::mouseRelease(QPointF local) {
  if (fActive == kNone) return false;
  // The release position is applied while fActive is still set, since mouseMove() ignores calls
  // without a handle.
  mouseMove(local);
  fActive = kNone;
  // Moving the step out leaves fStep empty on every path; a step that is not pushed is deleted at
  // the end of this function.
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
  // The controls have a widget of their own, so showBar() can hide them while the bar itself stays
  // visible in its host.
  fBarControls = new QWidget(fBar.data());
  outer->addWidget(fBarControls.data());
  auto* row = new QHBoxLayout(fBarControls.data());
  row->setContentsMargins(8, 2, 8, 2);
  fPresets = new QComboBox(fBarControls.data());
  fPresets->setObjectName(QStringLiteral("cropPresetCombo"));
  fPresets->setToolTip(CropTr("Crop preset"));
  fPresets->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  row->addWidget(fPresets.data());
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
  // The signal also comes from changes made in code, which fFilling filters out; the range check
  // covers the -1 of an emptied combo box.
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
    // Qt emits this instead of activated when another shortcut claims the same key, so it is
    // logged and acted on too. key is captured by value because the array is gone when the signal
    // arrives.
    connect(shortcut, &QShortcut::activatedAmbiguously, this, [this, key] {
      QVLogUTF8("HMCropToolCtrlr2: the shortcut %s was activated ambiguously",
                key.key.toString(QKeySequence::PortableText).toUtf8().constData());
      (this->*key.act)();
    });
  }
  fBarControls->hide();
}

// Keeps three lists in step: combo row n, fPresetEntries[n] and fPresetRatios[n] are the same
// preset.
void HMCropToolCtrlr2::fillPresets() {
  fPresetEntries.clear();
  fPresetRatios.clear();
  if (!fPresets) return;
  // Set before clear(), because both emptying the combo box and adding its first item change the
  // current index.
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
      // The number counts within its own list, not by row: with five factory presets, custom
      // preset 2 stands in row 7.
      fPresetEntries.append(KTZCropPresetIndex{list == 1, i});
      // Stored as longer over shorter side, so 4 x 5 and 5 x 4 both give 1.25 and presetRatio()
      // chooses the orientation. Missing or non-finite sizes give 0, a free crop.
      fPresetRatios.append(sized ? std::max(h, v) / std::min(h, v) : 0.0f);
      fPresets->addItem(data->presetName());
    }
    // The lists are copies made for this call, released once their values have been read.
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
  // Called through the layer's draw callback; it reads fRect afresh each time, so a change of the
  // rectangle only needs UpdateView().
  if (!sessionActive() || !fController || !fController->view()) return;
  const QPointF a = fController->world100ToLocal(QPointF(fRect.x, fRect.y));
  const QPointF c = fController->world100ToLocal(QPointF(fRect.x + fRect.width, fRect.y + fRect.height));
  const QRectF crop = QRectF(a, c).normalized();
  painter.save();
  // The part cut away, dimmed.
  QPainterPath outside;
  outside.addRect(QRectF(fController->view()->rect()));
  outside.addRect(crop);
  // QPainterPath fills by the odd-even rule: the crop lies in both rectangles and stays clear,
  // while the rest of the view is in one and gets dimmed.
  painter.fillPath(outside, QColor(0, 0, 0, 150));
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  // The thirds.
  painter.setPen(QPen(QColor(255, 255, 255, 110), 1));
  for (int i = 1; i < 3; ++i) {
    const double x = crop.left() + crop.width() * i / 3, y = crop.top() + crop.height() * i / 3;
    painter.drawLine(QPointF(x, crop.top()), QPointF(x, crop.bottom()));
    painter.drawLine(QPointF(crop.left(), y), QPointF(crop.right(), y));
  }
  // A wide dark line under a thin light one keeps the frame visible on bright and dark pictures
  // alike.
  painter.setPen(QPen(QColor(0, 0, 0, 160), 3));
  painter.drawRect(crop);
  painter.setPen(QPen(QColor(255, 255, 255, 235), 1));
  painter.drawRect(crop);
  const QPointF handles[8] = {crop.topLeft(),
                              crop.topRight(),
                              crop.bottomLeft(),
                              crop.bottomRight(),
                              QPointF(crop.center().x(), crop.top()),
                              QPointF(crop.center().x(), crop.bottom()),
                              QPointF(crop.left(), crop.center().y()),
                              QPointF(crop.right(), crop.center().y())};
  for (const QPointF& p : handles) {
    painter.setPen(QPen(QColor(0, 0, 0, 200), 1));
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRect(
        QRectF(p.x() - kCropHandleHalf, p.y() - kCropHandleHalf, 2 * kCropHandleHalf, 2 * kCropHandleHalf));
  }
  painter.restore();
}

void HMCropToolCtrlr2::trace(const char* what) const {
  // Leaves before any text is built or point mapped, so calls cost little when tracing is off.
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
    // Size on screen is the difference of the two rounded corners, so it can differ by a point
    // from the exact size.
    line += QStringLiteral(" screen %1 %2 %3 %4").arg(a.x()).arg(a.y()).arg(c.x() - a.x()).arg(c.y() - a.y());
  }
  HMUtils::extraLoggingForStartupCrash(line);
}
