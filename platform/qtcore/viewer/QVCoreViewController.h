// The controller of an image view: what the view shows and how (background, mask overlay,
// quality, graphics-card strength, gestures), the region of interest it reports and follows,
// and the machine's sleep and wake. It keeps every value it is given; the renderer reads them.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QString>

#include <QMap>

#include <cstdint>

#include "QVCoreView.h"

class QVCoreStackSoftProof;

class QVCoreViewController : public QObject {
  Q_OBJECT

 public:
  explicit QVCoreViewController(QObject* parent = nullptr);
  ~QVCoreViewController() override;

  // The view it drives; null until given (the view may be destroyed first).
  void setView(QVCoreView* view);
  QVCoreView* view() const { return fView.data(); }

  // The mask overlay as a four-character code ('redM', 'redB', 'graM', ...).
  void setMaskOverlayMode(uint32_t mode) { fMaskOverlayMode = mode; }
  uint32_t maskOverlayMode() const { return fMaskOverlayMode; }
  QColor backgroundColor() const { return fBackgroundColor; }
  void setDynamicQuality(bool on) { fDynamicQuality = on; }
  bool dynamicQuality() const { return fDynamicQuality; }
  void setVidCardStrength(float strength) { fVidCardStrength = strength; }
  float vidCardStrength() const { return fVidCardStrength; }
  void setFastPreviewEnabled(bool on) { fFastPreview = on; }
  bool fastPreviewEnabled() const { return fFastPreview; }
  void setGesturesEnabled(bool on) { fGestures = on; }
  bool gesturesEnabled() const { return fGestures; }

  // The largest size the view takes: the size of the screen it is on (the view's own size when
  // it has no screen); the empty size without a view.
  QSize calcMaxViewSize() const;
  // The controller's own flag, kept beside its name (the navigator's is set).
  bool viewFlag() const { return fViewFlag; }
  void setViewFlag(bool flag) { fViewFlag = flag; }

  // The magnification; 0 fits the image to the view, whose fit magnification the renderer
  // reports (calcFitMag answers it).
  float magnification() const { return fMagnification; }
  void setMagnification(float magnification) { fMagnification = magnification; }
  float calcFitMag() const { return fFitMag; }
  void setFitMag(float magnification) { fFitMag = magnification; }
  // Zooms to the magnification around the point (none: the view's centre); counted.
  void zoom(const QPointF* point, float magnification) {
    if (point) fPanCenter = *point;
    fMagnification = magnification;
    ++fZoomCount;
  }
  int zoomCount() const { return fZoomCount; }
  // The display mode (single, split ...); whether it changed.
  bool setDisplayMode(uint32_t mode) {
    const bool changed = mode != fDisplayMode;
    fDisplayMode = mode;
    return changed;
  }
  uint32_t displayMode() const { return fDisplayMode; }
  // The mask content shown in a facet of the display (0: none).
  void setMaskMode(uint32_t mode, int32_t facet) { fMaskModes.insert(facet, mode); }
  uint32_t maskMode(int32_t facet) const { return fMaskModes.value(facet, 0); }

  // The region of interest in image coordinates; setting a new one announces it.
  QRectF roi() const { return fRoi; }
  void setROI(const QRectF& roi);
  QPointF panCenter() const { return fPanCenter; }

  // What the preview draws besides the photo: the mask, the clipping mask, focus peaking, and
  // the edited result (off: the photo without the edits).
  void setShowMask(bool on) { fShowMask = on; }
  bool showMask() const { return fShowMask; }
  void setShowClipping(bool on) { fShowClipping = on; }
  bool showClipping() const { return fShowClipping; }
  void setShowFocusPeaking(bool on) { fShowFocusPeaking = on; }
  bool showFocusPeaking() const { return fShowFocusPeaking; }
  void setShowPreview(bool on) { fShowPreview = on; }
  bool showPreview() const { return fShowPreview; }
  // The soft proof the renderer applies; the controller keeps a reference, null clears it.
  void setSoftProof(QVCoreStackSoftProof* proof);
  QVCoreStackSoftProof* softProof() const { return fSoftProof; }
  // Asks the view to draw again with the values as they are; a full redraw renders anew.
  void repaint() { ++fRepaintCount; }
  void fullRedraw() { ++fFullRedrawCount; }
  int repaintCount() const { return fRepaintCount; }
  int fullRedrawCount() const { return fFullRedrawCount; }

  // Sleep and wake of the machine; counted, the renderer pauses and resumes on them.
  void onComputerSleep() { ++fSleepCount; }
  void onComputerWake() { ++fWakeCount; }
  int sleepCount() const { return fSleepCount; }
  int wakeCount() const { return fWakeCount; }

 public slots:
  // Also passed on to the view, which repaints with it.
  void setBackgroundColor(QColor color);
  // Moves the view's centre to a point in image coordinates.
  void panToRI(QPointF center);

 signals:
  void roiChangedRI(QRectF roi);

 private:
  QPointer<QVCoreView> fView;
  bool fViewFlag = false;
  uint32_t fMaskOverlayMode = 0;
  QColor fBackgroundColor;
  bool fDynamicQuality = false;
  float fVidCardStrength = 0.0f;
  bool fFastPreview = false;
  bool fGestures = false;
  QRectF fRoi;
  QPointF fPanCenter;
  int fSleepCount = 0;
  int fWakeCount = 0;
  bool fShowMask = false;
  bool fShowClipping = false;
  bool fShowFocusPeaking = false;
  bool fShowPreview = true;
  QVCoreStackSoftProof* fSoftProof = nullptr;
  int fRepaintCount = 0;
  int fFullRedrawCount = 0;
  float fMagnification = 0.0f;
  float fFitMag = 1.0f;
  int fZoomCount = 0;
  uint32_t fDisplayMode = 0x6453696e;  // 'dSin'
  QMap<int32_t, uint32_t> fMaskModes;
};

// The navigator's controller: it shows the whole image, marks the main view's region of
// interest and reports where the user moves the mark.
class QVCoreViewControllerNav : public QVCoreViewController {
  Q_OBJECT

 public:
  explicit QVCoreViewControllerNav(QObject* parent = nullptr);
  ~QVCoreViewControllerNav() override;

  // The count of navigator marks drawn beyond the main one.
  int fExtraMarks = 0;

  QRectF markedROI() const { return fMarked; }
  // The user moved the mark's centre there: announced.
  void moveViewCenter(QPointF center);
  // The colour profile of the screen the navigator is drawn on, by name.
  void setDisplayProfileName(const QString& name) { fDisplayProfileName = name; }
  QString displayProfileName() const { return fDisplayProfileName; }

 public slots:
  void onROIChangedRI(QRectF roi);

 signals:
  void viewCenterChangedRI(QPointF center);

 private:
  QRectF fMarked;
  QString fDisplayProfileName;
};
