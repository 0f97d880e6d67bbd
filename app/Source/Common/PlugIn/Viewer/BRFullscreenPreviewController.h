// The one full-screen preview and quick slideshow of the application: the main window's previewer
// borrowed into a full-screen window, the slideshow's timer and slides, and the cross-fade.
#pragma once

#include <QColor>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "BRSlideshowSlideData.h"
#include "CBaseCore.h"
#include "QVCoreImage.h"
#include "QVCoreTypes.h"
#include "QVExploreKey.h"

class IBRController;
class IBRFullscreenWindow;
class BRFullscreenPreview;
class BRSlideshowFrameMixer;
class BRSlideshowScreenSaverInhibitor;
class QKeyEvent;
class QTimer;
class QVCoreViewController;
class QVCoreViewDataProvider;
class QVCoreViewLayer;

enum ESlideshowTransitionType : int { kSlideshowTransitionNone = 0, kSlideshowTransitionFade = 1 };

enum ETransitionEffectState : int {
  kTransitionInitial = 0,
  kTransitionWaitingToRun = 1,
  kTransitionRunning = 2,
  kTransitionWaitingToCleanUp = 3,
  kTransitionIdle = 4
};

class BRFullscreenPreviewController : public QObject {
  Q_OBJECT

 public:
  static constexpr int kTimerIntervalMs = 50;
  // While a fade waits or runs the timer ticks at its step interval: its frames come a display
  // frame or two apart, not a slow tick apart.
  static constexpr int64_t kTransitionStepIntervalMs = 25;
  // The least time after a step at which a tick draws the next frame (a fifth of the interval).
  static constexpr int64_t kTransitionMinStepSpacingMs = kTransitionStepIntervalMs / 5;
  static constexpr int64_t kTransitionMaxWaitMs = 3000;
  // The longest a fade's start waits for its first frame from the mixer's thread.
  static constexpr int64_t kTransitionMixWaitMs = 2 * kTransitionStepIntervalMs;
  // The longest a step waits for its frame under way on the mixer's thread.
  static constexpr int64_t kTransitionMaxMixWaitMs = 200;
  static constexpr const char* kCrossDissolveLayerName = "Slideshow Cross Dissolve Layer";
  // Milliseconds since the epoch; tests put a clock of their own.
  using Clock = std::function<int64_t()>;

  static BRFullscreenPreviewController* sharedInstance();
  // The main window full screen borrows from: set by the window for its life (null: none).
  static void setMainWindow(IBRFullscreenWindow* window);
  // Whether the shared controller was made (callers that must not make it ask first).
  static bool exists();
  static void setClockForTesting(Clock clock);
  static int64_t now();

  void initialize(IBRController* controller);
  IBRController* browseController() const { return mBrowseController; }

  // ---- full screen (BRFullscreenPreviewController.cpp) ----
  void startFullScreenPreview();
  void stopFullScreenPreview();
  void toggleFullScreenPreview();
  bool canToggleFullScreenPreview();
  bool isShowingFullScreenPreview() const { return mWindow != nullptr; }
  BRFullscreenPreview* window() const { return mWindow; }
  bool isBrowsePath() const { return mBrowse; }
  bool isRunningFromConduit() const;

  // ---- slideshow (BRFullscreenPreviewSlideshow.cpp) ----
  void startSlideshow();
  void stopSlideshow();
  void startStopSlideshow();
  void pauseUnpauseSlideshow();
  void setIsSlideshowPaused(bool paused) { mPaused = paused; }
  bool isSlideshowPaused() const { return mPaused; }
  bool slideshowRunning() const { return mSlideshowRunning; }
  int slideDuration() const { return mSlideDuration; }
  QTimer* timer() const { return mTimer; }
  void onDetailViewImageChanging(const QVExploreKey& key);
  void onNewPreviewLoadedFromDetailView(const QVExploreKey& key, QVCoreImage* image, const _QVSize& size);
  // A new slideshow provider wrapping provider; the caller owns its one reference.
  QVCoreViewDataProvider* createDataImageProvider(QVCoreViewDataProvider* provider);
  // Offers a preview to a slide: true when it took it (a valid key of the slide's, and no
  // picture yet or one larger in width or height).
  static bool updateSlideData(BRSlideshowSlideData& slide, const QVExploreKey& key, QVCoreImage* image,
                              const _QVSize& size);
  static void setSlideData(BRSlideshowSlideData& slide, const QVExploreKey& key, QVCoreImage* image,
                           const _QVSize& size) {
    slide.setSlideData(key, image, size);
  }
  const BRSlideshowSlideData& currentPhoto() const { return mCurrentPhoto; }
  const BRSlideshowSlideData& incomingSlide() const { return mIncomingSlide; }
  const BRSlideshowSlideData& outgoingSlide() const { return mOutgoingSlide; }
  // Whether the next slide of a timed slideshow may start.
  bool canStartNextSlideTimed() const;

  // ---- transition (BRFullscreenPreviewTransition.cpp) ----
  void setSlideshowRunningTransitionEffectState(ETransitionEffectState state) { mTransitionEffectState = state; }
  ETransitionEffectState getSlideshowRunningTransitionEffectState() const { return mTransitionEffectState; }
  bool isSlideshowRunningTransitionEffect() const;
  bool shouldDoTransitionEffectStep() const;
  bool isTimeToDoTransitionEffectStep() const;
  void setTransitionEffectToWaitingToRun();
  // The timer's interval for what runs: a fade's step interval, else the slide tick's.
  void paceTimer();
  void stopTransitionEffect();
  void clearTransitionEffect();
  bool checkAndSetIfTransitionEffectIsReady();
  void startTransitionEffect();
  void doTransitionEffectStep();
  void setCurrentPhotoInTransitionEffect(QVCoreImage* image);
  QVCoreImage* copyCurrentPhotoInTransitionEffect();
  void removeTransitionEffectOverlay();
  bool loadImageForSlideshow();
  bool doLoadOtherPreviews() const;
  ESlideshowTransitionType transitionType() const { return mTransitionType; }
  float transitionProgress() const { return mProgress; }
  bool isLayerInstalled() const { return mLayerInstalled; }
  bool isFramePending() const { return mFramePending; }
  // The fade frames mixed since the slide changed.
  int fadeFrameCount() const { return mFrameIndex; }
  // The next frame, mixed before its step on a pool thread (borrowed; null while none is), and
  // its amount.
  const QImage& frameMixedAhead() const { return mAhead.frame; }
  float frameMixedAheadAmount() const { return mAhead.amount; }
  QVCoreViewLayer* crossDissolveLayer() const { return mCrossDissolveLayer; }
  // The layer's image callback (the viewer runs it as it composes the layer).
  void onUpdateOverlayImage(QVCoreImage* under);

 public slots:
  void nextSlideInSlideshowAutoAdvance();
  void nextSlideInSlideshowManualAdvance();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  BRFullscreenPreviewController();
  ~BRFullscreenPreviewController() override;
  void reset();
  void stopFullScreenPreviewBrowse();
  void stopFullScreenPreviewEdit();
  // The previewer back in its parent's layout at its old place, the window deleted.
  void giveBackPreviewer();
  void cleanupSlideshow();
  void openActiveWindowDetailView();
  void setFullscreenPreviewFullscreen(bool fullScreen);
  QWidget* getActiveWidgetToReplaceForFullscreenPreview() const;
  QWidget* getActiveWindowPreviewer() const;
  QWidget* getActiveWindowToolbar() const;
  QVCoreViewController* detailViewController() const;
  // A star, colour or like key pressed over the full-screen photo: applied to it (true: consumed).
  bool forwardMetadataKey(QKeyEvent* event);
  bool detailViewBusy() const;
  void traceFullScreen(bool on) const;
  // The picture on screen now (the viewer's provider rendered at the view's magnification), the
  // fade's starting point; null when there is none.
  QVCoreImage* capturePhotoOnScreen() const;
  // A dry-run render of the detail view's provider: the slideshow provider keeps its picture.
  void dryRunLoad();
  // Puts what is on screen now over the viewer (the fade's first frame) before it changes photo.
  void holdPhotoOnScreen();
  // The layer off the viewer at once (the photo beneath is the incoming one), state idle.
  void takeDownLayerNow();
  // The photo faded from and incoming (may be null) mixed by amount over the background colour,
  // each where the viewer draws it (device pixels), on this thread: a 32-bit picture the layer
  // draws as it is; null without a view.
  QImage mixFrame(QVCoreImage* incoming, double amount);
  QColor background() const;
  // The view's size in device pixels (empty without a view).
  QSize frameCanvas() const;
  // The next frame mixed on a pool thread after a step's paint (the incoming picture fitted to the
  // view there too when it is new), so that the next step only draws it; taken by the paint when
  // it was mixed from the same incoming picture, amount and canvas. While the fade waits to run,
  // its first frame.
  void mixAhead();
  // The frame a pool thread finished, when it is still the one asked for.
  void collectAhead();
  // A picture the incoming slide took while a fade waits or runs: fitted to the view and the next
  // frame mixed from it off the main thread.
  void prepareIncoming();
  // The frame mixed ahead for incoming, amount and canvas (waited for while the mixer's thread
  // makes it: sooner done than made again here); null when none is.
  QImage takeAhead(QVCoreImage* incoming, float amount, QSize canvas);
  void clearAhead();
  // "slideshow: late frame N after MS ms: CAUSE" for a step more than an interval after the one
  // before (start-up trace only).
  void traceLateFrame(int64_t time) const;
  // A photo placed over the background at the view's size, made once per photo, size and place.
  struct FittedCanvas {
    QVCoreImage* source = nullptr;  // retained, so that a new photo never passes for it
    QSize size;
    QRectF target;
    QImage picture;
  };
  // target: where the photo lies in the canvas (device pixels); empty: fitted and centred.
  QImage fittedCanvas(QVCoreImage* image, QSize canvas, QRectF target, FittedCanvas& cache);
  static bool canvasHolds(const FittedCanvas& cache, QVCoreImage* image, QSize canvas, QRectF target);
  static void storeCanvas(FittedCanvas& cache, QVCoreImage* image, QSize canvas, QRectF target, const QImage& picture);
  // Where the viewer draws its photo now in a canvas of the view's size (device pixels); empty
  // without a photo or when canvas is not the view's size.
  QRectF photoPlacement(QSize canvas) const;
  static void clearCanvas(FittedCanvas& cache);
  void setFadeFrom(QVCoreImage* image);

  // Full screen.
  IBRController* mBrowseController = nullptr;
  BRFullscreenPreview* mWindow = nullptr;
  QPointer<QWidget> mPreviewer;
  QPointer<QWidget> mPreviewerParent;
  QRect mPreviewerGeometry;
  QPointer<QWidget> mToolbar;
  QPointer<QWidget> mToolbarParent;
  QRect mToolbarGeometry;
  bool mBrowse = false;
  bool mMenuBarWasVisible = false;
  // The widget the keys went to before: the previewer leaves its window, and with it the focus.
  QPointer<QWidget> mFocusBefore;
  void restoreFocus();
  // Escape left full screen on its shortcut override: the key press that follows in the same
  // delivery is this controller's too (it would take the single-photo view back to the grid).
  bool mSwallowEscapePress = false;

  // Slideshow.
  QTimer* mTimer = nullptr;
  bool mSlideshowRunning = false;
  uint32_t mSlideStart = 0;
  int mSlideDuration = 3000;
  bool mPaused = false;
  BRSlideshowSlideData mCurrentPhoto;
  BRSlideshowSlideData mIncomingSlide;
  BRSlideshowSlideData mOutgoingSlide;
  BRSlideshowScreenSaverInhibitor* mInhibitor = nullptr;

  // Transition.
  ESlideshowTransitionType mTransitionType = kSlideshowTransitionFade;
  float mProgress = -1.0f;
  int64_t mLastStepTime = 0;
  int64_t mWaitStart = 0;
  ETransitionEffectState mTransitionEffectState = kTransitionInitial;
  bool mFramePending = false;
  QColor mBackgroundColor;
  QVCoreViewLayer* mCrossDissolveLayer = nullptr;
  bool mLayerInstalled = false;
  QVCoreImage* mCurrentPhotoInTransition = nullptr;
  // The photo faded from (what was on screen when the slide changed), and where it lay then in
  // the view of that size.
  QVCoreImage* mFadeFrom = nullptr;
  QRectF mFadeFromPlacement;
  QSize mFadeFromCanvasSize;
  QImage mLastPicture;
  struct AheadFrame {
    QImage frame;
    QVRef<QVCoreImage> incoming;  // so that a new picture never passes for it
    float amount = 0.0f;
    QSize canvas;
    // The incoming picture fitted to the canvas at target, when the pool thread made it.
    QImage fitted;
    QRectF target;
    // When the job fitted the incoming picture: the time it took with the frame's mix.
    int64_t preparedMs = -1;
  };
  AheadFrame mAhead;
  // The pool thread's finished frame, handed over under its lock (the job holds the box, so a
  // frame finished after the controller went is dropped with it); serial: the frame asked last.
  struct AheadBox {
    std::mutex mutex;
    std::condition_variable done;
    uint64_t serial = 0;
    bool ready = false;
    AheadFrame frame;
  };
  std::shared_ptr<AheadBox> mAheadBox = std::make_shared<AheadBox>();
  std::unique_ptr<BRSlideshowFrameMixer> mMixer;
  uint64_t mAheadSerial = 0;
  bool mAheadInFlight = false;  // a frame asked for and not collected yet
  int64_t mAheadAskedAt = 0;
  // What the frame in flight is mixed from (compared only).
  const QVCoreImage* mAheadAskedIncoming = nullptr;
  float mAheadAskedAmount = 0.0f;
  QSize mAheadAskedCanvas;
  int64_t mLastPaintMs = 0;
  int64_t mLastMixMs = 0;
  FittedCanvas mFromCanvas;
  FittedCanvas mIncomingCanvas;
  int mFrameIndex = 0;
  mutable QMutex mMutex;
};
