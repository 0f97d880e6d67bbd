// The keystone tool: four corner handles over the preview that the user drags onto lines that
// should be upright or level, and an Apply button (Return or Enter) that hands the corners over.
// The tool manager makes it under 'P2ke' and holds it.
#pragma once

#include <QPointF>
#include <QPointer>

#include "CBaseCore.h"
#include "HMAttachedToolCtrlr.h"
#include "QVCoreStackListener.h"
#include "QVCoreTypes.h"

class QShortcut;
class QVCoreStackCtrlr;
class QVCoreStackDocCtrlr;
class QVCoreViewController;
class QVCoreViewKeystoneLayer;
class ZarvoButton;

class HMKeystoneToolCtrlr2 : public HMAttachedToolCtrlr, public QVCoreStackListener {
  Q_OBJECT

 public:
  // The name of its layer on the preview.
  static const char* const kLayerName;
  // The corner codes of the hit test (0: none).
  static constexpr int kTopLeft = 0x6772544c, kTopRight = 0x67725452;        // 'grTL', 'grTR'
  static constexpr int kBottomLeft = 0x6772424c, kBottomRight = 0x67724252;  // 'grBL', 'grBR'
  // How near (view points) a press must be to a corner to take it.
  static constexpr double kGripReach = 12.0;

  HMKeystoneToolCtrlr2();
  ~HMKeystoneToolCtrlr2() override;

  // Puts its layer on a preview (off the one before) and its Apply button over the preview's view;
  // null takes them off.
  void attach(QVCoreViewController* controller) override;
  QVCoreViewController* attachedController() const override;
  // The picture's rectangle at 100 % the corners stay in.
  void setImageBounds(const _QVRectF& bounds) { fBounds = bounds; }
  // The stack whose picture at 100 % the corners stay in (one reference held): its bounds now,
  // and again after every change of it (a crop, a turn, an undo), heard through its document when
  // it has one. Null: none, nothing heard.
  void setStackCtrlr(QVCoreStackCtrlr* stack);
  QVCoreStackCtrlr* stackCtrlr() const { return fStack; }
  void stackModelDidChange(QVCoreStackChangeMsg* message) override;
  _QVRectF imageBounds() const { return fBounds; }
  // The four corners to start from (photo pixels at 100 %); one that is none (-1, -1, or not
  // finite) starts at the picture's corner. Defined when they are not the picture's corners.
  void InitializeOverlay(const _QVPointF& topLeft, const _QVPointF& topRight, const _QVPointF& bottomLeft,
                         const _QVPointF& bottomRight);
  // The picture's corners again, nothing defined.
  void ResetState() override;
  _QVPointF topLeft() const { return fCorners[0]; }
  _QVPointF topRight() const { return fCorners[1]; }
  _QVPointF bottomRight() const { return fCorners[2]; }
  _QVPointF bottomLeft() const { return fCorners[3]; }
  // A keystone is placed and not yet applied.
  bool isKeystoneDefined() const { return fDefined; }

  void SetEnabled(bool enabled) override;
  void SetVisible(bool visible) override;
  // The pane shows and hides it; the pointer entering or leaving the preview does not.
  bool ShouldShowOnEnter() const override { return false; }
  bool ShouldHideOnLeave() const override { return false; }
  bool HasModalState() const override { return false; }
  bool IsInModalState() const override { return false; }
  // The arrow stays: the corners are the tool's marks.
  void UpdateCursor() override {}

  // The corner under a view point, or 0.
  int testGripperHit(QPointF local) const;
  // A point inside the rectangle widened by half a pixel stays; one further out is clamped into it.
  static _QVPointF constrainPos(_QVPointF point, const _QVRectF& rect);

  // The mouse on the preview (view points); true where the tool took the event.
  bool mousePress(QPointF local);
  bool mouseMove(QPointF local);
  bool mouseRelease(QPointF local);

  // Emits keystoneApply with the corners when the Apply button is shown and enabled; the
  // keystone is no longer defined in every case.
  void onApplyButtonClicked();
  ZarvoButton* applyButton() const;

 signals:
  void keystoneApply(const _QVPointF& topLeft, const _QVPointF& topRight, const _QVPointF& bottomLeft,
                     const _QVPointF& bottomRight);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void updateApplyButton();
  void centerAndRaiseApplyButton();
  void makeApplyButton(QWidget* parent);
  void dropApplyButton();
  void redraw() const;

  QVRef<QVCoreViewKeystoneLayer> fLayer;
  QVCoreStackCtrlr* fStack = nullptr;        // one reference
  QVCoreStackDocCtrlr* fStackDoc = nullptr;  // one reference, while listened to
  QPointer<QVCoreViewController> fController;
  QPointer<QWidget> fView;
  QPointer<ZarvoButton> fApply;
  _QVRectF fBounds{0, 0, 0, 0};
  // Top-left, top-right, bottom-right, bottom-left.
  _QVPointF fCorners[4]{};
  bool fDefined = false;
  bool fPressed = false;
  int fActive = 0;
};
