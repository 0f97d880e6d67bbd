// The framework's image view: a raster widget that draws its controller's data provider at the
// controller's magnification (its last frame at once, a new one prepared off the main thread),
// its image layers, their overlays, the clipping or focus mask, then the tool layers, and passes
// its input and gestures on; the views' process-wide set-up.
#pragma once

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CBaseCore.h"

class QNativeGestureEvent;
class QPainter;
class QVCoreImage;
class QVCoreViewLayer;
class QVCoreViewMaskWorker;
class QVCoreViewPictureWorker;
class QVCoreViewUpdateInfo;
class QVCoreStackCreateImageParams;
class QVCoreViewController;
class QVCoreViewDataProvider;
class QVCoreViewFrameQueue;
struct QVCoreViewFrame;

class QVCoreView : public QWidget {
  Q_OBJECT

 public:
  explicit QVCoreView(QWidget* parent = nullptr);
  ~QVCoreView() override;

  // 0. Made once before the application object exists; the views keep no process-wide state yet.
  static int setup();

  QColor backgroundColor() const { return fBackground; }
  void setBackgroundColor(const QColor& color);
  // Makes the view's drawing context the current one: a raster view has none to switch, so the
  // calls are counted.
  void makeCurrent() { ++fMakeCurrentCount; }
  int makeCurrentCount() const { return fMakeCurrentCount; }

  // The controller that draws through this view (its setView); null before.
  QVCoreViewController* controller() const;
  // The magnification drawn (the controller's, the fit's at 0); 0 without a controller.
  float magnification() const;

  // View points to device pixels.
  QPointF pointToPix(QPointF point) const { return point * devicePixelRatioF(); }
  // A mouse move where the cursor is, so tools under it refresh what they show.
  void simulateMouseMove();
  // Draws again; a new frame is asked for only when the provider answers a newer image (its
  // recipe changed) or the view's placement changed.
  void setNeedsDisplay(bool needsDisplay = true);
  // Draws the current recipe anew: the provider's image is prepared again even when it is the one
  // drawn.
  void updateRender();

  // --- Seams for tests and tools ---
  // Paints run; frames prepared (off the main thread) since the view was made.
  int paintCount() const { return fPaintCount; }
  // The points the paints covered, summed (a whole paint of the view adds its width x height).
  int64_t paintedPoints() const { return fPaintedPoints; }
  int renderCount() const;
  // The size of the provider's image the frame drawn last was made from (a mip level, a render),
  // and that image's magnification relative to the photo at 100 %.
  QSize lastLevelSize() const { return fLastLevelSize; }
  float lastLevelScale() const { return fLastLevelScale; }
  // The generation of the frame drawn last (0 before any or for providers without one).
  uint64_t paintedGeneration() const { return fPaintedGeneration; }
  // Whether the frame that arrived last was made for the view's placement from the provider's
  // last answer, with nothing asked or in the making since (a provider still rendering a finer
  // image calls back, and the view asks again).
  bool frameIsCurrent() const;
  // Whether an image layer draws from its level's 32-bit picture (none is being made).
  bool layerPictureReady(const QVCoreViewLayer* layer) const;
  // Where the photo is drawn, in view points.
  QRectF photoRect() const;
  // Called after each paint with its duration in milliseconds.
  void setFrameTimeHook(std::function<void(double ms)> hook) { fFrameTimeHook = std::move(hook); }
  // Called off the main thread before each frame is prepared, with the generation and serial of
  // the frame; it may block or hold the frame, and a non-zero answer fails it (the frame drawn
  // stays).
  using RenderHook = std::function<int(uint64_t generation, uint64_t serial)>;
  void setRenderHook(RenderHook hook);
  // Called at the start of each paint after the first with the time since the previous paint
  // began, in milliseconds.
  void setFrameGapHook(std::function<void(double ms)> hook) { fFrameGapHook = std::move(hook); }

  // Whether the view's render loop may rest between frames (a smooth zoom keeps it awake);
  // counted changes.
  void setAllowSleep(bool allow);
  bool allowSleep() const { return fAllowSleep; }
  // Set while a smooth zoom draws scaled frames; the display-ready mark is cleared while a zoom's
  // final render is made and set again when it reports.
  void setSmoothZoomMark(bool on) { fSmoothZoomMark = on; }
  bool smoothZoomMark() const { return fSmoothZoomMark; }
  void setDisplayReady(bool ready) { fDisplayReady = ready; }
  bool displayReady() const { return fDisplayReady; }
  // An inactive view draws its background only and asks its provider nothing.
  bool active() const { return fActive; }
  // Paint requests waiting for their frame (tests).
  int pendingUpdateCount() const;
  // Masks computed by the view's mask worker since it was made (tests).
  int maskComputeCount() const;

  // The display's colour profile by name (empty: the process's display profile).
  void setDisplayProfileName(const QString& name);
  QString displayProfileName() const { return fDisplayProfileName; }

 signals:
  // After a paint that drew a frame of a new generation or placement for the first time.
  void framePainted(quint64 generation);
  void enterEventSignal(QEvent* event);
  void leaveEventSignal(QEvent* event);
  void mousePressEventSignal(QMouseEvent* event);
  void mouseReleaseEventSignal(QMouseEvent* event);
  void keyPressEventSignal(QKeyEvent* event);
  void keyReleaseEventSignal(QKeyEvent* event);
  void wheelEventSignal(QWheelEvent* event);
  // A right-button press, where it happened (view points, whole).
  void rightClick(QPoint point);
  // A touch-pad gesture: every native gesture, then pinches (the magnification change, where)
  // and swipes (1 left, 2 right, 3 up, 4 down).
  void gestureEventSignal(QNativeGestureEvent* event);
  void pinchSignal(qreal delta, QPointF point);
  void swipeSignal(int direction);
  // The view changed size (view points).
  void resized(QSize size);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void tabletEvent(QTabletEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  friend class QVCoreViewController;
  void setController(QVCoreViewController* controller);
  void setActive(bool active);
  // The request waits for the frame it asks for; an earlier one waiting is dropped.
  void queueUpdate(QVCoreViewUpdateInfo* info);
  void dropUpdates();
  void finishUpdates();
  // The frame a request waits for will not come (a failed render): it ends on what is drawn.
  void endUnansweredUpdates();
  // Whether what is drawn is what the view's state asks for, with nothing asked or in the making.
  bool drawnIsCurrent() const;
  // The provider's answer to a request, asked on this thread as a cheap call, with the ready
  // callback that brings a render still under way.
  int askProvider(QVCoreViewDataProvider* provider, QVCoreStackCreateImageParams& params, QVCoreImage*& answered);
  // Where a layer's photo lies now (its origin and size in device pixels) and the part of its
  // frame it covers, in points (maybe empty); false when it has nothing to draw.
  bool layerPlace(const QVCoreViewLayer* layer, QPointF& origin, QSizeF& size, QRectF& clip) const;
  // The points the photo's frame or the image layers paint over opaquely, which the background's
  // fill leaves out (a layer that draws nothing there after all fills them itself).
  QRegion opaqueImageLayers();
  void paintImageLayers(QPainter& painter);
  void paintImageLayer(QPainter& painter, QVCoreViewLayer* layer);
  // Starts the level's 32-bit picture for the layer on the picture worker, once per level.
  void prepareLayerPicture(QVCoreViewLayer* layer, const QVRef<QVCoreImage>& image);
  void paintMask(QPainter& painter);
  Q_INVOKABLE void maskReady();
  // The controller's state changed (magnification, centre, provider): draw and ask anew. A
  // placement that did not move paints nothing; one moved by whole points at the magnification
  // drawn paints the frame on the screen at its new place at once, and the frame for the new
  // place is asked for after that paint.
  void placementChanged();
  bool moveFrameFor(QPointF origin);
  // A frame arrived: painted with the next input's paint, or at the next display frame at the
  // latest; a frame that only extends the one drawn paints the part it adds.
  void paintArrivedFrame(const std::shared_ptr<QVCoreViewFrame>& before);
  // The frame is the one the screen shows now (painted, or the same pixels as the one that was):
  // the seams and the trace follow it, and the frame before is let go.
  void frameOnScreen();
  // Whether the frame that arrived differs from the one drawn only where its provider's image
  // tells it changed; if so, that part of the view (maybe empty) in region.
  bool changedOnly(const QVCoreViewFrame& before, QRegion& region) const;
  // Where a frame lies on the view now, in points.
  QRectF frameRectInView(const QVCoreViewFrame& frame) const;
  void providerChanged();
  // Asks the provider anew on the next turn of the event loop; repaint (a change from outside)
  // draws the last frame again and is the change the next frames are timed from.
  void scheduleRequest(bool force, bool repaint = true);
  Q_INVOKABLE void issueRequest();
  Q_INVOKABLE void frameReady();
  Q_INVOKABLE void providerImageReady();
  // Draws the frame where the photo is now (scaled while another magnification is prepared).
  void paintFrame(QPainter& painter, const QRegion& exposed);
  void paintLayers(QPainter& painter);
  void traceFrame(const QVCoreViewFrame& frame, qint64 nowNs);
  bool mouseToLayers(QMouseEvent* event, int kind);
  static qint64 nowNs();

  QColor fBackground = QColor(38, 38, 38);
  int fMakeCurrentCount = 0;
  QVCoreViewController* fController = nullptr;
  std::shared_ptr<QVCoreViewFrameQueue> fQueue;
  std::shared_ptr<QVCoreViewFrame> fFrame;         // the frame drawn
  std::shared_ptr<QVCoreViewFrame> fAskedJob;      // what the newest job makes (its image and placement)
  std::shared_ptr<QVCoreViewFrame> fPaintedFrame;  // the frame the last paint drew
  bool fRequestPosted = false;
  bool fForce = false;
  uint64_t fSerial = 0;  // of the newest request
  QString fRequestName;  // "view N", this view's own
  uint64_t fPaintedGeneration = 0;
  uint64_t fTracedGeneration = 0;
  bool fTraced = false;  // a frame of the provider was traced
  int fPaintCount = 0;
  int64_t fPaintedPoints = 0;
  QSize fLastLevelSize;
  float fLastLevelScale = 0;
  QString fDisplayProfileName;
  std::function<void(double)> fFrameTimeHook;
  qint64 fChangeNs = 0;  // when the newest change was asked for (a provider's ready call is none)
  std::function<void(double)> fFrameGapHook;
  qint64 fLastPaintNs = 0;
  bool fAllowSleep = true;
  int fAllowSleepChanges = 0;
  bool fSmoothZoomMark = false;
  bool fDisplayReady = true;
  bool fActive = true;
  bool fProviderBusy = false;  // the provider is rendering what the last request asked
  // The placement the screen shows or is about to (device pixels), whether it was taken yet.
  bool fPlaced = false;
  QPointF fPlacedOrigin;
  QSizeF fPlacedSize, fPlacedView;
  float fPlacedMag = 0;
  qreal fPlacedDpr = 1;
  uint64_t fPlacedEpoch = 0;
  bool fInputPaintAsked = false;  // a change's paint is on its way (it draws any frame that arrives)
  QRegion fHeldRegion;            // what an arrived frame adds, painted at the display frame
  bool fFrameExtendsPainted = false;  // the frame not yet painted is the one painted, extended
  // A moved step's request goes out after its paint: the worker it wakes would take the
  // processor from that paint.
  bool fRequestAfterPaint = false;
  void postRequestAfterPaint();
  QTimer fDisplayFrame;
  std::vector<QVRef<QVCoreViewUpdateInfo>> fUpdates;
  std::shared_ptr<QVCoreViewMaskWorker> fMasks;
  std::shared_ptr<QVCoreViewPictureWorker> fPictures;  // made with the first layer picture
};

// Whether the graphics card is an Intel one: the view is raster and asks nothing of the card.
bool QVPreviewIsIntelVideo();
