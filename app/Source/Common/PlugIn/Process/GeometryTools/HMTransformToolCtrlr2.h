// The transform tool: while it is current the target layer is moved, sized and turned by the grips
// of its box on the preview, nudged by the arrows, turned a degree by Alt with Left or Right,
// flipped, filled and typed from its bar, the preview following at once; Apply (Return, Enter, its
// bar's button or leaving the tool) makes the change one step, Cancel (Escape) takes it back.
// The tool manager holds it under 'P2tr'.
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QRect>

#include <cstdint>

#include "CBaseCore.h"
#include "HMAttachedToolCtrlr.h"
#include "QVCoreStackListener.h"
#include "QVCoreTypes.h"
#include "QVQtCF.h"

class QVCoreStackDocCtrlr;
class QVCoreStackLayer;
class QVCoreViewController;
class QVCoreViewTransformLayer;
class HMTransformOptionsBar2;
class ZarvoToolOptionsBar;

class HMTransformToolCtrlr2 : public HMAttachedToolCtrlr, public QVCoreStackListener {
  Q_OBJECT

 public:
  // The name of its layer on the preview.
  static const char* const kLayerName;
  static constexpr QVOrientation kIdentity{0, 0, 1, 1, 0, 0, 0};

  HMTransformToolCtrlr2();
  ~HMTransformToolCtrlr2() override;

  // Puts its overlay on a preview (off the one before); null takes it off.
  void attach(QVCoreViewController* controller) override;
  QVCoreViewController* attachedController() const override;

  // Its place in the tool manager: shown and enabled while current there, the arrow its cursor
  // until a grip is under the pointer. The binding and apply are the tool controller's to drive.
  bool HasModalState() const override { return false; }
  bool IsInModalState() const override { return false; }
  void UpdateCursor() override;
  // Binds the tool to a layer of a document (both retained), a pending change of the layer
  // before applied first; null for either unbinds.
  void bind(QVCoreStackDocCtrlr* doc, QVCoreStackLayer* layer);
  bool valid() const { return fDoc && fLayer; }
  // The held layer's transform (the identity without one); set, the preview renders it at once.
  QVOrientation transform() const;
  void setTransform(const QVOrientation& transform);
  // Whether it differs from the transform at the last apply (field by field, exactly).
  bool hasTransformChanged() const;
  // The change since the last apply as one step (announced with transformApplied); none when
  // nothing changed.
  void apply();
  // Back to the transform at the last apply.
  void cancel();
  void flipHorizontal();
  void flipVertical();
  // Scaled evenly to the least scale that covers the canvas under its turn, centred on it.
  void fill();
  // The layer's own pixels at 100 % as (0, 0, w, h); empty without a layer.
  QRect bounds() const;
  // The layer moved by an offset (pixels at 100 %) or turned by an angle (degrees).
  void nudge(QPointF by);
  void turn(float degrees);
  // The mouse on the preview (view points): a press on a grip sizes the layer (Shift keeps its
  // ratio, Alt sizes it about its middle), on the rotation handle or outside the box turns it,
  // inside moves it; the release lands it on whole pixels. True where it took the event.
  bool mousePress(QPointF local);
  bool mouseMove(QPointF local, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  bool mouseRelease(QPointF local, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // The grip under a point of the preview (an HMTransformGeometry::Gripper; 0 without a layer).
  uint32_t gripperAt(QPointF local) const;
  // Where a grip is drawn on the preview (view points); the rotation handle's stands off the top.
  QPointF gripperPoint(uint32_t gripper) const;
  // The layer's outline on the preview (view points): its corners under the transform.
  QPolygonF outline() const;
  // Its bar: size, scale and rotation, quarter turns, flips, fill, Cancel and Apply.
  ZarvoToolOptionsBar* optionsBar() const;
  HMTransformOptionsBar2* transformBar() const;

  static bool sameTransform(const QVOrientation& a, const QVOrientation& b);
  // A change of the held layer from outside (an undo or redo): its transform is the last apply.
  void docModelDidChange(QVCoreStackChangeMsg* message) override;
  // The start-up trace's line of the transform after a change ("edit: transform WHAT …").
  void trace(const char* what) const;

 signals:
  void transformApplied(QVCoreStackLayer* layer, const QVOrientation& before, const QVOrientation& after);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The layer's corners on the canvas at 100 % under the transform, and its middle.
  QPolygonF worldCorners() const;
  QPointF worldMiddle() const;
  // Where a grip lies on the canvas at 100 % (the rotation handle's: the top's middle).
  QPointF worldGripper(uint32_t gripper) const;
  void updateCursor(uint32_t gripper);
  void makeBar();
  void updateView() const;

  QVRef<QVCoreViewTransformLayer> fOverlay;
  QPointer<QVCoreViewController> fController;
  QPointer<QWidget> fView;
  QVCoreStackDocCtrlr* fDoc = nullptr;  // one reference
  QVCoreStackLayer* fLayer = nullptr;   // one reference
  QVOrientation fSaved = kIdentity;
  bool fPressed = false;
  bool fSetting = false;   // the tool's own change of the layer is being announced
  uint32_t fGripper = 0;   // the grip being dragged, or under the pointer
  QPointF fDragWorld;      // the drag's last step, canvas pixels at 100 %
  QPointer<HMTransformOptionsBar2> fBar;
};
