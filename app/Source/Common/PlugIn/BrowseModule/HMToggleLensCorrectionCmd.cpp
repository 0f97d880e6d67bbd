// The lens-correction switch: the catalogue's raw previews forgotten, then the browser cache.
#include "HMToggleLensCorrectionCmd.h"

#include <QApplication>
#include <QCoreApplication>

#include "BRController.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "PCEditDocsLog.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVPreviewSvc.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoProgressMgr.h"

// Drops the cached previews of raw photos on a worker thread while the caller waits behind a modal
// progress window, then empties the browser cache back on the caller's thread. The caller
// publishes the controller and zeroed counters under fRunLock, starts the thread, and reads the
// result under the same lock after the wait. Failures in the search or on single items go to the
// log and do not change the result. The destructor waits because a QThread must not be destroyed
// while it runs.
HMToggleLensCorrectionCmd::~HMToggleLensCorrectionCmd() { wait(); }

int HMToggleLensCorrectionCmd::toggle(bool applyLensCorrection) {
  sToggles.push_back(applyLensCorrection);
  const int result = execute();
  BRPlugin* module = BRPlugin::sharedInstance();
  BRController* controller = module ? module->browseController() : nullptr;
  BRModelAdaptor* model = controller ? controller->browseModel() : nullptr;
  if (model && model->cache()) {
    // Queued work is cleared before the contents, so that it is gone when the cache is emptied.
    model->cache()->clearQueue(true);
    // The controller's own clearing of its browser cache, which also redraws the grid.
    controller->onClearRamCache();
  }
  return result;
}

int HMToggleLensCorrectionCmd::execute() {
  {
    // Held for this block only: run() keeps the same mutex for its whole length, so holding it
    // across wait() would block both threads for ever.
    std::lock_guard<std::mutex> publish(fRunLock);
    fResult = 0;
    fDropped = 0;
    // The browse controller, looked up here: the module is made on the user-interface thread only.
    BRPlugin* module = BRPlugin::existingInstance();
    fController = module ? module->browseController() : nullptr;
  }
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  progress->setTitle(QCoreApplication::translate("HMToggleLensCorrectionCmd", "Updating Raw Corrections"));
  const int handle = progress->beginProgress(QApplication::activeWindow(), 0);
  progress->setCancelVisible(false);
  progress->setCancelEnabled(false);
  start(QThread::InheritPriority);
  progress->runProgress(handle);
  progress->endProgress(handle);
  wait();
  std::lock_guard<std::mutex> done(fRunLock);
  return fResult;
}

void HMToggleLensCorrectionCmd::run() {
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  // The progress ends whichever way the run leaves: the modal run is never left waiting.
  struct End {
    ZarvoProgressMgr* progress;
    ~End() { progress->endProgress(0); }
  } end{progress};
  // Declared after the progress guard and therefore unlocked before it: destructors run in reverse
  // order, so the modal run ends with the lock already free.
  std::lock_guard<std::mutex> run(fRunLock);
  QVProgressRef current = progress->copyCurrentProgress();
  struct Release {
    QVProgressRef progress;
    ~Release() {
      if (progress) QVProgressRelease(progress);
    }
  } release{current};
  progress->beginStage(1, QCoreApplication::translate("HMToggleLensCorrectionCmd", "Finding Photos"), 2);
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return;
  // Raw photos and their versions.
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  node->leftParams().setTypes({kExploreItemPhoto, kExploreItemVersion}, kSearchOpIs);
  node->leftParams().setFileType(1, kSearchOpIs);
  QVExploreResultView* found = nullptr;
  const int err = catalogue->searchAdvancedSync(node.get(), nullptr, &found);
  // Taken over before the error check, so that both the early return and the normal end let go of
  // the view.
  QVRef<QVExploreResultView> view(found);
  if (err != 0 || !view) {
    PC_LOG_FAILURE(err);
    return;
  }
  const int count = view->count();
  progress->beginStage(2, QCoreApplication::translate("HMToggleLensCorrectionCmd", "Removing Cached Entries"), count);
  BRController* controller = fController.data();
  QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
  for (int i = 0; i < count; ++i) {
    QVExploreBaseItem* read = nullptr;
    const int readErr = view->itemAtCopy(i, 0, &read);
    QVRef<QVExploreBaseItem> item(read);
    if (readErr != 0 || !item) {
      PC_LOG_FAILURE(readErr);
      // One unreadable item is logged and passed over; it is not counted in fDropped.
      continue;
    }
    if (controller) controller->removePhotoFromDiskCache(item->key());
    if (previews) previews->removePreview(item->key());
    ++fDropped;
    // With 250 items the progress moves at 0, 100 and 200; a skipped item at such an index skips
    // its update too.
    if (i % 100 == 0) QVProgressDoProgressUpdateStage(current, i);
  }
}
