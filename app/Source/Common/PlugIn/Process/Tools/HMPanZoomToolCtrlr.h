// Placeholder for the pan-and-zoom tool until the tool framework lands: zooms a view controller
// to the next stop in or out, to the fit or to a magnification, and, while enabled, zooms to
// 100 % where the view is clicked and pans it when dragged.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include "QVCoreViewController.h"

class HMPanZoomToolCtrlr : public QObject {
  Q_OBJECT

 public:
  // What the pointer does: 0 idle, 1 zoom in where clicked, 2 pan (the detail view uses 0 and 2).
  enum PanZoomState { kPanZoomIdle = 0, kPanZoomZoomIn = 1, kPanZoomPan = 2 };

  explicit HMPanZoomToolCtrlr(QObject* parent = nullptr);
  ~HMPanZoomToolCtrlr() override;

  // The controller zoomed and panned (its view's mouse is watched while enabled); null detaches.
  void setViewController(QVCoreViewController* controller);
  QVCoreViewController* viewController() const { return fController.data(); }

  // The next stop in (at most the controller's maximum) or out (the fit at the end).
  void ZoomIn();
  void ZoomOut();
  // 0 fits the photo to the view, 1 is 100 %.
  void ZoomToMag(float magnification);
  void setZoomPanState(int state) { fState = state; }
  int zoomPanState() const { return fState; }
  void SetEnabled(bool enabled) { fEnabled = enabled; }
  bool enabled() const { return fEnabled; }

 signals:
  // After each zoom, with the magnification asked for (0 the fit).
  void didZoomToMagSignal(float magnification);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void zoomed();

  QPointer<QVCoreViewController> fController;
  QPointer<QObject> fWatched;
  int fState = kPanZoomIdle;
  bool fEnabled = true;
  bool fPressed = false;
  bool fDragging = false;
  QPointF fPressAt;
  QPointF fLastAt;
};
