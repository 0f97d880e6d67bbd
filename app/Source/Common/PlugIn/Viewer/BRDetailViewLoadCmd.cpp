// The load command: the busy state, the hand-over to the build thread, the progress window or
// the wait, the build in the background, and the bounded shutdown.
#include "BRDetailViewLoadCmd.h"

#include <CoreFoundation/CoreFoundation.h>

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <vector>

#include "BRDetailViewLoadThread.h"
#include "PCStackDocCtrlr.h"
#include "QVDoc.h"
#include "QVDocRawData.h"
#include "QVLog.h"
#include "ZarvoMainWindow.h"
#include "ZarvoProgressMgr.h"

namespace {
// Workers a shutdown left behind in a build that did not end: kept reachable, never deleted
// while they may still run.
std::mutex sLeftBehindLock;
std::vector<BRDetailViewLoadThread*> sLeftBehind;
}  // namespace

BRDetailViewLoadCmd::BRDetailViewLoadCmd() = default;

BRDetailViewLoadCmd::~BRDetailViewLoadCmd() { shutdown(); }

// Does nothing while a worker exists, so a repeated call neither leaks a thread nor starts a
// second one. After shutdown() has cleared fWorker, another call starts a fresh worker.
int BRDetailViewLoadCmd::initialize() {
  std::lock_guard<std::mutex> hold(fWorkerLock);
  if (fWorker || fContext) return 0;
  // The worker signals a load() that waits without a progress window through this lock and
  // condition; jobs with whenBuilt never touch them.
  fWorker = new BRDetailViewLoadThread(nullptr, &fDoneLock, &fDoneCondition);
  fWorker->start(QThread::InheritPriority);
  return 0;
}

// The flag changes under the lock, so a waiter cannot test it and then miss the wake-up. Callers
// of both tryTakeBusy() and blockUntilReady() may be asleep here, hence notify_all().
void BRDetailViewLoadCmd::BusyState::release() {
  std::lock_guard<std::mutex> hold(lock);
  busy = false;
  condition.notify_all();
}

bool BRDetailViewLoadCmd::tryTakeBusy() {
  std::unique_lock<std::mutex> hold(fBusy->lock);
  // The predicate is tested before any sleep: a free state is taken at once, and only a held one
  // costs the millisecond. If it is freed after 0.5 ms the call still succeeds.
  if (!fBusy->condition.wait_for(hold, std::chrono::milliseconds(1), [this] { return !fBusy->busy; })) return false;
  // Set under the same hold as the test, so two callers can never both take the state.
  fBusy->busy = true;
  return true;
}

void BRDetailViewLoadCmd::releaseBusy() { fBusy->release(); }

// On 0 the caller owns the busy state and must see it released on every path, either by itself or
// through the job's whenBuilt. On any other code it owns nothing.
int BRDetailViewLoadCmd::takeBusyWithWorker() {
  if (!tryTakeBusy()) return 1066;
  if (fWorker) return 0;
  releaseBusy();
  return 1026;
}

bool BRDetailViewLoadCmd::busy() const {
  std::lock_guard<std::mutex> hold(fBusy->lock);
  return fBusy->busy;
}

// Either raw data or a preview is enough to build from; nothingToBuild is set only when both are
// missing, and then the code is still 0. Callers therefore have to test the flag as well as the
// code. A 1007 is passed on without a log entry.
int BRDetailViewLoadCmd::checkDocument(QVDocRef doc, bool& nothingToBuild) {
  nothingToBuild = false;
  if (!doc) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  QVDocRawDataRef raw = nullptr;
  if (const int rc = QVDocGetRawData(doc, &raw)) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  nothingToBuild = !raw && !QVDocGetBestPreview(doc);
  return 0;
}

int BRDetailViewLoadCmd::load(QVDocRef doc, bool fullSize, CFDataRef settings, const _QVSize& size,
                              QVImageFormatLensDataRef lensData, bool showProgress, const QVExploreKey& key,
                              PCStackDocCtrlr*& ctrlr, const QString& path) {
  ctrlr = nullptr;
  bool nothing = false;
  if (const int rc = checkDocument(doc, nothing)) return rc;
  if (nothing) return 0;
  if (const int rc = takeBusyWithWorker()) return rc;
  ZarvoProgressMgr* manager = showProgress ? ZarvoProgressMgr::sharedInstance() : nullptr;
  int progressID = 0;
  if (manager) {
    // The busy state was already taken above, so it has to be given back before refusing, or every
    // later build would get 1066.
    if (manager->progressRunning()) {
      releaseBusy();
      QVLogEvent(1066, __FILE__, __LINE__);
      return 1066;
    }
    progressID = manager->beginProgress(ZarvoMainWindow::activeWindow(), 0);
    manager->setCancelEnabled(false);
    manager->setCancelVisible(false);
  }
  // The request lives on this stack and only borrows the document, settings and lens data. That
  // holds because this method does not return before the worker is finished with the job.
  BRDetailViewLoadThread::LoadParams job;
  job.document = doc;
  job.settings = settings;
  job.fullSize = fullSize;
  job.progress = manager;
  job.size = size;
  job.lensData = lensData;
  job.progressID = progressID;
  job.key = key;
  job.path = path;
  job.cancel = QVProgressCreate();
  if (!fWorker->setJob(&job)) {
    // Stopped (a shutdown ran inside the progress window's loop): nothing was built.
    if (manager) manager->endProgress(progressID);
    QVProgressRelease(job.cancel);
    releaseBusy();
    return 1026;
  }
  // Both branches wait for the worker's finish(): with a manager it ends the progress run, which
  // lets this call return; without one it sets job.ended under fDoneLock. The predicate covers a
  // build that ended before the wait began.
  if (manager) {
    manager->runProgressIndeterminate(QCoreApplication::translate("BRDetailViewLoadCmd", "Loading Photo"), progressID);
  } else {
    std::unique_lock<std::mutex> lock(fDoneLock);
    fDoneCondition.wait(lock, [&job] { return job.ended; });
  }
  // A failed build leaves done false and ctrlr null. The worker is tested again because a shutdown
  // may have cleared it while the progress window ran its loop.
  if (job.done && fWorker) ctrlr = fWorker->takeBuilt();
  if (manager) manager->endProgress(progressID);
  QVProgressRelease(job.cancel);
  // Comes after takeBuilt() on purpose: the next build replaces the worker's stored controller and
  // releases the old one, so it must not start before this result is taken.
  releaseBusy();
  return 0;
}

int BRDetailViewLoadCmd::loadInBackground(QVDocRef doc, bool fullSize, CFDataRef settings, const _QVSize& size,
                                          QVImageFormatLensDataRef lensData, const QVExploreKey& key,
                                          std::function<void(int result, PCStackDocCtrlr* ctrlr)> whenBuilt,
                                          const QString& path) {
  bool nothing = false;
  if (const int rc = checkDocument(doc, nothing)) return rc;
  if (nothing) return 0;
  if (const int rc = takeBusyWithWorker()) return rc;
  auto* job = new BRDetailViewLoadThread::LoadParams();
  // The caller may be gone before the build starts, so the request holds its own references to the
  // document, settings and lens data. The worker's finish() drops them and deletes the job.
  job->document = QVDocRetain(doc);
  job->settings = settings ? CFDataRef(CFRetain(settings)) : nullptr;
  job->fullSize = fullSize;
  job->size = size;
  job->lensData = lensData;
  QVImageFormatRetainLensCorrectionData(lensData);
  job->key = key;
  job->path = path;
  job->cancel = QVProgressCreate();
  // The busy state ends with the build, on the worker, after the callee had the result.
  job->whenBuilt = [busy = fBusy, whenBuilt = std::move(whenBuilt)](int result, PCStackDocCtrlr* built) {
    if (whenBuilt)
      whenBuilt(result, built);
    else if (built)
      built->Release();
    busy->release();
  };
  // A refused job never reaches finish(), so everything taken above is undone here. whenBuilt will
  // not run either, which is why the busy state is released directly.
  if (!fWorker->setJob(job)) {
    QVDocRelease(job->document);
    if (job->settings) CFRelease(job->settings);
    QVImageFormatReleaseLensCorrectionData(job->lensData);
    QVProgressRelease(job->cancel);
    delete job;
    releaseBusy();
    return 1026;
  }
  return 0;
}

int BRDetailViewLoadCmd::runInBackground(std::function<void()> task) {
  // An empty task would also be read as a build without a document, so it ends here, before the
  // busy state is taken.
  if (!task) return 0;
  if (const int rc = takeBusyWithWorker()) return rc;
  auto* job = new BRDetailViewLoadThread::LoadParams();
  job->task = std::move(task);
  job->whenBuilt = [busy = fBusy](int, PCStackDocCtrlr*) { busy->release(); };
  if (!fWorker->setJob(job)) {
    delete job;
    releaseBusy();
    return 1026;
  }
  return 0;
}

// Only waits, without taking the state: another build may start before the caller acts on the
// return.
int BRDetailViewLoadCmd::blockUntilReady() {
  std::unique_lock<std::mutex> hold(fBusy->lock);
  fBusy->condition.wait(hold, [this] { return !fBusy->busy; });
  return 0;
}

void BRDetailViewLoadCmd::shutdown() {
  BRDetailViewLoadThread* worker = nullptr;
  {
    // Taking the pointer out under the lock makes one call the owner of the worker; a later call
    // finds null and skips the stop. The lock is dropped before the wait, which can last up to
    // kShutdownWaitMs.
    std::lock_guard<std::mutex> hold(fWorkerLock);
    worker = fWorker;
    fWorker = nullptr;
  }
  if (worker) {
    // Stops the loop and cancels the job in hand first, so the bounded wait that follows has a
    // chance to succeed. Deletion is allowed only after waitFinished() has joined the thread.
    worker->shutdown();
    if (worker->waitFinished(kShutdownWaitMs)) {
      delete worker;
    } else {
      // A build that does not end keeps its objects: the thread is left to finish by itself.
      QVLogUTF8("BRDetailViewLoadCmd: a build did not end within %d ms; its thread is left behind.\n",
                kShutdownWaitMs);
      std::lock_guard<std::mutex> hold(sLeftBehindLock);
      sLeftBehind.push_back(worker);
    }
  }
  teardownOpenGL();
}

int BRDetailViewLoadCmd::initializeOpenGL() {
  // The views draw with the processor: no context is made (one line per run).
  static std::once_flag once;
  std::call_once(once, [] { QVLogUTF8("BRDetailViewLoadCmd: no shared OpenGL context; the views are raster.\n"); });
  QVLogEvent(1002, __FILE__, __LINE__);
  return 1002;
}

void BRDetailViewLoadCmd::teardownOpenGL() {
  fContext = nullptr;
  fSurface = nullptr;
}
