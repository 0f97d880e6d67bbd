// The transform tool: while it is current the target layer is moved by a drag on the preview,
// nudged by the arrows, turned a degree by Alt with Left or Right and flipped from its bar, the
// preview following at once; Apply (Return, Enter, its bar's button or leaving the tool) makes the
// change one step, Cancel (Escape) takes it back.
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>

#include "CBaseCore.h"
#include "QVCoreTypes.h"
#include "QVQtCF.h"

class QPainter;
class QVCoreStackDocCtrlr;
class QVCoreStackLayer;
class QVCoreViewController;
class QVCoreViewOverlayTool;
class ZarvoToolOptionsBar;

class HMTransformToolCtrlr2 : public QObject {
  Q_OBJECT

 public:
  // The name of its layer on the preview.
  static const char* const kLayerName;
  static constexpr QVOrientation kIdentity{0, 0, 1, 1, 0, 0, 0};

  HMTransformToolCtrlr2();
  ~HMTransformToolCtrlr2() override;

  // Puts its overlay on a preview (off the one before); null takes it off.
  void attach(QVCoreViewController* controller);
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
  // The layer moved by an offset (pixels at 100 %) or turned by an angle (degrees).
  void nudge(QPointF by);
  void turn(float degrees);
  // The mouse on the preview (view points): a drag moves the layer. True where it took the event.
  bool mousePress(QPointF local);
  bool mouseMove(QPointF local);
  bool mouseRelease(QPointF local);
  // The layer's outline on the preview (view points): its corners under the transform.
  QPolygonF outline() const;
  // Its bar: Flip Horizontal, Flip Vertical, Cancel and Apply.
  ZarvoToolOptionsBar* optionsBar() const;

  static bool sameTransform(const QVOrientation& a, const QVOrientation& b);

 signals:
  void transformApplied(QVCoreStackLayer* layer, const QVOrientation& before, const QVOrientation& after);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void draw(QPainter& painter) const;
  void makeBar();
  void trace(const char* what) const;
  void updateView() const;

  QVRef<QVCoreViewOverlayTool> fOverlay;
  QPointer<QVCoreViewController> fController;
  QPointer<QWidget> fView;
  QVCoreStackDocCtrlr* fDoc = nullptr;  // one reference
  QVCoreStackLayer* fLayer = nullptr;   // one reference
  QVOrientation fSaved = kIdentity;
  bool fPressed = false;
  QPointF fPressWorld;
  QVOrientation fPressTransform = kIdentity;
  QPointer<ZarvoToolOptionsBar> fBar;
  QPointer<QWidget> fBarControls;
};
