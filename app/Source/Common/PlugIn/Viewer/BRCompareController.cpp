// The compare controller's life: construction, activation and deactivation, the command queue
// the loads' results reach the main thread through, reloads, releases, the cache limit, the zoom
// commands and the keys and clicks the layers pass on.
#include "BRCompareController.h"

#include <QFile>
#include <QKeyEvent>
#include <QAbstractSlider>
#include <QMouseEvent>
#include <QRect>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <cmath>

#include "BRCompareViewController.h"
#include "BRCompareViewItem.h"
#include "BRCompareViewItems.h"
#include "BRCompareViewLayer.h"
#include "BRCompareViewLoadCmd.h"
#include "BRGridController.h"
#include "HMCursorChanger.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IBRController.h"
#include "KTZHost.h"
#include "QVConfig.h"
#include "QVCoreView.h"
#include "QVCoreViewDataProvider.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "ZarvoProgressMgr.h"
#include "ZarvoSmallBigSliderWidget.h"
#include "ZarvoViewModeWidget.h"

namespace {

// 2 GiB, one more than a signed 32-bit int can hold, so the limit has to stay a 64-bit value
// wherever it is passed on.
constexpr uint64_t kCacheFloorBytes = 2147483648ull;

}  // namespace

// A null controller, or one without a host, is accepted: the view is then null as well, and later
// uses of fBrowse and fView here test for that.
BRCompareController::BRCompareController(IBRController* controller)
    : IPreviewSvcListener(QStringLiteral("BRCompareController")), fBrowse(controller) {
  KTZHost* host = controller ? controller->host() : nullptr;
  construct(host ? host->compareCoreView() : nullptr);
}

BRCompareController::BRCompareController(IBRController* controller, QVCoreView* view)
    : IPreviewSvcListener(QStringLiteral("BRCompareController")), fBrowse(controller) {
  construct(view);
}

BRCompareController::BRCompareController(IBRController* controller, QVCoreView* view, ZarvoCheckBox* lockPanZoom,
                                         ZarvoButton* matchAll)
    : IPreviewSvcListener(QStringLiteral("BRCompareController")), fBrowse(controller) {
  construct(view, lockPanZoom, matchAll, true);
}

// The common body of the three constructors. controlsGiven tells a caller that passed its own lock
// and match controls, possibly null, from one that passed none and may get the host's.
void BRCompareController::construct(QVCoreView* view, ZarvoCheckBox* givenLock, ZarvoButton* givenMatch,
                                    bool controlsGiven) {
  fView = view;
  fItems = new BRCompareViewItems();
  fPreviewMode = HMSettings::sharedInstance()->browsePreviewMode();
  fPreviewSvc = QVPreviewSvc::sharedInstanceAddRef();
  if (fPreviewSvc) fPreviewSvc->addListener(this);
  fLoadCmd = new BRCompareViewLoadCmd();
  fLoadCmd->initialize();
  fReleaseTimer.setSingleShot(true);
  fReleaseTimer.setInterval(kReleaseIntervalMs);
  connect(&fReleaseTimer, &QTimer::timeout, this, &BRCompareController::releaseStackControllers);
  KTZHost* host = fBrowse ? fBrowse->host() : nullptr;
  // The host's checkbox and button belong to the host's own compare view. A controller built on
  // some other view without controls of its own gets null for both, so it does not take over the
  // controls of the host's page.
  const bool hostView = !controlsGiven && host && view == host->compareCoreView();
  ZarvoCheckBox* lock = controlsGiven ? givenLock : hostView ? host->compareViewLockPanZoomCheckBox() : nullptr;
  ZarvoButton* match = controlsGiven ? givenMatch : hostView ? host->compareViewSyncButton() : nullptr;
  fViewController = new BRCompareViewController(this, lock, match);
  fViewController->setView(view);
  fViewController->setBackgroundColor(QColor(38, 38, 38));
  // Single shot, and started again by each request: a burst of setting changes keeps pushing the
  // reload back until the burst pauses for one interval.
  fReloadTimer.setSingleShot(true);
  fReloadTimer.setInterval(kReloadIntervalMs);
  connect(&fReloadTimer, &QTimer::timeout, this, &BRCompareController::onReload);
  // Not a single shot: it ticks until dispatchCommands finds the queue empty and stops it.
  fDispatchTimer.setInterval(kDispatchIntervalMs);
  connect(&fDispatchTimer, &QTimer::timeout, this, &BRCompareController::dispatchCommands);
  fCoalescer.callback = [this] { selectionChange(); };
  // Queued, because a QTimer may only be started from its own thread, while the signal may be
  // emitted from another one.
  connect(this, &BRCompareController::startReloadTimerSignal, &fReloadTimer, qOverload<>(&QTimer::start),
          Qt::QueuedConnection);
}

// The filmstrip's reference goes last, since deactivate, run from shutdown, still has to take the
// selection policy off the filmstrip.
BRCompareController::~BRCompareController() {
  shutdown();
  setFilmstrip(nullptr);
}

// Runs once, whether called directly or from the destructor. deactivate comes first because it
// still needs the items, the view controller and the preview service that are let go below.
void BRCompareController::shutdown() {
  if (fShutdown) return;
  fShutdown = true;
  deactivate();
  {
    // A thread holding this mutex makes shutdown wait here, before anything is torn down; whoever
    // takes the mutex afterwards reads alive as false.
    std::lock_guard<std::mutex> hold(fGuard->mutex);
    fGuard->alive = false;
  }
  fReleaseTimer.stop();
  if (fLoadCmd) {
    fLoadCmd->shutdown();
    delete fLoadCmd;
    fLoadCmd = nullptr;
  }
  if (fPreviewSvc) {
    fPreviewSvc->removeListener(this);
    fPreviewSvc->Release();
    fPreviewSvc = nullptr;
  }
  {
    std::lock_guard<std::recursive_mutex> lock(fItemsLock);
    if (fItems) {
      fItems->clear();
      fItems->Release();
      fItems = nullptr;
    }
  }
  if (fViewController) {
    // The items were released just above, so the view controller must forget them first: Release
    // gives up only this controller's reference, and the object may live on if another holder
    // remains.
    fViewController->setCompareItems(nullptr);
    fViewController->Release();
    fViewController = nullptr;
  }
  // The release timer is stopped by now, so providers handed over since deactivate emptied the
  // list would otherwise keep their references.
  releaseStackControllers();
}

// The new reference is taken before the old one is dropped. Passing the filmstrip already held
// would otherwise bring its count to zero if this were the last reference, and then store a dead
// pointer.
void BRCompareController::setFilmstrip(KTZFilmstrip* filmstrip) {
  if (filmstrip) filmstrip->AddRef();
  if (fFilmstrip) fFilmstrip->Release();
  fFilmstrip = filmstrip;
}

void BRCompareController::loadConfig(QVConfig* config) {
  fLogLevel = config && config->valueBool(QStringLiteral("browse"), QStringLiteral("detail_view_logging"), false) ? 1 : 0;
}

void BRCompareController::setDisplayProfile(const QString& name) {
  fDisplayProfileName = name;
  if (fViewController) fViewController->setDisplayProfileName(name);
}

// A quarter of the given percentage of the memory, but at least the floor. With 32 GiB and 80
// percent the share is 20 percent, about 6.4 GiB; with 8 GiB it would be 1.6 GiB, so the result is
// 2 GiB. An unknown memory size of 0 also gives the floor.
uint64_t BRCompareController::cacheLimitForMemory(uint64_t physicalBytes, double percent) {
  const double bytes = double(physicalBytes) * (percent * 0.25 / 100.0);
  return std::max<uint64_t>(kCacheFloorBytes, uint64_t(bytes));
}

// Answers 0 when neither sysconf nor the control group gives a figure; sysconf reports failure as
// -1, hence the tests before the multiplication.
uint64_t BRCompareController::physicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  uint64_t bytes = pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) : 0;
  // A container's limit is what the process has.
  QFile limit(QStringLiteral("/sys/fs/cgroup/memory.max"));
  if (limit.open(QIODevice::ReadOnly)) {
    bool ok = false;
    const uint64_t max = limit.readAll().trimmed().toULongLong(&ok);
    // Without a limit the file holds the word max, which does not parse, so ok is false and the
    // machine's figure stays. A limit above the physical memory is passed over too.
    if (ok && max > 0 && (bytes == 0 || max < bytes)) bytes = max;
  }
  return bytes;
}

// ---- activation ----

void BRCompareController::activate() {
  // No effect while already active, and none after shutdown, so a late call cannot bring back a
  // controller whose parts are gone.
  if (fActive || fShutdown) return;
  fActive = true;
  // Paired with the call in deactivate that passes false; leaving by another path would keep the
  // catalogue's preview generation paused.
  if (fBrowse) fBrowse->pauseCatalogPreviewGeneration(true);
  if (fView) fView->setFocus(Qt::OtherFocusReason);
  fCoalescer.setEnabled(true);
  fCoalescer.setInterval(kCoalesceIntervalMs);
  fCallbacks.sortedSelection = [this](IQVSelection*) { return selectedKeys(); };
  fCallbacks.columnCount = [this] { return fViewController ? fViewController->columnCount() : 0; };
  // The iterator may stop only on keys the grid holds that are not containers; without a grid
  // nothing is selectable.
  fCallbacks.isSelectable = [this](const QVExploreKey& key) {
    BRGridController* grid = fBrowse ? fBrowse->gridController() : nullptr;
    return grid && grid->gridKeysContains(key) && !grid->isContainer(key);
  };
  fCallbacks.selectionChanged = [this] { selectionChange(); };
  fCallbacks.sortedKeys = [this] {
    BRGridController* grid = fBrowse ? fBrowse->gridController() : nullptr;
    return grid ? grid->sortedKeys() : QList<QVExploreKey>();
  };
  delete fIterator;
  // Built after the callbacks are filled in, since it is handed fCallbacks here. An iterator left
  // from before is deleted first.
  fIterator = new BRCompareViewIterator(this, fCallbacks);
  BRGridController* grid = fBrowse ? fBrowse->gridController() : nullptr;
  if (grid) {
    // The grid and the filmstrip ask the same canChangeSelection, so a selection refused in one is
    // refused in the other. Both lambdas hold a bare this, which is why deactivate has to replace
    // them with empty policies.
    grid->setSelectionChangePolicy([this](int n) { return canChangeSelection(n); });
    connect(grid, &ZarvoBrowserController::browseItemSelectionChanged, this, &BRCompareController::selectionDidChange,
            Qt::UniqueConnection);
  }
  if (fFilmstrip) fFilmstrip->setSelectionChangePolicy([this](int n) { return canChangeSelection(n); });
  if (fViewController) fViewController->activate();
  if (ZarvoSmallBigSliderWidget* slider = zoomSlider())
    fZoomSliderConnection = connect(slider, &QAbstractSlider::valueChanged, this, &BRCompareController::onZoomSliderMoved);
  // The first selection is taken up once control is back in the event loop, after activation has
  // finished. deactivate may have run in between, hence the second look at fActive.
  QTimer::singleShot(0, this, [this] {
    if (fActive) selectionChange();
  });
}

// Undoes activate and drops the work in progress. fActive falls first, so that startDispatchTimer,
// onReload and the slider's handler do nothing if they are reached during the steps below.
void BRCompareController::deactivate() {
  if (!fActive) return;
  fActive = false;
  disconnect(fZoomSliderConnection);
  fZoomSliderConnection = {};
  fDispatchTimer.stop();
  fReloadTimer.stop();
  fCoalescer.setEnabled(false);
  hideMessage();
  delete fIterator;
  fIterator = nullptr;
  if (fPreviewSvc) fPreviewSvc->clearProcessingByClient(previewClientID(), {});
  if (fBrowse) fBrowse->pauseCatalogPreviewGeneration(false);
  {
    // The view is updated under the same lock that emptied the items, so no other thread can add
    // an item between the two steps.
    std::lock_guard<std::recursive_mutex> lock(fItemsLock);
    if (fItems) fItems->clear();
    updateCompareViewItems();
  }
  {
    std::lock_guard<std::mutex> lock(fCommandMutex);
    fCommands.clear();
  }
  if (fViewController) fViewController->deactivate();
  BRGridController* grid = fBrowse ? fBrowse->gridController() : nullptr;
  if (grid) {
    grid->setSelectionChangePolicy({});
    disconnect(grid, &ZarvoBrowserController::browseItemSelectionChanged, this, &BRCompareController::selectionDidChange);
  }
  if (fFilmstrip) fFilmstrip->setSelectionChangePolicy({});
  releaseStackControllers();
}

// ---- the command queue ----

void BRCompareController::startDispatchTimer() {
  // Calling start on a running QTimer begins its interval anew, so without the isActive test a
  // steady stream of commands could put off the tick again and again. While inactive, commands
  // stay queued and no timer runs.
  if (fActive && !fDispatchTimer.isActive()) fDispatchTimer.start();
}

// May be called from any thread. What first and second mean depends on the command:
// dispatchCommands passes both on for a preview, only second for an unavailable item, and neither
// for a thumbnail.
void BRCompareController::queueCommand(BRDetailViewCmd command, const QVExploreKey& key, bool first, bool second) {
  {
    std::lock_guard<std::mutex> lock(fCommandMutex);
    fCommands.append({command, key, first, second});
  }
  // The timer belongs to the main thread: a command from another thread starts it there.
  QMetaObject::invokeMethod(this, [this] { startDispatchTimer(); }, Qt::AutoConnection);
}

// Reaches only commands still queued; a batch that dispatchCommands has already swapped out is run
// all the same, as far as its items are still found.
void BRCompareController::removeCommands(const QVExploreKey& key) {
  std::lock_guard<std::mutex> lock(fCommandMutex);
  fCommands.erase(std::remove_if(fCommands.begin(), fCommands.end(), [&](const CmdRec& r) { return r.key == key; }),
                  fCommands.end());
}

int BRCompareController::queuedCommandCount() {
  std::lock_guard<std::mutex> lock(fCommandMutex);
  return int(fCommands.size());
}

// Runs the queued commands as one batch on the timer's tick, in the order they were queued.
void BRCompareController::dispatchCommands() {
  // A command may run a nested event loop (a modal progress): the timer's next tick must not run
  // the queue again inside it.
  if (fDispatching) return;
  fDispatching = true;
  // Held for the whole batch so that other threads cannot change the items under the pointers in
  // use. It is recursive, so a handler may take it again on this thread.
  std::lock_guard<std::recursive_mutex> items(fItemsLock);
  QList<CmdRec> commands;
  {
    std::lock_guard<std::mutex> lock(fCommandMutex);
    // The queue is swapped out so that its mutex is free while the commands run. That mutex is not
    // recursive: a handler calling queueCommand under it would deadlock. Commands queued meanwhile
    // wait for the next tick.
    commands.swap(fCommands);
  }
  int handled = 0;
  for (const CmdRec& rec : commands) {
    // Looked up by key for each command, as the photo may have left the comparison since the
    // result was queued or through an earlier command of this batch. Such a result is dropped.
    BRCompareViewItem* item = fItems ? fItems->find(rec.key) : nullptr;
    if (!item) continue;
    ++handled;
    switch (rec.command) {
      case kCmdUnavailable:
        onLoadUnavailableItem(item, rec.second);
        break;
      case kCmdLoadPreview:
        onLoadPreview(item, rec.first, rec.second);
        break;
      case kCmdLoadThumbnail:
        if (item->thumbnailState == 1) {
          bool loaded = false;
          loadThumbnailItem(item, loaded);
        }
        break;
      case kCmdNone:
        break;
    }
  }
  // One update for the batch: of five commands with two for photos no longer compared, handled is
  // 3 and the view is updated once. With none handled it is left alone.
  if (handled > 0) updateCompareViewItems();
  {
    std::lock_guard<std::mutex> lock(fCommandMutex);
    // A command appended after this test is not stranded: queueCommand appends first and then asks
    // for the timer, which starts it again.
    if (fCommands.isEmpty()) fDispatchTimer.stop();
  }
  fDispatching = false;
}

// ---- reloads and releases ----

int BRCompareController::reloadSettings(const QVExploreKey& key) {
  fReloaded.append(key);
  std::lock_guard<std::recursive_mutex> lock(fItemsLock);
  if (BRCompareViewItem* item = fItems ? fItems->find(key) : nullptr) {
    item->reloadPending = true;
    emit startReloadTimerSignal();
  }
  return 0;
}

// Like reloadSettings, but also flags the settings as invalid; onReload clears both flags
// together.
void BRCompareController::invalidatePhotoSettings(const QVExploreKey& key) {
  fInvalidated.append(key);
  std::lock_guard<std::recursive_mutex> lock(fItemsLock);
  if (BRCompareViewItem* item = fItems ? fItems->find(key) : nullptr) {
    item->reloadPending = true;
    item->settingsInvalid = true;
    emit startReloadTimerSignal();
  }
}

void BRCompareController::removeCacheEntry(const QVExploreKey& key) { fRemoved.append(key); }

void BRCompareController::onReload() {
  if (!fActive) return;
  if (ZarvoProgressMgr::sharedInstance()->progressRunning()) {
    // The timer is a single shot, so it has to be started again here, or the marked items would
    // wait for the next request.
    fReloadTimer.start();
    return;
  }
  std::lock_guard<std::recursive_mutex> lock(fItemsLock);
  std::vector<BRCompareViewItem*> sorted;
  if (fItems) fItems->itemsSortedByIndex(sorted);
  for (BRCompareViewItem* item : sorted) {
    if (!item->reloadPending) continue;
    // Cleared before loadItem, so that a request made during the load marks the item again instead
    // of being wiped out afterwards.
    item->reloadPending = false;
    item->settingsInvalid = false;
    // The photo renders again with its new settings, from the bottom of the ladder.
    item->loadToken = 0;
    ++item->generation;
    item->bestQuality = false;
    item->actualPixelsQueued = false;
    item->loadedQuality = BRCompareViewItem::kQualityNone;
    // A failure is logged and the loop goes on to the next photo; 1007 passes without a log entry.
    if (int rc = loadItem(item, true); rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  }
}

// Takes over the caller's reference, from any thread; a null provider is ignored. The Release
// comes later, in releaseStackControllers.
void BRCompareController::addPendingRelease(QVCoreViewDataProvider* provider) {
  if (!provider) return;
  {
    std::lock_guard<std::mutex> lock(fPendingReleaseMutex);
    fPendingRelease.append(provider);
  }
  QMetaObject::invokeMethod(
      this, [this] {
        // A running timer is left alone, so further providers join the batch without delaying the
        // first one's release.
        if (!fReleaseTimer.isActive()) fReleaseTimer.start();
      },
      Qt::AutoConnection);
}

// Called by the timer and also directly by deactivate and shutdown. The list is swapped out first
// because Release may destroy a provider, and an addPendingRelease made from there would deadlock
// on this mutex if it were still held.
void BRCompareController::releaseStackControllers() {
  QList<QVCoreViewDataProvider*> pending;
  {
    std::lock_guard<std::mutex> lock(fPendingReleaseMutex);
    pending.swap(fPendingRelease);
  }
  for (QVCoreViewDataProvider* provider : pending) provider->Release();
}

int BRCompareController::pendingReleaseCount() {
  std::lock_guard<std::mutex> lock(fPendingReleaseMutex);
  return int(fPendingRelease.size());
}

// ---- zoom ----

ZarvoSmallBigSliderWidget* BRCompareController::zoomSlider() const {
  // The bar's zoom slider the compare page shows (the grid's size slider is hidden meanwhile).
  KTZHost* host = fBrowse ? fBrowse->host() : nullptr;
  return host ? host->smoothZoomSliderWidget() : nullptr;
}

// Shows a magnification on the slider, in whole percent with the fraction cut off. With a fit of
// 0.25 and a mag of 0.5 the range is 25 to 400 and the value 50. The range is set before the
// value, since the slider clamps a value to the range it has.
void BRCompareController::updateZoomSliderByMag(float mag) {
  ZarvoSmallBigSliderWidget* slider = zoomSlider();
  if (!slider || !fViewController) return;
  if (!fActive) return;
  // Without the block, setRange and setValue would emit valueChanged, and onZoomSliderMoved would
  // zoom the photos again in answer to a zoom just made.
  const QSignalBlocker block(slider);
  const int minimum = int(fViewController->calcFitMagForMostSelectedLayer() * 100);
  if (slider->minimum() != minimum || slider->maximum() != 400) slider->setRange(minimum, 400);
  slider->setInvertedAppearance(false);
  slider->setValue(int(mag * 100));
  if (HMUtils::startupTraceEnabled()) {
    const QRect box(slider->mapToGlobal(QPoint(0, 0)), slider->size());
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("compare: zoom slider %1 %2 %3 %4 value %5 range %6 %7")
                                             .arg(box.x())
                                             .arg(box.y())
                                             .arg(box.width())
                                             .arg(box.height())
                                             .arg(slider->value())
                                             .arg(slider->minimum())
                                             .arg(slider->maximum()));
  }
}

void BRCompareController::onZoomSliderMoved(int value) {
  if (!fActive || !fViewController) return;
  // The magnification in percent, on the linked photos (the most-selected one alone with the lock off).
  zoomMag(float(value) / 100.0f, false);
}

// The common path of zooming in, out and to fit. None of them knows its final magnification
// beforehand, so the slider is set from the most-selected layer after the zoom; zoomMag can use
// the value it was given.
void BRCompareController::zoomSelected(void (BRCompareViewController::*zoom)(bool), bool animate) {
  if (!fViewController) return;
  (fViewController->*zoom)(animate);
  if (BRCompareViewLayer* layer = fViewController->mostSelectedLayer())
    updateZoomSliderByMag(fViewController->screenMagForLayer(layer));
}

void BRCompareController::zoomInAtCenter(bool animate) { zoomSelected(&BRCompareViewController::zoomInSelectedLayer, animate); }

void BRCompareController::zoomOutAtCenter(bool animate) {
  zoomSelected(&BRCompareViewController::zoomOutSelectedLayer, animate);
}

void BRCompareController::zoomFit(bool animate) { zoomSelected(&BRCompareViewController::zoomToFitSelectedLayer, animate); }

void BRCompareController::zoomMag(float mag, bool animate) {
  if (!fViewController) return;
  fViewController->zoomToMagSelectedLayer(mag, animate);
  updateZoomSliderByMag(mag);
}

// A magnification of 1.0 puts the slider at 100.
void BRCompareController::zoomActualPixels(bool animate) { zoomMag(1.0f, animate); }

// The signal carries mag as it came in, while the slider reads the most-selected layer afresh.
// Sharper previews are asked for last, when the new magnification is in place.
void BRCompareController::onZoomChanged(float mag) {
  emit zoomMagChanged(mag);
  if (BRCompareViewLayer* layer = fViewController ? fViewController->mostSelectedLayer() : nullptr)
    updateZoomSliderByMag(fViewController->screenMagForLayer(layer));
  emit titleChanged();
  requestSharperWhereNeeded();
}

void BRCompareController::zoomWasUpdated() { emit titleChanged(); }

// Rounds where the slider cuts off: a magnification of 0.678 reads @68% here and 67 on the slider.
// Empty when no layer is most selected.
QString BRCompareController::aspectSuffix() const {
  BRCompareViewLayer* layer = fViewController ? fViewController->mostSelectedLayer() : nullptr;
  if (!layer) return {};
  return tr("@") + QString::number(double(fViewController->screenMagForLayer(layer)) * 100, 'f', 0) + tr("%");
}

// ---- input ----

void BRCompareController::onMouseRelease(QMouseEvent* event) {
  // Held through the whole click, so the sorted pointers stay valid until the key has been used.
  std::lock_guard<std::recursive_mutex> lock(fItemsLock);
  if (!fActive || !fViewController || !fIterator || !fView) return;
  const QPointF at(std::round(event->position().x()), std::round(event->position().y()));
  const int index = fViewController->indexForPoint(fView->pointToPix(at));
  std::vector<BRCompareViewItem*> sorted;
  if (fItems) fItems->itemsSortedByIndex(sorted);
  // The layer's index is used as a position in the sorted items. A click beside the photos, or a
  // layout with more places than items, ends here.
  if (index < 0 || index >= int(sorted.size())) return;
  const QVExploreKey before = currentKey();
  fIterator->selectBrowseItem(sorted[size_t(index)]->key, false, kQVSelectionStateMostSelected);
  // A click on the photo that is already current does not start another selection change from
  // here.
  if (currentKey() != before) selectionChange();
}

// The clicked photo is made the current one before the detail view is pushed. A double click
// beside the photos still opens the detail view, with the selection as it was.
void BRCompareController::onMouseDoubleClick(QMouseEvent* event) {
  if (!fBrowse) return;
  onMouseRelease(event);
  fBrowse->pushActiveView(ZarvoViewModeWidget::DetailMode);
}

// At most one mask is shown after switching on: with peaking on, passing true turns it off, while
// passing false leaves it as it is. enableFocusPeakingMask mirrors this.
void BRCompareController::enableClippingMask(bool on) {
  if (!fViewController) return;
  fViewController->focusPeakingEnabled = fViewController->focusPeakingEnabled && !on;
  fViewController->clippingMaskEnabled = on;
  fViewController->applyMasks();
}

void BRCompareController::enableFocusPeakingMask(bool on) {
  if (!fViewController) return;
  fViewController->clippingMaskEnabled = fViewController->clippingMaskEnabled && !on;
  fViewController->focusPeakingEnabled = on;
  fViewController->applyMasks();
}

// Only J acts on the press; the arrow keys wait for onKeyRelease. The keypad flag is masked out
// before comparing, and J with a modifier other than Shift alone does nothing here.
void BRCompareController::onKeyPress(QKeyEvent* event) {
  if (!fActive || !fViewController) return;
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_J && !event->isAutoRepeat()) {
    if (mods == Qt::NoModifier) {
      fViewController->clippingMaskEnabled = true;
      fViewController->focusPeakingEnabled = false;
      fViewController->applyMasks();
    } else if (mods == Qt::ShiftModifier) {
      fViewController->clippingMaskEnabled = false;
      fViewController->focusPeakingEnabled = true;
      fViewController->applyMasks();
    }
  }
}

void BRCompareController::onKeyRelease(QKeyEvent* event) {
  if (!fActive) return;
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  switch (event->key()) {
    case Qt::Key_J:
      // A key held down also sends releases marked as auto-repeat; acting on them would take the
      // mask off while J is still down.
      if (event->isAutoRepeat()) break;
      if (mods == Qt::ShiftModifier)
        enableFocusPeakingMask(false);
      else
        enableClippingMask(false);
      break;
    case Qt::Key_Left:
      // Shift hands the arrow to the filmstrip. Without a filmstrip Shift+Left moves the selection
      // like a plain Left, and Right works the same way.
      if ((mods & Qt::ShiftModifier) && fFilmstrip)
        fFilmstrip->handleLeftArrow();
      else if (fIterator)
        fIterator->selectPreviousBrowseItem();
      break;
    case Qt::Key_Right:
      if ((mods & Qt::ShiftModifier) && fFilmstrip)
        fFilmstrip->handleRightArrow();
      else if (fIterator)
        fIterator->selectNextBrowseItem();
      break;
    case Qt::Key_Up:
      // One keystroke acts once, on its release.
      if ((mods & Qt::ControlModifier) && fBrowse)
        fBrowse->jumpToParentDir();
      else if (fIterator)
        fIterator->selectUpBrowseItem();
      break;
    case Qt::Key_Down:
      if (fIterator) fIterator->selectDownBrowseItem();
      break;
    default:
      break;
  }
}

// The three cursor setters each use a changer of their own for the one call; the controller keeps
// no record of which cursor was asked for.
void BRCompareController::setZoomCursor() {
  HMCursorChanger changer;
  changer.init(fView);
  changer.setZoomInCursor();
}

void BRCompareController::setPanCursor() {
  HMCursorChanger changer;
  changer.init(fView);
  changer.setPanCursor();
}

void BRCompareController::setArrowCursor() {
  HMCursorChanger changer;
  changer.init(fView);
  changer.setArrowCursor();
}
