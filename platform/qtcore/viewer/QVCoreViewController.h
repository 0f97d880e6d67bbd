// The controller of an image view: the data provider it draws, the magnification (0 fits the
// photo to the view), the centre and the visible region, zoom stops, pans, the mappings between
// the view, the photo at a magnification and the photo's normalised coordinates, the tool layers,
// and what the view shows besides the photo (background, masks, quality, soft proof, gestures).
#pragma once

#include <QColor>
#include <QEvent>
#include <QKeyEvent>
#include <QMap>
#include <QMouseEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWheelEvent>

#include <cstdint>

#include "CBaseCore.h"
#include "QVCoreView.h"
#include "QVCoreViewDataProvider.h"
#include "QVCoreViewSmoothZoomParams.h"

class QPainter;
class QTimer;
class QVCoreStackSoftProof;
class QVCoreViewLayer;
class QVCoreViewUpdateInfo;

class QVCoreViewController : public QObject {
  Q_OBJECT

 public:
  explicit QVCoreViewController(QObject* parent = nullptr);
  ~QVCoreViewController() override;

  // The view it drives; null until given (the view may be destroyed first). The view draws
  // through this controller from now on.
  void setView(QVCoreView* view);
  QVCoreView* view() const { return fView.data(); }

  // --- The data provider ---
  // The provider drawn (one reference kept): 0; 1005 for a null provider or one whose rectangle
  // at 100 % has a side that is zero, negative or not a number, 1002 for one beyond the pixel
  // limit; a refused provider leaves the view as it was. A new provider is drawn at the
  // magnification and centre asked for (0, the fit, until a zoom).
  int setDataProvider(QVCoreViewDataProvider* provider);
  // The same; with resetView the view goes back to the fit, centred (a new photo), without it the
  // magnification and centre stay (a better image of the photo shown replaces the one before).
  int setDataProvider(QVCoreViewDataProvider* provider, bool resetView);
  void clearDataProvider();

  // --- Activity ---
  // An active controller's view draws and asks its provider; deactivate ends drawing (the view
  // shows its background, a zoom in progress stops, paint requests waiting are dropped).
  void activate(bool animate = false);
  void deactivate();
  bool active() const { return fActive; }
  // Back to an empty view: no provider, at fit, centred, nothing waiting.
  void clear();
  // A paint request: the provider is asked anew and the record ends once, completed after the
  // frame that answers it was painted or dropped when a later request or a deactivation comes
  // first; a dry run only asks the provider and completes. Null asks anew without a record.
  void setNeedsImage(QVCoreViewUpdateInfo* info);
  // The paint requests asked for so far (with or without a record).
  int needsImageCount() const { return fNeedsImageCount; }
  // The display's colour profile by name, passed to the view.
  void setDisplayProfileName(const QString& name);
  QString displayProfileName() const;
  // Lets the view's render loop rest between frames or keeps it awake (a smooth zoom).
  void setAllowSleep(bool allow);
  QVCoreViewDataProvider* dataProvider() const { return fProvider.get(); }
  // The photo's size at 100 % (the provider's filtered rectangle); empty without a provider.
  QSizeF photoSize() const { return fPhotoSize; }
  // Grows with every provider set or cleared: the view's frames of an older provider are dropped.
  uint64_t providerEpoch() const { return fEpoch; }
  // Reads the provider's rectangle again (a crop may have changed it); one that cannot be drawn is
  // refused (logged) and the size drawn stays.
  void refreshPhotoSize();

  // The mask overlay as a four-character code ('redM', 'redB', 'graM', ...).
  void setMaskOverlayMode(uint32_t mode) { fMaskOverlayMode = mode; }
  uint32_t maskOverlayMode() const { return fMaskOverlayMode; }
  QColor backgroundColor() const { return fBackgroundColor; }
  void setDynamicQuality(bool on) { fDynamicQuality = on; }
  bool dynamicQuality() const { return fDynamicQuality; }
  // Graphics-card settings: accepted and kept; the view is raster and draws the same either way.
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
  // Set by the pan-and-zoom tool from the settings while it pans.
  void setFastPanning(bool on) { fFastPanning = on; }
  bool fastPanning() const { return fFastPanning; }

  // --- Magnification ---
  // The magnification asked for: 0 fits the photo to the view. In device pixels: at 1 one photo
  // pixel lies on one screen pixel, at any device pixel ratio.
  float magnification() const { return fMagnification; }
  void setMagnification(float magnification);
  // The magnification drawn: the fit's while the magnification is 0.
  float effectiveMag() const;
  // The fit: the smaller of the view's device width and height over the photo's, at most 1; the
  // value given to setFitMag while the controller has no view or no provider.
  float calcFitMag() const;
  void setFitMag(float magnification) { fFitMag = magnification; }
  // The largest magnification zoomIn goes to (the detail view 1, the compare view 4).
  void setMaxMagnification(float magnification);
  float maxMagnification() const { return fMaxMag; }
  // Zooms to the magnification (0: fit; others clamped to 0.01 ... 4) keeping the point (in
  // normalised photo coordinates; none: the view's centre) where it is on the screen; counted.
  void zoom(const QPointF* point, float magnification);
  int zoomCount() const { return fZoomCount; }
  // Zooms to the magnification around the view's centre (or to a centre, normalised photo
  // coordinates). Animated, the zoom runs in six steps of equal factor 16 ms apart on the main
  // thread and ends at the target (within 0.01 on the way); a new zoom during one ends the one
  // running where it is. Unanimated, the region settles at once.
  virtual void zoomToMag(float magnification, bool animate);
  void zoomToMag(float magnification, QPointF center, bool animate);
  bool zoomAnimating() const;
  // Steps an animated zoom takes and their spacing.
  static constexpr int kZoomSteps = 6;
  static constexpr int kZoomStepMs = 16;
  void zoomToFit(bool animate);
  // The next zoom stop in (at most the maximum magnification) and out (from the fit or below it,
  // nothing; a stop below the fit gives the fit).
  void zoomIn(bool animate);
  void zoomOut(bool animate);
  // A continuous zoom to a magnification, around the centre or a point of the view (view points).
  void smoothZoomToMag(float magnification);
  void smoothZoomToMagPoint(float magnification, QPointF viewPoint);
  // A gesture of continuous zoom steps (a pinch, the zoom slider): begun (the view stays awake and
  // marks the zoom), moved by a scale of the magnification at the start or to a magnification,
  // ended (the region settles, the view may rest).
  void smoothZoomBegin(bool fromSlider);
  void smoothZoomChangedScale(float scale);
  void smoothZoomChangedMag(float magnification);
  void smoothZoomEnd();
  bool smoothZooming() const { return fSmoothZoom; }
  // The parameters a smooth zoom of the view's own photo starts from (target 0: the fit).
  QVCoreViewSmoothZoomParams smoothZoomParams(float targetMag, const QPointF* fixedPoint = nullptr) const;
  // The end of a pan and of a wheel or gesture zoom: the region settles (roiDidChange).
  virtual void panDidEnd(bool animate);
  virtual void zoomDidEnd(bool animate);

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

  // --- The visible region ---
  // The part of the photo in view, in normalised photo coordinates (0..1 each way); without a
  // view and provider the region last given to setROI. Setting one shows it: its centre becomes
  // the view's and, with a view and provider, the magnification fits it into the view.
  QRectF roi() const { return viewROI(); }
  void setROI(const QRectF& roi) { setViewROI(roi); }
  QRectF viewROI() const;
  void setViewROI(const QRectF& roi);
  // The region at fit: the whole photo.
  QRectF fitViewROI() const { return QRectF(0, 0, 1, 1); }
  // The view's centre in normalised photo coordinates, each clamped to 0..1.
  QPointF viewCenterRI() const { return fCenterRI; }
  void setViewCenterRI(QPointF center);
  // The centre drawn: the view's, except across a side where the whole photo fits, which is
  // centred (0.5).
  QPointF effectiveCenterRI() const;
  QPointF panCenter() const { return fCenterRI; }

  // --- Pans (view points) ---
  void panStarted();
  void panBy(qreal dx, qreal dy);
  void panFinished();
  bool panning() const { return fPanning; }
  // Centres the view on a point of the photo at the current magnification (device pixels).
  void panToWorld(QPointF world);

  // --- Mappings ---
  // View points and the photo at the magnification drawn, in device pixels from its top left.
  QPointF localToWorld(QPointF local) const;
  QPointF worldToLocal(QPointF world) const;
  // The photo at a magnification (device pixels) and normalised photo coordinates; without a
  // magnification, the one drawn.
  QPointF worldToRI(QPointF world) const { return worldToRI(world, effectiveMag()); }
  QPointF worldToRI(QPointF world, float magnification) const;
  QPointF riToWorld(QPointF ri) const { return riToWorld(ri, effectiveMag()); }
  QPointF riToWorld(QPointF ri, float magnification) const;
  // The view centre that keeps a point of the photo at its place on the screen when the
  // magnification changes from magnification to newMagnification.
  QPointF calcZoomCenterRIFromFixedPointRI(QPointF point, float magnification, float newMagnification) const;
  // View points and photo pixels at 100 %.
  QPointF localToWorld100(QPointF local) const;
  QPointF world100ToLocal(QPointF photo) const;
  // Whether a view point lies on the photo drawn.
  bool pointInPhotoRect(QPointF local) const;
  // Where the photo is drawn, in view points; empty without a provider or view.
  QRectF photoRectInView() const;

  // --- Tool layers ---
  // Layers are drawn in the order they were added, over the photo; the last added gets input
  // first. The controller keeps a reference to each; a layer is on one controller at a time.
  void addToolLayer(QVCoreViewLayer* layer, const char* name);
  void removeToolLayer(QVCoreViewLayer* layer);
  const QVector<QVCoreViewLayer*>& toolLayers() const { return fLayers; }
  QString toolLayerName(const QVCoreViewLayer* layer) const;
  // One line for the view (its size, the photo's, the magnification and centre) and one for each
  // image layer and tool layer in drawing order (name, frame, visibility, input, magnification),
  // each written to the log as well.
  QStringList dumpViewLayerInfo() const;
  // --- Image layers ---
  // Photos drawn side by side, each its own provider in its frame, in the order added, over the
  // controller's own provider and under the mask and the tool layers; one reference each.
  void addImageLayer(QVCoreViewLayer* layer);
  void removeImageLayer(QVCoreViewLayer* layer);
  const QVector<QVCoreViewLayer*>& imageLayers() const { return fImageLayers; }
  // A layer's fit (the smaller of its frame's device width and height over its photo's, at most
  // 1; 0 without a provider or view) and the magnification it is drawn at.
  float calcFitMagForLayer(const QVCoreViewLayer* layer) const;
  float screenMagForLayer(const QVCoreViewLayer* layer) const;
  // The part of a layer's photo in its frame, in normalised photo coordinates.
  QRectF layerROI(const QVCoreViewLayer* layer) const;

  void setTabletEventsEnabled(bool on) { fTablet = on; }
  bool tabletEventsEnabled() const { return fTablet; }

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
  // The soft proof baked into the view's colour transform; the controller keeps a reference,
  // null clears. The view draws anew with it.
  void setSoftProof(QVCoreStackSoftProof* proof);
  QVCoreStackSoftProof* softProof() const { return fSoftProof; }
  // Asks the view to draw again with the values as they are (counted); a full redraw renders the
  // current recipe anew.
  void repaint();
  void fullRedraw();
  int repaintCount() const { return fRepaintCount; }
  int fullRedrawCount() const { return fFullRedrawCount; }

  // Sleep and wake of the machine; counted, the renderer pauses and resumes on them.
  void onComputerSleep() { ++fSleepCount; }
  void onComputerWake() { ++fWakeCount; }
  int sleepCount() const { return fSleepCount; }
  int wakeCount() const { return fWakeCount; }

  // The photo's placement on the view in device pixels: its top left (whole pixels) and size at
  // the magnification drawn, for the view's drawing.
  struct Placement {
    QPointF origin;  // device pixels
    QSizeF size;     // device pixels
    float mag = 0;   // the magnification drawn
    qreal dpr = 1;
    QSizeF view;  // the view in device pixels
  };
  Placement placement() const;
  // Drawn by the view over the photo and under the tool layers (the navigator's mark).
  virtual void paintMarks(QPainter& painter) const;

 public slots:
  // Also passed on to the view, which repaints with it.
  void setBackgroundColor(QColor color);
  // Moves the view's centre to a point in normalised photo coordinates.
  void panToRI(QPointF center);
  // The view changed size (or screen): fit, region and mappings follow.
  void viewGeometryChanged();

 signals:
  // Every change of the visible region (normalised photo coordinates).
  void roiChangedRI(QRectF roi);
  // The visible region settled: after a pan, a zoom step, the end of a continuous zoom, a resize.
  void roiDidChange();
  // The magnification drawn changed.
  void zoomMagChangedSignal(float magnification);
  // The module's current tool is to work on the view again, or to rest (hidden, the arrow shown)
  // while the view is busy with something of its own.
  void enableCurrentToolSignal();
  void disableCurrentToolSignal();
  // The view's input, passed on.
  void enterEventSignal(QEvent* event);
  void leaveEventSignal(QEvent* event);
  void mousePressEventSignal(QMouseEvent* event);
  void mouseReleaseEventSignal(QMouseEvent* event);
  void keyPressEventSignal(QKeyEvent* event);
  void keyReleaseEventSignal(QKeyEvent* event);
  void wheelEventSignal(QWheelEvent* event);

 private:
  bool drawsPhoto() const;
  float clampMag(float magnification) const;
  QPointF clampCenter(QPointF center) const;
  // The magnification and centre become these; announced (region, magnification) and drawn.
  void applyView(float magnification, QPointF center, bool settle);
  void viewChanged(bool settle);
  void stopZoomAnimation();
  void zoomAnimationStep();

  QPointer<QVCoreView> fView;
  bool fViewFlag = false;
  QVRef<QVCoreViewDataProvider> fProvider;
  QSizeF fPhotoSize;
  uint64_t fEpoch = 0;
  uint32_t fMaskOverlayMode = 0;
  QColor fBackgroundColor;
  bool fDynamicQuality = false;
  float fVidCardStrength = 0.0f;
  bool fFastPreview = false;
  bool fGestures = false;
  bool fFastPanning = false;
  QRectF fRoi;  // without a view and provider: the region given
  QPointF fCenterRI{0.5, 0.5};
  QRectF fAnnouncedRoi;
  float fAnnouncedMag = -1.0f;
  bool fPanning = false;
  bool fSmoothZoom = false;
  int fSleepCount = 0;
  int fWakeCount = 0;
  bool fShowMask = false;
  bool fShowClipping = false;
  bool fShowFocusPeaking = false;
  bool fShowPreview = true;
  QVCoreStackSoftProof* fSoftProof = nullptr;
  int fRepaintCount = 0;
  int fNeedsImageCount = 0;
  int fFullRedrawCount = 0;
  float fMagnification = 0.0f;
  float fFitMag = 1.0f;
  float fMaxMag = 4.0f;
  int fZoomCount = 0;
  uint32_t fDisplayMode = 0x6453696e;  // 'dSin'
  QMap<int32_t, uint32_t> fMaskModes;
  QVector<QVCoreViewLayer*> fLayers;  // one reference each, in the order added
  QVector<QVCoreViewLayer*> fImageLayers;
  QVector<QString> fLayerNames;
  bool fTablet = false;
  bool fActive = true;
  float fSmoothStartMag = 0.0f;
  // The animated zoom: from, to (0 the fit), the centres, the steps taken.
  QTimer* fZoomTimer = nullptr;
  float fZoomFrom = 0.0f;
  float fZoomTo = 0.0f;
  QPointF fZoomCenterFrom;
  QPointF fZoomCenterTo;
  bool fZoomHasCenter = false;
  int fZoomStep = 0;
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

  // The main view's region, drawn as a rectangle over the photo at fit.
  void paintMarks(QPainter& painter) const override;

 public slots:
  void onROIChangedRI(QRectF roi);

 signals:
  void viewCenterChangedRI(QPointF center);

 private:
  QRectF fMarked;
  QString fDisplayProfileName;
};
