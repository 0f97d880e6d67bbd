// The crop tool: its session on a stack, its overlay and drags, its bar and its own steps.
#include "HMCropToolCtrlr2.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QSizeF>
#include <QStringList>
#include <QTimer>
#include <QTransform>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>

#include "HMCropOptionsBar.h"
#include "HMToolLayerPlace.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZCropPresets.h"
#include "KTZCropToolData.h"
#include "KTZCursorChanger.h"
#include "KTZUndoStack.h"
#include "PCUndoCmdCrop.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewCropLayer.h"
#include "QVLog.h"
#include "ZarvoToolOptionsBar.h"

// Runs a crop session on a stack's picture: begin() lifts an applied crop so that the whole
// picture shows, the user's input changes a working rectangle and angle, and Apply() or cancel()
// closes the session. Until then the crop on the stack is not what the user edits; fRect and
// fAngle are, in pixels at 100 % and degrees. Mouse and key events reach the tool through
// eventFilter(), values from the option bar through the setters. An edit that can be undone builds
// its PCUndoCmdCrop before it changes anything and pushes it afterwards. UpdateView() then hands
// the state to the overlay layer, and RefreshTOB() or refreshSize() hands it to the bar.
const char* const HMCropToolCtrlr2::kLayerName = "Crop Tool";

// The layer draws the guides by the same codes.
static_assert(int(kKTZCropOverlayThirds) == QVCoreViewCropLayer::kThirds &&
              int(kKTZCropOverlayGoldenSpiral) == QVCoreViewCropLayer::kGoldenSpiral &&
              int(kKTZCropOverlayNone) == QVCoreViewCropLayer::kNoGuides);

namespace {
constexpr double kCropRadiansPerDegree = 3.14159265358979323846 / 180.0;
// How far (pixels at 100 %) a turned corner may stand past the picture: rounding.
constexpr double kCropFitSlack = 0.01;
// Lines within this of the horizontal are read as horizons, steeper ones as uprights (degrees).
constexpr double kLevelHorizontalReach = 30.0;
// A nudge with Shift held, pixels at 100 %.
constexpr double kCropNudgeShift = 10.0;

// begin() compares a stored preset name with a text from here, so a "Custom" saved under another
// translation may not be recognised.
QString CropTr(const char* text) { return QCoreApplication::translate("HMCropToolCtrlr2", text); }

// Compares exactly, without a tolerance: the callers use it to tell whether an edit changed
// anything, and the smallest difference counts as a change worth an undo step.
bool CropRectsEqual(const _QVRectF& a, const _QVRectF& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// A rectangle of a corner (anchor) and a size growing in the directions sx, sy (1 or -1).
_QVRectF CropFromAnchor(double ax, double ay, double w, double h, int sx, int sy) {
  // The anchor (100, 100) with a size of 40 by 30, growing left (sx -1) and down (sy 1), gives x
  // 60, y 100 and the same size.
  return {float(sx > 0 ? ax : ax - w), float(sy > 0 ? ay : ay - h), float(w), float(h)};
}
}  // namespace

HMCropToolCtrlr2::HMCropToolCtrlr2() : fLayer(new QVCoreViewCropLayer()), fUndo(std::make_unique<KTZUndoStack>()) {
  fModifierWatch = new QTimer(this);
  fModifierWatch->setInterval(100);
  // A key let go while another window or widget has the keyboard sends no release to the filter,
  // so the held state is polled ten times a second. The "&&" lets a poll end a hold but not start
  // one.
  connect(fModifierWatch, &QTimer::timeout, this, [this] {
    // Only a release is taken from here: the keys and the mouse say what is pressed.
    followModifiers(shiftLocked() && HMUtils::isShiftKeyPressed(), fAltGrid && HMUtils::isOptionKeyPressed());
    if (!shiftLocked() && !fAltGrid) fModifierWatch->stop();
  });
  fLayer->setVisible(false);
  fLayer->setEnabled(false);  // the tool controller hands it the mouse, not the view
  makeBar();
}

// The order matters: cancel() still needs the stack, the layer and the bar. The bar is deleted
// here if it has no parent; otherwise its parent owns it.
HMCropToolCtrlr2::~HMCropToolCtrlr2() {
  // The stack's crop is the user's again whatever ends the tool.
  if (sessionActive()) cancel();
  attach(nullptr);
  fUndo->clear();
  if (fBar && !fBar->parent()) delete fBar.data();
}

void HMCropToolCtrlr2::attach(QVCoreViewController* controller) {
  HMPlaceToolLayer(fController, fView, controller, fLayer.get(), kLayerName, this);
}

QVCoreViewController* HMCropToolCtrlr2::attachedController() const { return fController.data(); }

void HMCropToolCtrlr2::UpdateCursor() {
  if (cursorChanger()) cursorChanger()->setArrowCursor();
}

// Takes the view's events while a session runs; true means the event stops here, false that the
// view gets it too. Key and mouse events first bring the Shift and Alt state up to date, then keys
// nudge, turn or change the guides, and the left button goes to mousePress(), mouseMove() and
// mouseRelease().
bool HMCropToolCtrlr2::eventFilter(QObject* watched, QEvent* event) {
  if (watched != fView.data() || !sessionActive()) return QObject::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  if (type == QEvent::ShortcutOverride) {
    // O is the crop's while it is edited, whatever else would take the letter.
    auto* key = static_cast<QKeyEvent*>(event);
    // Accepting the override makes Qt send the O as an ordinary key press, which cycles the guides
    // further down. Shift+O is not claimed, and the keypad flag is ignored.
    if (key->key() == Qt::Key_O && !(key->modifiers() & ~Qt::KeypadModifier)) {
      event->accept();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
  if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
    // Shift and Alt held change how the crop is dragged and shown; a modifier's own key tells
    // its state before it changes, so the key itself says what it is now.
    auto* key = static_cast<QKeyEvent*>(event);
    Qt::KeyboardModifiers held = key->modifiers();
    if (key->key() == Qt::Key_Shift) held.setFlag(Qt::ShiftModifier, type == QEvent::KeyPress);
    if (key->key() == Qt::Key_Alt) held.setFlag(Qt::AltModifier, type == QEvent::KeyPress);
    followModifiers(held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::AltModifier));
  }
  if (type == QEvent::KeyPress) {
    // The arrows nudge the crop a pixel, ten with Shift; Alt with Left or Right turns it a degree.
    auto* key = static_cast<QKeyEvent*>(event);
    const double step = key->modifiers() & Qt::ShiftModifier ? kCropNudgeShift : 1.0;
    // Shift is left out because it just chooses the step, and the keypad flag because the keypad's
    // arrows should work like the others. What remains decides between nudging, turning and
    // passing the key on.
    const Qt::KeyboardModifiers others = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    // During a drag the rectangle is worked out anew from the press at each move, so a nudge would
    // be lost with the next move and would push a step in the middle of the drag's own.
    if (fActive != kNone || fDrawingLine) return QObject::eventFilter(watched, event);
    if (others == Qt::AltModifier && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
      // straighten() limits the angle and pushes the step, but on this path it refreshes neither
      // the bar nor the overlay; the next two lines do.
      straighten(fAngle + (key->key() == Qt::Key_Left ? -1.0f : 1.0f));
      RefreshTOB();
      UpdateView();
      return true;
    }
    if (others != Qt::NoModifier) return QObject::eventFilter(watched, event);
    if (key->key() == Qt::Key_O && !(key->modifiers() & Qt::ShiftModifier)) {
      cycleOverlay();
      return true;
    }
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
    // The offset is along the picture's axes even when the crop is turned, with y growing
    // downwards, so Up is negative.
    nudge(by);
    return true;
  }
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return QObject::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPointF at = mouse->position();
  // The modifiers as the mouse sees them: Shift may have been pressed while another widget had the keys.
  followModifiers(mouse->modifiers().testFlag(Qt::ShiftModifier), mouse->modifiers().testFlag(Qt::AltModifier));
  // Other buttons give false and stay with the view.
  if (type == QEvent::MouseButtonPress) return mouse->button() == Qt::LeftButton && mousePress(at);
  if (type == QEvent::MouseButtonRelease) return mouse->button() == Qt::LeftButton && mouseRelease(at);
  if (fActive != kNone || fDrawingLine) return mouseMove(at);
  if (fLevelling) return false;  // the cross of the line to draw
  // Hovering: the pointer says what a press would take.
  Qt::CursorShape shape = Qt::ArrowCursor;
  const Handle hit = testHit(at);
  if (hit == kRotate) {
    // Loaded once, at the first hover outside the crop, and shared from then on; if the image
    // can't be loaded, a cross stands in.
    static const QCursor turn(QPixmap(QStringLiteral(":/QVWidgets/Cursors/TransformRotate.png")));
    fView->setCursor(turn.pixmap().isNull() ? QCursor(Qt::CrossCursor) : turn);
    return false;
  }
  switch (hit) {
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
    case kRotate:
      break;
  }
  fView->setCursor(shape);
  return false;
}

// ---- the session ----

int HMCropToolCtrlr2::begin(QVCoreStackCtrlr* stack) {
  // A session still running is cancelled first, so its crop is back on the stack before the new
  // one reads the picture's size and crop.
  if (sessionActive()) cancel();
  if (!stack) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  const _QVRectF bounds = stack->origImageRectAt100();
  // Written as "not at least" so that a size that is not a number is refused too.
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
  // A drag by nothing just fits the rectangle into the reach: it is moved first and cut where it
  // is larger. cropReach() depends on fBounds and fContentAware, so both are set before this. With
  // a picture 1000 wide and filling on, a stored crop 200 wide at x 1900 comes to 1800.
  fRect = crop.applied && !crop.isEmpty() ? dragRect(crop.rect, kInside, QPointF(), cropReach(), 0.0f) : bounds;
  if (crop.applied && !crop.isEmpty() && !CropRectsEqual(fRect, crop.rect))
    QVLogUTF8("HMCropToolCtrlr2: the stored crop %g %g %g %g lay partly outside the photo; taken inside",
              double(crop.rect.x), double(crop.rect.y), double(crop.rect.width), double(crop.rect.height));
  fPreset = KTZCropPresetIndex();
  fLock = QSizeF();
  fLockedRatio = 0.0f;
  fShiftRatio = 0.0f;
  fAltGrid = false;
  fAngleStep.reset();
  fStack = QVRef<QVCoreStackCtrlr>::Retain(stack);
  fLifted = false;
  if (crop.applied) {
    // The whole picture shows while the crop is edited: the crop is lifted, kept for cancel.
    fBundle = QVRef<QVCoreStackBundle>::Retain(stack->cropBundle());
    // The snapshot has to be taken before setCropInfo() below changes the crop; cancel() and
    // Apply() both put it back.
    if (fBundle) fSavedCrop.reset(fBundle->createInfo());
    QVCoreStackCropInfo lifted = crop;
    lifted.applied = false;
    lifted.rect = fRect;
    // On failure end() is enough: fLifted is still false, as nothing was lifted that would have to
    // be put back.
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
  // The size last applied as "Custom" is offered again.
  if (HMSettings* settings = HMSettings::sharedInstance();
      settings && settings->cropCurrentPresetNameV2() == CropTr("Custom")) {
    const double w = settings->cropCurrentPresetWidthV2(), h = settings->cropCurrentPresetHeightV2();
    const int units = settings->cropCurrenPresetDimUnits();
    // The size is tested in a copy, so that the units the bar shows are not changed by a stored
    // size that is then refused.
    HMCropUnits in = fUnits;
    in.setDimensionUnits(units);
    if (KTZCropPresets::dimensionUnitCodes().contains(units) && units != kKTZCropUnitsRatio &&
        in.acceptsSide(float(w), fBounds.width) && in.acceptsSide(float(h), fBounds.height)) {
      fCustomSize = QSizeF(w, h);
      fCustomUnits = units;
    }
  }
  // A cropped photo's own preset: a typed size comes back as "Custom" at the size it had.
  QVCoreStackCropPresetInfo stored;
  // Without an applied crop this stays empty. As it is looked at after the settings, a cropped
  // photo's own typed size wins over the one last used.
  if (crop.applied) stack->cropPresetInfo(stored);
  if (stored.category == QLatin1String(kKTZCropCategoryCustom) &&
      KTZCropPresets::dimensionUnitCodes().contains(stored.dimensionUnits) &&
      stored.dimensionUnits != kKTZCropUnitsRatio) {
    HMCropUnits in = fUnits;
    in.setDimensionUnits(stored.dimensionUnits);
    if (in.acceptsSide(stored.horizontalValue, fBounds.width) && in.acceptsSide(stored.verticalValue, fBounds.height)) {
      fCustomSize = QSizeF(stored.horizontalValue, stored.verticalValue);
      fCustomUnits = stored.dimensionUnits;
    }
  }
  // Comes after the custom size is settled, which it copies into the "Custom" entry, and before
  // the preset is chosen below, which is looked up in the lists it fills.
  fillPresets();
  // The guides last chosen, and whether they hide; each crop starts with them unmirrored.
  fFlipVertical = fFlipHorizontal = false;
  if (HMSettings* settings = HMSettings::sharedInstance()) {
    if (settings->cropOverlayFlipVertical()) settings->setCropOverlayFlipVertical(false);
    if (settings->cropOverlayFlipHorizontal()) settings->setCropOverlayFlipHorizontal(false);
    // Read before SetOverlayType(), which already hands fAutoHide to the layer through
    // UpdateView().
    fAutoHide = settings->cropOverlayAutoHide();
    SetOverlayType(KTZCropOverlayType(settings->cropOverlayType()));
  }
  if (fBar) {
    fBar->setOverlayAutoHideAndBlockSignals(fAutoHide);
    fBar->setOverlayFlipVerticalAndBlockSignals(false);
    fBar->setOverlayFlipHorizontalAndBlockSignals(false);
    fBar->enableApplyCancelReset(true);
    fBar->enableDocumentRotation(true);
    fBar->enableContentAwareFill(true);
  }
  // A photo not cropped yet starts with the preset last applied, a cropped one with its own.
  if (!crop.applied)
    SetSavedUserPreset();
  else
    takeStoredPreset(stored);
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

// Gives the stack back the crop it had. A picture that came without a crop was not changed on the
// stack, so there is nothing to reload. end() comes last because it lets go of the stack, the
// bundle and the snapshot.
void HMCropToolCtrlr2::cancel() {
  if (!sessionActive()) return;
  if (fLifted && fBundle && fSavedCrop) fStack->reloadBundle(fBundle.get(), fSavedCrop.get());
  trace("cancelled");
  end();
}

void HMCropToolCtrlr2::Apply() {
  if (!sessionActive()) return;
  // An angle still being typed becomes a finished edit before the result is read.
  settleAngle();
  const QVCoreStackCropInfo after = cropAfter();
  // A picture that had a crop is compared with that crop, one that had none with the whole picture
  // at its starting angle. Applying without a change is thus a cancel, and no crop is announced.
  const bool same =
      fCropBefore.applied ? after == fCropBefore : CropRectsEqual(fRect, fBounds) && fAngle == fCropBefore.angle;
  if (same) {
    cancel();
    return;
  }
  // The crop as it was, unannounced: the step's state before; its change is announced by the step.
  if (fLifted && fBundle && fSavedCrop) fBundle->reloadInfo(fSavedCrop.get());
  fLifted = false;
  if (HMSettings* settings = HMSettings::sharedInstance(); settings && fBar) {
    settings->setCropCurrentPresetCategoryV2(fPreset.category);
    settings->setCropCurrentPresetNameV2(fBar->currentPresetText());
    // The size is stored in the units chosen now, with their code beside it; begin() needs the two
    // together to offer the size again.
    settings->setCropCurrentPresetWidthV2(double(fUnits.toUnits(GetWidth(), fBounds.width)));
    settings->setCropCurrentPresetHeightV2(double(fUnits.toUnits(GetHeight(), fBounds.height)));
    settings->setCropCurrentPresetDimUnits(fUnits.dimensionUnits());
  }
  const QVCoreStackCropPresetInfo preset = GetCropPresetInfoFromCurrentCropPreset();
  trace("applied");
  // The result is copied into locals first, then the session ends, then the crop is announced.
  // Receivers therefore get sessionEnded before cropApply, and the stack already holds its former
  // crop, which the step takes as its state before.
  end();
  emit cropApply(after, preset, fContentAware);
}

// Describes the current preset so that it can be stored with the crop. "Custom" carries the typed
// size and its units, freeform no values at all, and any other entry is read from the shared
// presets. A "Custom" without a size keeps its category and place but gets no name or values.
QVCoreStackCropPresetInfo HMCropToolCtrlr2::GetCropPresetInfoFromCurrentCropPreset() const {
  QVCoreStackCropPresetInfo info;
  info.category = fPreset.category;
  info.index = fPreset.index;
  info.swapped = fPreset.swapped;
  if (fPreset == customPreset()) {
    if (!fCustomSize.isEmpty()) {
      info.name = QString::fromLatin1(kKTZCropCategoryCustom);
      info.horizontalValue = float(fCustomSize.width());
      info.verticalValue = float(fCustomSize.height());
      info.dimensionUnits = fCustomUnits;
      info.cropMode = KTZCropToolData::kCropModeDimensions;
    }
    return info;
  }
  if (info.category.isEmpty() || info.category == QLatin1String(kKTZCropCategoryFreeform)) return info;
  if (KTZCropToolData* data = KTZCropPresets::getInstance()->getPresetCopy(fPreset.category, fPreset.index)) {
    info.name = data->presetName();
    info.horizontalValue = data->horizontalValue();
    info.verticalValue = data->verticalValue();
    info.dimensionUnits = data->dimensionUnits();
    info.cropMode = data->cropMode();
    // The copy was made for this call and has to be handed back.
    KTZCropPresets::dispose({data});
  }
  return info;
}

// Finds the bar's entry for the preset stored with the crop and takes it over without moving the
// crop. It selects the entry first, then checks whether the crop still has its ratio, and puts
// everything back if not. A preset that is no longer listed changes nothing.
void HMCropToolCtrlr2::takeStoredPreset(const QVCoreStackCropPresetInfo& stored) {
  KTZCropPresetIndex entry;
  if (stored.isEmpty() || !KTZCropPresets::getInstance()->matchingPresetIndex(stored, entry) ||
      !fPresetEntries.contains(entry) || IsManageSizePreset(entry))
    return;
  // setPresetNoStep() fits the rectangle to the preset, but a stored crop has to show as it was
  // saved, so the rectangle is kept aside.
  const _QVRectF kept = fRect;
  const KTZCropPresetIndex before = fPreset;
  const QSizeF lockBefore = fLock;
  const float lockedBefore = fLockedRatio;
  const int unitsBefore = fUnits.dimensionUnits();
  setPresetNoStep(entry);
  if (entry.swapped) fLock.transpose();
  fPreset.swapped = entry.swapped;
  // Put back before heldRatio() is asked, because a preset's ratio goes by which way the rectangle
  // lies.
  fRect = kept;
  // A crop that no longer has its preset's ratio is not forced to it: it starts freeform.
  const float ratio = heldRatio();
  // The tolerance is a thousandth of the ratio. For 1.5 that is 0.0015: a crop of 1500 by 1000
  // passes, one of 1500 by 1002 (about 1.497) does not.
  if (ratio > 0.0f && !(kept.height > 0.0f && std::fabs(kept.width / kept.height - ratio) <= 0.001f * ratio)) {
    fPreset = before;
    fLock = lockBefore;
    fLockedRatio = lockedBefore;
    fUnits.setDimensionUnits(unitsBefore);
    QVLogUTF8("HMCropToolCtrlr2: the stored crop no longer has the ratio of its preset; it starts freeform");
  }
  RefreshTOB();
}

// Clears the session without touching the stack's crop; a caller that has lifted it must put it
// back before. The signal goes out last, when the tool, the layer and the bar are already at rest.
void HMCropToolCtrlr2::end() {
  fStack = QVRef<QVCoreStackCtrlr>();
  fBundle = QVRef<QVCoreStackBundle>();
  fSavedCrop.reset();
  fLifted = false;
  fActive = kNone;
  fLevelling = fDrawingLine = false;
  fShiftRatio = 0.0f;
  fAltGrid = false;
  fModifierWatch->stop();
  if (fBar) fBar->updateLevel(false);
  fStep.reset();
  fAngleStep.reset();
  fUndo->clear();
  if (fBar) fBar->enableApplyCancelReset(false);
  fLayer->setVisible(false);
  if (fView) fView->unsetCursor();
  showBar(false);
  if (fController) fController->refreshPhotoSize();
  UpdateView();
  emit sessionEnded();
}

// ---- the overlay's state ----

void HMCropToolCtrlr2::SetCropRect(const _QVRectF& rect) { fRect = rect; }

// Brings the whole bar in line with the tool, refreshSize() included. The setters it uses send no
// signal back, otherwise showing a preset would choose it again.
void HMCropToolCtrlr2::RefreshTOB() {
  if (fBar) {
    const QString before = fBar->currentPresetText();
    // A preset that is not in the list gives -1, which is shown as the first entry.
    fBar->setCurrentPresetAndBlockSignals(std::max(0, int(fPresetEntries.indexOf(fPreset))));
    if (HMUtils::startupTraceEnabled() && fBar->currentPresetText() != before)
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: crop preset ") + fBar->currentPresetText());
    fBar->updateAngle(double(fAngle));
    fBar->updateContentAware(fContentAware);
    fBar->updateCropLock(IsCropLocked());
    fBar->enableApplyCancelReset(sessionActive());
  }
  refreshSize();
}

// The layer is told everything before redrawChanged(), so several changes cost one repaint.
void HMCropToolCtrlr2::UpdateView() const {
  // The layer draws what the tool shows now, repainting where that changed.
  fLayer->setCropRect(fRect);
  fLayer->setAngle(fAngle);
  fLayer->setOverlayType(fOverlay);
  fLayer->setDetailedGrid(detailedGridShown());
  fLayer->setOverlayFlip(fFlipHorizontal, fFlipVertical);
  fLayer->setOverlayAutoHide(fAutoHide);
  fLayer->setAdjusting(adjusting());
  fLayer->setStraightenLine(fDrawingLine, fLineFrom, fLineTo);
  fLayer->redrawChanged();
}

// Width over height for a preset, 0 when it holds none or is not listed.
float HMCropToolCtrlr2::presetRatio(const KTZCropPresetIndex& preset) const {
  const int at = int(fPresetEntries.indexOf(preset));
  if (at < 0 || at >= fPresetRatios.size()) return 0.0f;
  // "Original Ratio" follows the picture itself, not the way the crop lies at the moment.
  if (preset == originalRatioPreset()) return fBounds.height > 0.0f ? fBounds.width / fBounds.height : 0.0f;
  const float ratio = fPresetRatios.at(at);  // the longer side over the shorter, 0 for none
  if (!(ratio > 0.0f)) return 0.0f;
  // A 3:2 preset is stored as 1.5: a crop of 600 by 400 gets 1.5, one of 400 by 600 gets 0.667. A
  // square crop counts as wide.
  return fRect.width >= fRect.height ? ratio : 1.0f / ratio;
}

void HMCropToolCtrlr2::SetPreset(const KTZCropPresetIndex& preset) {
  if (!sessionActive()) return;
  settleAngle();
  // The step records the state before the edit when it is built, so it has to exist before
  // setPresetNoStep() changes the rectangle.
  auto step = std::make_unique<PCUndoCmdCrop>(this);
  setPresetNoStep(preset);
  const int at = int(fPresetEntries.indexOf(preset));
  step->setText(CropTr("Crop Preset %1").arg(fBar && at >= 0 ? fBar->presetText(at) : QString()));
  fUndo->push(step.release());
  refreshSize();
  trace("rect");
}

// Chooses the entry whose text, and category if one was stored, match the settings. No step is
// pushed, so a new session starts with nothing to undo. The entry that manages sizes is skipped,
// since it is a command and no preset.
void HMCropToolCtrlr2::SetSavedUserPreset() {
  HMSettings* settings = HMSettings::sharedInstance();
  if (!sessionActive() || !settings || !fBar) return;
  const QString category = settings->cropCurrentPresetCategoryV2();
  const QString name = settings->cropCurrentPresetNameV2();
  if (name.isEmpty()) return;
  for (int at = 0; at < fPresetEntries.size() && at < fBar->presetCount(); ++at) {
    const KTZCropPresetIndex& entry = fPresetEntries.at(at);
    // A record older than the categories names the preset alone.
    if (fBar->presetText(at) != name || (!category.isEmpty() && entry.category != category)) continue;
    if (entry == fPreset || IsManageSizePreset(entry)) return;
    setPresetNoStep(entry);
    RefreshTOB();
    return;
  }
}

// Shared by the choices with and without an undo step. Earlier locks go first, because heldRatio()
// would prefer them to the new preset; then a fixed size is locked, and the rectangle is fitted to
// what now holds.
void HMCropToolCtrlr2::setPresetNoStep(const KTZCropPresetIndex& preset) {
  fPreset = preset;
  fLock = QSizeF();
  fLockedRatio = 0.0f;
  // A preset of a fixed size locks it, in its own units, its longer side along the photo's.
  const int at = int(fPresetEntries.indexOf(preset));
  if (at >= 0 && at < fPresetSizes.size() && !fPresetSizes.at(at).isEmpty()) {
    fUnits.setDimensionUnits(fPresetUnits.at(at));
    // On a photo of 1000 by 800 a preset of 4 by 6 is turned to 6 by 4. A square photo has no
    // longer side, so the preset stays as it is.
    QSizeF size = fPresetSizes.at(at);
    // A typed size stays as typed.
    if (preset != customPreset() && (fBounds.width > fBounds.height) != (size.width() > size.height()) &&
        fBounds.width != fBounds.height)
      size.transpose();
    // fLock is in pixels at 100 % whatever the units, each side converted against the photo's side
    // in its direction.
    fLock = QSizeF(fUnits.fromUnits(float(size.width()), fBounds.width),
                   fUnits.fromUnits(float(size.height()), fBounds.height));
  }
  // The largest rectangle of the ratio in the present crop: a size larger than the photo gives
  // no more than fits.
  const float ratio = heldRatio();
  // The ratio comes first: fitTurned() shrinks both sides by one factor and so keeps it.
  if (ratio > 0.0f) fRect = fitRatio(fRect, ratio);
  if (fAngle != 0.0f) fRect = fitTurned(fRect, fAngle, cropReach());
}

// The ratio that drags must keep, 0 for none. A locked size wins over the lock button's ratio,
// that over the preset's, and Shift counts when none of the others holds.
float HMCropToolCtrlr2::heldRatio() const {
  if (fLock.width() > 0 && fLock.height() > 0) return float(fLock.width() / fLock.height());
  if (fLockedRatio > 0.0f) return fLockedRatio;
  const float preset = presetRatio(fPreset);
  return preset > 0.0f ? preset : fShiftRatio;
}

// Called for key events, mouse events and the timer's polls, so a call without a change has to be
// cheap and returns early. Shift takes the crop's ratio when it goes down and keeps it until it is
// let go; if something else already holds a ratio, Shift does nothing.
void HMCropToolCtrlr2::followModifiers(bool shift, bool alt) {
  if (!sessionActive()) shift = alt = false;
  bool changed = alt != fAltGrid;
  if (!shift && shiftLocked()) {
    fShiftRatio = 0.0f;
    changed = true;
    trace("shift let go");
  } else if (shift && !shiftLocked() && heldRatio() <= 0.0f && fRect.width > 0.0f && fRect.height > 0.0f) {
    fShiftRatio = fRect.width / fRect.height;
    changed = true;
    // A grip held now goes on from where it is, at the ratio it has.
    if (fActive != kNone && fActive != kInside && fActive != kRotate) {
      // Without a new starting point the whole offset since the press would be applied again to
      // the old rectangle at the new ratio, and the crop would jump. The undo step keeps the state
      // from the press, so the drag is still one step.
      fPressRect = fRect;
      fPressWorld = fLastWorld;
    }
    trace("shift locked");
  }
  if (!changed) return;
  if (alt != fAltGrid) {
    fAltGrid = alt;
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: crop fine grid %1").arg(alt));
  }
  // The timer runs just as long as a key counts as held.
  if (shiftLocked() || fAltGrid)
    fModifierWatch->start();
  else
    fModifierWatch->stop();
  if (fBar) fBar->updateCropLock(IsCropLocked());
  UpdateView();
}

// A side typed in the bar: the other side stays as shown and the two become a locked size. A value
// the units refuse changes nothing, and the bar is refreshed so that the old number comes back.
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
  fLockedRatio = 0.0f;
  // A typed size is the bar's "Custom" entry from now on.
  fCustomUnits = fUnits.dimensionUnits();
  // The same size twice: fLock in pixels for the geometry, fCustomSize in the units typed, so that
  // "Custom" comes back as it was entered.
  fCustomSize = QSizeF(fUnits.toUnits(float(lock.width()), fBounds.width),
                       fUnits.toUnits(float(lock.height()), fBounds.height));
  if (const int at = int(fPresetEntries.indexOf(customPreset())); at >= 0) {
    fPresetSizes[at] = fCustomSize;
    fPresetUnits[at] = fCustomUnits;
    fPreset = customPreset();
  }
  // The typed size gives the ratio, not the rectangle's size in the picture. A lock of 600 by 600
  // on a crop of 900 by 600 leaves 600 by 600, its left edge 150 further right.
  fRect = fitRatio(fRect, heldRatio());
  if (fAngle != 0.0f) fRect = fitTurned(fRect, fAngle, cropReach());
  step->setText(CropTr("Crop Size"));
  fUndo->push(step.release());
  RefreshTOB();
  UpdateView();
  trace("rect");
}

void HMCropToolCtrlr2::SetWidth(float value) { setLockSide(true, value); }

void HMCropToolCtrlr2::SetHeight(float value) { setLockSide(false, value); }

// Changes how the sizes are expressed; the rectangle and the locked pixels stay.
void HMCropToolCtrlr2::SetDimensionUnits(int units) {
  fUnits.setDimensionUnits(units);
  refreshSize();
}

// The lock is passed by address, so a new resolution can change the locked pixels as well. After a
// refusal the refresh shows the old value again.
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
  // A size that is not locked is -1 by -1 and stays unlocked when transposed.
  fLock.transpose();
  fPreset.swapped = !fPreset.swapped;
  // Turned about its centre: 400 by 200 at (100, 100) becomes 200 by 400 at (200, 0). Where that
  // does not fit, the next step shrinks it.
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
  if (!fBar) return;
  fBar->updateDimensionUnits(fUnits.dimensionUnits());
  fBar->updateResolutionUnits(fUnits.resolutionUnits());
  fBar->updateResolution(int(fUnits.toResolutionUnits(float(fUnits.resolution()))));
  fBar->updateWidth(fUnits.toUnits(GetWidth(), fBounds.width));
  fBar->updateHeight(fUnits.toUnits(GetHeight(), fBounds.height));
}

// ---- geometry ----

_QVRectF HMCropToolCtrlr2::fitRatio(const _QVRectF& rect, float ratio) {
  if (!(ratio > 0.0f) || !(rect.width > 0.0f) || !(rect.height > 0.0f)) return rect;
  double w = rect.width, h = rect.height;
  // The side that is too long gives way, and the centre stays. 900 by 600 at a ratio of 2 becomes
  // 900 by 450, its top 75 lower.
  if (w / h > ratio)
    w = h * ratio;
  else
    h = w / ratio;
  return {float(rect.x + (rect.width - w) / 2), float(rect.y + (rect.height - h) / 2), float(w), float(h)};
}

// Works out a drag from the rectangle at the press and the whole offset since, not from the last
// result, so rounding does not add up and a crop stopped at a bound comes back with the pointer. A
// ratio of 0 leaves the sides free; a zero offset with kInside just fits the rectangle into the
// bounds.
_QVRectF HMCropToolCtrlr2::dragRect(const _QVRectF& start, Handle handle, QPointF offset, const _QVRectF& bounds,
                                    float ratio) {
  const double bl = bounds.x, bt = bounds.y, br = bounds.x + bounds.width, bb = bounds.y + bounds.height;
  // The smallest side gives way to bounds smaller than itself; otherwise the limits passed to
  // std::clamp could cross.
  const double least = std::min<double>(kSmallestSide, std::min(bounds.width, bounds.height));
  double l = start.x, t = start.y, r = start.x + start.width, b = start.y + start.height;
  const double dx = offset.x(), dy = offset.y();
  if (handle == kInside || handle == kNone) {
    // Moved whole, kept inside.
    const double w = std::min(r - l, br - bl), h = std::min(b - t, bb - bt);
    // The size was cut to the bounds above, so the upper limit is not below the lower one, as
    // std::clamp requires. In bounds from 0 to 1000, 200 wide dragged to 900 stops at 800.
    l = std::clamp(l + dx, bl, br - w);
    t = std::clamp(t + dy, bt, bb - h);
    return {float(l), float(t), float(w), float(h)};
  }
  const bool left = handle == kLeft || handle == kTopLeft || handle == kBottomLeft;
  const bool right = handle == kRight || handle == kTopRight || handle == kBottomRight;
  const bool top = handle == kTop || handle == kTopLeft || handle == kTopRight;
  const bool bottom = handle == kBottom || handle == kBottomLeft || handle == kBottomRight;
  const bool corner = (left || right) && (top || bottom);
  // Edges of a fixed ratio start here as well: the edge that moves gives the leading side, and the
  // other is derived from it below.
  if (!(ratio > 0.0f) || !corner) {
    // Each edge that moves stays inside and short of the opposite one.
    if (left) l = std::clamp(l + dx, bl, r - least);
    if (right) r = std::clamp(r + dx, l + least, br);
    if (top) t = std::clamp(t + dy, bt, b - least);
    if (bottom) b = std::clamp(b + dy, t + least, bb);
    if (!(ratio > 0.0f)) return {float(l), float(t), float(r - l), float(b - t)};
    // An edge of a fixed ratio: the other side follows about its middle, as far as the bounds let it.
    if (left || right) {
      // The other side grows both ways from its middle, so the nearer bound sets the room. With
      // bounds from 0 to 800 and the middle at 200 the room is 400; at a ratio of 1 a width
      // dragged to 500 is cut to 400.
      const double cy = (t + b) / 2, room = 2 * std::min(cy - bt, bb - cy);
      double w = r - l, h = w / ratio;
      if (h > room) h = room, w = h * ratio;
      // If the size was cut, the dragged edge gives way and the opposite one stays where it was.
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
  // A pointer pulled past the opposite corner gives a negative span, which is raised to the
  // smallest side, so the rectangle does not turn inside out.
  double w = std::max(least, sx * (mx - ax)), h = std::max(least, sy * (my - ay));
  // The shorter side is lengthened: a span of 300 by 100 at a ratio of 1.5 becomes 300 by 200.
  if (w / h > ratio)
    h = w / ratio;
  else
    w = h * ratio;
  const double roomW = sx > 0 ? br - ax : ax - bl, roomH = sy > 0 ? bb - ay : ay - bt;
  // One factor for both sides keeps the ratio. 300 by 200 with room for 240 across is scaled by
  // 0.8 to 240 by 160.
  const double fit = std::min({1.0, roomW / w, roomH / h});
  return CropFromAnchor(ax, ay, w * fit, h * fit, sx, sy);
}

// The same drag for a crop that stands at an angle. The limits of dragRect() know upright
// rectangles, so here it runs without real bounds, and fitsTurned() then tests the turned corners.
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
    // The offset is turned back by the crop's angle, as the frame lies upright: at 90 degrees a
    // drag of (10, 0) becomes (0, -10).
    const QPointF q(part * (cs * offset.x() + sn * offset.y()), part * (-sn * offset.x() + cs * offset.y()));
    const _QVRectF r = dragRect(frame, handle, q, far, ratio);
    const double mx = r.x + r.width / 2.0, my = r.y + r.height / 2.0;
    // Resizing moves the centre within the frame; turned forward again, that shift leaves the
    // opposite edge or corner in its place in the picture.
    const double cx = startX + cs * mx - sn * my, cy = startY + sn * mx + cs * my;
    return _QVRectF{float(cx - r.width / 2), float(cy - r.height / 2), r.width, r.height};
  };
  const _QVRectF whole = moved(1.0);
  if (fitsTurned(whole, angle, bounds)) return whole;
  // The search below needs a start that fits. If the crop already stands out of the bounds, the
  // drag is refused as a whole.
  if (!fitsTurned(start, angle, bounds)) return start;
  // As much of the drag as keeps the turned corners in the picture: the grip stops at its edge.
  double inside = 0.0, outside = 1.0;
  // Each round halves the interval, so 24 rounds find the part of the drag that fits to about one
  // in 16 million. "inside" always fits, which is why it is the one returned.
  for (int i = 0; i < 24; ++i) {
    const double mid = (inside + outside) / 2.0;
    (fitsTurned(moved(mid), angle, bounds) ? inside : outside) = mid;
  }
  return inside > 0.0 ? moved(inside) : start;
}

// Tells what a press at a point of the view would take: a corner, an edge, the inside, or the turn
// for anything further out. kNone means that no session or usable view is there.
HMCropToolCtrlr2::Handle HMCropToolCtrlr2::testHit(QPointF local) const {
  if (!fController || !sessionActive()) return kNone;
  // The point in the crop's own frame (its centre the origin, turned with it), in pixels at 100 %;
  // the reach is the view's, in those pixels.
  const QPointF origin = fController->world100ToLocal(QPointF(0, 0));
  const QPointF unit = fController->world100ToLocal(QPointF(1, 0));
  const double perPixel = std::hypot(unit.x() - origin.x(), unit.y() - origin.y());
  if (!(perPixel > 0)) return kNone;
  // Dividing by the zoom keeps the grips the same size on the screen: at 50 % they reach twice as
  // many picture pixels.
  const double reach = kGripReach / perPixel;
  const QPointF p = fController->localToWorld100(local);
  const double cx = fRect.x + fRect.width / 2.0, cy = fRect.y + fRect.height / 2.0;
  const double rad = double(fAngle) * kCropRadiansPerDegree, cs = std::cos(rad), sn = std::sin(rad);
  const double dx = p.x() - cx, dy = p.y() - cy;
  // The point is turned back by the crop's angle, so the tests below can treat the crop as upright
  // around the origin.
  const double x = cs * dx + sn * dy, y = -sn * dx + cs * dy;
  const double a = fRect.width / 2.0, b = fRect.height / 2.0;
  const bool nearL = std::fabs(x + a) <= reach, nearR = std::fabs(x - a) <= reach;
  const bool nearT = std::fabs(y + b) <= reach, nearB = std::fabs(y - b) <= reach;
  const bool spanX = std::fabs(x) <= a + reach, spanY = std::fabs(y) <= b + reach;
  // Corners come before edges and edges before the inside, as their areas overlap. On a very small
  // crop the first match wins, so the top left corner takes the press.
  if (nearL && nearT) return kTopLeft;
  if (nearR && nearT) return kTopRight;
  if (nearL && nearB) return kBottomLeft;
  if (nearR && nearB) return kBottomRight;
  if (nearL && spanY) return kLeft;
  if (nearR && spanY) return kRight;
  if (nearT && spanX) return kTop;
  if (nearB && spanX) return kBottom;
  if (std::fabs(x) < a && std::fabs(y) < b) return kInside;
  return kRotate;
}

// The turn in degrees, from -180 to 180, that leads from one point to the other around the centre.
// A point on the centre has no direction and gives 0.
float HMCropToolCtrlr2::dragAngle(QPointF centre, QPointF from, QPointF to) {
  const QPointF a = from - centre, b = to - centre;
  if (QPointF::dotProduct(a, a) <= 0.0 || QPointF::dotProduct(b, b) <= 0.0) return 0.0f;
  // y grows downwards: the cross product is positive for a clockwise turn on the screen.
  return float(std::atan2(a.x() * b.y() - a.y() * b.x(), QPointF::dotProduct(a, b)) / kCropRadiansPerDegree);
}

QPointF HMCropToolCtrlr2::corner(const _QVRectF& rect, float angle, double sx, double sy) {
  return QVCoreViewCropLayer::corner(rect, angle, sx, sy);
}

// Four corners are enough: the bounds are a rectangle, so when the corners lie inside, everything
// between them does too.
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

// Shrinks a rectangle until it fits when turned, keeping its ratio; one that fits already is not
// enlarged.
_QVRectF HMCropToolCtrlr2::fitTurned(const _QVRectF& rect, float angle, const _QVRectF& bounds) {
  const double rad = double(angle) * kCropRadiansPerDegree, cs = std::fabs(std::cos(rad)),
               sn = std::fabs(std::sin(rad));
  const double a = rect.width / 2.0, b = rect.height / 2.0;
  // Half the width and height of the upright box around the turned rectangle. 400 by 200 at 90
  // degrees gives 100 and 200; if there is just 150 of room upwards, the factor is 0.75 and the
  // result 300 by 150.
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
  // With filling on, the crop may reach one picture size past each edge: a photo 1000 wide gives
  // -1000 to 2000.
  return {fBounds.x - fBounds.width, fBounds.y - fBounds.height, 3.0f * fBounds.width, 3.0f * fBounds.height};
}

void HMCropToolCtrlr2::SetContentAware(bool on) {
  if (on == fContentAware) return;
  fContentAware = on;
  if (!on && sessionActive()) {
    // With filling off the crop has to lie in the photo again. It is first moved in upright, so
    // that fitTurned() shrinks it about a centre with room around it and takes away less.
    fRect = dragRect(fRect, kInside, QPointF(), fBounds, 0.0f);
    if (fAngle != 0.0f) fRect = fitTurned(fRect, fAngle, fBounds);
  }
  RefreshTOB();
  UpdateView();
  trace("rect");
}

// Sets the angle in one of two ways: it finishes an angle being typed, or it makes a single turn
// with a step of its own. Values that are not finite are ignored, others limited to the largest
// angle.
void HMCropToolCtrlr2::straighten(float angle) {
  if (!sessionActive() || !std::isfinite(angle)) return;
  const float turned = std::clamp(angle, -kLargestAngle, kLargestAngle);
  if (fAngleStep) {
    // The angle typed, committed: turned from where the typing began, one step when it changed.
    AngleChanging(turned);
    // Taken out of the member before the push, so that no typing counts as open any more and the
    // next one starts afresh.
    std::unique_ptr<PCUndoCmdCrop> step = std::move(fAngleStep);
    // Typing that came back to where it began leaves no step; the unused one is dropped here.
    if (step->angleBefore() != fAngle || !CropRectsEqual(step->rectBefore(), fRect)) {
      step->setText(CropTr("Crop Angle"));
      fUndo->push(step.release());
    }
    refreshSize();
    UpdateView();
    trace("rect");
    return;
  }
  // At the limit a further turn ends here without a step. This path leaves refreshing the bar and
  // the overlay to the caller.
  if (turned == fAngle) return;
  auto step = std::make_unique<PCUndoCmdCrop>(this);
  fAngle = turned;
  fRect = fitTurned(fRect, fAngle, cropReach());
  step->setText(CropTr("Crop Angle"));
  fUndo->push(step.release());
  trace("rect");
}

// A preview while the angle is typed. The first value opens the step and keeps the rectangle, and
// each later value is fitted from that rectangle, so passing through a large angle does not leave
// the crop shrunk. straighten() closes the step.
void HMCropToolCtrlr2::AngleChanging(float degrees) {
  if (!sessionActive() || !std::isfinite(degrees)) return;
  if (!fAngleStep) {
    fAngleStep = std::make_unique<PCUndoCmdCrop>(this);
    fAngleFrom = fRect;
  }
  fAngle = std::clamp(degrees, -kLargestAngle, kLargestAngle);
  // An upright crop is moved inside at its full size where it can be; fitTurned() would hold the
  // centre and shrink it instead.
  fRect = fAngle == 0.0f ? dragRect(fAngleFrom, kInside, QPointF(), cropReach(), 0.0f)
                         : fitTurned(fAngleFrom, fAngle, cropReach());
  refreshSize();
  UpdateView();
}

// Called before other edits build their step, so the typed angle gets its place on the undo stack
// ahead of them.
void HMCropToolCtrlr2::settleAngle() {
  if (fAngleStep) straighten(fAngle);
}

void HMCropToolCtrlr2::ToggleLockCrop() {
  if (!sessionActive()) return;
  settleAngle();
  auto step = std::make_unique<PCUndoCmdCrop>(this);
  // Has to be read before the two lines below clear the locks it depends on.
  const bool lock = !IsCropLocked();
  fLock = QSizeF();
  fLockedRatio = 0.0f;
  if (lock) {
    // Locks the ratio the crop has now, not a size; a size locked before is dropped.
    fLockedRatio = fRect.height > 0.0f ? fRect.width / fRect.height : 0.0f;
  } else if (presetRatio(fPreset) > 0.0f || fPreset == customPreset()) {
    // Let go, the crop is freeform whatever preset held it.
    fPreset = KTZCropPresetIndex();
  }
  step->setText(lock ? CropTr("Crop Lock") : CropTr("Crop Unlock"));
  fUndo->push(step.release());
  RefreshTOB();
  UpdateView();
  trace(lock ? "locked" : "unlocked");
}

// Back to the whole picture, upright and freeform, as one step that can be undone. The session
// goes on, and guides and filling keep their settings.
void HMCropToolCtrlr2::Reset() {
  if (!sessionActive()) return;
  settleAngle();
  auto step = std::make_unique<PCUndoCmdCrop>(this);
  fRect = fBounds;
  fAngle = 0.0f;
  fPreset = KTZCropPresetIndex();
  fLock = QSizeF();
  fLockedRatio = 0.0f;
  step->setText(CropTr("Reset Crop"));
  fUndo->push(step.release());
  RefreshTOB();
  UpdateView();
  trace("reset");
  emit resetCropSignal();
}

void HMCropToolCtrlr2::nudge(QPointF by) {
  if (!sessionActive()) return;
  const _QVRectF moved = dragTurned(fRect, kInside, by, fAngle, cropReach(), 0.0f);
  // A crop already at the edge does not move and leaves no step.
  if (CropRectsEqual(moved, fRect)) return;
  auto step = std::make_unique<PCUndoCmdCrop>(this);
  fRect = moved;
  step->setText(CropTr("Crop Nudge"));
  fUndo->push(step.release());
  refreshSize();
  UpdateView();
  trace("rect");
}

// Measures how far a drawn line is off level, or off upright when it is steep, in degrees with
// clockwise positive. From (0, 0) to (100, 10) gives about 5.7; to (10, 100) it is 84 degrees from
// the horizontal, so it is read as an upright and gives about -5.7. The direction it was drawn in
// does not matter.
float HMCropToolCtrlr2::levelAngle(QPointF from, QPointF to) {
  double vx = to.x() - from.x(), vy = to.y() - from.y();
  const double length = std::hypot(vx, vy);
  // Too short to have a direction. The caller has to test for this value before it uses the tilt.
  if (!(length >= kShortestLine)) return std::numeric_limits<float>::quiet_NaN();
  // Read as a horizon: its tilt from the horizontal, clockwise positive.
  if (vx < 0) vx = -vx, vy = -vy;
  // Rounding can lift the quotient just above 1, for which acos has no result; the clamp prevents
  // that.
  double tilt = std::acos(std::clamp(vx / length, 0.0, 1.0)) / kCropRadiansPerDegree;
  if (vy < 0) tilt = -tilt;
  if (std::fabs(tilt) > kLevelHorizontalReach) {
    // Steeper: read as an upright, its tilt from the vertical.
    if (vy < 0) vx = -vx, vy = -vy;
    tilt = std::acos(std::clamp(vy / length, 0.0, 1.0)) / kCropRadiansPerDegree;
    // The line points down by now, so leaning to the left means it is turned clockwise.
    if (!(-vx > 0)) tilt = -tilt;
  }
  return float(tilt);
}

// Without a session it stays off whatever is asked. Switching off also drops a line that is half
// drawn.
void HMCropToolCtrlr2::SetLevelling(bool on) {
  fLevelling = on && sessionActive();
  if (!fLevelling) fDrawingLine = false;
  if (fBar && fBar->isLevelChecked() != fLevelling) fBar->updateLevel(fLevelling);
  if (fView) fView->setCursor(fLevelling ? Qt::CrossCursor : Qt::ArrowCursor);
  UpdateView();
}

// ---- the mouse ----

bool HMCropToolCtrlr2::mousePress(QPointF local) {
  if (!fController || !fController->view() || !sessionActive()) return false;
  // Before anything reads fRect or fAngle: the drag's step must start from the finished angle.
  settleAngle();
  // The arrows nudge the crop once the preview was clicked.
  fController->view()->setFocus(Qt::MouseFocusReason);
  if (fLevelling) {
    // The line along what should be level (or upright) is drawn from here.
    fDrawingLine = true;
    fLineFrom = fLineTo = local;
    return true;
  }
  fActive = testHit(local);
  // The press is still consumed, though no drag begins.
  if (fActive == kNone) return true;
  // Kept in picture coordinates, so the offset does not depend on the zoom.
  fPressWorld = fController->localToWorld100(local);
  fLastWorld = fPressWorld;
  fPressRect = fRect;
  fPressAngle = fAngle;
  // Built at the press to hold the state before the drag; mouseRelease() pushes it if something
  // changed.
  fStep = std::make_unique<PCUndoCmdCrop>(this);
  UpdateView();  // guides that hide show while the crop is adjusted
  return true;
}

bool HMCropToolCtrlr2::mouseMove(QPointF local) {
  if (fDrawingLine) {
    fLineTo = local;
    UpdateView();
    return true;
  }
  if (!fController || !fController->view() || fActive == kNone) return false;
  if (fActive == kRotate) {
    // Turned about its centre by the drag's turn, shrunk as far as the turned picture asks and
    // grown back towards its size at the press as the turn comes back.
    const QPointF centre(fPressRect.x + fPressRect.width / 2.0, fPressRect.y + fPressRect.height / 2.0);
    // The turn is measured from the press and added to the angle at the press, so small moves do
    // not add up their rounding.
    const float turn = dragAngle(centre, fPressWorld, fController->localToWorld100(local));
    fAngle = std::clamp(fPressAngle + turn, -kLargestAngle, kLargestAngle);
    fRect = fAngle == 0.0f ? dragRect(fPressRect, kInside, QPointF(), cropReach(), 0.0f)
                           : fitTurned(fPressRect, fAngle, cropReach());
    if (fBar) fBar->updateAngle(double(fAngle));
    refreshSize();
    UpdateView();
    return true;
  }
  fLastWorld = fController->localToWorld100(local);
  const QPointF offset = fLastWorld - fPressWorld;
  // The ratio is asked at each move, so Shift pressed or let go in the middle of a drag takes
  // effect at once.
  fRect = dragTurned(fPressRect, fActive, offset, fAngle, cropReach(), heldRatio());
  refreshSize();
  UpdateView();
  return true;
}

bool HMCropToolCtrlr2::mouseRelease(QPointF local) {
  if (fDrawingLine) {
    // One line per press of Straighten; a click draws none and changes nothing.
    fDrawingLine = false;
    // Both ends are points of the view, so the shortest line accepted is a length on the screen,
    // whatever the zoom.
    const float tilt = levelAngle(fLineFrom, local);
    SetLevelling(false);
    if (std::isfinite(tilt)) straighten(fAngle + tilt);
    RefreshTOB();
    UpdateView();
    return true;
  }
  if (fActive == kNone) return false;
  // The release point is handled as a last move, in case no move event came for it.
  mouseMove(local);
  // Read before fActive is cleared, as the step's text depends on it.
  const bool turning = fActive == kRotate;
  fActive = kNone;
  std::unique_ptr<PCUndoCmdCrop> step = std::move(fStep);
  if (step && (!CropRectsEqual(fRect, step->rectBefore()) || fAngle != step->angleBefore())) {
    step->setText(turning ? CropTr("Crop Rotate %1").arg(double(fAngle)) : CropTr("Crop Rectangle"));
    fUndo->push(step.release());
  }
  UpdateView();
  trace("rect");
  return true;
}

// ---- the bar ----

ZarvoToolOptionsBar* HMCropToolCtrlr2::optionsBar() const { return fBar.data(); }

HMCropOptionsBar* HMCropToolCtrlr2::cropOptionsBar() const { return fBar.data(); }

// The bar starts without a parent; a host may give it one, and the destructor goes by that.
void HMCropToolCtrlr2::makeBar() {
  // The host's options stack shows the bar as soon as it takes it: its controls show only while a
  // session runs.
  fBar = new HMCropOptionsBar(nullptr, this);
  connect(fBar.data(), &ZarvoCropOptionsBar::cropLockClickedSignal, fBar.data(),
          &HMCropOptionsBar::onCropLockClickedSlot);
}

// Fills four lists that run parallel to the bar's menu: position n in each belongs to the menu's
// entry n. Without a bar they stay empty and no preset holds a ratio.
void HMCropToolCtrlr2::fillPresets() {
  fPresetEntries.clear();
  fPresetRatios.clear();
  fPresetSizes.clear();
  fPresetUnits.clear();
  if (!fBar) return;
  // The menu comes from the shared presets; what each entry holds is read back from them.
  fBar->loadPresetCombo(fLoadDocumentSizePresets);
  KTZCropPresets* presets = KTZCropPresets::getInstance();
  for (int at = 0; at < fBar->presetCount(); ++at) {
    KTZCropPresetIndex entry;
    // An entry whose data names no preset is the one that opens the custom sizes.
    if (!HMCropOptionsBar::presetFromItemData(fBar->presetData(at), &entry)) entry = manageSizesEntry();
    float ratio = 0.0f;  // the longer side over the shorter; the photo's own for "Original Ratio"
    QSizeF size;
    int units = kKTZCropUnitsPixels;
    if (entry == customPreset()) {
      size = fCustomSize;
      units = fCustomUnits;
    } else if (KTZCropToolData* data = presets->getPresetCopy(entry.category, entry.index)) {
      const float h = data->horizontalValue(), v = data->verticalValue();
      const bool sized = h > 0.0f && v > 0.0f && std::isfinite(h) && std::isfinite(v);
      ratio = sized ? std::max(h, v) / std::min(h, v) : 0.0f;
      // A size is locked when the preset is meant as dimensions and in real units. A ratio such as
      // 4 by 6 fills just the ratio, 1.5, and leaves the size empty.
      const bool fixed = sized && data->cropMode() == KTZCropToolData::kCropModeDimensions &&
                         data->dimensionUnits() >= kKTZCropUnitsPixels && data->dimensionUnits() < kKTZCropUnitsRatio;
      if (fixed) size = QSizeF(h, v);
      units = data->dimensionUnits();
      KTZCropPresets::dispose({data});
    }
    // Appended for each entry, even one with nothing to hold; a gap would shift the positions of
    // all that follow.
    fPresetEntries.append(entry);
    fPresetRatios.append(ratio);
    fPresetSizes.append(size);
    fPresetUnits.append(units);
  }
  // The refilled menu has lost its selection to the new entries, so the current preset is shown
  // again; if it is gone, the first entry is.
  RefreshTOB();
}

void HMCropToolCtrlr2::CustomSizesDone(bool changed) {
  trace("custom sizes");
  if (changed) fillPresets();
}

void HMCropToolCtrlr2::showBar(bool shown) {
  if (fBar) fBar->setControlsVisible(shown);
}

// ---- quarter turns and guides ----

void HMCropToolCtrlr2::RotateDocument(int degrees) {
  if (!sessionActive()) return;
  // Any value other than 90 counts as counter-clockwise. The tool does not turn the picture itself
  // but asks for it with the signal.
  trace(degrees == 90 ? "turn clockwise" : "turn counter-clockwise");
  emit rotateAsked(degrees == 90);
}

// Like SetPreset(), but without an undo step; a preset that is not listed is ignored. The
// rectangle is fitted again, so it can become smaller.
void HMCropToolCtrlr2::restorePreset(const KTZCropPresetIndex& preset) {
  if (!sessionActive() || !fPresetEntries.contains(preset)) return;
  setPresetNoStep(preset);
  RefreshTOB();
  UpdateView();
  trace("rect");
}

void HMCropToolCtrlr2::SetOverlayType(KTZCropOverlayType type) {
  // A code outside the list, as an old setting might hold, falls back to thirds.
  fOverlay = type >= 0 && type < kKTZCropOverlayCount ? type : kKTZCropOverlayThirds;
  if (HMSettings* settings = HMSettings::sharedInstance(); settings && settings->cropOverlayType() != fOverlay)
    settings->setCropOverlayType(fOverlay);
  if (fBar) fBar->updateOverlayType(fOverlay);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: crop overlay %1").arg(fOverlay));
  UpdateView();
}

// Changes what is shown and stores nothing here, unlike SetOverlayType(), which writes its
// setting.
void HMCropToolCtrlr2::SetOverlayAutoHide(bool on) {
  fAutoHide = on;
  if (fBar) fBar->setOverlayAutoHideAndBlockSignals(on);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: crop guides auto-hide %1").arg(on));
  UpdateView();
}

void HMCropToolCtrlr2::SetOverlayFlipVertical(bool on) {
  fFlipVertical = on;
  if (fBar) fBar->setOverlayFlipVerticalAndBlockSignals(on);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: crop guides flip vertical %1").arg(on));
  UpdateView();
}

void HMCropToolCtrlr2::SetOverlayFlipHorizontal(bool on) {
  fFlipHorizontal = on;
  if (fBar) fBar->setOverlayFlipHorizontalAndBlockSignals(on);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: crop guides flip horizontal %1").arg(on));
  UpdateView();
}

// After the last kind the count wraps round to the first.
void HMCropToolCtrlr2::cycleOverlay() { SetOverlayType(KTZCropOverlayType((fOverlay + 1) % kKTZCropOverlayCount)); }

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
    // The corners are those of the upright rectangle; the angle is logged separately and not
    // worked into them.
    const QPoint a = view->mapToGlobal(fController->world100ToLocal(QPointF(fRect.x, fRect.y)).toPoint());
    const QPoint c = view->mapToGlobal(
        fController->world100ToLocal(QPointF(fRect.x + fRect.width, fRect.y + fRect.height)).toPoint());
    line += QStringLiteral(" screen %1 %2 %3 %4").arg(a.x()).arg(a.y()).arg(c.x() - a.x()).arg(c.y() - a.y());
  }
  line += QStringLiteral(" angle %1").arg(double(fAngle));
  HMUtils::extraLoggingForStartupCrash(line);
}
