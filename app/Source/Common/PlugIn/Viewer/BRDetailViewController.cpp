// The single-photo view's controller: construction, activation and deactivation, the command
// queue that brings the loader's results to the main thread, keys, gestures and the timers.
#include "BRDetailViewController.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>

#include "IBRController.h"
#include "BRDetailViewIterator.h"
#include "BRDetailViewLoadCmd.h"
#include "BRDetailViewLoader.h"
#include "BRDetailViewPreflightController.h"
#include "BRDetailViewTrace.h"
#include "BRFullscreenPreviewController.h"
#include "BRMainThreadGapWindow.h"
#include "BRViewMessage.h"
#include "HMImageDataProvider.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "HMDoc.h"
#include "HMPanZoomToolCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVConfig.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVKeySequence.h"
#include "QVLog.h"
#include "ZarvoColorButton.h"
#include "ZarvoLikeDislikeWidget.h"
#include "ZarvoRatingWidget.h"

// Runs the single-photo view between activate and deactivate: it connects the viewer's signals to
// the key, swipe and zoom handlers, which ask for loads or pass a step on to mController. Work
// from other threads enters through queueCommand, is kept under mCommandMutex and is run by
// dispatchCommands on the view's own thread. mActive gates the handlers and the queue, and
// mImageState decides whether a reload fetches the fitted picture or actual pixels. shutdown is
// final: it deactivates first, then frees the helpers, and a later activate does nothing.
BRDetailViewController::BRDetailViewController(IBRController* controller, KTZHost* host)
    : BRDetailViewController(controller, host, nullptr, host ? host->coreViewController() : nullptr,
                             host ? host->coreViewControllerNav() : nullptr) {
  mControlsFromHost = true;
  takeHostControls();
}

BRDetailViewController::BRDetailViewController(IBRController* controller, KTZHost* host, QVCoreView* view,
                                               QVCoreViewController* viewController, QVCoreViewControllerNav* nav,
                                               ZarvoRatingWidget* rating, ZarvoLikeDislikeWidget* likeDislike,
                                               ZarvoColorButton* colorButton)
    : mController(controller),
      mHost(host),
      mViewController(viewController),
      mViewControllerNav(nav),
      mRatingWidget(rating),
      mLikeDislikeWidget(likeDislike),
      mColorButton(colorButton) {
  mView = view ? view : (viewController ? viewController->view() : nullptr);
  // A setting of 1 gives mode 1 and any other value mode 2, the same rule as in
  // onPreviewModeChanged.
  if (HMSettings* settings = HMSettings::sharedInstance()) mPreviewMode = settings->browsePreviewMode() == 1 ? 1 : 2;
  mLoadCmd = new BRDetailViewLoadCmd();
  mLoadCmd->initialize();
  // The loader gets a function, not a value, so it sees a later change of the preview mode.
  mLoader = new BRDetailViewLoader([this] { return isFastPreviewMode(); });
  mLoader->setListener(this);
  mCache = BRDetailViewCache::sharedInstance();
  // Balanced by the Release in shutdown.
  mCache->AddRef();
  mPreflight = new BRDetailViewPreflightController(this, mLoader, mCache, mIterator);
  mReloadTimer.setObjectName(QStringLiteral("mReloadTimer"));
  mReloadTimer.setSingleShot(true);
  mReloadTimer.setInterval(kReloadIntervalMs);
  connect(&mReloadTimer, &QTimer::timeout, this, &BRDetailViewController::onReloadTimer);
  // Queued, so that a reload asked for on another thread starts the timer on this object's thread.
  connect(this, &BRDetailViewController::reload, this, &BRDetailViewController::onReload, Qt::QueuedConnection);
  if (mView) connect(mView, &QVCoreView::resized, this, &BRDetailViewController::onViewportResized);
  mResizeViewportTimer.setObjectName(QStringLiteral("mResizeViewportTimer"));
  mResizeViewportTimer.setSingleShot(true);
  mResizeViewportTimer.setInterval(kResizeViewportIntervalMs);
  connect(&mResizeViewportTimer, &QTimer::timeout, this, &BRDetailViewController::onReloadPreviewsBecauseViewportChanged);
  mCommandQueueTimer.setObjectName(QStringLiteral("mCommandQueueTimer"));
  mCommandQueueTimer.setInterval(kCommandQueueIntervalMs);
  connect(&mCommandQueueTimer, &QTimer::timeout, this, &BRDetailViewController::dispatchCommands);
  // The first command to an idle queue runs at the next turn of the event loop (a photo's
  // preview waits no timer interval); the timer runs the rest and stops once the queue drains.
  connect(this, &BRDetailViewController::commandQueued, this, [this] {
    // A running timer will pick the command up itself. After deactivation, a signal still waiting
    // in the event loop ends here.
    if (!mActive || mCommandQueueTimer.isActive()) return;
    dispatchCommands();
    // Commands may remain because an installation was under way, a preview was held back or a load
    // asked to be tried again.
    if (mActive && queuedCommandCount() > 0 && !mCommandQueueTimer.isActive()) mCommandQueueTimer.start();
  }, Qt::QueuedConnection);
}

BRDetailViewController::~BRDetailViewController() { shutdown(); }

void BRDetailViewController::log(const QString& text) const {
  if (mLogging) HMUtils::QVLogQString(QStringLiteral("BRDetailViewController(%1)%2").arg(mName, text));
}

void BRDetailViewController::loadConfig(QVConfig* config, const QString& name) {
  mName = name;
  // Without a configuration logging is off.
  mLogging = config && config->valueBool(QStringLiteral("browse"), QLatin1String(kConfigExploreService_LogLevel), false);
  if (mLoader) {
    mLoader->setName(name);
    mLoader->setLogging(mLogging);
  }
}

void BRDetailViewController::setIterator(BRDetailViewIterator* iterator) {
  mIterator = iterator;
  // The preflight controller keeps its own pointer, so it has to be told of each change.
  if (mPreflight) mPreflight->setIterator(iterator);
}

// Compares with the snapshot under its mutex instead of reading mCurrentKey, which the main thread
// changes without that lock. An invalid key is never current.
bool BRDetailViewController::isCurrent(const QVExploreKey& key) const {
  std::lock_guard<std::mutex> hold(mSnapshotMutex);
  return key.isValid() && key == mSnapshotKey;
}

// In device pixels: a largest view of 1200 by 800 points at a ratio of 1.5 gives 1800 by 1200. An
// empty answer from the viewer falls back to the primary screen, and without a screen to a fixed
// size.
QSize BRDetailViewController::getFitSize() const {
  if (mViewController) {
    const QSize max = mViewController->calcMaxViewSize();
    const qreal dpr = mView ? mView->devicePixelRatioF() : 1.0;
    if (!max.isEmpty()) return QSize(int(max.width() * dpr), int(max.height() * dpr));
  }
  if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->size() * screen->devicePixelRatio();
  return QSize(1920, 1080);
}

// ---- life cycle ----

int BRDetailViewController::activate() {
  Q_ASSERT(QThread::currentThread() == thread());
  // A second activation must stop here, or the signals would be connected twice and one arrow key
  // would step two photos.
  if (mActive || mShutdown) return 0;
  if (mLoader) mLoader->activate();
  // Coming back before the interval is over keeps the cached documents.
  if (mCache) mCache->cancelClearTimer();
  if (mViewController) {
    // The connections made here are collected so that deactivate can undo them; the viewer belongs
    // to the host and outlives the visit.
    mConnections << connect(mViewController, &QVCoreViewController::keyPressEventSignal, this,
                            &BRDetailViewController::onKeyPress);
    mConnections << connect(mViewController, &QVCoreViewController::keyReleaseEventSignal, this,
                            &BRDetailViewController::onKeyRelease);
    mConnections << connect(mViewController, &QVCoreViewController::zoomMagChangedSignal, this,
                            &BRDetailViewController::onZoomChanged);
    mConnections << connect(mViewController, &QVCoreViewController::mousePressEventSignal, this,
                            &BRDetailViewController::onMousePress);
    // Holds the zoom to 100 % while this view is active; deactivate sets 4.0 for whoever uses the
    // viewer next.
    mViewController->setMaxMagnification(1.0f);
    mViewController->activate(false);
  }
  if (mView) {
    mConnections << connect(mView, &QVCoreView::swipeSignal, this, [this](int direction) {
      // Direction 1 becomes x = 1, which onSwipe treats as the left arrow, and 2 becomes x = -1,
      // the right arrow. Other directions are ignored.
      if (direction == 1 || direction == 2) onSwipe(QPoint(direction == 1 ? 1 : -1, 0));
    });
    mView->setFocus(Qt::OtherFocusReason);
    // The size that later resizes are measured against.
    mViewportSize = mView->size();
  }
  mActive = true;
  mPhotoCount = 0;
  connectControls();
  if (mDoc) {
    mDoc->setViewController(mViewController);
    setCurrentTool(mImageState == kStateActualPixels);
    if (mPanZoomTool) mPanZoomTool->SetEnabled(true);
  }
  if (mPreflight) mPreflight->clearHints();
  traceViewRect();
  return 0;
}

int BRDetailViewController::deactivate(bool clearViewer) {
  Q_ASSERT(QThread::currentThread() == thread());
  if (!mActive) return 0;
  // The viewer is the window's: the next module shows no message of this view.
  hideMessage();
  if (clearViewer && mViewController) mViewController->clearDataProvider();
  if (clearViewer && mViewControllerNav) mViewControllerNav->clearDataProvider();
  // Cleared before the loader and the queue are wound down, so that a dispatch in progress stops
  // at its next record and late signals are ignored.
  mActive = false;
  if (mLoader) mLoader->deactivate();
  mResizeViewportTimer.stop();
  mCommandQueueTimer.stop();
  {
    std::lock_guard<std::mutex> hold(mCommandMutex);
    mCommands.clear();
  }
  mReloadTimer.stop();
  for (const QMetaObject::Connection& c : mConnections) disconnect(c);
  mConnections.clear();
  for (QAbstractButton* button : {mZoomFitButton.data(), mZoomActualPixelsButton.data()})
    if (button) button->hide();
  if (mViewController) mViewController->setMaxMagnification(4.0f);
  // The next visit shows the photo anew (a cached document makes that quick).
  unload(false);
  // Starts the countdown after which the purgeable documents are dropped.
  if (mCache) mCache->startClearTimer();
  return 0;
}

// Runs once, from the destructor or earlier by an explicit call. The preflight controller goes
// first because it was given the loader and the cache, and the cache reference is given up only
// after the threads that load have been ended.
void BRDetailViewController::shutdown() {
  if (mShutdown) return;
  // Has to come before the helpers are deleted, since deactivate still uses the loader and the
  // cache.
  if (mActive) deactivate();
  mShutdown = true;
  mCommandQueueTimer.stop();
  delete mPreflight;
  mPreflight = nullptr;
  delete mLoader;  // its loop ends within one pass; the service forgets it as a listener
  mLoader = nullptr;
  // A build that does not end is left behind after a bounded wait.
  if (mLoadCmd) mLoadCmd->shutdown();
  delete mLoadCmd;
  mLoadCmd = nullptr;
  releaseDoc();
  if (mDocCtrlr) mDocCtrlr->Release();
  mDocCtrlr = nullptr;
  if (mImageProvider) mImageProvider->Release();
  mImageProvider = nullptr;
  if (mCache) mCache->Release();
  mCache = nullptr;
  if (mMetadata) mMetadata->Release();
  mMetadata = nullptr;
  if (mUnavailableImage) QVImageRelease(mUnavailableImage);
  mUnavailableImage = nullptr;
}

void BRDetailViewController::traceViewRect() {
  // Leaves early when tracing is off, so the mapping to global coordinates costs nothing in normal
  // use.
  if (!BRDetailViewTrace::on() || !mView) return;
  const QPoint at = mView->mapToGlobal(QPoint(0, 0));
  BRDetailViewTrace::line(
      QStringLiteral("view %1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(mView->width()).arg(mView->height()));
}

// ---- the command queue ----

void BRDetailViewController::queueCommand(BRDetailViewCmd command, const QVExploreKey& key, bool first, bool second) {
  {
    std::lock_guard<std::mutex> hold(mCommandMutex);
    mCommands.append({command, key, first, second});
  }
  // Emitted after the lock is released. The connected slot runs later, on the controller's thread,
  // so the caller does not wait for the command.
  emit commandQueued();
}

int BRDetailViewController::queuedCommandCount() const {
  std::lock_guard<std::mutex> hold(mCommandMutex);
  return int(mCommands.size());
}

void BRDetailViewController::dispatchCommands() {
  Q_ASSERT(QThread::currentThread() == thread());
  // A tick during an installation (a progress window's loop turns the event loop) waits for the
  // next one: the commands stay queued, in order.
  if (mInstalling) return;
  BRFullscreenPreviewController* fullscreen =
      BRFullscreenPreviewController::exists() ? BRFullscreenPreviewController::sharedInstance() : nullptr;
  const bool mayLoad = !fullscreen || fullscreen->doLoadOtherPreviews();
  QList<BRDetailViewCmdRec> copy, heldBack;
  {
    std::lock_guard<std::mutex> hold(mCommandMutex);
    // Taking the whole list at once lets the handlers run without the mutex, so they can queue
    // commands themselves; those wait for the next pass.
    copy.swap(mCommands);
  }
  for (const BRDetailViewCmdRec& record : copy) {
    // A command may itself lead to deactivation; the rest of this batch is then dropped.
    if (!mActive) break;
    if (record.command == kCmdLoadPreview && !mayLoad) {
      // A slideshow transition runs: the preview waits at the front for a later tick.
      heldBack.append(record);
      continue;
    }
    switch (record.command) {
      case kCmdLoadUnavailable:
        // The user may have moved on since this was queued, and a message about an earlier photo
        // must not cover the current one.
        if (record.key == mCurrentKey) onLoadUnavailable(record.second);
        break;
      case kCmdLoadPreview: {
        mLoadingPreview = true;
        const int rc = onLoadPreview(record.key, record.first, record.second);
        mLoadingPreview = false;
        // Code 1066 means not now: the same record goes to the end of the queue and is tried again
        // on a later tick.
        if (rc == 1066) {
          std::lock_guard<std::mutex> hold(mCommandMutex);
          mCommands.append(record);
        }
        break;
      }
      case kCmdLoadThumbnail:
        // Runs only while the current photo still shows a thumbnail, so a late thumbnail cannot
        // replace a better picture.
        if (record.key == mCurrentKey && mImageType == BRDetailViewCache::kThumbnail) {
          bool handled = false;
          loadThumbnail(record.key, record.first, false, handled);
        }
        break;
      case kCmdPreparePreviewForGPU:
        onPreparePreviewForGPU(record.key);
        break;
    }
  }
  std::lock_guard<std::mutex> hold(mCommandMutex);
  // Held-back previews go ahead of what was queued meanwhile: with P1 held and P2 new, the queue
  // becomes P1, P2.
  if (!heldBack.isEmpty() && mActive) mCommands = heldBack + mCommands;
  // Tested under the lock: a command appended before this keeps the timer running, and one
  // appended after it sends its own commandQueued.
  if (mCommands.isEmpty()) mCommandQueueTimer.stop();
}

// ---- keys, gestures, mouse ----

void BRDetailViewController::onKeyPress(QKeyEvent* event) {
  Q_ASSERT(QThread::currentThread() == thread());
  if (!event || !mActive) return;
  // Compared with its modifiers, so the zoom shortcuts are settled before the plain keys below.
  const QKeySequence pressed(event->keyCombination());
  if (pressed == QVKeySequence::kZoomFit()) {
    zoomFit();
    event->accept();
    return;
  }
  if (pressed == QVKeySequence::kActualPixels() || pressed == QVKeySequence::kActualPixelsSecond()) {
    zoomActualPixels();
    event->accept();
    return;
  }
  // The keypad flag is masked out so that it cannot upset the exact comparisons with no modifier
  // or Shift.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  switch (event->key()) {
    case Qt::Key_J:
      // Held down, J repeats: only the first press turns the mask on.
      if (event->isAutoRepeat()) break;
      if (modifiers == Qt::NoModifier)
        enableClippingMask(true);
      else if (modifiers == Qt::ShiftModifier)
        enableFocusPeakingMask(true);
      break;
    case Qt::Key_Space:
      if (BRFullscreenPreviewController::exists()) BRFullscreenPreviewController::sharedInstance()->pauseUnpauseSlideshow();
      break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      const bool left = event->key() == Qt::Key_Left;
      log(left ? QStringLiteral(")::onKeyPress(left)") : QStringLiteral(")::onKeyPress(right)"));
      QVExploreKey target;
      // Serves the trace line only; the step itself is left to mController below.
      if (mIterator) target = left ? mIterator->getPreviousKey(QVExploreKey()) : mIterator->getNextKey(QVExploreKey());
      if (BRDetailViewTrace::on()) {
        BRDetailViewTrace::line(QStringLiteral("%1 %2").arg(left ? "keyLeft" : "keyRight",
                                                           BRDetailViewTrace::pathOf(target.isValid() ? target : mCurrentKey)));
        // Each key's window ends at the next one (or a second on) with the longest gap in it.
        if (!mStepGapTrace)
          mStepGapTrace = new BRMainThreadGapWindow(this, 1000, [](qint64 ms, const QString& cause) {
            BRDetailViewTrace::line(QStringLiteral("step longest main-thread gap %1 ms: %2").arg(ms).arg(cause));
          });
        mStepGapTrace->begin();
      }
      // The hint comes before the step, so the preflight controller knows the direction when the
      // new photo is asked for.
      if (mPreflight) {
        if (left)
          mPreflight->hintPrevious();
        else
          mPreflight->hintNext();
      }
      if (mController) {
        if (left)
          mController->handleLeftArrow();
        else
          mController->handleRightArrow();
      }
      event->accept();
      break;
    }
    case Qt::Key_Up:
      // Asks for the keyboard's state at this moment instead of the event's modifiers. Up without
      // Control does nothing here.
      if ((QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) && mController)
        mController->jumpToParentDir();
      break;
    default:
      break;
  }
}

void BRDetailViewController::onKeyRelease(QKeyEvent* event) {
  // A held key also sends repeated releases on some platforms; without this test the mask would
  // flicker while J is down.
  if (!event || !mActive || event->key() != Qt::Key_J || event->isAutoRepeat()) return;
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (modifiers == Qt::NoModifier)
    enableClippingMask(false);
  else if (modifiers == Qt::ShiftModifier)
    enableFocusPeakingMask(false);
}

void BRDetailViewController::onSwipe(QPoint direction) {
  // A swipe while zoomed in pans, never steps.
  if (!mController || (mViewController && mViewController->magnification() != 0.0f)) return;
  // Moving right goes back a photo, as if the picture were pushed aside, and moving left goes
  // forward. A purely vertical swipe does nothing.
  if (direction.x() > 0)
    mController->handleLeftArrow();
  else if (direction.x() < 0)
    mController->handleRightArrow();
}

void BRDetailViewController::onMousePress(QMouseEvent* event) {
  if (event && event->button() == Qt::RightButton) emit rightClick(event->position().toPoint());
}

void BRDetailViewController::onComputerSleep() {
  if (mViewController) mViewController->onComputerSleep();
  if (mViewControllerNav) mViewControllerNav->onComputerSleep();
}

void BRDetailViewController::onComputerWake() {
  if (mViewController) mViewController->onComputerWake();
  if (mViewControllerNav) mViewControllerNav->onComputerWake();
}

// ---- zoom ----

void BRDetailViewController::zoomInAtCenter() {
  if (mViewController) mViewController->zoomIn(true);
}

void BRDetailViewController::zoomOutAtCenter() {
  if (mViewController) mViewController->zoomOut(true);
}

void BRDetailViewController::zoomFit() {
  if (!mViewController) return;
  mViewController->zoomToFit(true);
  // Together with the state below, this makes later reloads ask for the fitted picture again.
  mKeepActualPixels = false;
  if (mImageState == kStateActualPixels) mImageState = kStateFit;
}

void BRDetailViewController::zoomActualPixels() {
  if (!mViewController || !mCurrentKey.isValid()) return;
  // Set before the zoom, because the zoom's change signal reaches onZoomChanged, which would
  // otherwise see another state and start a load of its own.
  mImageState = kStateActualPixels;
  mViewController->zoomToMag(1.0f, true);
  // Once the actual pixels are loaded, the command only zooms.
  if (!mLoadedActualPixels) loadActualPixels(mCurrentKey);
}

void BRDetailViewController::zoomMag(float magnification) {
  if (!mViewController) return;
  mViewController->zoomToMag(magnification, true);
  // Below 1.0 the shown picture is merely scaled; from 1.0 up the actual-pixels command takes
  // over, with its state and its load.
  if (magnification >= 1.0f) zoomActualPixels();
}

void BRDetailViewController::onZoomChanged(float magnification) {
  log(QStringLiteral("BRDetailViewController:onZoomChanged(): mag: %1 state: %2").arg(double(magnification), 0, 'g', -1).arg(mImageState));
  // Magnification 0 stands for fitted, so leaving 100 % this way also ends the actual-pixels
  // state. With a fit of 0.25, a change to 0.5 only updates the slider and title, while 1.0 loads
  // the actual pixels.
  if (magnification == 0.0f) {
    if (mImageState == kStateActualPixels) mImageState = kStateFit;
  } else if (magnification >= 1.0f && !mLoadedActualPixels && mImageState != kStateActualPixels &&
             mCurrentKey.isValid() && mViewController && mViewController->calcFitMag() < 1.0f) {
    // Zoomed to 100 % some other way than the view's own command (which asks itself). A photo
    // that fits at 100 % (smaller than the view, as in full screen) is fitted, not at 100 %: the
    // next photo is fitted too.
    log(QStringLiteral("):onZoomChanged()"));
    mImageState = kStateActualPixels;
    loadActualPixels(mCurrentKey);
  }
  updateZoomSlider(magnification);
  emit zoomMagChanged(magnification);
  emit titleChanged(aspectSuffix());
}

// ---- reload and viewport ----

int BRDetailViewController::reloadSettings() {
  emit reload();
  return 0;
}

// Each request restarts the single-shot timer, so a burst of setting changes ends in one load
// after the last of them.
void BRDetailViewController::onReload() { mReloadTimer.start(); }

void BRDetailViewController::onReloadTimer() {
  if (!mCurrentKey.isValid()) return;
  log(QStringLiteral(")::onReload()"));
  // Reloads the kind of picture now shown. The second argument of loadFit asks for the accurate
  // preview when the fast mode is off.
  const int rc = mImageState == kStateActualPixels ? loadActualPixels(mCurrentKey) : loadFit(mCurrentKey, !isFastPreviewMode());
  // Code 1007 is passed over without a log entry, as in the viewport reload below.
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  // Done whatever the load returned, so that a picture cached under the earlier settings is not
  // shown again.
  if (mCache) mCache->remove(mCurrentKey);
  mPreviewHasSettings = false;
}

void BRDetailViewController::onViewportResized() {
  if (!mActive || !mView) return;
  traceViewRect();
  // Only growth asks for new previews, once the window stopped growing.
  const QSize now = mView->size();
  // Growth on either side counts. From a width of 1200, shrinking to 800 and going back to 1100
  // starts nothing, because mViewportSize stays at 1200 until the timer fires or the view is
  // activated again.
  if (now.width() > mViewportSize.width() || now.height() > mViewportSize.height()) mResizeViewportTimer.start();
}

void BRDetailViewController::onReloadPreviewsBecauseViewportChanged() {
  if (!mActive) return;
  log(QStringLiteral(")::onReloadPreviewsBecauseViewportChanged() need to reload."));
  // A full-size picture already has its pixels for a larger view, so only smaller previews are
  // asked for again.
  if (mCurrentKey.isValid() && mImageType != BRDetailViewCache::kFullSize) {
    const int rc = loadFit(mCurrentKey, !isFastPreviewMode());
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  }
  // Taken even when nothing was loaded, so the next growth is measured from here.
  if (mView) mViewportSize = mView->size();
}

void BRDetailViewController::removeCacheEntry(const QVExploreKey& key) {
  if (mCache) mCache->remove(key);
  // The flag describes the photo on screen, so removing another photo's entry leaves it alone.
  if (key == mCurrentKey) mPreviewHasSettings = false;
}

// Drops just the controller; the cached document can still be shown.
void BRDetailViewController::removeCacheStackCtrlr(const QVExploreKey& key) {
  if (mCache) mCache->clearDocCtrlr(key);
}

void BRDetailViewController::onPreviewModeChanged(int mode) {
  const int was = mPreviewMode;
  mPreviewMode = mode == 1 ? 1 : 2;
  // Going from 2 to 1 keeps the cache, since accurate previews also serve the fast mode.
  if (!(was == 1 && mPreviewMode == 2)) return;
  // Fast to accurate: what the fast previews cached is not good enough any more.
  if (mCache) mCache->clear();
  // An inactive view loads nothing now; its next photo is loaded under the new mode.
  if (mActive && mCurrentKey.isValid()) loadFit(mCurrentKey, true);
}
