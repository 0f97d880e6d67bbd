// The crop tool: while it is current the preview shows the whole picture with the crop rectangle
// over it; its handles and inside are dragged, a drag outside turns it, a preset fixes the aspect
// ratio, an angle straightens it, each change being a step of the tool's own undo stack; Apply
// (its bar's button, Return or Enter) hands the crop over. The tool manager holds it under 'P2cr'.
#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>

#include <memory>

#include "CBaseCore.h"
#include "HMAttachedToolCtrlr.h"
#include "HMCropUnits.h"
#include "KTZCropDimensionUnits.h"
#include "KTZCropOverlayType.h"
#include "KTZCropPresetIndex.h"
#include "KTZCropToolCtrlr.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackCropPresetInfo.h"
#include "QVCoreTypes.h"
#include "QVQtCF.h"

class HMCropOptionsBar;
class KTZUndoStack;
class PCUndoCmdCrop;
class QVCoreStackBundle;
class QVCoreStackCtrlr;
class QVCoreViewController;
class QTimer;
class QVCoreViewCropLayer;
class ZarvoToolOptionsBar;

class HMCropToolCtrlr2 : public HMAttachedToolCtrlr, public KTZCropToolCtrlr {
  Q_OBJECT

 public:
  // The name of its layer on the preview.
  static const char* const kLayerName;
  // What a press takes: nothing, the whole rectangle, an edge or a corner, or (outside the crop)
  // its turn.
  enum Handle { kNone, kInside, kLeft, kRight, kTop, kBottom, kTopLeft, kTopRight, kBottomLeft, kBottomRight, kRotate };
  // How near (view points) a press must be to an edge or corner to take it.
  static constexpr double kGripReach = 10.0;
  // The smallest side of a crop, pixels at 100 %, and the largest turn of a straightened one.
  static constexpr float kSmallestSide = 8.0f;
  static constexpr float kLargestAngle = 45.0f;

  HMCropToolCtrlr2();
  ~HMCropToolCtrlr2() override;
  // Document-size mode (the resize module's): the document size presets rather than the crop's.
  // Set by the tool controller when it sets the tool up.
  void SetLoadDocumentSizePresets(bool on) { fLoadDocumentSizePresets = on; }
  bool GetLoadDocumentSizePresets() const override { return fLoadDocumentSizePresets; }

  // Puts its layer on a preview (off the one before); null takes it off.
  void attach(QVCoreViewController* controller) override;
  QVCoreViewController* attachedController() const override;

  // Its place in the tool manager: shown and enabled while current there, the arrow its cursor.
  // The session (begin, Apply, cancel) is the tool controller's to drive.
  bool HasModalState() const override { return false; }
  bool IsInModalState() const override { return false; }
  void UpdateCursor() override;

  // A crop session on a stack: the picture's bounds and the stack's crop read, an applied crop
  // lifted so that the whole picture shows (put back by cancel). 0; 1026 without a stack or a
  // picture; the crop bundle's code.
  int begin(QVCoreStackCtrlr* stack);
  bool sessionActive() const { return fStack.get() != nullptr; }
  // Ends the session, the stack's crop as it was before it began (announced when lifted); Cancel
  // is the bar's name for it.
  void cancel();
  void Cancel() override { cancel(); }
  // Ends the session handing over the crop made and its preset (cropApply), the stack's crop put
  // back first so that the crop step records it as the state before. A crop no different from the
  // one the session began with is a cancel. A cropped photo's session starts with the preset its
  // crop was stored with (checked in the menu, its ratio or size held), when the menu still has it
  // and the crop still has its ratio; else freeform.
  void Apply() override;
  // The crop the overlay shows now, as the stack would take it.
  QVCoreStackCropInfo cropAfter() const;

  // The overlay's crop rectangle (pixels at 100 % of the turned, uncropped picture), angle
  // (degrees, kept as the stack had it) and preset.
  _QVRectF GetCropRect() const { return fRect; }
  float GetCropAngle() const { return fAngle; }
  KTZCropPresetIndex GetCropPresetData() const { return fPreset; }
  void SetCropRect(const _QVRectF& rect);
  void SetCropAngle(float angle) { fAngle = angle; }
  void SetCropPresetData(const KTZCropPresetIndex& preset) { fPreset = preset; }
  // The option bar shows the preset; the preview draws the overlay again.
  void RefreshTOB() override;
  // The bar shown: it shows the tool as it is now.
  void ShowEvent() override { RefreshTOB(); }
  void UpdateView() const;
  _QVRectF imageBounds() const { return fBounds; }

  // The preset's aspect ratio (width over height, the longer side along the rectangle's longer
  // side; the photo's own for "Original Ratio"); 0 for "Freeform" or a preset that is none.
  float presetRatio(const KTZCropPresetIndex& preset) const;
  // Chooses a preset from the option bar: the largest rectangle of its ratio centred in the
  // present one; one step "Crop Preset NAME".
  void SetPreset(const KTZCropPresetIndex& preset) override;
  // The preset the crop is made with, as it is stored with the crop on Apply: its category, place
  // and swapped flag; for a preset of the lists (and "Custom") its name, values, units and mode too.
  QVCoreStackCropPresetInfo GetCropPresetInfoFromCurrentCropPreset() const;
  // The menu's entries besides the lists' presets: "Original Ratio" (the photo's ratio, after
  // "Freeform") and "Custom": the size last typed in the fields, in its units. A photo not
  // cropped yet starts with the preset last applied ("Custom" at the size it had then).
  static KTZCropPresetIndex originalRatioPreset() {
    return KTZCropPresetIndex{QString::fromLatin1(kKTZCropCategoryFreeform), 1, false};
  }
  static KTZCropPresetIndex customPreset() {
    return KTZCropPresetIndex{QString::fromLatin1(kKTZCropCategoryCustom), 0, false};
  }
  // The menu's last entry, "Manage Custom Sizes...", is no preset: the bar opens the custom sizes
  // dialog for it; once closed the menu is filled again when it changed the presets, the crop and
  // its steps untouched.
  static KTZCropPresetIndex manageSizesEntry() {
    return KTZCropPresetIndex{QString::fromLatin1(kKTZCropCategoryManage), 0, false};
  }
  bool IsManageSizePreset(const KTZCropPresetIndex& preset) const override {
    return preset.category == QLatin1String(kKTZCropCategoryManage);
  }
  // The preset last applied (its category and name in the settings) taken again, without a step,
  // when the menu has it: what a crop of a photo not cropped yet starts with.
  void SetSavedUserPreset();
  void CustomSizesDone(bool changed) override;
  QSizeF customSize() const { return fCustomSize; }
  int customUnits() const { return fCustomUnits; }

  // The ratio drags keep: the typed or fixed size's when one is locked, else the preset's.
  float heldRatio() const;
  // The size fields, in the units at the resolution. A width or height typed locks the crop to the
  // size (the other side taken from the crop when none is locked) and gives the crop its ratio; one
  // step. A side or resolution that gives no crop is refused, the fields showing the last good one.
  HMCropUnits& units() { return fUnits; }
  QSizeF lockSize() const { return fLock; }
  // The locked size put back as it was (the crop's steps keep it): no step.
  void SetLockSize(QSizeF lock) { fLock = lock; }
  // The ratio (width over height) the lock button holds, 0 for none; put back by the steps.
  float lockedRatio() const { return fLockedRatio; }
  void SetLockedRatio(float ratio) { fLockedRatio = ratio; }
  // Whether the drags keep a ratio now (a size typed or fixed, the lock, a preset's ratio). The
  // lock button toggles it: locked, the crop's present ratio is kept; let go, the crop is
  // freeform (a preset of a ratio gives way to "Freeform"); one step.
  bool IsCropLocked() const { return heldRatio() > 0.0f; }
  void ToggleLockCrop() override;
  // The whole photo again, upright, freeform and unlocked; one step "Reset Crop".
  void Reset() override;
  void SetWidth(float value) override;
  void SetHeight(float value) override;
  void SetDimensionUnits(int units) override;
  void SetResolution(float value) override;
  void SetResolutionUnits(int units) override;
  // Width and height exchanged: the crop turned a quarter about its centre, kept inside; one step.
  void ToggleWidthHeight() override;
  // The width and height the fields show, pixels: the locked size, else the crop's.
  float GetWidth() const { return fLock.width() > 0 ? float(fLock.width()) : fRect.width; }
  float GetHeight() const { return fLock.height() > 0 ? float(fLock.height()) : fRect.height; }

  // The tool's steps while the crop is edited; the edit controller's undo follows it during a
  // session.
  KTZUndoStack* undoStack() const { return fUndo.get(); }
  // Its bar: the preset list, Cancel and Apply (the pair of the tool well's button).
  ZarvoToolOptionsBar* optionsBar() const;
  HMCropOptionsBar* cropOptionsBar() const;

  // The handle under a view point.
  Handle testHit(QPointF local) const;
  // A rectangle dragged by a handle through an offset (pixels at 100 %), kept inside the bounds,
  // no side shorter than kSmallestSide, of the ratio (width over height) when it is above 0.
  static _QVRectF dragRect(const _QVRectF& start, Handle handle, QPointF offset, const _QVRectF& bounds, float ratio);
  // The same drag of a crop turned by an angle (degrees): the handle moves in the crop's own frame
  // and goes only as far as keeps the turned corners inside the bounds (the start when it does not
  // fit them itself).
  static _QVRectF dragTurned(const _QVRectF& start, Handle handle, QPointF offset, float angle, const _QVRectF& bounds,
                             float ratio);
  // The largest rectangle of a ratio centred in another.
  static _QVRectF fitRatio(const _QVRectF& rect, float ratio);
  // A point of a rectangle turned by an angle (degrees) about its centre, as the render turns a
  // crop: sx, sy from -1 to 1 across its sides; whether its turned corners lie in the bounds; and
  // the rectangle shrunk about its centre (kept inside) until they do.
  static QPointF corner(const _QVRectF& rect, float angle, double sx, double sy);
  static bool fitsTurned(const _QVRectF& rect, float angle, const _QVRectF& bounds);
  static _QVRectF fitTurned(const _QVRectF& rect, float angle, const _QVRectF& bounds);
  // Straightens the crop: the angle (kept within +-kLargestAngle) and the rectangle shrunk to fit
  // the picture turned; one step.
  void straighten(float angle);
  void SetAngle(float degrees) override { straighten(degrees); }
  // The angle being typed: the crop turned at once (shrunk from, and grown back towards, the
  // rectangle it had when the typing began), with the fine grid; the commit (SetAngle) makes the
  // one step "Crop Angle".
  void AngleChanging(float degrees) override;
  // Content-aware fill: the crop may reach past the picture (as far as its size again on every
  // side), what it uncovers filled from the picture's edges on Apply. Turned off, the crop is
  // pulled back inside the picture. On at the start of a session whose crop reaches outside.
  void SetContentAware(bool on) override;
  bool GetContentAware() const { return fContentAware; }
  // Where the crop may lie: the picture, or the reach of a content-aware crop.
  _QVRectF cropReach() const;

  // Straighten by a line: while on, a drag on the preview draws a line along what should be level
  // (or upright, for a line within 60 degrees of the vertical), and its release turns the crop by
  // the line's tilt, one step; then it is off again. A line shorter than kShortestLine changes
  // nothing.
  static constexpr double kShortestLine = 3.0;
  void SetLevelling(bool on);
  void SetLevelState(bool on) override { SetLevelling(on); }
  bool levelling() const { return fLevelling; }
  // A line's tilt (view points, y down), degrees clockwise: from the horizontal, or from the
  // vertical when it is more than 30 degrees from the horizontal; NaN for a line too short.
  static float levelAngle(QPointF from, QPointF to);
  // Moves the crop by an offset (pixels at 100 %) as far as it stays inside; one step when it
  // moved. The preview's arrow keys nudge by a pixel, ten with Shift; Alt with Left or Right
  // straightens by a degree either way.
  void nudge(QPointF by);
  // The mouse on the preview (view points); true where the tool took the event. A drag that
  // changed the rectangle is one step.
  bool mousePress(QPointF local);
  bool mouseMove(QPointF local);
  bool mouseRelease(QPointF local);
  // The turn (degrees, clockwise on the screen) a drag from one point to another makes about a
  // centre; 0 when either point lies on it.
  static float dragAngle(QPointF centre, QPointF from, QPointF to);
  // The guides over the crop (one out of range is the thirds), kept in the settings; cycleOverlay
  // is the O key's: the next, after the last the first.
  void SetOverlayType(KTZCropOverlayType type) override;
  KTZCropOverlayType overlayType() const { return fOverlay; }
  void cycleOverlay();
  // The guides' options: shown only while the crop is adjusted, mirrored top to bottom or left to
  // right. The mirrors start off with each crop.
  void SetOverlayAutoHide(bool on) override;
  void SetOverlayFlipVertical(bool on) override;
  void SetOverlayFlipHorizontal(bool on) override;
  bool overlayAutoHide() const { return fAutoHide; }
  bool overlayFlipVertical() const { return fFlipVertical; }
  bool overlayFlipHorizontal() const { return fFlipHorizontal; }
  // While a turn is dragged, an angle typed or Alt held the crop shows a fine grid to straighten by.
  bool detailedGridShown() const { return fActive == kRotate || fAngleStep != nullptr || fAltGrid; }
  // The modifiers held, as the preview's keys and mouse tell them. Shift held locks the crop's
  // present ratio for the drags while it is held (a crop already held to a ratio keeps its own)
  // and lets go on its release, with no step: the crop's lock is as before. Alt held shows the
  // fine grid. A grip dragged when Shift comes goes on from where it is, at the ratio.
  void followModifiers(bool shift, bool alt);
  bool shiftLocked() const { return fShiftRatio > 0.0f; }
  bool altGridShown() const { return fAltGrid; }
  // Whether the crop is being adjusted now (a grip, the crop or its turn dragged, an angle typed).
  bool adjusting() const { return fActive != kNone || fAngleStep != nullptr; }
  // A quarter turn of the photo asked for in the bar: 90 clockwise, any other counter-clockwise.
  // The tool controller turns the document and begins the crop again on the turned photo.
  void RotateDocument(int degrees) override;
  // A preset taken back without a step (after a quarter turn): the crop refitted to its ratio.
  void restorePreset(const KTZCropPresetIndex& preset);
  // Whether the preview may zoom now: not while a handle is held, whose press point is kept in
  // picture pixels and would no longer lie under the pointer at another magnification.
  bool SupportsZoom() const override { return fActive == kNone; }

 signals:
  void cropApply(const QVCoreStackCropInfo& crop, const QVCoreStackCropPresetInfo& preset, bool fill);
  void sessionEnded();
  void rotateAsked(bool clockwise);
  void resetCropSignal();

 protected:
  // The preview's mouse while a session runs.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool fLoadDocumentSizePresets = false;
  void end();
  void makeBar();
  void fillPresets();
  void refreshSize();
  void setPresetNoStep(const KTZCropPresetIndex& preset);
  // The preset a stored crop was made with taken again, without a step and the crop unchanged.
  void takeStoredPreset(const QVCoreStackCropPresetInfo& stored);
  void setLockSide(bool width, float value);
  void showBar(bool shown);
  void trace(const char* what) const;
  // An angle being typed, committed as its step (before another change of the crop).
  void settleAngle();

  QVRef<QVCoreViewCropLayer> fLayer;
  QPointer<QVCoreViewController> fController;
  QPointer<QWidget> fView;
  QVRef<QVCoreStackCtrlr> fStack;
  QVRef<QVCoreStackBundle> fBundle;
  QVQtCF::Ref<CFDictionaryRef> fSavedCrop;  // the crop bundle's settings when the session began
  QVCoreStackCropInfo fCropBefore;
  bool fLifted = false;
  _QVRectF fBounds{0, 0, 0, 0};
  _QVRectF fRect{0, 0, 0, 0};
  float fAngle = 0.0f;
  KTZCropPresetIndex fPreset;
  std::unique_ptr<KTZUndoStack> fUndo;
  // The drag: its handle, start in pixels at 100 % and rectangle then, and its step.
  Handle fActive = kNone;
  QPointF fPressWorld;
  float fPressAngle = 0.0f;
  _QVRectF fPressRect{0, 0, 0, 0};
  std::unique_ptr<PCUndoCmdCrop> fStep;
  QPointer<HMCropOptionsBar> fBar;
  KTZCropOverlayType fOverlay = kKTZCropOverlayThirds;
  bool fLevelling = false;
  bool fDrawingLine = false;
  QPointF fLineFrom;
  QPointF fLineTo;
  QList<KTZCropPresetIndex> fPresetEntries;
  QList<float> fPresetRatios;
  // Per preset: its size in its units when it is one of a fixed size, else empty.
  QList<QSizeF> fPresetSizes;
  QList<int> fPresetUnits;
  QSizeF fCustomSize;  // in fCustomUnits; empty before a size is typed
  int fCustomUnits = kKTZCropUnitsPixels;
  HMCropUnits fUnits;
  QSizeF fLock;
  bool fContentAware = false;
  float fLockedRatio = 0.0f;
  bool fAutoHide = false;
  bool fFlipVertical = false;
  bool fFlipHorizontal = false;
  // Shift held: the ratio it locked (0: none); Alt held: the fine grid; where the pointer was
  // last, pixels at 100 %.
  float fShiftRatio = 0.0f;
  bool fAltGrid = false;
  QPointF fLastWorld;
  // While either is held: a look at the keyboard, for a release another widget took (the menu
  // bar takes Alt pressed and let go alone).
  QTimer* fModifierWatch = nullptr;
  // The angle being typed: its step (the state before) and the rectangle when it began.
  std::unique_ptr<PCUndoCmdCrop> fAngleStep;
  _QVRectF fAngleFrom{0, 0, 0, 0};
};
