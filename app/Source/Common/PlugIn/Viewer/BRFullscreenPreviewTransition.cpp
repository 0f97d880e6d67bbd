// The slideshow's cross-fade: an overlay layer over the detail view that mixes the photo faded
// from with the incoming one in ten frames (0.1 ... 1.0), one frame asked per step tick at most, and
// the detail view's hooks that hold its display and its other loads while a fade is prepared.
#include "BRFullscreenPreviewController.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QPointer>
#include <QRectF>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "BRDetailViewController.h"
#include "BRSlideshowFrameMixer.h"
#include "HMUtils.h"
#include "IBRController.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewDataProvider.h"
#include "QVCoreViewLayer.h"
#include "QVCoreViewUpdateInfo.h"

bool BRFullscreenPreviewController::isSlideshowRunningTransitionEffect() const {
  return mTransitionEffectState == kTransitionWaitingToRun || mTransitionEffectState == kTransitionRunning;
}

bool BRFullscreenPreviewController::shouldDoTransitionEffectStep() const {
  return mTransitionType == kSlideshowTransitionFade && mProgress <= 1.01f && mCrossDissolveLayer &&
         isSlideshowRunningTransitionEffect();
}

bool BRFullscreenPreviewController::isTimeToDoTransitionEffectStep() const {
  // Qt's timer keeps its own schedule: a tick may come a little early, or right after a late one.
  // Any tick a fifth of the interval after the step before draws a frame (only the timer steps,
  // so it stays one frame a tick); a second call in the same instant does not.
  return now() - mLastStepTime >= kTransitionMinStepSpacingMs;
}

void BRFullscreenPreviewController::setTransitionEffectToWaitingToRun() {
  if (mTransitionType == kSlideshowTransitionNone) return;
  mLastStepTime = 0;
  mWaitStart = now();
  mFramePending = false;
  if (mTransitionEffectState != kTransitionWaitingToCleanUp) mTransitionEffectState = kTransitionWaitingToRun;
  mProgress = 0.0f;
  mFrameIndex = 0;
  mLastPaintMs = mLastMixMs = 0;
  clearAhead();
  paceTimer();
}

void BRFullscreenPreviewController::stopTransitionEffect() {
  mLastStepTime = 0;
  switch (mTransitionEffectState) {
    case kTransitionInitial:
    case kTransitionWaitingToRun:
      mTransitionEffectState = kTransitionIdle;
      break;
    case kTransitionRunning:
      mTransitionEffectState = mLayerInstalled ? kTransitionWaitingToCleanUp : kTransitionIdle;
      break;
    default:
      break;
  }
}

void BRFullscreenPreviewController::clearTransitionEffect() {
  mProgress = 0.0f;
  mWaitStart = 0;
  mTransitionEffectState = kTransitionIdle;
  mTransitionType = kSlideshowTransitionNone;
  setCurrentPhotoInTransitionEffect(nullptr);
}

bool BRFullscreenPreviewController::checkAndSetIfTransitionEffectIsReady() {
  if (mTransitionEffectState != kTransitionWaitingToRun) return true;
  BRDetailViewController* detail = mBrowseController ? mBrowseController->detailViewController() : nullptr;
  // The first frame being mixed on the mixer's thread is waited for, two intervals at most: mixed
  // again here, the main thread would do that work in the fade's first step.
  collectAhead();
  const bool mixing = mAheadInFlight && now() - mAheadAskedAt < kTransitionMixWaitMs;
  if (mIncomingSlide.image() && detail && !detail->isLoadingPreview() && !mixing) {
    startTransitionEffect();
    return true;
  }
  if (now() - mWaitStart > kTransitionMaxWaitMs) {
    // No fade for this slide; a held frame of the photo left comes down.
    if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("slideshow: no fade"));
    stopTransitionEffect();
    if (mLayerInstalled) takeDownLayerNow();
  }
  return false;
}

void BRFullscreenPreviewController::startTransitionEffect() {
  QVCoreViewController* view = detailViewController();
  if (!view) return;
  QVCoreImage* incoming = mIncomingSlide.image();
  setCurrentPhotoInTransitionEffect(incoming);
  mCrossDissolveLayer->setVisible(true);
  mCrossDissolveLayer->setEnabled(true);
  if (!mLayerInstalled) view->addToolLayer(mCrossDissolveLayer, kCrossDissolveLayerName);
  mLayerInstalled = true;
  mTransitionEffectState = kTransitionRunning;
}

void BRFullscreenPreviewController::doTransitionEffectStep() {
  if (mProgress > 1.0f) {
    // The fade is complete and the viewer has drawn the incoming photo beneath the last frame
    // (it holds that photo since the slide changed): the layer comes down now.
    stopTransitionEffect();
    if (mTransitionEffectState == kTransitionWaitingToCleanUp) takeDownLayerNow();
    return;
  }
  if (!shouldDoTransitionEffectStep() || !checkAndSetIfTransitionEffectIsReady()) return;
  QVCoreViewController* view = detailViewController();
  QVCoreView* widget = view ? view->view() : nullptr;
  if (!widget || mFramePending) return;
  const int64_t time = now();
  traceLateFrame(time);
  // The step's time is taken before its paint, so that the paint's own length never delays the
  // next step; the frame is painted now (an update() behind other work would come after the next
  // tick, which would find it pending and pass).
  mLastStepTime = time;
  mFramePending = true;
  QElapsedTimer clock;
  clock.start();
  widget->repaint();
  // Not painted now (the view is hidden or its updates are off): its next paint draws the frame.
  if (mFramePending) widget->update();
  mLastPaintMs = clock.nsecsElapsed() / 1000000;
  clock.restart();
  mixAhead();
  mLastMixMs = clock.nsecsElapsed() / 1000000;
}

void BRFullscreenPreviewController::traceLateFrame(int64_t time) const {
  if (mLastStepTime <= 0 || mFrameIndex <= 0 || !HMUtils::startupTraceEnabled()) return;
  const int64_t gap = time - mLastStepTime;
  if (gap <= kTransitionStepIntervalMs) return;
  // The step before's own work (its paint and the mix of this frame), and the rest of the gap
  // beyond the interval: other work of the main thread, or the timer's own lateness.
  const int64_t own = mLastPaintMs + mLastMixMs;
  const int64_t other = std::max<int64_t>(0, gap - std::max<int64_t>(kTransitionStepIntervalMs, own));
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("slideshow: late frame %1 after %2 ms: paint %3 ms, mix %4 ms, "
                                                      "other work %5 ms")
                                           .arg(mFrameIndex + 1)
                                           .arg(gap)
                                           .arg(mLastPaintMs)
                                           .arg(mLastMixMs)
                                           .arg(other));
}

void BRFullscreenPreviewController::mixAhead() {
  clearAhead();
  if (!isSlideshowRunningTransitionEffect() || !mLayerInstalled) return;
  const float amount = mProgress + 0.1f;
  if (amount > 1.01f) return;
  QVRef<QVCoreImage> incoming(copyCurrentPhotoInTransitionEffect());
  const QSize canvas = frameCanvas();
  if (!incoming || canvas.isEmpty()) return;
  // What the job reads it is given as shared pictures no one writes into again: the photo left
  // (fitted when it was held), and the incoming one fitted already when this picture, size and
  // place were.
  const QRectF fromAt = canvas == mFadeFromCanvasSize ? mFadeFromPlacement : QRectF();
  QImage from = fittedCanvas(mFadeFrom, canvas, fromAt, mFromCanvas);
  const QColor border = background();
  QVCoreViewController* view = detailViewController();
  const qreal dpr = view && view->view() ? view->view()->devicePixelRatioF() : 1.0;
  if (from.isNull()) {
    from = QImage(canvas, QImage::Format_RGB32);
    from.fill(border);
    from.setDevicePixelRatio(dpr);
  }
  const QRectF target = photoPlacement(canvas);
  const QImage fitted =
      canvasHolds(mIncomingCanvas, incoming.get(), canvas, target) ? mIncomingCanvas.picture : QImage();
  const uint64_t serial = mAheadSerial;
  std::shared_ptr<AheadBox> box = mAheadBox;
  QPointer<BRFullscreenPreviewController> self(this);
  mAheadInFlight = true;
  mAheadAskedAt = now();
  mAheadAskedIncoming = incoming.get();
  mAheadAskedAmount = amount;
  mAheadAskedCanvas = canvas;
  BRSlideshowFrameMixer* mixer = mMixer.get();  // outlives its jobs: it ends with them
  mMixer->post([mixer, box, self, serial, from, fitted, incoming, target, canvas, border, dpr, amount] {
    AheadFrame made;
    QElapsedTimer clock;
    clock.start();
    made.fitted = fitted.isNull() ? BRSlideshowFrameMixer::fitted(incoming.get(), canvas, target, border, dpr) : fitted;
    made.frame = mixer->mixedOnThread(from, made.fitted, double(amount));
    if (fitted.isNull()) made.preparedMs = clock.elapsed();
    made.incoming = incoming;
    made.amount = amount;
    made.canvas = canvas;
    made.target = target;
    {
      std::lock_guard<std::mutex> hold(box->mutex);
      if (box->serial != serial) return;  // another frame was asked for since
      box->frame = std::move(made);
      box->ready = true;
    }
    box->done.notify_all();
    QMetaObject::invokeMethod(
        qApp,
        [self] {
          if (self) self->collectAhead();
        },
        Qt::QueuedConnection);
  });
}

void BRFullscreenPreviewController::collectAhead() {
  AheadFrame done;
  {
    std::lock_guard<std::mutex> hold(mAheadBox->mutex);
    if (!mAheadBox->ready || mAheadBox->serial != mAheadSerial) return;
    done = std::move(mAheadBox->frame);
    mAheadBox->frame = AheadFrame();
    mAheadBox->ready = false;
  }
  mAheadInFlight = false;
  if (done.frame.isNull() || !done.incoming) return;
  if (done.preparedMs >= 0) {
    storeCanvas(mIncomingCanvas, done.incoming.get(), done.canvas, done.target, done.fitted);
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("slideshow: incoming prepared in %1 ms").arg(done.preparedMs));
  }
  done.fitted = QImage();
  mAhead = std::move(done);
}

void BRFullscreenPreviewController::prepareIncoming() {
  if (mTransitionType != kSlideshowTransitionFade || !isSlideshowRunningTransitionEffect()) return;
  // The incoming picture is fitted to the view and the next frame mixed from it on a pool thread.
  mixAhead();
}

QImage BRFullscreenPreviewController::takeAhead(QVCoreImage* incoming, float amount, QSize canvas) {
  collectAhead();
  if (mAhead.frame.isNull() && mAheadInFlight && mAheadAskedIncoming == incoming && mAheadAskedAmount == amount &&
      mAheadAskedCanvas == canvas) {
    // Under way on the mixer's thread: waited for (a fraction of a frame's time), not made twice.
    {
      std::unique_lock<std::mutex> hold(mAheadBox->mutex);
      mAheadBox->done.wait_for(hold, std::chrono::milliseconds(kTransitionMaxMixWaitMs),
                               [this] { return mAheadBox->ready || mAheadBox->serial != mAheadSerial; });
    }
    collectAhead();
  }
  QImage frame;
  if (!mAhead.frame.isNull() && mAhead.incoming.get() == incoming && mAhead.amount == amount && mAhead.canvas == canvas)
    frame = mAhead.frame;
  clearAhead();
  return frame;
}

void BRFullscreenPreviewController::clearAhead() {
  mAhead = AheadFrame();
  mAheadInFlight = false;
  // A frame under way is dropped when it is done.
  ++mAheadSerial;
  std::lock_guard<std::mutex> hold(mAheadBox->mutex);
  mAheadBox->serial = mAheadSerial;
  mAheadBox->ready = false;
  mAheadBox->frame = AheadFrame();
}

void BRFullscreenPreviewController::setCurrentPhotoInTransitionEffect(QVCoreImage* image) {
  QMutexLocker hold(&mMutex);
  if (image == mCurrentPhotoInTransition) return;
  if (image) image->AddRef();
  if (mCurrentPhotoInTransition) mCurrentPhotoInTransition->Release();
  mCurrentPhotoInTransition = image;
}

QVCoreImage* BRFullscreenPreviewController::copyCurrentPhotoInTransitionEffect() {
  QMutexLocker hold(&mMutex);
  if (mCurrentPhotoInTransition) mCurrentPhotoInTransition->AddRef();
  return mCurrentPhotoInTransition;
}

void BRFullscreenPreviewController::setFadeFrom(QVCoreImage* image) {
  if (image == mFadeFrom) return;
  if (image) image->AddRef();
  if (mFadeFrom) mFadeFrom->Release();
  mFadeFrom = image;
}

QVCoreImage* BRFullscreenPreviewController::capturePhotoOnScreen() const {
  QVCoreViewController* view = detailViewController();
  QVCoreViewDataProvider* provider = view ? view->dataProvider() : nullptr;
  if (!provider) return nullptr;
  QVCoreStackCreateImageParams params(QStringLiteral("slideshow"), view->effectiveMag());
  params.setRenderID(QStringLiteral("slideshow"));
  QVCoreImage* image = nullptr;
  if (provider->createImage(params, image) != 0) return nullptr;
  return image;
}

QRectF BRFullscreenPreviewController::photoPlacement(QSize canvas) const {
  QVCoreViewController* view = detailViewController();
  if (!view) return QRectF();
  const QVCoreViewController::Placement p = view->placement();
  if (!(p.mag > 0) || p.size.isEmpty() || p.view.toSize() != canvas) return QRectF();
  return QRectF(p.origin, p.size);
}

bool BRFullscreenPreviewController::canvasHolds(const FittedCanvas& cache, QVCoreImage* image, QSize canvas,
                                                QRectF target) {
  return image && cache.source == image && cache.size == canvas && cache.target == target && !cache.picture.isNull();
}

void BRFullscreenPreviewController::storeCanvas(FittedCanvas& cache, QVCoreImage* image, QSize canvas, QRectF target,
                                                const QImage& picture) {
  clearCanvas(cache);
  if (!image || picture.isNull()) return;
  image->AddRef();
  cache.source = image;
  cache.size = canvas;
  cache.target = target;
  cache.picture = picture;
}

QImage BRFullscreenPreviewController::fittedCanvas(QVCoreImage* image, QSize canvas, QRectF target,
                                                   FittedCanvas& cache) {
  if (!image) return {};
  // The photo placed over the background once per photo, view size and place; the frames blend these.
  if (!canvasHolds(cache, image, canvas, target)) {
    QVCoreViewController* view = detailViewController();
    const qreal dpr = view && view->view() ? view->view()->devicePixelRatioF() : 1.0;
    storeCanvas(cache, image, canvas, target, BRSlideshowFrameMixer::fitted(image, canvas, target, background(), dpr));
  }
  return cache.picture;
}

void BRFullscreenPreviewController::clearCanvas(FittedCanvas& cache) {
  if (cache.source) cache.source->Release();
  cache = FittedCanvas();
}

QColor BRFullscreenPreviewController::background() const {
  QColor border = mBackgroundColor.isValid() ? mBackgroundColor : QColor(Qt::black);
  border.setAlphaF(1.0);
  return border;
}

QSize BRFullscreenPreviewController::frameCanvas() const {
  QVCoreViewController* view = detailViewController();
  QVCoreView* widget = view ? view->view() : nullptr;
  if (!widget) return QSize();
  const qreal dpr = widget->devicePixelRatioF();
  return QSizeF(widget->width() * dpr, widget->height() * dpr).toSize();
}

QImage BRFullscreenPreviewController::mixFrame(QVCoreImage* incoming, double amount) {
  const QSize canvas = frameCanvas();
  if (canvas.isEmpty()) return {};
  // Each photo where the viewer draws it (the photo left where it was when the slide changed), so
  // that neither moves when the fade takes over the screen or gives it back.
  const QRectF fromAt = canvas == mFadeFromCanvasSize ? mFadeFromPlacement : QRectF();
  QImage from = fittedCanvas(mFadeFrom, canvas, fromAt, mFromCanvas);
  const QImage to = fittedCanvas(incoming, canvas, photoPlacement(canvas), mIncomingCanvas);
  if (from.isNull()) {
    if (to.isNull()) return {};
    from = QImage(canvas, QImage::Format_RGB32);
    from.fill(background());
    from.setDevicePixelRatio(to.devicePixelRatio());
  }
  return BRSlideshowFrameMixer::mixed(from, to, amount);
}

void BRFullscreenPreviewController::onUpdateOverlayImage(QVCoreImage* /*under*/) {
  QVCoreImage* current = copyCurrentPhotoInTransitionEffect();
  QVCoreViewController* view = detailViewController();
  auto finish = [&] {
    if (current) current->Release();
    mFramePending = false;
  };
  auto keepLast = [&] {
    if (!mLastPicture.isNull()) mCrossDissolveLayer->setOverlayPicture(mLastPicture);
  };
  if (!mLayerInstalled) {
    keepLast();
    finish();
    return;
  }
  if (!current || !view || !view->view()) {
    finish();
    return;
  }
  if (!mFramePending) {
    // A paint the viewer made for itself (not a step's frame): the last frame stays.
    keepLast();
    finish();
    return;
  }
  mProgress += 0.1f;
  if (mProgress > 1.01f) {
    stopTransitionEffect();
    keepLast();
    finish();
    return;
  }
  if (mTransitionEffectState != kTransitionRunning) {
    keepLast();
    finish();
    return;
  }
  // The frame mixed after the step before, unless a sharper incoming picture or a new size came
  // since: then it is mixed now.
  QImage frame = takeAhead(current, mProgress, frameCanvas());
  if (frame.isNull()) frame = mixFrame(current, double(mProgress));
  if (!frame.isNull()) {
    mCrossDissolveLayer->setOverlayPicture(frame);
    mLastPicture = frame;
    ++mFrameIndex;
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("slideshow: fade %1 %2").arg(mFrameIndex).arg(double(mProgress), 0, 'f', 1));
  }
  finish();
}

void BRFullscreenPreviewController::removeTransitionEffectOverlay() {
  QVCoreViewController* view = detailViewController();
  if (!mLayerInstalled || !view) return;
  QPointer<BRFullscreenPreviewController> self(this);
  QPointer<QVCoreViewController> target(view);
  auto takeDown = [self, target](QVCoreViewUpdateInfo*) {
    if (!self) return;
    QVCoreViewLayer* layer = self->mCrossDissolveLayer;
    if (layer->visible() && target) {
      layer->setEnabled(false);
      layer->setVisible(false);
      target->removeToolLayer(layer);
    }
    self->mTransitionEffectState = kTransitionIdle;
  };
  QVRef<QVCoreViewUpdateInfo> info(new QVCoreViewUpdateInfo());
  info->setCompletionCB(takeDown);
  info->setDropCB(takeDown);
  mLayerInstalled = false;
  view->setNeedsImage(info.get());
  // The request ends with a frame painted: one is asked for, also when the picture is unchanged.
  if (QVCoreView* widget = view->view()) widget->update();
}

void BRFullscreenPreviewController::holdPhotoOnScreen() {
  QVCoreViewController* view = detailViewController();
  QVCoreImage* shown = capturePhotoOnScreen();
  setFadeFrom(shown);
  mFadeFromCanvasSize = frameCanvas();
  mFadeFromPlacement = photoPlacement(mFadeFromCanvasSize);
  if (shown) shown->Release();
  if (mTransitionType != kSlideshowTransitionFade || !view || !view->view() || !mFadeFrom) return;
  BRSlideshowFrameMixer* mixer = mMixer.get();
  const QSize canvas = mFadeFromCanvasSize;
  mMixer->post([mixer, canvas] { mixer->prepareSpares(canvas); });
  const QImage frame = mixFrame(nullptr, 0.0);
  if (frame.isNull()) return;
  mCrossDissolveLayer->setOverlayPicture(frame);
  mLastPicture = frame;
  mCrossDissolveLayer->setVisible(true);
  mCrossDissolveLayer->setEnabled(true);
  if (!mLayerInstalled) view->addToolLayer(mCrossDissolveLayer, kCrossDissolveLayerName);
  mLayerInstalled = true;
}

void BRFullscreenPreviewController::takeDownLayerNow() {
  QVCoreViewController* view = detailViewController();
  if (mLayerInstalled && view) {
    mCrossDissolveLayer->setEnabled(false);
    mCrossDissolveLayer->setVisible(false);
    view->removeToolLayer(mCrossDissolveLayer);
    mLayerInstalled = false;
    if (QVCoreView* widget = view->view()) widget->update();
  }
  mTransitionEffectState = kTransitionIdle;
}

void BRFullscreenPreviewController::dryRunLoad() {
  QVCoreViewController* view = detailViewController();
  if (!view) return;
  QVRef<QVCoreViewUpdateInfo> info(new QVCoreViewUpdateInfo());
  info->setDryRun(true);
  info->setRenderAnew(false);
  view->setNeedsImage(info.get());
}

bool BRFullscreenPreviewController::loadImageForSlideshow() {
  if (!mSlideshowRunning || mTransitionType == kSlideshowTransitionNone) return false;
  if (mLayerInstalled) {
    // The layer holds the photo left (waiting) or mixes (running): the incoming one stays beneath.
    if (mTransitionEffectState == kTransitionWaitingToRun || mTransitionEffectState == kTransitionRunning)
      dryRunLoad();
    else
      removeTransitionEffectOverlay();
    return true;
  }
  if (mTransitionEffectState == kTransitionWaitingToRun || mTransitionEffectState == kTransitionRunning ||
      mTransitionEffectState == kTransitionWaitingToCleanUp) {
    dryRunLoad();
    // The fade takes over the screen before the viewer draws the incoming photo.
    return true;
  }
  return false;
}

bool BRFullscreenPreviewController::doLoadOtherPreviews() const {
  if (!mBrowseController) return true;
  if (isSlideshowRunningTransitionEffect()) return mIncomingSlide.image() == nullptr;
  return true;
}
