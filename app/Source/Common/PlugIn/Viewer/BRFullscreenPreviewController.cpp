// The full-screen preview: the previewer borrowed from the main window into a full-screen window
// and given back as it was, the keys that leave it, the browse and the edit module's paths.
#include "BRFullscreenPreviewController.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLayout>
#include <QTimer>

#include "BRDetailViewController.h"
#include "BRFullscreenPreview.h"
#include "BRSlideshowFrameMixer.h"
#include "BRSlideshowScreenSaverInhibitor.h"
#include "HMConduitMgr.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMSlideshowImageDataProvider.h"
#include "HMUtils.h"
#include "IBRController.h"
#include "IBRFullscreenWindow.h"
#include "KTZRunInfo.h"
#include "QVCoreImage.h"
#include "QVCoreViewController.h"
#include "QVCoreViewLayer.h"

namespace {
// Moves the main window's previewer, and outside the browse module its toolbar too, into a
// BRFullscreenPreview window and back. startFullScreenPreview() notes parents, geometry and focus,
// fills the window and installs an application-wide event filter. That filter turns Escape and
// some letter keys into stopFullScreenPreview(), which takes the browse or the edit path by
// mBrowse. A non-null mWindow marks full screen as on, and both stop paths clear it through
// giveBackPreviewer(). The widgets come from gMainWindow, so it must be set before a start can
// borrow them.
BRFullscreenPreviewController* gShared = nullptr;
BRFullscreenPreviewController::Clock gClock;
IBRFullscreenWindow* gMainWindow = nullptr;  // main thread
}  // namespace

BRFullscreenPreviewController* BRFullscreenPreviewController::sharedInstance() {
  if (!gShared) gShared = new BRFullscreenPreviewController();
  return gShared;
}

bool BRFullscreenPreviewController::exists() { return gShared != nullptr; }

void BRFullscreenPreviewController::setMainWindow(IBRFullscreenWindow* window) { gMainWindow = window; }

// Passing an empty function brings the system time back, as now() tests for one.
void BRFullscreenPreviewController::setClockForTesting(Clock clock) { gClock = std::move(clock); }

int64_t BRFullscreenPreviewController::now() {
  return gClock ? gClock() : int64_t(QDateTime::currentMSecsSinceEpoch());
}

BRFullscreenPreviewController::BRFullscreenPreviewController() : QObject(nullptr) {
  mCrossDissolveLayer = new QVCoreViewLayer();
  mCrossDissolveLayer->setUpdateOverlayImageCB([this](QVCoreImage* under) { onUpdateOverlayImage(under); });
  mInhibitor = new BRSlideshowScreenSaverInhibitor(this);
  mMixer = std::make_unique<BRSlideshowFrameMixer>();
}

BRFullscreenPreviewController::~BRFullscreenPreviewController() {
  cleanupSlideshow();
  if (mCrossDissolveLayer) mCrossDissolveLayer->Release();
  setCurrentPhotoInTransitionEffect(nullptr);
  setFadeFrom(nullptr);
  clearCanvas(mFromCanvas);
  clearCanvas(mIncomingCanvas);
  clearAhead();
  mLastPicture = QImage();
  // Lets exists() report false and a later sharedInstance() make a new controller instead of
  // returning a deleted one.
  if (gShared == this) gShared = nullptr;
}

void BRFullscreenPreviewController::initialize(IBRController* controller) { mBrowseController = controller; }

// Drops the borrowed pointers without giving the widgets back, and deleting the window deletes its
// children. It therefore expects that no previewer is in the window; stopFullScreenPreview() is
// the way out while one is.
void BRFullscreenPreviewController::reset() {
  mBrowse = false;
  mSlideshowRunning = false;
  mPaused = false;
  mTransitionEffectState = kTransitionIdle;
  mPreviewer = nullptr;
  mPreviewerParent = nullptr;
  mToolbar = nullptr;
  mToolbarParent = nullptr;
  delete mWindow;
  mWindow = nullptr;
}

// Either sign is enough: the conduit manager's own host check, or the host recorded in the active
// plug-in's run info. A missing manager or plug-in counts as no.
bool BRFullscreenPreviewController::isRunningFromConduit() const {
  if (HMConduitMgr* conduit = HMConduitMgr::sharedInstance(); conduit && conduit->hostIsLightroom()) return true;
  HMPluginMgr* manager = HMPluginMgr::sharedInstance();
  HMPlugin* active = manager ? manager->curPlugin() : nullptr;
  return active && KTZRunInfo::isPhotoshopStyleHost(active->runInfo().conduitHost);
}

// A host session or a module other than browse may toggle; browse needs at least one supported
// item in its menu context. The first test reads mBrowse as the last start left it, while the
// later one asks which plug-in is active now.
bool BRFullscreenPreviewController::canToggleFullScreenPreview() {
  if (mBrowse && !mBrowseController) return false;
  if (isRunningFromConduit()) return true;
  HMPluginMgr* manager = HMPluginMgr::sharedInstance();
  HMPlugin* active = manager ? manager->curPlugin() : nullptr;
  if (!active || !active->isBrowse()) return true;
  if (!mBrowseController) return false;
  IBRController::MenuSelectionContext context;
  mBrowseController->createMenuContext(context, {});
  return context.supportedCount > 0;
}

QWidget* BRFullscreenPreviewController::getActiveWidgetToReplaceForFullscreenPreview() const {
  return gMainWindow ? gMainWindow->fullscreenReplacedWidget() : nullptr;
}

QWidget* BRFullscreenPreviewController::getActiveWindowPreviewer() const {
  return gMainWindow ? gMainWindow->fullscreenPreviewer() : nullptr;
}

QWidget* BRFullscreenPreviewController::getActiveWindowToolbar() const {
  return gMainWindow ? gMainWindow->fullscreenToolbar() : nullptr;
}

void BRFullscreenPreviewController::openActiveWindowDetailView() {
  if (mBrowseController) mBrowseController->openDetailView();
}

void BRFullscreenPreviewController::setFullscreenPreviewFullscreen(bool fullScreen) {
  IBRFullscreenWindow* main = gMainWindow;
  // Leaving when the state already matches also protects mMenuBarWasVisible: a second "on" would
  // find the bar hidden, store false, and the bar would not come back.
  if (!main || main->fullscreenShown() == fullScreen) return;
  // Only the photo fills the screen: the menu bar goes while full-screen preview is on (its
  // shortcuts stay, the window holds them).
  if (QWidget* bar = main->fullscreenMenuBar()) {
    if (fullScreen) {
      mMenuBarWasVisible = bar->isVisible();
      bar->hide();
    } else if (mMenuBarWasVisible) {
      bar->show();
    }
  }
  main->toggleFullScreenPreview();
}

void BRFullscreenPreviewController::startFullScreenPreview() {
  reset();
  HMPluginMgr* manager = HMPluginMgr::sharedInstance();
  HMPlugin* active = manager ? manager->curPlugin() : nullptr;
  // Set before canToggleFullScreenPreview(), which reads it. It then keeps its value, so the stop
  // takes the path that matches this start even if the active plug-in changes meanwhile.
  mBrowse = active && active->isBrowse();
  if ((mBrowse && !mBrowseController) || mWindow || !canToggleFullScreenPreview()) return;
  QWidget* central = getActiveWidgetToReplaceForFullscreenPreview();
  QWidget* previewer = central ? getActiveWindowPreviewer() : nullptr;
  QWidget* parent = previewer ? previewer->parentWidget() : nullptr;
  // Nothing has been moved so far, so leaving here needs no undoing.
  if (!central || !previewer || !parent) return;
  mFocusBefore = QApplication::focusWidget();
  mPreviewer = previewer;
  mPreviewerParent = parent;
  // Taken before the main window goes full screen, which can resize the previewer.
  mPreviewerGeometry = previewer->geometry();
  QWidget* toolbar = mBrowse ? nullptr : getActiveWindowToolbar();
  if (toolbar) {
    mToolbar = toolbar;
    mToolbarParent = toolbar->parentWidget();
    mToolbarGeometry = toolbar->geometry();
  }
  setFullscreenPreviewFullscreen(true);
  previewer->hide();
  if (mBrowse) openActiveWindowDetailView();
  mWindow = new BRFullscreenPreview(central);
  // The strip stays hidden on the browse path, so the contents area gets the full height.
  mWindow->setToolbarVisible(false);
  mWindow->setPreviewer(previewer);
  if (toolbar) {
    mWindow->setToolbarContents(toolbar);
    mWindow->setToolbarVisible(true);
    toolbar->show();
  }
  // The main window may reach its final size after the trace below, so the line is written again
  // for each new size.
  connect(mWindow, &BRFullscreenPreview::placed, this, [this] { traceFullScreen(true); });
  mWindow->show();
  previewer->show();
  // On the application object the filter sees keys whichever widget has the focus. It is installed
  // only once the start has succeeded, and each stop path removes it.
  qApp->installEventFilter(this);
  traceFullScreen(true);
}

void BRFullscreenPreviewController::stopFullScreenPreview() {
  if (!mWindow) return;
  if (mBrowse)
    stopFullScreenPreviewBrowse();
  else
    stopFullScreenPreviewEdit();
}

void BRFullscreenPreviewController::toggleFullScreenPreview() {
  if (mWindow)
    stopFullScreenPreview();
  else
    startFullScreenPreview();
}

// Gives the previewer back to its parent's layout where it was, and deletes the window.
static void giveBack(BRFullscreenPreview* window, QWidget* widget, QWidget* parent, bool previewer) {
  if (!widget) return;
  if (window) {
    if (previewer)
      window->removePreviewer(widget);
    else
      window->removeToolbarContents(widget);
  }
  if (parent) {
    widget->setParent(parent);
    // addWidget() appends to the layout; no earlier index is kept.
    if (QLayout* layout = parent->layout()) layout->addWidget(widget);
  }
}

// Needs a live mPreviewer, which both callers check first. The previewer must leave the window
// before the delete, since a deleted widget takes its children with it.
void BRFullscreenPreviewController::giveBackPreviewer() {
  QWidget* previewer = mPreviewer;
  giveBack(mWindow, previewer, mPreviewerParent, true);
  delete mWindow;
  mWindow = nullptr;
  previewer->show();
  // The saved place is set after the show, so that a layout pass run by the show does not override
  // it.
  previewer->setGeometry(mPreviewerGeometry);
  previewer->updateGeometry();
}

void BRFullscreenPreviewController::stopFullScreenPreviewBrowse() {
  if (!mPreviewer) return;
  if (mSlideshowRunning) {
    // The detail view is told before the slideshow's state is cleaned up.
    if (BRDetailViewController* detail = mBrowseController ? mBrowseController->detailViewController() : nullptr)
      detail->slideshowStopped();
    cleanupSlideshow();
  }
  if (mSwallowEscapePress) {
    // The key press comes within this delivery; the filter goes once it has passed.
    QTimer::singleShot(0, this, [this] {
      mSwallowEscapePress = false;
      // If full screen was started again before this runs, the new window needs the filter, so it
      // stays.
      if (!mWindow) qApp->removeEventFilter(this);
    });
  } else {
    qApp->removeEventFilter(this);
  }
  setFullscreenPreviewFullscreen(false);
  giveBackPreviewer();
  // A further call now returns at the top, so the widgets are given back once per start.
  mPreviewer = nullptr;
  traceFullScreen(false);
  openActiveWindowDetailView();
  restoreFocus();
}

void BRFullscreenPreviewController::restoreFocus() {
  QWidget* focus = mFocusBefore;
  mFocusBefore = nullptr;
  // The pointer is null if the widget was deleted meanwhile, and a hidden or disabled widget is
  // passed over.
  if (focus && focus->isVisible() && focus->isEnabled()) focus->setFocus(Qt::OtherFocusReason);
}

void BRFullscreenPreviewController::stopFullScreenPreviewEdit() {
  if (!mPreviewer) return;
  qApp->removeEventFilter(this);
  setFullscreenPreviewFullscreen(false);
  // The toolbar goes first because giveBackPreviewer() deletes the window and whatever is still
  // inside it.
  if (QWidget* toolbar = mToolbar) {
    if (mWindow) mWindow->removeToolbarContents(toolbar);
    if (mToolbarParent) {
      // The window is passed as null because the toolbar was already taken out of its layout
      // above.
      giveBack(nullptr, toolbar, mToolbarParent, false);
      if (gMainWindow) gMainWindow->restoreFullscreenToolbar();
    }
    toolbar->setGeometry(mToolbarGeometry);
  }
  giveBackPreviewer();
  // The view back at the fit, centred, still drawing the module's photo (emptied, it would stay
  // blank: nothing hands the edit's document to it again).
  if (gMainWindow)
    if (QVCoreViewController* view = gMainWindow->fullscreenCoreView()) {
      // The extra reference keeps the provider alive while the view is handed the one it already
      // shows.
      QVRef<QVCoreViewDataProvider> shown = QVRef<QVCoreViewDataProvider>::Retain(view->dataProvider());
      // The view is emptied only when it had no provider or refuses this one with a non-zero
      // result.
      if (!shown || view->setDataProvider(shown.get(), true) != 0) view->clear();
    }
  mPreviewer = nullptr;
  mToolbar = nullptr;
  mToolbarParent = nullptr;
  restoreFocus();
  traceFullScreen(false);
}

// Has two states. With a window up it handles shortcut overrides and key releases; with the window
// gone it only waits for the Escape press left over from a browse exit.
bool BRFullscreenPreviewController::eventFilter(QObject* watched, QEvent* event) {
  if (!mWindow) {
    // For one Escape key stroke, the override closes the window and sets the flag, then the press
    // arrives here, clears the flag and is consumed.
    if (mSwallowEscapePress && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      mSwallowEscapePress = false;
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return QObject::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  const bool escape = key == Qt::Key_Escape;
  if (mBrowse) {
    if (escape) {
      // Taken as a key of its own: the window's Escape shortcut (back to the grid) is not run,
      // and the press that follows is swallowed below.
      event->setAccepted(type == QEvent::ShortcutOverride);
      // Set before the stop, which reads it to decide whether the filter must outlive the window.
      // For an Escape release no press follows, so the flag is false and the filter goes at once.
      mSwallowEscapePress = type == QEvent::ShortcutOverride;
      stopFullScreenPreview();
      return true;
    }
    // These letters leave full screen but are not consumed here, so the key still goes on to its
    // normal handling.
    if (type == QEvent::ShortcutOverride && (key == Qt::Key_A || key == Qt::Key_D || key == Qt::Key_G ||
                                             key == Qt::Key_I || key == Qt::Key_S || key == Qt::Key_Y))
      stopFullScreenPreview();
    // The star, colour and like keys rate the photo on the screen, once per press.
    if (type == QEvent::ShortcutOverride && forwardMetadataKey(static_cast<QKeyEvent*>(event))) return true;
    return QObject::eventFilter(watched, event);
  }
  // Nothing is consumed on the edit path: the key closes the window and then travels on.
  if (escape || (type == QEvent::ShortcutOverride && key == Qt::Key_Y)) stopFullScreenPreview();
  return QObject::eventFilter(watched, event);
}

bool BRFullscreenPreviewController::forwardMetadataKey(QKeyEvent* event) {
  BRDetailViewController* detail = mBrowseController ? mBrowseController->detailViewController() : nullptr;
  if (!detail || !detail->isActive()) return false;
  const QKeySequence keys(event->keyCombination());
  // A repeat is consumed but not applied: a rating key held for ten repeats rates the photo once.
  // Keys that are no metadata shortcut return false and pass on.
  if (event->isAutoRepeat()) return detail->isMetadataShortcut(keys);
  return detail->handleMetadataShortcut(keys);
}

QVCoreViewController* BRFullscreenPreviewController::detailViewController() const {
  BRDetailViewController* detail = mBrowseController ? mBrowseController->detailViewController() : nullptr;
  return detail ? detail->viewController() : nullptr;
}

bool BRFullscreenPreviewController::detailViewBusy() const {
  BRDetailViewController* detail = mBrowseController ? mBrowseController->detailViewController() : nullptr;
  return detail && detail->isLoadingPreview();
}

void BRFullscreenPreviewController::traceFullScreen(bool on) const {
  if (!HMUtils::startupTraceEnabled()) return;
  if (!on) {
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("fullscreen: off"));
    return;
  }
  // The position is in global coordinates. A 1920 by 1080 window at the origin gives "fullscreen:
  // on 0 0 1920 1080"; without a window all four numbers are 0.
  const QRect box = mWindow ? QRect(mWindow->mapToGlobal(QPoint(0, 0)), mWindow->size()) : QRect();
  HMUtils::extraLoggingForStartupCrash(
      QStringLiteral("fullscreen: on %1 %2 %3 %4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()));
}
