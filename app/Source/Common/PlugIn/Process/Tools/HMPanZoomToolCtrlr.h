// The pan-and-zoom tool, the navigation tool of the tool well: a click at the fit zooms to 100 %
// around the point clicked, a click at 100 % or more back to the fit, a drag pans, the space bar
// toggles between the two; the wheel's zoom and pan go through it, and its option bar follows.
#pragma once

#include <QPointF>
#include <QPointer>
#include <QString>

#include <cstdint>

#include "KTZPanZoomToolCtrlr.h"

class PCPanAndZoomOptionsBar;
class QKeyEvent;
class QMouseEvent;
class QResizeEvent;

class HMPanZoomToolCtrlr : public KTZPanZoomToolCtrlr {
  Q_OBJECT

 public:
  // Where the view's magnification m stands: 0 fit (m = 0), 1 below 100 %, 2 100 % or more,
  // 3 panning (or a magnification that is negative or not a number).
  enum PanZoomState { kPanZoomFit = 0, kPanZoomBelow100 = 1, kPanZoom100OrMore = 2, kPanZoomPanning = 3 };

  HMPanZoomToolCtrlr();
  ~HMPanZoomToolCtrlr() override;

  // The framework's Init, then a layer over the whole view named "PanZoomTool"; the view
  // controller's magnification changes are followed.
  int Init(KTZCursorChanger* cursorChanger, KTZHost* host, QVCoreViewController* controller) override;
  bool IsEnabled() const override;
  bool IsVisible() const override;
  // The layer's state, then the zoom state from the view and the cursor.
  void SetEnabled(bool enabled) override;
  void SetVisible(bool visible) override;
  // The space bar is this tool's own: no temporary hand over it.
  bool SupportsPan() const override { return false; }
  bool HasModalState() const override { return false; }
  bool IsInModalState() const override { return false; }
  // Zoom-in cursor where a click zooms in, the pan cursor where a drag pans.
  void UpdateCursor() override;

  // The next stop in or out from the view's magnification.
  virtual void ZoomIn();
  virtual void ZoomOut();
  // 0 is the fit.
  virtual void ZoomToMag(float magnification);
  virtual void SetZoomCenter(QPointF center);
  virtual QPointF ZoomCenter() const;
  virtual void IgnoreEmptyMarquee(bool ignore) { (void)ignore; }
  virtual void setZoomPanState(PanZoomState state) { fState = state; }
  virtual void ZoomToMagPoint(float magnification, const QPointF& center);
  void ZoomToMagAnimate(float magnification, bool animate);
  // 100 % when not there, else the fit (the zoom icon's double click).
  void ZoomIconToggle();
  void togglePanZoomState();
  bool canZoomTo100Percent(QPointF point) const;
  void Clear();

  PanZoomState zoomPanState() const { return fState; }
  bool enabled() const { return IsEnabled(); }
  void setToolOptionsBar(PCPanAndZoomOptionsBar* bar);
  PCPanAndZoomOptionsBar* toolOptionsBar() const;

 signals:
  void willZoomInSignal();
  void willZoomOutSignal();
  void willZoomToMagSignal(float magnification);
  void didZoomInSignal();
  void didZoomOutSignal();
  // After each zoom the tool makes, with the magnification asked for (0 the fit).
  void didZoomToMagSignal(float magnification);
  void userZoomDidEndSignal();

 public slots:
  void PanAmountChangedSlot(QPoint amount);
  void ResizeEventSlot(QResizeEvent* event) { (void)event; }
  void zoomMagChangedSlot(float magnification);

 private:
  bool handleMouseEvent(int kind, QMouseEvent* event);
  bool handleKeyEvent(QKeyEvent* event, bool press);
  void updateZoomStateFromViewMag();
  void zoomed(float magnification);

  PanZoomState fState = kPanZoomFit;
  bool fPressed = false;
  bool fDragged = false;
  // The view's paints and painted points when the pan began (the trace's pan line).
  int fPanPaints = 0;
  int64_t fPanPoints = 0;
  QPointF fPressAt;
  bool fSpaceHeld = false;
  QString fLayerName;
  QPointer<PCPanAndZoomOptionsBar> fBar;
  QPointer<QVCoreViewController> fFollowed;
};
