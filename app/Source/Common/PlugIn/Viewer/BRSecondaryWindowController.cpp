// The second display's window controller: building the window and its page controllers, placing
// it on a screen, its pages following the main window, module switches, zoom sliders, showing
// and hiding, screen changes, breadcrumbs and counts, settings reloads, selection and clicks.
#include "BRSecondaryWindowController.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "BRBreadcrumbMgr.h"
#include "BRBrowseOptionsBar.h"
#include "BRCompareViewController.h"
#include "BRDetailViewCache.h"
#include "BRDetailViewIterator.h"
#include "BRGridController.h"
#include "BRGridView.h"
#include "BRModelAdaptor.h"
#include "BRSecondaryCompareController.h"
#include "BRSecondaryDetailController.h"
#include "BRSecondaryGridController.h"
#include "BRSecondaryWindow.h"
#include "BRViewLocation.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IBRController.h"
#include "KTZHost.h"
#include "QVConfig.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVLog.h"
#include "ZarvoSmallBigSliderWidget.h"
#include "ZarvoViewModeWidget.h"

// ---- rules ----

int BRSecondaryWindowController::followMainViewMode(int mainMode, int ownMode) {
  // Modes 1, 2 and 3 of the main window count as showing a photo. The two windows are kept from
  // both showing photos or both showing grids: main mode 1 with this window on detail gives the
  // grid here, and main mode 0 with the grid here gives detail.
  const bool mainShowsPhoto = mainMode == 1 || mainMode == 2 || mainMode == 3;
  if (mainShowsPhoto && (ownMode == kModeDetail || ownMode == kModeCompare)) return kModeGrid;
  if (mainMode == 0 && ownMode == kModeGrid) return kModeDetail;
  // -1 means stay on the present page. Main mode 0 with compare here ends up so, since that pair
  // already differs.
  return -1;
}

// The mirror of followMainViewMode, run when this window's page changes: 0 asks the main window
// for its grid, 1 for its photo, -1 for nothing. A pair settled by one rule gives -1 in both (grid
// here with main mode 1, or detail here with main mode 0), which is what ends the exchange between
// the two windows. Changing one rule without the other could make them switch each other
// endlessly.
int BRSecondaryWindowController::answerForMainWindow(int ownMode, int mainMode) {
  const bool mainShowsPhoto = mainMode == 1 || mainMode == 2 || mainMode == 3;
  if ((ownMode == kModeDetail || ownMode == kModeCompare) && mainShowsPhoto) return 0;
  if (ownMode == kModeGrid && mainMode == 0) return 1;
  return -1;
}

// Picks the first screen that is not the main window's: with three screens, main screen 0 gives 1
// and main screen 1 gives 0. An unknown main screen (-1) equals no index, so it gives 0. A result
// of -1 means there is no screen at all.
int BRSecondaryWindowController::chooseScreen(const QList<QRect>& screens, int mainScreen) {
  if (screens.isEmpty()) return -1;
  if (screens.size() < 2) return 0;
  for (int i = 0; i < screens.size(); ++i)
    if (i != mainScreen) return i;
  return 0;
}

// The top left that puts the middle of size on the middle of area. For an area of 1920x1040 at the
// origin and a window of 800x600, the centres are (959, 519) and (399, 299), so the result is
// (560, 220).
QPoint BRSecondaryWindowController::centredTopLeft(const QRect& area, const QSize& size) {
  // Both centres with inclusive right and bottom edges, as QRect::center gives them.
  const QPoint areaCentre((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2);
  const QRect frame(QPoint(0, 0), size);
  const QPoint frameCentre((frame.left() + frame.right()) / 2, (frame.top() + frame.bottom()) / 2);
  return areaCentre - frameCentre;
}

// Turns the grid's report into slider limits. A maximum of -1, or one above the grid's own limit,
// becomes that limit; columns of -1 means the count is unknown and the slider keeps its current
// value, clamped into the new range.
BRSecondaryWindowController::SliderRange BRSecondaryWindowController::gridSliderRange(int columns, int maximum,
                                                                                    int current) {
  SliderRange range{};
  range.minimum = IBRController::kMinGridViewColsNum;
  // The lower bound on the maximum matters beyond looks: std::clamp below is undefined when its
  // upper limit is less than its lower one.
  range.maximum = maximum == -1 || maximum > IBRController::kMaxGridViewColsNum ? IBRController::kMaxGridViewColsNum
                                                                                : std::max(maximum, range.minimum);
  range.value = std::clamp(columns == -1 ? current : columns, range.minimum, range.maximum);
  // The page step is two less than the span, so a span of 8 columns pages by 6.
  range.pageStep = range.maximum - range.minimum - 2;
  return range;
}

QString BRSecondaryWindowController::titleFor(const QString& mainTitle) {
  return mainTitle.isEmpty() ? tr("Second Window") : tr("Second Window - %1").arg(mainTitle);
}

IBRController* BRSecondaryWindowController::browseController() const { return mController.data(); }
BRSecondaryWindow* BRSecondaryWindowController::window() const { return mWindow.data(); }

// ---- construction ----

BRSecondaryWindowController::BRSecondaryWindowController(IBRController* controller, QAbstractButton* toolbarButton)
    : mController(controller), mToolbarButton(toolbarButton) {
  // A missing controller or host is allowed for: the window then has no parent and keeps its
  // default title.
  KTZHost* host = controller ? controller->host() : nullptr;
  QWidget* hostWindow = host ? host->hostWindow() : nullptr;
  // The window is a Qt child of the host window and can be destroyed along with it, before this
  // controller goes. That is why later code tests mWindow before using it.
  mWindow = new BRSecondaryWindow(hostWindow);
  mViewController = new QVCoreViewController(this);
  mViewController->setObjectName(QStringLiteral("SecondaryWindow"));
  // This only records the starting page. The page itself is activated by a later
  // onViewModeChanged, from show() or from the module set-up.
  mViewMode = kModeGrid;
  mSavedViewMode = kModeNone;
  mWindow->setSecondaryWindowController(this);
  if (mController) mController->addSecondaryWindow(this);
  // The window is placed before its colour profile is looked up, because the lookup is made for
  // this widget and all three page controllers start with the result.
  placeWindow();
  QString profile;
  HMUtils::GetWidgetColorProfileName(mWindow, profile);
  buildPageControllers(profile);
  connectZoomSliders();
  connectFooterControls();
  if (hostWindow) {
    // Told apart from the main window where it lies over it (one display), and in the task bar.
    mWindow->setWindowTitle(titleFor(hostWindow->windowTitle()));
    // The context object here is the window, yet the lambda captures this controller, so Qt would
    // not drop the connection when the controller dies. Keeping it in mConnections lets
    // onBrowseShutdown cut it in time.
    mConnections << connect(hostWindow, &QWidget::windowTitleChanged, mWindow.data(),
                            [this](const QString& title) {
                              if (mWindow) mWindow->setWindowTitle(titleFor(title));
                            });
  }
  // The filter exists for the start-up trace alone; without tracing, no event passes through it.
  if (HMUtils::startupTraceEnabled()) mWindow->installEventFilter(this);
  mConnections << connect(HMPluginMgr::sharedInstance(), &HMPluginMgr::pluginSwitched, this,
                          &BRSecondaryWindowController::onPluginSwitched);
  if (mController) {
    mConnections << mController->connectViewModeChanged(this, [this](int mode) { onMainWindowViewModeChanged(mode); });
    mController->updateViewMessages();
  }
}

// A saved geometry wins if the restored frame overlaps some screen, however slightly. Otherwise
// the window is centred on a screen other than the main window's, where there is one.
void BRSecondaryWindowController::placeWindow() {
  const QByteArray geometry = HMSettings::sharedInstance()->secondaryDisplayWindowGeometry();
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (!geometry.isEmpty() && mWindow->restoreGeometry(geometry)) {
    // A frame left on a screen that is gone comes back on the chosen one.
    bool onScreen = false;
    for (QScreen* screen : screens)
      if (screen->availableGeometry().intersects(mWindow->frameGeometry())) onScreen = true;
    // With no screens listed there is nothing better to choose, so the restored geometry stands.
    if (onScreen || screens.isEmpty()) return;
  }
  QList<QRect> areas;
  for (QScreen* screen : screens) areas << screen->availableGeometry();
  int mainScreen = -1;
  KTZHost* host = mController ? mController->host() : nullptr;
  // The main screen is looked up just when there are at least two, as chooseScreen needs no such
  // index for one screen.
  if (QWidget* hostWindow = host ? host->hostWindow() : nullptr; hostWindow && screens.size() >= 2) {
    const QPoint at = hostWindow->mapToGlobal(QPoint(0, 0));
    QScreen* own = hostWindow->screen();
    // The screen is found by the top left corner of the host window's client area, so a window
    // lying across two displays counts for the one holding that corner. If the corner lies on no
    // screen, the window's own screen is taken.
    QScreen* found = own ? own->virtualSiblingAt(at) : nullptr;
    if (!found) found = own;
    // indexOf gives -1 for a screen that is not in the list, which chooseScreen treats as an
    // unknown main screen.
    mainScreen = int(screens.indexOf(found));
  }
  const int chosen = chooseScreen(areas, mainScreen);
  if (chosen < 0) return;
  mWindow->move(centredTopLeft(areas.at(chosen), mWindow->size()));
  // There is no native handle before the window has been created, and then the move alone decides
  // the place.
  if (mWindow->windowHandle()) mWindow->windowHandle()->setScreen(screens.at(chosen));
}

void BRSecondaryWindowController::buildPageControllers(const QString& profile) {
  KTZHost* host = mController ? mController->host() : nullptr;
  // Breadcrumbs.
  mBreadcrumbMgr = new BRBreadcrumbMgr(mController.object(), mWindow->browseOptionsBar());
  // The callback runs when breadcrumbs are built, so it reads mDetailController at that time; that
  // lets it be set here before the detail controller exists. It returns whether the detail page is
  // showing and leaves the text empty, since the title comes later through titleChanged.
  mBreadcrumbMgr->setDetailViewFunc([this](QVExploreKey& key, QString& text) {
    key = mDetailController && mDetailController->iterator() ? mDetailController->iterator()->current() : QVExploreKey();
    text.clear();
    return mViewMode == kModeDetail;
  });
  // Same contract as the detail callback: the key of the current photo, an empty text, and true
  // while the compare page is showing.
  mBreadcrumbMgr->setCompareViewFunc([this](QVExploreKey& key, QString& text) {
    key = mCompareController ? mCompareController->currentPhoto() : QVExploreKey();
    text.clear();
    return mViewMode == kModeCompare;
  });
  BRBrowseOptionsBar* bar = mWindow->browseOptionsBar();
  mConnections << connect(bar, &BRBrowseOptionsBar::breadcrumbClicked, this,
                          &BRSecondaryWindowController::onJumpToBreadcrumbSlot);
  if (IBRController* browse = mController) {
    // Connected for the controller's life, as its own slots were.
    QObject* context = mController.object() ? mController.object() : this;
    // The lambdas hold a plain pointer to the browse controller. With its own object as context,
    // Qt drops the connections when that object is destroyed, so the pointer is not used
    // afterwards.
    mConnections << connect(bar, &BRBrowseOptionsBar::leftButtonClicked, context,
                            [browse] { browse->onLeftArrowClicked(); });
    mConnections << connect(bar, &BRBrowseOptionsBar::rightButtonClicked, context,
                            [browse] { browse->onRightArrowClicked(); });
  }
  // Grid.
  BRGridController* mainGrid = mController ? mController->gridController() : nullptr;
  // The stored column count is clamped, as a setting may lie outside the slider's present limits.
  const int columns = std::clamp(HMSettings::sharedInstance()->secondaryDisplayGridViewZoom(), kGridSliderMinimum,
                                 kGridSliderMaximum);
  mGridController = new BRSecondaryGridController(this, mController, mainGrid, columns, mWindow->gridView(),
                                                  mController ? mController->browseModel() : nullptr);
  mGridController->setDisplayProfile(profile);
  mGridController->gridControllerSetup(true);
  // The thumbnail cache is the main grid's own, so both grids draw on one store.
  if (mainGrid && mainGrid->cache()) mGridController->setCache(mainGrid->cache(), false);
  mGridController->loadConfig(QVConfig::sharedInstance());
  mGridController->setColumnsFillWidth(true);
  // The grid's signals are connected before startup and before it joins the main grid's followers,
  // so an item count or column change sent during those calls is not missed.
  mConnections << connect(mGridController, &BRSecondaryGridController::doubleClickPreviewSignal, this,
                          &BRSecondaryWindowController::onGridViewDoubleClick);
  mConnections << connect(mGridController, &BRSecondaryGridController::itemsInitialized, this,
                          &BRSecondaryWindowController::onGridViewItemsInitialzied);
  mConnections << connect(mGridController, &BRSecondaryGridController::updateNumColsSignal, this,
                          &BRSecondaryWindowController::onUpdateZoomSliderValues);
  mWindow->gridView()->startup(nullptr, mGridController);
  // As a follower it is known to the main grid from here on, so onBrowseShutdown must remove it
  // there before giving it up.
  if (mainGrid) mainGrid->addFollower(mGridController);
  // Detail.
  mViewController->setView(mWindow->detailView());
  mDetailController = new BRSecondaryDetailController(mController, host, mViewController, mWindow, this);
  mDetailController->loadConfig(QVConfig::sharedInstance(), QStringLiteral("secondary"));
  mDetailController->setDisplayProfile(profile);
  HMSettings* settings = HMSettings::sharedInstance();
  mViewController->setDynamicQuality(true);
  mViewController->setVidCardStrength(settings->getPreviewVidCardStrength());
  mViewController->setFastPreviewEnabled(settings->isFastPreviewEnabled());
  mViewController->setBackgroundColor(settings->previewBackgroundColor());
  mViewController->setGesturesEnabled(true);
  mConnections << connect(mDetailController, &BRDetailViewController::zoomMagChanged, this,
                          &BRSecondaryWindowController::updateDetailZoomSliderByMag);
  // The detail title is appended to the crumbs already there, whereas a new compare title,
  // connected further down, rebuilds the whole row.
  mConnections << connect(mDetailController, &BRDetailViewController::titleChanged, mBreadcrumbMgr,
                          &BRBreadcrumbMgr::appendDetailViewBreadcrumbText);
  // Compare.
  mCompareController = new BRSecondaryCompareController(mController, mWindow, this);
  mCompareController->loadConfig(QVConfig::sharedInstance());
  mCompareController->setFilmstrip(host ? host->filmstrip() : nullptr);
  mCompareController->setDisplayProfile(profile);
  mConnections << connect(mCompareController, &BRCompareController::zoomMagChanged, this,
                          &BRSecondaryWindowController::updateCompareZoomSliderByMag);
  mConnections << connect(mCompareController, &BRCompareController::titleChanged, this,
                          &BRSecondaryWindowController::rebuildBreadcrumbs);
}

void BRSecondaryWindowController::connectZoomSliders() {
  ZarvoSmallBigSliderWidget* grid = mWindow->gridViewZoomSlider();
  // This connection goes into no list; onBrowseShutdown removes it by naming the slider. Code that
  // sets this slider itself blocks its signals, so the slot hears the user's changes and not the
  // grid's.
  connect(grid, &QSlider::valueChanged, this, &BRSecondaryWindowController::onZoomSliderChanged);
  ZarvoSmallBigSliderWidget* detail = mWindow->detailViewZoomSlider();
  // The photo sliders hold percent: 150 stands for a magnification of 1.5. A drag is one smooth
  // zoom, begun on press, updated on each move and ended on release. Their valueChanged is left
  // unconnected, so showing a new magnification on an idle slider does not zoom again.
  mSliderConnections << connect(detail, &QSlider::sliderPressed, this, [this] { mViewController->smoothZoomBegin(true); });
  mSliderConnections << connect(detail, &QSlider::sliderMoved, this,
                                [this](int v) { mViewController->smoothZoomChangedMag(float(v) / 100.0f); });
  // The final value is applied once more before the smooth zoom ends, so the photo rests exactly
  // where the handle was let go.
  mSliderConnections << connect(detail, &QSlider::sliderReleased, this, [this, detail] {
    mViewController->smoothZoomChangedMag(float(detail->value()) / 100.0f);
    mViewController->smoothZoomEnd();
  });
  // Covers the steps made without dragging, such as arrow keys or clicks in the groove; SliderMove
  // is skipped because the drag handlers deal with it. Qt emits this signal after sliderPosition
  // has changed but before value has, so reading value() here would zoom to the previous step.
  mSliderConnections << connect(detail, &QAbstractSlider::actionTriggered, this, [this, detail](int action) {
    if (action == QAbstractSlider::SliderMove) return;
    mViewController->zoomToMag(float(detail->sliderPosition()) / 100.0f, true);
  });
  ZarvoSmallBigSliderWidget* compare = mWindow->compareViewZoomSlider();
  // Looked up anew at each signal, because the compare controller or the view controllers inside
  // it may be absent; the handlers then do nothing.
  auto compareView = [this]() -> QVCoreViewController* {
    return mCompareController && mCompareController->viewController() ? mCompareController->viewController()->viewController()
                                                                      : nullptr;
  };
  mSliderConnections << connect(compare, &QSlider::sliderPressed, this, [compareView] {
    if (QVCoreViewController* view = compareView()) view->smoothZoomBegin(true);
  });
  mSliderConnections << connect(compare, &QSlider::sliderMoved, this, [compareView](int v) {
    if (QVCoreViewController* view = compareView()) view->smoothZoomChangedMag(float(v) / 100.0f);
  });
  mSliderConnections << connect(compare, &QSlider::sliderReleased, this, [compareView, compare] {
    if (QVCoreViewController* view = compareView()) {
      view->smoothZoomChangedMag(float(compare->value()) / 100.0f);
      view->smoothZoomEnd();
    }
  });
  mSliderConnections << connect(compare, &QAbstractSlider::actionTriggered, this, [this, compare](int action) {
    if (action == QAbstractSlider::SliderMove || !mCompareController || !mCompareController->viewController()) return;
    mCompareController->viewController()->zoomToMagSelectedLayer(float(compare->sliderPosition()) / 100.0f, true);
  });
}

BRSecondaryWindowController::~BRSecondaryWindowController() {
  // Shutdown comes first because it still needs the window's views. If the browse controller has
  // already asked for it, the call returns at once.
  onBrowseShutdown();
  if (mWindow) {
    // The back pointer is cleared before the deletion, so nothing that runs while the window is
    // torn down can reach this half-destroyed controller through it.
    mWindow->setSecondaryWindowController(nullptr);
    delete mWindow;
  }
}

void BRSecondaryWindowController::onBrowseShutdown() {
  // Shutdown runs once, whichever caller comes first; a second pass would find connections and
  // page controllers already gone.
  if (mShutDown) return;
  mShutDown = true;
  if (mController) mController->removeSecondaryWindow(this);
  if (mWindow && mWindow->isVisible()) mWindow->hide();
  // Mode none deactivates the current page and returns before touching footers or breadcrumbs or
  // emitting viewModeChanged, so the main window is not moved by the shutdown.
  onViewModeChanged(kModeNone);
  if (mWindow) disconnect(mWindow->gridViewZoomSlider(), nullptr, this, nullptr);
  // The connections are cut before the page controllers are deleted, since their slots and lambdas
  // use those controllers.
  for (const QMetaObject::Connection& connection : std::as_const(mSliderConnections)) disconnect(connection);
  for (const QMetaObject::Connection& connection : std::as_const(mConnections)) disconnect(connection);
  // The screenChanged connection is made in show() and kept in no list, so it is dropped here by
  // its sender.
  if (mWindow && mWindow->windowHandle()) disconnect(mWindow->windowHandle(), nullptr, this, nullptr);
  // The grid view was started with the grid controller, so it is shut down while that controller
  // still exists.
  if (mWindow) mWindow->gridView()->shutdown();
  if (mDetailController) {
    mDetailController->shutdown();
    delete mDetailController;
  }
  if (mCompareController) {
    mCompareController->shutdown();
    delete mCompareController;
  }
  mDetailController = nullptr;
  mCompareController = nullptr;
  if (mGridController) {
    // The main grid must forget this follower before it is released, or its next update would go
    // to an object that may be gone.
    if (mGridController->mainGrid()) mGridController->mainGrid()->removeFollower(mGridController);
    mGridController->deactivate();
    // Given up with Release and not delete, leaving its end to the grid controller's own reference
    // handling.
    mGridController->Release();
    mGridController = nullptr;
  }
  // The core view controller is a child of this object and outlives the window in the destructor,
  // so it is detached from the view first.
  if (mViewController) mViewController->setView(nullptr);
}

// ---- pages ----

void BRSecondaryWindowController::trace(const QString& text) const {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("secondary: ") + text);
}

// Mode none matches no branch and does nothing. Compare and detail are deactivated just when
// active, so repeating the call is harmless to them.
void BRSecondaryWindowController::deactivatePage(int mode) {
  if (mode == kModeCompare && mCompareController && mCompareController->active()) mCompareController->deactivate();
  if (mode == kModeDetail && mDetailController && mDetailController->isActive()) mDetailController->deactivate();
  if (mode == kModeGrid && mGridController) mGridController->deactivate();
}

void BRSecondaryWindowController::activatePage(int mode) {
  if (mode == kModeCompare) {
    if (mCompareController) mCompareController->activate();
  } else if (mode == kModeDetail) {
    if (mDetailController) {
      mDetailController->activate();
      // The photo to open is the most selected one of this window's own grid, which is kept even
      // while that grid's page is hidden.
      QVExploreKey key = mGridController ? mGridController->mostSelectedKey() : QVExploreKey();
      BRModelAdaptor* model = mController ? mController->browseModel() : nullptr;
      // A folder or other container cannot be shown as a photo, so it is replaced by an invalid
      // key and the page opens without one.
      if (key.isValid() && model && model->isContainer(key)) key = QVExploreKey();
      mDetailController->open(key);
      // Restores the slider from the stored percent: 150 becomes 1.5 here and is turned back into
      // 150 by the called method.
      updateDetailZoomSliderByMag(HMSettings::sharedInstance()->secondaryDisplayDetailViewZoom() / 100.0f);
    }
  } else if (mode == kModeGrid && mGridController) {
    const int columns = std::clamp(HMSettings::sharedInstance()->secondaryDisplayGridViewZoom(), kGridSliderMinimum,
                                   kGridSliderMaximum);
    {
      ZarvoSmallBigSliderWidget* slider = mWindow->gridViewZoomSlider();
      // Without the blocker, setRange or setValue could reach onZoomSliderChanged and overwrite
      // the stored column count while it is being restored.
      const QSignalBlocker blocker(slider);
      slider->setRange(kGridSliderMinimum, kGridSliderMaximum);
      slider->setValue(columns);
    }
    mGridController->setColumnsFillWidth(true);
    // The column count is set before activation, so the grid comes up in its final layout.
    mGridController->setNumColumns(columns);
    mGridController->activate();
    if (mGridController->mainGrid()) mGridController->mainGrid()->updateFollowers(true);
    // The selected item is looked for after the followers' update, because the items may only have
    // arrived with it. A key not in the grid gives a negative index and leaves the scroll position
    // alone.
    const int at = mGridController->indexOfKey(mGridController->mostSelectedKey());
    if (at >= 0) mGridController->scrollToIndex(at);
  }
}

void BRSecondaryWindowController::onViewModeChanged(int mode) {
  // Asking for the current mode again deactivates nothing but does activate the page. show()
  // relies on this, as hide() stops the page yet keeps its mode.
  if (mode != mViewMode) deactivatePage(mViewMode);
  mViewMode = mode;
  activatePage(mode);
  // Mode none ends here: there is no footer or breadcrumb to refresh, and without the signal the
  // main window does not answer.
  if (mViewMode == kModeNone) return;
  updateFooterControls();
  rebuildBreadcrumbs();
  if (mWindow && mWindow->isVisible()) trace(QStringLiteral("page %1").arg(mViewMode));
  // Emitted last, when the page is fully set up, because the connected slot may switch the main
  // window's page, which can in turn call back into this controller.
  emit viewModeChanged(mViewMode);
}

void BRSecondaryWindowController::openGridView() {
  if (mWindow) mWindow->onViewModeChanged(kModeGrid);
}

void BRSecondaryWindowController::openDetailView() {
  if (mWindow) mWindow->onViewModeChanged(kModeDetail);
}

// The photo page belongs to the browse module; with no current module it is allowed too.
bool BRSecondaryWindowController::canOpenDetailView() const {
  HMPlugin* current = HMPluginMgr::sharedInstance()->curPlugin();
  return !current || current->isBrowse();
}

void BRSecondaryWindowController::onPreviewModeChanged(int mode, bool byUser) {
  if (mDetailController) mDetailController->onPreviewModeChanged(mode);
  if (mCompareController) mCompareController->onPreviewModeChanged(mode);
  // The browser hears of a change just when the user made it here. A change that came from the
  // browser arrives without the flag and would otherwise be sent straight back.
  if (byUser && mController) mController->setPreviewQuality(mode);
}

// The zoom commands go to the page that is showing; on the grid, or with no page, they do nothing.
// The three methods below work the same way.
void BRSecondaryWindowController::zoomInAtCenter() {
  if (mViewMode == kModeCompare && mCompareController)
    mCompareController->zoomInAtCenter(true);
  else if (mViewMode == kModeDetail && mDetailController)
    mDetailController->zoomInAtCenter();
}

void BRSecondaryWindowController::zoomOutAtCenter() {
  if (mViewMode == kModeCompare && mCompareController)
    mCompareController->zoomOutAtCenter(true);
  else if (mViewMode == kModeDetail && mDetailController)
    mDetailController->zoomOutAtCenter();
}

void BRSecondaryWindowController::zoomFit() {
  if (mViewMode == kModeCompare && mCompareController)
    mCompareController->zoomFit(true);
  else if (mViewMode == kModeDetail && mDetailController)
    mDetailController->zoomFit();
}

void BRSecondaryWindowController::zoomActualPixels() {
  if (mViewMode == kModeCompare && mCompareController)
    mCompareController->zoomActualPixels(true);
  else if (mViewMode == kModeDetail && mDetailController)
    mDetailController->zoomActualPixels();
}

// ---- following the main window and the modules ----

void BRSecondaryWindowController::onMainWindowViewModeChanged(int mode) {
  // A hidden window does not follow the main one; its remembered page stays as it was for the next
  // show().
  if (!mWindow || !mWindow->isVisible()) return;
  const int page = followMainViewMode(mode, mViewMode);
  if (page >= 0) mWindow->onViewModeChanged(page);
}

void BRSecondaryWindowController::onSecondaryWindowViewModeChanged(int mode) {
  HMPlugin* current = HMPluginMgr::sharedInstance()->curPlugin();
  // Outside the browse module this window is held on its grid, and that must not push the main
  // window to another page.
  if (!current || !current->isBrowse() || !mController) return;
  // The main window's mode is rebuilt from its two queries: 0 for neither, 1 for detail, 3 for
  // compare. Opening detail here while the main window compares thus gives answer 0 and sends the
  // main window to its grid.
  int mainMode = 0;
  if (mController->isDetailView()) mainMode = 1;
  if (mController->isCompareView()) mainMode = 3;
  const int answer = answerForMainWindow(mode, mainMode);
  if (answer == 0)
    mController->openGridView();
  else if (answer == 1)
    mController->openDetailView();
}

void BRSecondaryWindowController::setupUI() {
  // The set-up runs once; repeated calls would reset the page the user has chosen.
  if (mUISetUp) return;
  mUISetUp = true;
  HMPlugin* current = HMPluginMgr::sharedInstance()->curPlugin();
  // The module was current before this call, so its switch signal may have passed already; the
  // slot is called by hand to set the buttons and page.
  onPluginSwitched(current);
  if (current && current->isBrowse() && mController)
    mWindow->onViewModeChanged(!mController->isDetailView() && !mController->isCompareView() ? kModeDetail : kModeGrid);
  // Connected after the first page has been chosen, so that the choice made here does not change
  // the main window.
  connect(this, &BRSecondaryWindowController::viewModeChanged, this,
          &BRSecondaryWindowController::onSecondaryWindowViewModeChanged, Qt::UniqueConnection);
}

void BRSecondaryWindowController::onPluginSwitched(HMPlugin* plugin) {
  if (!plugin) return;
  if (plugin->isBrowse()) {
    mWindow->setViewModeButtonVisibility({kModeGrid, kModeDetail, kModeCompare});
    // Returns to the page that was showing when the user left for processing or resizing.
    mWindow->onViewModeChanged(mSavedViewMode);
  } else if (plugin->isProcess() || plugin->isResize()) {
    // The page is noted before the switch below sets mViewMode to the grid.
    mSavedViewMode = mViewMode;
    mWindow->setViewModeButtonVisibility({kModeGrid});
    mWindow->onViewModeChanged(kModeGrid);
  } else {
    // Other modules leave the page, the buttons and mModuleInterface as they are.
    return;
  }
  mModuleInterface = plugin->instance();
}

// ---- zoom sliders ----

void BRSecondaryWindowController::onZoomSliderChanged(int value) {
  // The sender test limits this slot to the grid's slider. A direct call has no sender and
  // therefore does nothing.
  if (!mWindow || sender() != mWindow->gridViewZoomSlider() || !mGridController) return;
  mGridController->setColumnsFillWidth(true);
  mGridController->setNumColumns(value);
  HMSettings::sharedInstance()->setSecondaryDisplayGridViewZoom(value);
}

void BRSecondaryWindowController::onUpdateZoomSliderValues(int columns, int maximum) {
  // The grid can report columns while another page shows; the slider is then left alone, and
  // activatePage sets it when the grid returns.
  if (mViewMode != kModeGrid || !mWindow) return;
  ZarvoSmallBigSliderWidget* slider = mWindow->gridViewZoomSlider();
  const SliderRange range = gridSliderRange(columns, maximum, slider->value());
  // The new values come from the grid itself, so the signals are blocked to keep them from being
  // applied and stored again.
  const QSignalBlocker blocker(slider);
  slider->setRange(range.minimum, range.maximum);
  slider->setSingleStep(1);
  slider->setPageStep(range.pageStep);
  slider->setValue(range.value);
  // The slider counts columns, and fewer columns mean bigger thumbnails. Inverting it puts the
  // small counts at the end where large values normally lie.
  slider->setInvertedAppearance(true);
}

void BRSecondaryWindowController::reinitDetailZoomSliderIfNecessary() {
  ZarvoSmallBigSliderWidget* slider = mWindow->detailViewZoomSlider();
  // The slider starts at the magnification that fits the photo, in whole percent cut downwards: a
  // fit of 0.237 gives 23. It depends on photo and view size, so it is checked at each zoom update
  // and the range is reset just when it has changed.
  const int fit = int(mViewController->calcFitMag() * 100.0f);
  if (slider->minimum() == fit) return;
  const QSignalBlocker blocker(slider);
  slider->setRange(fit, 400);
}

void BRSecondaryWindowController::reinitCompareZoomSliderIfNecessary() {
  if (!mCompareController || !mCompareController->viewController()) return;
  ZarvoSmallBigSliderWidget* slider = mWindow->compareViewZoomSlider();
  // As for the detail slider, but the fit is that of the most selected photo among those compared.
  const int fit = int(mCompareController->viewController()->calcFitMagForMostSelectedLayer() * 100.0f);
  if (slider->minimum() == fit) return;
  const QSignalBlocker blocker(slider);
  slider->setRange(fit, 400);
}

void BRSecondaryWindowController::updateDetailZoomSliderByMag(float magnification) {
  if (!mWindow) return;
  // The range is renewed before the value is set, or the value would be clamped to the limits of
  // the previous photo.
  reinitDetailZoomSliderIfNecessary();
  mWindow->detailViewZoomSlider()->setValue(int(magnification * 100.0f));
  // The setting keeps the unclamped percent. With a fit of 23, a magnification of 0.1 leaves the
  // slider at 23 but stores 10.
  HMSettings::sharedInstance()->setSecondaryDisplayDetailViewZoom(magnification * 100.0f);
}

void BRSecondaryWindowController::updateCompareZoomSliderByMag(float magnification) {
  if (!mWindow) return;
  // Same order as for the detail slider, range before value; the zoom goes to a setting of its
  // own.
  reinitCompareZoomSliderIfNecessary();
  mWindow->compareViewZoomSlider()->setValue(int(magnification * 100.0f));
  HMSettings::sharedInstance()->setSecondaryDisplayCompareViewZoom(magnification * 100.0f);
}

// ---- showing and hiding ----

void BRSecondaryWindowController::show() {
  // Activates the remembered page before the window appears. As it is not visible yet at a first
  // showing, onViewModeChanged traces no page, which is why the page is traced again below.
  onViewModeChanged(mViewMode);
  const Qt::WindowStates state = HMSettings::sharedInstance()->secondaryDisplayWindowState();
  // If the stored state holds both flags, maximised wins over full screen.
  if (state & Qt::WindowMaximized)
    mWindow->showMaximized();
  else if (state & Qt::WindowFullScreen)
    mWindow->showFullScreen();
  else
    mWindow->showNormal();
  if (HMUtils::startupTraceEnabled()) {
    // What is traced is the frame the window system maps, not the one asked for (a maximised
    // window is asked for at its normal size): once exposed, then as it moves or grows.
    mShownTracePending = true;
    if (QWindow* handle = mWindow->windowHandle()) {
      handle->removeEventFilter(this);
      handle->installEventFilter(this);
      // A window that is exposed already may send no further expose event, so its frame is traced
      // at once.
      if (handle->isExposed()) traceFrame("shown");
    }
    trace(QStringLiteral("page %1").arg(mViewMode));
  }
  // The native handle is sure to exist only after the window was shown, so the connection is made
  // here. show() runs many times, and the unique connection keeps one screen change from being
  // handled repeatedly.
  if (mWindow->windowHandle())
    connect(mWindow->windowHandle(), &QWindow::screenChanged, this, &BRSecondaryWindowController::onScreenChanged,
            Qt::UniqueConnection);
  if (mVisibilityCB) mVisibilityCB(true);
  if (mToolbarButton) {
    // The button just mirrors the window's state; blocked, it does not report this as a click that
    // would show the window again.
    const QSignalBlocker blocker(mToolbarButton.data());
    mToolbarButton->setChecked(true);
  }
}

bool BRSecondaryWindowController::eventFilter(QObject* watched, QEvent* event) {
  // Only the traced events reach the window: the window's own destruction sends it events too
  // (its children leaving), when it is a BRSecondaryWindow no longer.
  const QEvent::Type type = event->type();
  // The first exposed frame settles the pending trace; traceFrame clears the flag, and from then
  // on moves and resizes are traced instead.
  if (type == QEvent::Expose) {
    auto* handle = qobject_cast<QWindow*>(watched);
    if (mShownTracePending && handle && handle->isExposed() && mWindow && handle == mWindow->windowHandle())
      traceFrame("shown");
  } else if ((type == QEvent::Move || type == QEvent::Resize) && !mShownTracePending && watched->isWidgetType() &&
             static_cast<QWidget*>(watched)->isVisible() && mWindow && watched == mWindow.data()) {
    traceFrame("geometry");
  }
  // The base class returns false, so the filter watches events without swallowing them.
  return QObject::eventFilter(watched, event);
}

void BRSecondaryWindowController::traceFrame(const char* what) {
  const QRect frame = mWindow->geometry();
  const bool shown = qstrcmp(what, "shown") == 0;
  // Moves and resizes that leave the frame as last traced are dropped, while a showing is written
  // each time.
  if (!shown && frame == mTracedFrame) return;
  mShownTracePending = false;
  mTracedFrame = frame;
  // A showing on the second of two displays gives, for example, "shown 1920 0 800 600 screen 1 of
  // 2". The screen index counts from 0, and position and size leave out the window's border.
  QString text = QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(QLatin1String(what))
                     .arg(frame.x())
                     .arg(frame.y())
                     .arg(frame.width())
                     .arg(frame.height());
  if (shown) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    text += QStringLiteral(" screen %1 of %2").arg(screens.indexOf(mWindow->screen())).arg(screens.size());
  }
  trace(text);
}

void BRSecondaryWindowController::hide() {
  // Mode none stops the page's work without telling the main window. The previous mode is then put
  // back, so that show() reopens the same page.
  const int previous = mViewMode;
  onViewModeChanged(kModeNone);
  mViewMode = previous;
  mWindow->hide();
  mWindow->saveWindowSettings();
  trace(QStringLiteral("hidden"));
  if (mVisibilityCB) mVisibilityCB(false);
  if (mToolbarButton) {
    const QSignalBlocker blocker(mToolbarButton.data());
    mToolbarButton->setChecked(false);
  }
}

bool BRSecondaryWindowController::secondaryDisplayVisible() const { return mWindow && mWindow->isVisible(); }

void BRSecondaryWindowController::setSecondaryDisplayFullScreen(bool fullScreen) {
  if (!mWindow) return;
  if (fullScreen)
    mWindow->showFullScreen();
  else if (HMSettings::sharedInstance()->secondaryDisplayWindowState() & Qt::WindowMaximized)
    mWindow->showMaximized();
  else
    mWindow->showNormal();
}

bool BRSecondaryWindowController::secondaryDisplayFullScreen() const {
  return mWindow && mWindow->isVisible() && mWindow->isFullScreen();
}

void BRSecondaryWindowController::onScreenChanged(QScreen* screen) {
  // The new screen may have another colour profile. Each page controller gets its name, but just
  // the page on show is redrawn or reloaded.
  QString profile;
  HMUtils::GetWidgetColorProfileName(mWindow, profile);
  if (mGridController) {
    mGridController->setDisplayProfile(profile);
    mGridController->refreshDisplayProfile();
    if (mViewMode == kModeGrid) mGridController->updateGrid(true);
  }
  if (mDetailController) {
    mDetailController->setDisplayProfile(profile);
    if (mViewMode == kModeDetail) QV_LOG_EVENT(mDetailController->reloadSettings());
  }
  if (mCompareController) {
    mCompareController->setDisplayProfile(profile);
    if (mViewMode == kModeCompare) {
      const QVExploreKey current = mCompareController->currentPhoto();
      // With no photo being compared there is nothing to reload.
      if (current.isValid()) QV_LOG_EVENT(mCompareController->reloadSettings(current));
    }
  }
  // Qt may report a change to no screen, so the details are logged just when there is one.
  if (screen)
    QVLogWithParams(3, CFSTR("ScreenChanged"), 0,
                    CFSTR("[%s] %s, displayProfile: %s, size: %dx%d, devicePixelRatio: %g, logical DPI: %g, physical DPI: %g"),
                    mWindow->metaObject()->className(), qPrintable(screen->name()), qPrintable(profile),
                    screen->size().width(), screen->size().height(), screen->devicePixelRatio(),
                    screen->logicalDotsPerInch(), screen->physicalDotsPerInch());
}

// ---- browse controller's calls ----

void BRSecondaryWindowController::setMessage(const QString& text) {
  // An empty text takes the message off the grid. The photo pages are not given the text; they are
  // told to refresh themselves.
  if (mGridController) {
    if (text.isEmpty())
      mGridController->hideMessage();
    else
      mGridController->setMessage(text);
  }
  if (mDetailController && mDetailController->isActive()) mDetailController->onReload();
  if (mCompareController) mCompareController->updateMessage();
}

void BRSecondaryWindowController::rebuildBreadcrumbs() {
  // Without a location and a view strategy there is no path to build, and the crumbs stay as they
  // are.
  if (!mController || !mController->location() || !mController->getCurrentViewStrategy() || !mBreadcrumbMgr) return;
  // The path common to the pages is built first, and the detail or compare part is added after it;
  // the item count is renewed with them.
  mController->buildSecondaryBreadcrumbs(mBreadcrumbMgr);
  if (mViewMode == kModeDetail)
    mBreadcrumbMgr->buildDetailViewComponent();
  else if (mViewMode == kModeCompare)
    mBreadcrumbMgr->buildCompareViewComponent();
  updateNumberOfItems();
}

void BRSecondaryWindowController::updateNumberOfItems() {
  if (!mWindow || !mGridController) return;
  // The selection is counted live, while the total is the one last reported by
  // onGridViewItemsInitialzied: "3 Selected - 120 Total".
  mWindow->browseOptionsBar()->setNumberOfItemsText(
      tr("%1 Selected - %2 Total").arg(mGridController->selectionCount()).arg(mTotalItems));
}

void BRSecondaryWindowController::updateMetadata() {
  // The pages' rating, label and like controls follow the shown photo's record once the detail
  // and compare views carry them; the grid's cells redraw their badges themselves.
  updateFooterControls();
}

void BRSecondaryWindowController::reloadSettings(const QVExploreKey& key) {
  if (mViewMode == kModeDetail && mDetailController) {
    // The photo on show is reloaded at once. Any other photo just loses its cache entry, so that
    // old settings are not shown when it is opened later.
    if (mGridController && key == mGridController->mostSelectedKey()) {
      const int rc = mDetailController->reloadSettings();
      // Results 0 and 1007 are not logged; other codes are.
      if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    } else {
      mDetailController->removeCacheEntry(key);
    }
  } else if (mViewMode == kModeCompare && mCompareController) {
    // Several photos are on show here, so the whole selection is searched, not just its most
    // selected key.
    if (mGridController && mGridController->selectionKeys().contains(key)) {
      const int rc = mCompareController->reloadSettings(key);
      if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    } else {
      mCompareController->removeCacheEntry(key);
    }
  } else if (mViewMode == kModeGrid) {
    // The grid shows no full photo, so dropping the cached one is enough; the next detail view
    // loads it with the new settings.
    if (BRDetailViewCache* cache = BRDetailViewCache::sharedInstance()) cache->clearDocCtrlr(key);
  }
}

// ---- selection and clicks ----

void BRSecondaryWindowController::onSelectionChanged() {
  if (mViewMode == kModeDetail && mDetailController && mGridController) {
    BRDetailViewIterator* iterator = mDetailController->iterator();
    QVExploreKey most = mGridController->mostSelectedKey();
    BRModelAdaptor* model = mController ? mController->browseModel() : nullptr;
    // The iterator takes in the new selection first, so that setCurrent below works on the
    // up-to-date list.
    iterator->onSelectionChanged();
    // A key no longer in the grid, for instance after a change of folder, and a container are both
    // turned into an invalid key.
    if (!mGridController->gridKeysContains(most) || (model && model->isContainer(most))) most = QVExploreKey();
    iterator->setCurrent(most, false);
    // The photo is read back from the iterator and not taken from most, so the page and the
    // iterator agree; with no valid photo the page is cleared.
    const QVExploreKey current = iterator->current();
    if (current.isValid())
      mDetailController->load(current, false, false);
    else
      mDetailController->clear();
    // Footer and crumbs come after the load, since the breadcrumb callback reads the iterator's
    // current photo.
    updateFooterControls();
    rebuildBreadcrumbs();
  } else if (mViewMode == kModeCompare && mCompareController) {
    mCompareController->selectionDidChange();
    updateFooterControls();
    rebuildBreadcrumbs();
  } else {
    // On the grid page a new selection changes just the count in the options bar.
    updateNumberOfItems();
  }
}

void BRSecondaryWindowController::onGridViewItemsInitialzied(int count) {
  mTotalItems = count;
  updateNumberOfItems();
}

void BRSecondaryWindowController::onGridViewDoubleClick(const QVExploreKey& key) {
  BRModelAdaptor* model = mController ? mController->browseModel() : nullptr;
  if (key.isValid() && model && model->isContainer(key)) {
    // A folder is opened by the browse controller, which changes the location for both windows,
    // and this window stays on its grid.
    if (mController) mController->onGridItemActivated(key);
    return;
  }
  // The key itself is not passed on: the detail page opens the grid's most selected photo, which
  // relies on the double click having selected it.
  if (canOpenDetailView()) openDetailView();
}

void BRSecondaryWindowController::onJumpToBreadcrumbSlot(const QVExploreKey& key) {
  const QVExploreKey location = mController && mController->location() ? mController->location()->key() : QVExploreKey();
  // From the detail page a crumb leads back to the grid in any case, and the folder changes just
  // when the key differs from the current location. So clicking the present folder's crumb simply
  // closes the photo.
  if (mViewMode == kModeDetail) {
    openGridView();
    if (key != location && mController) mController->jumpToDirSlot(key);
  } else if (mViewMode == kModeCompare) {
    // The compare page stays open; a crumb for the current location does nothing.
    if (key != location && mController) mController->jumpToDirSlot(key);
  } else if (mController) {
    mController->jumpToDirSlot(key);
  }
}
