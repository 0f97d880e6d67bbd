// The slideshow's cross-fade: an overlay layer over the detail view that mixes the photo faded
// from with the incoming one in ten frames (0.1 ... 1.0), one frame asked per tick at most, and
// the detail view's hooks that hold its display and its other loads while a fade is prepared.
#include "BRFullscreenPreviewController.h"

#include <QElapsedTimer>
#include <QMatrix4x4>
#include <QMutexLocker>
#include <QPointer>
#include <QRectF>

#include <algorithm>

#include "BRController.h"
#include "BRDetailViewController.h"
#include "HMUtils.h"
#include "QVCoreFilterAffineTransform.h"
#include "QVCoreFilterMix.h"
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
  // Any tick a fifth of the interval after the step before draws a frame (only the 50 ms timer
  // steps, so it stays one frame a tick); a second call in the same instant does not.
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
  if (mIncomingSlide.image() && detail && !detail->isLoadingPreview()) {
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
  QVCoreImage* current = copyCurrentPhotoInTransitionEffect();
  if (!current) return;
  mAhead.frame = mixFrame(current, double(amount), &mAhead.canvas);
  mAhead.amount = amount;
  mAhead.incoming = current;  // the copy's reference
}

void BRFullscreenPreviewController::prepareIncoming() {
  if (mTransitionType != kSlideshowTransitionFade || !isSlideshowRunningTransitionEffect()) return;
  QVCoreImage* current = copyCurrentPhotoInTransitionEffect();
  if (!current) return;
  const QSize canvas = frameCanvas();
  QElapsedTimer clock;
  clock.start();
  // The incoming picture placed over the background at the view's size now, and the next frame
  // mixed from it: the frame's paint only draws it (scaling a picture to a screen at twice the
  // pixel ratio takes tens of milliseconds).
  if (!canvas.isEmpty()) fittedCanvas(current, canvas, photoPlacement(canvas), mIncomingCanvas);
  current->Release();
  mixAhead();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("slideshow: incoming prepared in %1 ms").arg(clock.nsecsElapsed() / 1000000));
}

QVCoreImage* BRFullscreenPreviewController::takeAhead(QVCoreImage* incoming, float amount, QSize canvas) {
  QVCoreImage* frame = nullptr;
  if (mAhead.frame && mAhead.incoming == incoming && mAhead.amount == amount && mAhead.canvas == canvas) {
    frame = mAhead.frame;
    mAhead.frame = nullptr;
  }
  clearAhead();
  return frame;
}

void BRFullscreenPreviewController::clearAhead() {
  if (mAhead.frame) mAhead.frame->Release();
  if (mAhead.incoming) mAhead.incoming->Release();
  mAhead = AheadFrame();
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

namespace {
// The image placed at target in a canvas of size (device pixels), by the transform; an empty
// target: fitted and centred.
QVCoreImage* placeInCanvas(QVCoreFilterAffineTransform& transform, QVCoreImage* image, QRectF target, QSizeF size) {
  if (!image || image->isEmpty() || image->width() <= 0 || image->height() <= 0) return nullptr;
  if (target.isEmpty()) {
    const double scale = std::min(size.width() / image->width(), size.height() / image->height());
    const double w = image->width() * scale, h = image->height() * scale;
    target = QRectF((size.width() - w) / 2, (size.height() - h) / 2, w, h);
  }
  QMatrix4x4 matrix;
  matrix.translate(float(target.x()), float(target.y()));
  matrix.scale(float(target.width() / image->width()), float(target.height() / image->height()));
  transform.setTransform(matrix);
  transform.setInputImage(image);
  QVCoreImage* out = transform.outputImage();
  transform.setInputImage(nullptr);
  return out;
}
}  // namespace

QRectF BRFullscreenPreviewController::photoPlacement(QSize canvas) const {
  QVCoreViewController* view = detailViewController();
  if (!view) return QRectF();
  const QVCoreViewController::Placement p = view->placement();
  if (!(p.mag > 0) || p.size.isEmpty() || p.view.toSize() != canvas) return QRectF();
  return QRectF(p.origin, p.size);
}

QVCoreImage* BRFullscreenPreviewController::fittedCanvas(QVCoreImage* image, QSize canvas, QRectF target,
                                                         FittedCanvas& cache) {
  if (!image) return nullptr;
  if (cache.source != image || cache.size != canvas || cache.target != target || !cache.picture) {
    // The photo placed over the background once per photo, view size and place; the frames blend these.
    QVCoreImage* placed = placeInCanvas(*mAffineTransform, image, target, QSizeF(canvas));
    QVCoreFilterMix fit;
    QColor border = mBackgroundColor.isValid() ? mBackgroundColor : QColor(Qt::black);
    fit.setOpenGLTextureBorderColor(border);
    fit.setOutputSize(canvas);
    fit.setInputImage0(placed);
    QVCoreImage* made = fit.outputImage();
    if (placed) placed->Release();
    clearCanvas(cache);
    cache.picture = made;
    image->AddRef();
    cache.source = image;
    cache.size = canvas;
    cache.target = target;
  }
  return cache.picture;
}

void BRFullscreenPreviewController::clearCanvas(FittedCanvas& cache) {
  if (cache.picture) cache.picture->Release();
  if (cache.source) cache.source->Release();
  cache = FittedCanvas();
}

QSize BRFullscreenPreviewController::frameCanvas() const {
  QVCoreViewController* view = detailViewController();
  QVCoreView* widget = view ? view->view() : nullptr;
  if (!widget) return QSize();
  const qreal dpr = widget->devicePixelRatioF();
  return QSizeF(widget->width() * dpr, widget->height() * dpr).toSize();
}

QVCoreImage* BRFullscreenPreviewController::mixFrame(QVCoreImage* incoming, double amount, QSize* made) {
  const QSize canvas = frameCanvas();
  if (made) *made = canvas;
  if (canvas.isEmpty()) return nullptr;
  QVCoreFilterMix mix;
  mix.setTextureWrapMode(QVCoreFilterMix::kClampToBorder);
  QColor border = mBackgroundColor.isValid() ? mBackgroundColor : QColor(Qt::black);
  border.setAlphaF(1.0);
  mix.setOpenGLTextureBorderColor(border);
  mix.setOutputSize(canvas);
  // Each photo where the viewer draws it (the photo left where it was when the slide changed), so
  // that neither moves when the fade takes over the screen or gives it back.
  const QRectF fromAt = canvas == mFadeFromCanvasSize ? mFadeFromPlacement : QRectF();
  mix.setInputImage0(fittedCanvas(mFadeFrom, canvas, fromAt, mFromCanvas));
  mix.setInputImage1(fittedCanvas(incoming, canvas, photoPlacement(canvas), mIncomingCanvas));
  mix.setValue(QLatin1String(QVCoreFilterMix::kMixAmountKey), amount);
  return mix.outputImage();
}

void BRFullscreenPreviewController::onUpdateOverlayImage(QVCoreImage* /*under*/) {
  QVCoreImage* current = copyCurrentPhotoInTransitionEffect();
  QVCoreViewController* view = detailViewController();
  auto finish = [&] {
    if (current) current->Release();
    mFramePending = false;
  };
  auto keepLast = [&] {
    if (mLastOverlay) mCrossDissolveLayer->setOverlayImage(mLastOverlay);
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
  QVCoreImage* frame = takeAhead(current, mProgress, frameCanvas());
  if (!frame) frame = mixFrame(current, double(mProgress));
  if (frame) {
    mCrossDissolveLayer->setOverlayImage(frame);
    if (mLastOverlay) mLastOverlay->Release();
    mLastOverlay = frame;  // the mix's reference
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
  QVCoreImage* frame = mixFrame(nullptr, 0.0);
  if (!frame) return;
  mCrossDissolveLayer->setOverlayImage(frame);
  if (mLastOverlay) mLastOverlay->Release();
  mLastOverlay = frame;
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
