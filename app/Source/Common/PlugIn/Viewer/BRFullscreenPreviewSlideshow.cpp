// The quick slideshow: started in full-screen preview, moved on by its 50 ms timer (25 ms while a fade runs;
// timed) or by the detail view's steps (manual), its three slide records fed by the previews the view reports.
#include "BRFullscreenPreviewController.h"

#include <QScopeGuard>
#include <QTimer>

#include "BRDetailViewController.h"
#include "BRDetailViewIterator.h"
#include "BRDetailViewTrace.h"
#include "BRSlideshowFrameMixer.h"
#include "BRSlideshowScreenSaverInhibitor.h"
#include "HMConstants.h"
#include "HMSettings.h"
#include "HMSlideshowImageDataProvider.h"
#include "IBRController.h"
#include "QVCoreImage.h"
#include "QVCoreViewController.h"
#include "QVCoreViewLayer.h"

namespace {
void trace(const QString& text) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("slideshow: ") + text);
}
}  // namespace

void BRFullscreenPreviewController::startStopSlideshow() {
  if (mSlideshowRunning)
    stopSlideshow();
  else
    startSlideshow();
}

// A start while running is a full restart. The settings are read after that stop because the
// cleanup resets the transition type to none, which would wipe a value read earlier.
void BRFullscreenPreviewController::startSlideshow() {
  if (mSlideshowRunning) stopSlideshow();
  const HMSettings* settings = HMSettings::sharedInstance();
  mBackgroundColor = settings ? settings->previewBackgroundColor() : QColor();
  const int type = settings ? settings->slideshowTransition() : 1;
  mTransitionType = type == kSlideshowTransitionFade ? kSlideshowTransitionFade : kSlideshowTransitionNone;
  if (!mWindow) startFullScreenPreview();
  const int seconds = settings ? settings->slideshowDurationInSeconds() : 3;
  mTimer = new QTimer(this);
  mTimer->setObjectName(QStringLiteral("QuickSlideshowTimer"));
  mTimer->setTimerType(Qt::PreciseTimer);
  mTimer->setInterval(kTimerIntervalMs);
  // In manual mode the constant itself is kept as mSlideDuration, which onDetailViewImageChanging
  // tests; the timer then only steps fades. Otherwise the value is in milliseconds: 3 seconds
  // become 3000.
  if (seconds == HMConstants::kSlideshowDurationManual) {
    mSlideDuration = HMConstants::kSlideshowDurationManual;
    connect(mTimer, &QTimer::timeout, this, &BRFullscreenPreviewController::nextSlideInSlideshowManualAdvance);
  } else {
    mSlideDuration = seconds * 1000;
    connect(mTimer, &QTimer::timeout, this, &BRFullscreenPreviewController::nextSlideInSlideshowAutoAdvance);
  }
  mSlideStart = uint32_t(now());
  mTimer->start();
  mTransitionEffectState = kTransitionIdle;
  mSlideshowRunning = true;
  mInhibitor->inhibit();
  BRDetailViewIterator* iterator = mBrowseController ? mBrowseController->detailViewIterator() : nullptr;
  trace(QStringLiteral("start %1 photos %2 transition %3")
            .arg(iterator ? iterator->keys().size() : 0)
            .arg(mSlideDuration)
            .arg(int(mTransitionType)));
  // Told last, so that whatever the detail view asks back already finds the timer, the idle fade
  // state and the running flag set.
  if (BRDetailViewController* detail = mBrowseController ? mBrowseController->detailViewController() : nullptr)
    detail->slideshowStarted();
}

void BRFullscreenPreviewController::stopSlideshow() {
  if (!mSlideshowRunning) return;
  if (BRDetailViewController* detail = mBrowseController ? mBrowseController->detailViewController() : nullptr)
    detail->slideshowStopped();
  cleanupSlideshow();
  stopFullScreenPreview();
}

// Only a flag: the timer keeps ticking, but the timed slot returns early, so a fade under way
// freezes too. mSlideStart is not moved: a 3000 ms slide paused at 1000 ms for 5000 ms is already
// due when resumed.
void BRFullscreenPreviewController::pauseUnpauseSlideshow() {
  if (mSlideshowRunning) mPaused = !mPaused;
}

void BRFullscreenPreviewController::cleanupSlideshow() {
  // Read before the flags are reset, so that a cleanup with nothing running leaves no "stop" in
  // the trace.
  const bool wasRunning = mSlideshowRunning || mTimer;
  clearTransitionEffect();
  mSlideshowRunning = false;
  mTransitionEffectState = kTransitionIdle;
  if (mTimer) {
    mTimer->stop();
    mTimer->disconnect(this);
    delete mTimer;
  }
  // The layer is removed at once here, not after a further paint as removeTransitionEffectOverlay
  // does.
  if (mLayerInstalled) {
    if (QVCoreViewController* view = detailViewController()) {
      mCrossDissolveLayer->setEnabled(false);
      mCrossDissolveLayer->setVisible(false);
      view->removeToolLayer(mCrossDissolveLayer);
      mLayerInstalled = false;
    }
  }
  mLastPicture = QImage();
  // The frames' memory goes with the slideshow (tens of megabytes on a large screen).
  mCrossDissolveLayer->setOverlayPicture(QImage());
  mMixer->releaseSpares();
  setFadeFrom(nullptr);
  clearCanvas(mFromCanvas);
  clearCanvas(mIncomingCanvas);
  // This also raises the serial, so a frame still being mixed on the mixer's thread is dropped
  // when it finishes.
  clearAhead();
  // Nothing of this slideshow's slides and fade outlives it: a record of its incoming or outgoing
  // slide would take a later slideshow's previews of that photo, whose fade then waits for a
  // picture that never comes. The shown photo's own record is the single-photo view's.
  mIncomingSlide = BRSlideshowSlideData();
  mOutgoingSlide = BRSlideshowSlideData();
  mFramePending = false;
  mProgress = -1.0f;
  mFrameIndex = 0;
  mLastStepTime = 0;
  mWaitStart = 0;
  mTimer = nullptr;
  mSlideStart = 0;
  mPaused = false;
  if (mInhibitor) mInhibitor->release();
  if (wasRunning) trace(QStringLiteral("stop"));
}

// A slide whose time is up still waits here until its photo is shown and loaded and, with the
// fade, until the fade before is back to idle. A slow load therefore lengthens the slide instead
// of skipping it.
bool BRFullscreenPreviewController::canStartNextSlideTimed() const {
  BRDetailViewController* detail = mBrowseController ? mBrowseController->detailViewController() : nullptr;
  if (!detail) return false;
  const int state = detail->imageState();
  if (state != BRDetailViewController::kStateFit && state != BRDetailViewController::kStateActualPixels) return false;
  if (detail->isLoadingPreview()) return false;
  if (mTransitionType == kSlideshowTransitionFade && mTransitionEffectState != kTransitionIdle) return false;
  return true;
}

void BRFullscreenPreviewController::paceTimer() {
  if (!mTimer) return;
  const bool fading = isSlideshowRunningTransitionEffect() || mTransitionEffectState == kTransitionWaitingToCleanUp;
  const int interval = fading ? int(kTransitionStepIntervalMs) : kTimerIntervalMs;
  // Setting the interval of a running QTimer restarts its count, so an unchanged one is left
  // alone.
  if (mTimer->interval() != interval) mTimer->setInterval(interval);
}

void BRFullscreenPreviewController::nextSlideInSlideshowAutoAdvance() {
  // Runs at every return below, so the timer's pace follows whatever fade state this tick leaves
  // behind.
  const auto pace = qScopeGuard([this] { paceTimer(); });
  BRDetailViewIterator* iterator = mBrowseController ? mBrowseController->detailViewIterator() : nullptr;
  BRDetailViewController* detail = mBrowseController ? mBrowseController->detailViewController() : nullptr;
  if (!iterator || !detail || mPaused) return;
  const uint32_t time = uint32_t(now());
  // Unsigned subtraction stays right when the 32-bit clock wraps: a start of 4294967290 and a time
  // of 10 give 16.
  const uint32_t elapsed = time - mSlideStart;
  // The change needs strictly more than the duration: with 3000, a tick at 3000 waits and one at
  // 3050 advances. Ticks that do not advance step the fade, which is also what brings it to idle
  // and lets a blocked slide go on.
  if (elapsed <= uint32_t(mSlideDuration) || !canStartNextSlideTimed()) {
    if (shouldDoTransitionEffectStep() && isTimeToDoTransitionEffectStep()) doTransitionEffectStep();
    return;
  }
  stopTransitionEffect();
  // Set before the iterator moves, so that loadImageForSlideshow keeps the incoming photo from
  // being drawn ahead of the fade.
  setTransitionEffectToWaitingToRun();
  // The fade starts from what is on screen now, held over the viewer while it changes photo.
  if (mTransitionType == kSlideshowTransitionFade) holdPhotoOnScreen();
  const QVExploreKey k = iterator->current();
  // On the first change there is no incoming record yet, so the photo left is the single-photo
  // record; later it is the incoming slide of the change before. If neither matches, only the key
  // is noted, and a preview reported for it fills in the image.
  if (!mIncomingSlide.key().isValid() && mCurrentPhoto.key() == k) {
    if (mCurrentPhoto.image()) mOutgoingSlide = mCurrentPhoto;
  } else if (mIncomingSlide.key() == k) {
    if (mIncomingSlide.image()) mOutgoingSlide = mIncomingSlide;
  } else {
    mOutgoingSlide.setSlideData(k, nullptr, _QVSize{0, 0});
  }
  // Counted from the change, not from the end of the fade, so loading and fading use up part of
  // the slide's time.
  mSlideStart = time;
  const QVExploreKey next = iterator->next(true);
  // Without a valid next key the current photo becomes the incoming one. The empty image and zero
  // size let the first preview of that key in, whatever its size.
  mIncomingSlide.setSlideData(next.isValid() ? next : iterator->current(), nullptr, _QVSize{0, 0});
  trace(QStringLiteral("slide %1").arg(BRDetailViewTrace::pathOf(mIncomingSlide.key())));
}

void BRFullscreenPreviewController::nextSlideInSlideshowManualAdvance() {
  const auto pace = qScopeGuard([this] { paceTimer(); });
  BRDetailViewIterator* iterator = mBrowseController ? mBrowseController->detailViewIterator() : nullptr;
  BRDetailViewController* detail = mBrowseController ? mBrowseController->detailViewController() : nullptr;
  if (!iterator || !detail) return;
  if (shouldDoTransitionEffectStep() && isTimeToDoTransitionEffectStep()) doTransitionEffectStep();
}

// Manual mode's counterpart of the timed change; timed slides set their records themselves. A step
// during a running fade leaves the state waiting to clean up, so that new slide is shown without a
// fade.
void BRFullscreenPreviewController::onDetailViewImageChanging(const QVExploreKey& key) {
  if (!mSlideshowRunning || mSlideDuration != HMConstants::kSlideshowDurationManual || !key.isValid()) return;
  stopTransitionEffect();
  mIncomingSlide.setSlideData(key, nullptr, _QVSize{0, 0});
  setTransitionEffectToWaitingToRun();
  if (mTransitionType == kSlideshowTransitionFade) holdPhotoOnScreen();
  trace(QStringLiteral("slide %1").arg(BRDetailViewTrace::pathOf(key)));
}

// Returns true only if the record took the preview. One already holding an image wants more in at
// least one dimension: over 800x600, another 800x600 is refused but 1024x500 is taken.
bool BRFullscreenPreviewController::updateSlideData(BRSlideshowSlideData& slide, const QVExploreKey& key,
                                                    QVCoreImage* image, const _QVSize& size) {
  if (!key.isValid() || key != slide.key()) return false;
  if (slide.image() && size.width <= slide.size().width && size.height <= slide.size().height) return false;
  slide.setSlideData(key, image, size);
  return true;
}

void BRFullscreenPreviewController::onNewPreviewLoadedFromDetailView(const QVExploreKey& key, QVCoreImage* image,
                                                                     const _QVSize& size) {
  if (!image) return;
  // Until the first change the incoming key is invalid, so previews go to mCurrentPhoto below,
  // which then serves as the first outgoing slide. Afterwards previews of other photos are
  // dropped.
  if (mSlideshowRunning && mIncomingSlide.key().isValid()) {
    if (updateSlideData(mOutgoingSlide, key, image, size)) return;
    if (updateSlideData(mIncomingSlide, key, image, size)) {
      // Must precede prepareIncoming, whose mix reads this photo. A sharper preview arriving
      // mid-fade replaces the frame mixed ahead in the same way.
      setCurrentPhotoInTransitionEffect(image);
      prepareIncoming();
    }
    return;
  }
  mCurrentPhoto.setSlideData(key, image, size);
  setCurrentPhotoInTransitionEffect(image);
}

QVCoreViewDataProvider* BRFullscreenPreviewController::createDataImageProvider(QVCoreViewDataProvider* provider) {
  return new HMSlideshowImageDataProvider(provider);
}
