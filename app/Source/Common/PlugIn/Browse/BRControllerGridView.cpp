// The browse controller's grid view: back from the detail, compare and map views, the small
// stack of the active view, breadcrumbs and the previous and next buttons, questions about the
// current location, and the first-screen trace of each listing (test tooling).
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGraphicsView>
#include <QRect>
#include <QStringList>
#include <QThread>
#include <QToolButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <memory>
#include <utility>

#include "BRAlbumsPane.h"
#include "BRBreadcrumbMgr.h"
#include "BRBrowseOptionsBar.h"
#include "BRCompareController.h"
#include "BRDetailViewController.h"
#include "BRDetailViewIterator.h"
#include "BRController.h"
#include "BRControlsTrace.h"
#include "BRUndoCmdAddToAlbum.h"
#include "BRUndoCmdDeleteFromAlbum.h"
#include "IBRBrowseModule.h"
#include "BRGridController.h"
#include "BRGridControllerLatencyMonitor.h"
#include "BRMapViewController.h"
#include "BRMainThreadSteps.h"
#include "BRModelAdaptor.h"
#include "BRResultsOverlay.h"
#include "BRViewLocation.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVExploreSmartAlbum2.h"
#include "QVLog.h"
#include "ZarvoViewModeWidget.h"

namespace {

void BRGridViewLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

// The view modes the active-view stack remembers.
constexpr int kBRViewModeDetail = 1;
constexpr int kBRViewModeCompare = 3;
constexpr int kBRViewModeMap = 4;
constexpr int kBRSmartAlbumDateAlbum = 2;

// "browse: options bar <shown> <x> <y> <w> <h> | <count> | <crumb> > <crumb> ...": whether the bar
// is on screen, its rectangle in global coordinates, its count text and its breadcrumbs.
// The bottom bar's and the left bumper's controls by their trace names (BRControlsTrace writes
// their lines). Controls the edition lacks are left out.
QList<BRControlsTrace::Control> BRGridViewControls(QWidget* window) {
  QList<BRControlsTrace::Control> controls;
  if (!window) return controls;
  auto control = [&controls](const char* name, QWidget* widget) {
    if (widget) controls.append({QLatin1String(name), widget});
  };
  auto named = [window](const char* objectName) { return window->findChild<QWidget*>(QLatin1String(objectName)); };
  control("sort", named("mSortComboBox"));
  control("size-slider", named("mSmallBigSliderBrowseAndNDE"));
  QWidget* filter = named("ZarvoBrowseFilter");
  auto inFilter = [filter](const char* objectName) {
    return filter ? filter->findChild<QWidget*>(QLatin1String(objectName)) : nullptr;
  };
  control("filter-text", inFilter("filterText"));
  for (const auto& [name, label] : {std::pair{"label-R", "Red"}, std::pair{"label-Y", "Yellow"},
                                    std::pair{"label-G", "Green"}, std::pair{"label-B", "Blue"},
                                    std::pair{"label-P", "Purple"}})
    control(name, inFilter(label));
  control("like", inFilter("like"));
  control("reject", inFilter("dislike"));
  control("rating-op", inFilter("ratingOperator"));
  control("rating", inFilter("rating"));
  control("left-arrow", named("mLeftToggleArrow"));
  control("right-arrow", named("mRightToggleArrow"));
  control("gear", named("mPrefsButton"));
  control("help", named("mLearningHubButton"));
  control("sync", named("mSyncStatusButton"));
  if (auto* overlay = window->findChild<BRResultsOverlay*>()) control("results-close", overlay->closeButton());
  // The running jobs' row and its Cancel in the right footer (shown while a job runs).
  if (QWidget* jobs = named("mBackgroundProgressControls")) {
    control("job-row", jobs->findChild<QWidget*>(QStringLiteral("progressList")));
    control("job-cancel", jobs->findChild<QWidget*>(QStringLiteral("cancelButton")));
  }
  // What the bar's middle shows of its controls (the rest lies under the footer beside it).
  if (auto* middle = qobject_cast<QAbstractScrollArea*>(named("mMiddleFooterScrollArea")))
    control("footer-middle", middle->viewport());
  return controls;
}

// A switch shows, hides and resizes much of the window; the layouts it made due run now, before
// the window's next paint, so the window is painted once in its new shape (otherwise the paint
// already queued runs first and the late layouts, such as the strip's splitter handle, repaint it).
void BRGridViewLayOutNow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }

QString BRGridViewOptionsBarTrace(const BRBrowseOptionsBar& bar) {
  const QRect frame(bar.mapToGlobal(QPoint(0, 0)), bar.size());
  QStringList crumbs;
  for (const auto& crumb : bar.breadcrumbs()) crumbs << crumb.first;
  return QStringLiteral("browse: options bar %1 %2 %3 %4 %5 | %6 | %7")
      .arg(bar.isVisible() ? 1 : 0)
      .arg(frame.x())
      .arg(frame.y())
      .arg(frame.width())
      .arg(frame.height())
      .arg(bar.numberOfItemsText(), crumbs.join(QStringLiteral(" > ")));
}

}  // namespace

// ---- the options bar ----

void BRController::startupOptionsBar() {
  mBrowseOptionsBar = new BRBrowseOptionsBar();
  // The host's options place becomes the bar's parent; a window destroyed first takes the bar.
  connect(mBrowseOptionsBar, &QObject::destroyed, this, [this] { mBrowseOptionsBar = nullptr; });
  if (mHost) mHost->setToolOptionsBar(mBrowseOptionsBar);
  mBreadcrumbMgr = new BRBreadcrumbMgr(this, mBrowseOptionsBar);
  // The photo the detail or compare view shows ends the row.
  mBreadcrumbMgr->setDetailViewFunc([this](QVExploreKey& key, QString& text) {
    if (!mDetailViewActive) return false;
    key = mDetailViewIterator ? mDetailViewIterator->current() : QVExploreKey();
    if (!key.isValid() && mDetailViewController) key = mDetailViewController->currentKey();
    text.clear();
    return key.isValid();
  });
  mBreadcrumbMgr->setCompareViewFunc([this](QVExploreKey& key, QString& text) {
    if (!mCompareViewActive || !mCompareController) return false;
    key = mCompareController->currentPhoto();
    text.clear();
    return true;
  });
  connect(mBrowseOptionsBar, &BRBrowseOptionsBar::breadcrumbClicked, this, &BRController::jumpToDirSlot);
  connect(mBrowseOptionsBar, &BRBrowseOptionsBar::leftButtonClicked, this, &BRController::onLeftArrowClicked);
  connect(mBrowseOptionsBar, &BRBrowseOptionsBar::rightButtonClicked, this, &BRController::onRightArrowClicked);
  connect(this, &BRController::rebuildBreadcrumbsSignal, this, &BRController::onRebuildBreadcrumbs,
          Qt::QueuedConnection);
}

void BRController::shutdownOptionsBar() {
  if (mBrowseOptionsBar) disconnect(mBrowseOptionsBar, nullptr, this, nullptr);
  // Out of the host's place: from here on the controller alone deletes the bar.
  if (mBrowseOptionsBar && mBrowseOptionsBar->parent()) {
    mBrowseOptionsBar->hide();
    mBrowseOptionsBar->setParent(nullptr);
  }
  if (mGapTicker) mGapTicker->stop();
}

// ---- the grid view and the active-view stack ----

void BRController::openGridView() {
  const bool fromView = mDetailViewActive || mCompareViewActive || mMapViewActive;
  const bool fromCompare = mCompareViewActive;
  if (fromView) beginViewSwitchTrace();
  if (mCompareController) mCompareController->deactivate();
  if (mMapViewController) mMapViewController->deactivate();
  mDetailViewActive = false;
  mCompareViewActive = false;
  mMapViewActive = false;
  mPushedViewMode = -1;
  KTZFilmstrip* filmstrip = mHost ? mHost->filmstrip() : nullptr;
  if (filmstrip && fromView) mSavedFilmstripExpanded = filmstrip->isExpanded();
  if (mHost) mHost->setViewByIndex(kKTZViewGrid, true);
  if (filmstrip) filmstrip->setExpanded(false);
  // The slider was the compare view's magnification: the grid's columns again.
  if (fromCompare) connectZoomSlider();
  rebuildBreadcrumbs();
  persistBrowseLocation(mLocation, true);
  if (mLocation && mLocation->key().isValid()) updateShowSubfoldersUIControls(mLocation->key());
  if (mGridController) {
    mGridController->startReorderTimer();
    // The grid shows the photo the single-photo view or the strip ended on.
    const int at = mGridController->indexOfKey(mGridController->mostSelectedKey());
    if (at >= 0) mGridController->scrollToIndex(at);
    if (fromView && mGridController->view()) mGridController->view()->setFocus(Qt::OtherFocusReason);
  }
  emit viewModeChanged(0);
  BRGridViewLayOutNow();
}

int BRController::openDetailView() {
  if (!mDetailViewActive) beginViewSwitchTrace();
  if (mCompareController) mCompareController->deactivate();
  if (mMapViewController) mMapViewController->deactivate();
  if (mGridController) mGridController->stopReorderTimer();
  KTZFilmstrip* filmstrip = mHost ? mHost->filmstrip() : nullptr;
  const bool fromGrid = !mDetailViewActive && !mCompareViewActive && !mMapViewActive;
  if (fromGrid && mGridController) {
    // A photo to start on: the most selected one, past a selected folder, else the first photo.
    QVExploreKey most = mGridController->mostSelectedKey();
    if (most.isValid() && mBrowseModel && mBrowseModel->isContainer(most)) {
      const int at = mGridController->indexOfKey(most);
      most = QVExploreKey();
      for (int i = at + 1; i < mGridController->count() && !most.isValid(); ++i) {
        const QVExploreKey key = mGridController->keyAt(i);
        if (!(mBrowseModel && mBrowseModel->isContainer(key))) most = key;
      }
      if (most.isValid()) selectKey(most);
    }
    if (!most.isValid()) {
      for (int i = 0; i < mGridController->count() && !most.isValid(); ++i) {
        const QVExploreKey key = mGridController->keyAt(i);
        if (!(mBrowseModel && mBrowseModel->isContainer(key))) most = key;
      }
      if (most.isValid())
        selectKey(most);
      else
        QVLogEvent(1003, __FILE__, __LINE__);
    }
  }
  // The navigator pane with all its browse tabs, on the one the user keeps for browse.
  KTZNavigatorCtrlr* navigator = mHost ? mHost->navigatorCtrlr() : nullptr;
  if (navigator && !mDetailViewActive) navigator->setupInfoNavigatorBrowse(false);
  mDetailViewActive = true;
  mCompareViewActive = false;
  mMapViewActive = false;
  if (mHost) mHost->setViewByIndex(kKTZViewDetail, true);
  if (filmstrip && fromGrid) filmstrip->setExpanded(mSavedFilmstripExpanded);
  syncFilmstripSelection();
  centreFilmstripSoon();
  focusFilmstrip();
  updateNavigationButtonStates();
  if (navigator) navigator->selectNavigatorView(1);
  emit viewModeChanged(kBRViewModeDetail + (filmstrip && filmstrip->isExpanded() ? 1 : 0));
  rebuildBreadcrumbs();
  BRGridViewLayOutNow();
  return 0;
}

int BRController::openCompareView() {
  // The photos to compare: the selection's (the grid's first photo when none is selected); more
  // than the view takes shows the box and the view stays as it was. A controller that was never
  // started has no compare view: the switch is only recorded.
  if (mCompareController && !mCompareController->findStartingSelection()) {
    QVLogEvent(1003, __FILE__, __LINE__);
    return 1003;
  }
  if (!mCompareViewActive) beginViewSwitchTrace();
  if (mDetailViewController) mDetailViewController->deactivate();
  if (mMapViewController) mMapViewController->deactivate();
  if (mGridController) mGridController->stopReorderTimer();
  if (!mCompareController) {
    mCompareViewActive = true;
    mDetailViewActive = false;
    mMapViewActive = false;
  } else if (!mCompareController->active()) {
    mCompareViewActive = true;
    mDetailViewActive = false;
    mMapViewActive = false;
    if (mHost) mHost->setViewByIndex(kKTZViewCompare, true);
    mCompareController->activate();
    traceCompareFilmstripSoon();
    rebuildBreadcrumbs();
    updateNumberOfItems();
    persistBrowseLocation(mLocation, true);
  }
  updateNavigationButtonStates();
  emit viewModeChanged(kBRViewModeCompare);
  BRGridViewLayOutNow();
  return 0;
}

bool BRController::canEnterCompareView() {
  if (!mGridController) return false;
  int photos = 0, folders = 0, layered = 0, extras = 0;
  countKeyCollectionByAttribute(mGridController->selectionKeys(), photos, folders, layered, extras);
  return photos >= 1 && photos <= BRCompareController::kMaxPhotos - 1;
}

void BRController::deselectComparedItem() {
  if (mCompareViewActive && mCompareController) mCompareController->deselectMostSelectedItem();
}

int BRController::openMapView() {
  if (mCompareController) mCompareController->deactivate();
  if (mDetailViewController) mDetailViewController->deactivate();
  if (mGridController) mGridController->stopReorderTimer();
  mMapViewActive = true;
  mDetailViewActive = false;
  mCompareViewActive = false;
  if (mHost) mHost->setViewByIndex(kKTZViewMap, true);
  if (mMapViewController) mMapViewController->activate();
  syncFilmstripSelection();
  updateNavigationButtonStates();
  emit viewModeChanged(kBRViewModeMap);
  BRGridViewLayOutNow();
  return 0;
}

void BRController::pushActiveView(ViewMode mode) {
  if (int(mode) != kBRViewModeDetail || !mCompareViewActive) return;
  mPushedViewMode = kBRViewModeCompare;
  BRGridViewLog(openDetailView(), __FILE__, __LINE__);
}

bool BRController::popActiveView() {
  if (mPushedViewMode == -1) return false;
  const int pushed = mPushedViewMode;
  mPushedViewMode = -1;
  if (pushed == kBRViewModeCompare) {
    if (!mDetailViewActive) return false;
    BRGridViewLog(openCompareView(), __FILE__, __LINE__);
    return true;
  }
  QVLogEvent(1005, __FILE__, __LINE__);
  return false;
}

void BRController::returnToView() {
  if (!mGridController || mGridController->count() == 0) return;
  if (mGridController->selectionKeys().isEmpty()) {
    const QVExploreKey first = mGridController->keyAt(0);
    if (first.isValid()) {
      if (mBrowseModel && mBrowseModel->isContainer(first)) return;
      mGridController->selectKeys({first}, first);
    }
  }
  BRGridViewLog(openDetailView(), __FILE__, __LINE__);
  if (KTZFilmstrip* filmstrip = mHost ? mHost->filmstrip() : nullptr) filmstrip->setExpanded(mSavedFilmstripExpanded);
}

int BRController::addLocationsToAlbum(const QVExploreKey& album, const QList<QVPhotoLocation*>& locations, bool) {
  ++mAddLocationsToAlbumCalls;
  return mAlbumsPane ? mAlbumsPane->addLocationsToAlbum(album, locations) : 1016;
}

int BRController::addSelectionToAlbum(const QVExploreKey& album) {
  const QList<QVExploreKey> keys = getSelectedKeysForView(false, true);
  if (keys.isEmpty()) return 1009;
  auto* add = new BRUndoCmdAddToAlbum(this, album, keys);
  add->setRefreshGrid(isActive());
  bool proceed = false;
  const int rc = add->preflight(proceed);
  if (rc != 0 || !proceed) {
    delete add;
    return rc;
  }
  if (IBRBrowseModule* module = IBRBrowseModule::existing()) {
    module->pushUndoAction(add);
  } else {
    add->redo();
    delete add;
  }
  return 0;
}

int BRController::removeSelectionFromAlbum() {
  const QList<QVExploreKey> keys = getSelectedKeysForView(false, true);
  if (keys.isEmpty() || !mLocation || currentStrategyType() != kBRViewStrategyAlbum) return 1009;
  auto* remove = new BRUndoCmdDeleteFromAlbum(this, mLocation->key(), keys);
  if (IBRBrowseModule* module = IBRBrowseModule::existing()) {
    module->pushUndoAction(remove);
  } else {
    remove->redo();
    delete remove;
  }
  return 0;
}

// ---- breadcrumbs and the navigation buttons ----

void BRController::rebuildBreadcrumbs() {
  // The current strategy builds the row, or has the manager build the generic one for its type;
  // without a strategy there is no row to build.
  if (!getCurrentViewStrategy() || !mBreadcrumbMgr) return;
  if (!strategyBuildsBreadcrumbs(mBreadcrumbMgr)) {
    mBreadcrumbMgr->buildBreadcrumbs(currentStrategyType(), mLocation ? mLocation->key() : QVExploreKey());
    if (mHost) mHost->updateWindowTitle();
  }
  if (mDetailViewActive)
    mBreadcrumbMgr->buildDetailViewComponent();
  else if (mCompareViewActive)
    mBreadcrumbMgr->buildCompareViewComponent();
  notifySecondaryWindowsOfBreadcrumbs();
  const QString row = mBreadcrumbMgr->rowText();
  if (row != mTracedCrumbs) {
    mTracedCrumbs = row;
    trace(QStringLiteral("browse: crumbs %1").arg(row));
  }
}

void BRController::jumpToParentDir() {
  // The bar steps back when it shows the location's levels; else the catalogue's parent opens.
  if (mBreadcrumbMgr && mBrowseOptionsBar && mBrowseOptionsBar->breadcrumbs().size() >= 2) {
    // Over the detail or compare view the row ends with the photo's item: the parent is the
    // level before the folder shown.
    const auto crumbs = mBrowseOptionsBar->breadcrumbs();
    if ((mDetailViewActive || mCompareViewActive) && !crumbs.last().second.isValid()) {
      if (crumbs.size() >= 3 && crumbs.at(crumbs.size() - 3).second.isValid())
        jumpToDirSlot(crumbs.at(crumbs.size() - 3).second);
      return;
    }
    mBreadcrumbMgr->backOne();
    return;
  }
  if (!mExploreService || !mLocation->key().isValid()) return;
  QVExploreKey parent;
  if (mExploreService->getParentKey(mLocation->key(), &parent) == 0 && parent.isValid()) openKey(parent);
}

void BRController::jumpToDirSlot(const QVExploreKey& key) {
  Q_ASSERT(QThread::currentThread() == thread());
  if (!mExploreService || mShutdown) return;
  // Over the detail or compare view, a jump to what the grid shows only brings the grid back.
  if (mDetailViewActive || mCompareViewActive) {
    IBRViewStrategy* strategy = getCurrentViewStrategy();
    const bool shown = key == mLocation->key() || (key.isValid() && strategy && mBrowseModel &&
                                                   strategy->isPathVisible(mBrowseModel->getObjectPathByID(key)));
    if (shown) {
      openGridView();
      return;
    }
  }
  setLocationSource(kLocSourceBreadcrumbs);
  const int rc = key.isValid() ? openKey(key, false, kLocSourceUnknown) : 1005;
  BRGridViewLog(rc, __FILE__, __LINE__);
  if (rc == 0 && !mostSelectedKey().isValid() && !(mHost && mHost->secondaryDisplayVisible())) {
    openGridView();
    notifySelectionChanged();
  }
  updateNavigationButtonStates();
  updateNumberOfItems();
}

bool BRController::navigationEnds(int& previous, int& next) const {
  previous = next = -1;
  if (!mGridController) return false;
  const QVExploreKey most = mGridController->mostSelectedKey();
  const int at = most.isValid() ? mGridController->indexOfKey(most) : -1;
  if (at < 0) return false;
  previous = at > 0 ? at - 1 : -1;
  next = at + 1 < mGridController->count() ? at + 1 : -1;
  return true;
}

void BRController::updateNavigationButtonStates() {
  bool previous = false, next = false;
  const int selected = mGridController ? int(mGridController->selectionKeys().size()) : 0;
  const int count = mGridController ? mGridController->count() : 0;
  // Every item selected (an empty grid too), or none: nothing to step to.
  if (selected > 0 && selected < count) {
    if (mMapViewActive) {
      previous = next = true;
    } else {
      int before = -1, after = -1;
      navigationEnds(before, after);
      previous = before >= 0;
      next = after >= 0;
    }
  }
  if (mBrowseOptionsBar) {
    mBrowseOptionsBar->setLeftButtonEnabled(previous);
    mBrowseOptionsBar->setRightButtonEnabled(next);
  }
  // The compare button: open while the view shows, else while it may be entered.
  if (ZarvoViewModeWidget* modes = mHost ? mHost->viewModeWidget() : nullptr)
    if (QToolButton* compare = modes->button(ZarvoViewModeWidget::CompareMode))
      compare->setEnabled(mCompareViewActive || canEnterCompareView());
}

void BRController::onLeftArrowClicked() {
  Q_ASSERT(QThread::currentThread() == thread());
  int before = -1, after = -1;
  if (!navigationEnds(before, after) || before < 0) return;
  const QVExploreKey key = mGridController->keyAt(before);
  mGridController->selectKeys({key}, key);
  mGridController->scrollToIndex(before);
  updateNavigationButtonStates();
}

void BRController::onRightArrowClicked() {
  Q_ASSERT(QThread::currentThread() == thread());
  int before = -1, after = -1;
  if (!navigationEnds(before, after) || after < 0) return;
  const QVExploreKey key = mGridController->keyAt(after);
  mGridController->selectKeys({key}, key);
  mGridController->scrollToIndex(after);
  updateNavigationButtonStates();
}

// ---- location queries ----

bool BRController::isFolderInView(const QVExploreKey& key) {
  if (!mExploreService || !mLocation) return false;
  if (key == mLocation->key()) return true;
  if (!mShowSubFolders || !mLocation->key().isValid()) return false;
  // Breadth first through the folders below the location.
  QList<QVExploreKey> work{mLocation->key()};
  QList<QVExploreKey> seen{mLocation->key()};
  while (!work.isEmpty()) {
    const QVExploreKey current = work.takeFirst();
    QVExploreBaseItem* item = nullptr;
    int rc = mExploreService->readCopy(current, 0, &item);
    if (rc != 0) {
      BRGridViewLog(rc, __FILE__, __LINE__);
      return false;
    }
    if (!item) continue;
    QVRef<QVExploreBaseItem> held(item);
    if (item->type() != kExploreItemFolder) continue;
    QList<QVExploreKey> children;
    {
      QVExploreItemLocker lock(item);
      rc = mExploreService->getChildren(current, &children);
    }
    if (rc != 0) {
      BRGridViewLog(rc, __FILE__, __LINE__);
      return false;
    }
    for (const QVExploreKey& child : children) {
      if (!mExploreService->isFolder(child) || seen.contains(child)) continue;
      if (child == key) return true;
      seen.append(child);
      work.append(child);
    }
  }
  return false;
}

QVExploreKey BRController::currentViewKey() const { return mLocation ? mLocation->key() : QVExploreKey(); }

QVQtPath BRController::currentFolder() const {
  if (!mLocation || !mExploreService || !mLocation->key().isValid()) return QVQtPath();
  QVQtPath path;
  if (mExploreService->pathFromKey(mLocation->key(), &path) != 0) return QVQtPath();
  return path;
}

void BRController::getCurrentFolder(QString& text) const {
  text.clear();
  if (mLocation) text = currentFolder().path();
}

bool BRController::isDateAlbum() const {
  if (currentStrategyType() != 4 || !mLocation || !mExploreService) return false;
  QVExploreBaseItem* album = nullptr;
  if (mExploreService->readSmartAlbumCopy(mLocation->key(), &album) != 0 || !album) return false;
  QVRef<QVExploreBaseItem> held(album);
  auto* smart = dynamic_cast<QVExploreSmartAlbum2*>(album);
  return smart && smart->albumType() == kBRSmartAlbumDateAlbum;
}

bool BRController::isTopLevelAlbum(const QVExploreKey&) const {
  // The albums pane answers once it exists; without it every album counts as top level.
  return true;
}

// ---- the first screen of a listing (test tooling) ----

void BRController::startNavigationTrace() {
  if (!HMUtils::startupTraceEnabled()) return;
  if (!mNavigationClock.isValid()) mNavigationClock.start();
  // From where the navigation entered the controller (openPath's or openKey's own work counts).
  mOpenKeyStartMs = mNavigationEntryMs >= 0 ? mNavigationEntryMs : mNavigationClock.elapsed();
  mGap.restart(mOpenKeyStartMs);
  BRMainThreadSteps::instance()->start();
  if (!mGapTicker) {
    // A 10 ms tick of the main thread: the longest time between two ticks is its longest stall,
    // named by the step and the event that took the most of it.
    mGapTicker = new QTimer(this);
    mGapTicker->setTimerType(Qt::PreciseTimer);
    mGapTicker->setInterval(10);
    connect(mGapTicker, &QTimer::timeout, this, [this] { takeGapTick(); });
  }
  mGapTicker->start();
}

qint64 BRController::navigationNowMs() {
  if (!HMUtils::startupTraceEnabled()) return -1;
  if (!mNavigationClock.isValid()) mNavigationClock.start();
  return mNavigationClock.elapsed();
}

void BRController::traceSinceOpenKey(const char* what) {
  if (!HMUtils::startupTraceEnabled() || mOpenKeyStartMs < 0 || !mNavigationClock.isValid()) return;
  trace(QStringLiteral("browse: %1 %2 ms after openKey")
            .arg(QLatin1String(what))
            .arg(mNavigationClock.elapsed() - mOpenKeyStartMs));
}

void BRController::traceOptionsBar() {
  if (!HMUtils::startupTraceEnabled() || !mBrowseOptionsBar) return;
  trace(BRGridViewOptionsBarTrace(*mBrowseOptionsBar));
  // "browse: view-mode button <mode> <x> <y> <w> <h>" in global coordinates.
  ZarvoViewModeWidget* modes = mHost ? mHost->viewModeWidget() : nullptr;
  for (int mode : {int(ZarvoViewModeWidget::GridMode), int(ZarvoViewModeWidget::DetailMode),
                   int(ZarvoViewModeWidget::CompareMode)}) {
    QToolButton* button = modes ? modes->button(mode) : nullptr;
    if (!button || !button->isVisible()) continue;
    const QRect frame(button->mapToGlobal(QPoint(0, 0)), button->size());
    trace(QStringLiteral("browse: view-mode button %1 %2 %3 %4 %5")
              .arg(mode)
              .arg(frame.x())
              .arg(frame.y())
              .arg(frame.width())
              .arg(frame.height()));
  }
}

void BRController::traceVisibleCells(const char* who, const ZarvoBrowserController& grid) const {
  if (!mBrowseModel) return;
  QWidget* viewport = grid.view() ? grid.view()->viewport() : nullptr;
  for (const QVExploreKey& key : grid.visibleKeys()) {
    const int index = grid.indexOfKey(key);
    QRect cell = grid.cellRect(index);
    if (viewport) cell.moveTopLeft(viewport->mapToGlobal(cell.topLeft()));
    // An item without a path (an album, a folder of the sync service) by its name.
    QString shown = mBrowseModel->getObjectPathByID(key).path();
    QVExploreBaseItem* item = nullptr;
    if (shown.isEmpty() && mExploreService && mExploreService->readCopy(key, QVExploreService::kReadNoDisk, &item) == 0 &&
        item) {
      QVExploreItemLocker lock(item);
      shown = item->name();
    }
    if (item) item->Release();
    trace(QStringLiteral("%1: cell %2 %3 %4 %5 %6 %7")
              .arg(QLatin1String(who))
              .arg(index)
              .arg(cell.x())
              .arg(cell.y())
              .arg(cell.width())
              .arg(cell.height())
              .arg(shown));
  }
}

void BRController::takeGapTick() {
  if (!mNavigationClock.isValid()) return;
  mGap.tick(mNavigationClock.elapsed());
}

void BRController::traceFirstScreenComplete(quint64 generation) {
  // Once per navigation: the first listing of it whose screen completes reports (a newer listing
  // takes over from an older one); later refreshes of the same location report nothing.
  if (!HMUtils::startupTraceEnabled() || mOpenKeyStartMs < 0) return;
  // Checked when a resized picture reaches one of the grid's cells (the screen completes then)
  // and on a 20 ms poll (a screen completed by a missing file, or by pictures cached already).
  struct Watch {
    QElapsedTimer clock;
    bool finished = false;
  };
  auto watch = std::make_shared<Watch>();
  watch->clock.start();
  auto* poll = new QTimer(this);
  poll->setInterval(20);
  auto check = [this, poll, watch, generation] {
    if (watch->finished) return;
    bool done = mShutdown || !mGridController || !mBrowseModel || generation != mGridGeneration.load() ||
                mOpenKeyStartMs < 0 || watch->clock.elapsed() > 120000;
    if (!done) {
      const BRTraceStep step("first screen check");
      const BRGridControllerLatencyMonitor::FirstScreen screen =
          BRGridControllerLatencyMonitor::firstScreen(*mGridController, *mBrowseModel);
      done = screen.complete();
      if (done) {
        const qint64 now = mNavigationClock.isValid() ? mNavigationClock.elapsed() : 0;
        takeGapTick();
        trace(QStringLiteral("browse: thumbnails %1").arg(screen.pictures));
        trace(QStringLiteral("browse: longest main-thread gap %1 ms: %2").arg(mGap.ms).arg(mGap.cause));
        trace(QStringLiteral("browse: first screen complete %1 ms, %2 cells, longest main-thread gap %3 ms")
                  .arg(now - mOpenKeyStartMs)
                  .arg(screen.visible)
                  .arg(mGap.ms));
        traceVisibleCells("browse", *mGridController);
        traceOptionsBar();
        // The window's layout may still move them (a pending layout pass, a bar that shrinks
        // once the launch ends): their lines follow.
        if (!mControlsTrace)
          mControlsTrace = new BRControlsTrace(this, [this](const QString& line) { trace(line); });
        mControlsTrace->follow(BRGridViewControls(mHost ? mHost->hostWindow() : nullptr));
        // The size the cells' previews were asked at (the benchmarks give their peers the same).
        const QSize request = mBrowseModel->requestSize();
        trace(QStringLiteral("browse: preview request %1x%2").arg(request.width()).arg(request.height()));
        if (mGapTicker) mGapTicker->stop();
        BRMainThreadSteps::instance()->stop();
        mOpenKeyStartMs = -1;
      }
    }
    if (done) {
      watch->finished = true;
      poll->stop();
      poll->deleteLater();
    }
  };
  connect(poll, &QTimer::timeout, this, check);
  if (mGridController) connect(mGridController, &BRGridControllerBase::ownResizeDelivered, poll, check);
  poll->start();
}
