// The single-photo view's loader: its queue of fit requests run by a thread that sleeps until the
// earliest is due, the service jobs it makes, and the results it passes on.
#include "BRDetailViewLoader.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <limits>

#include "BRDetailViewTrace.h"
#include "BRQueuedJobs.h"
#include "HMUtils.h"
#include "IDetailViewLoaderListener.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcParams.h"
#include "QVPreviewSvcRunnable.h"
#include "QVProcess.h"

// Loads pictures for one photo view through the preview service and passes the results to a
// listener. Fit requests go into a queue first; a thread sleeps until one is due and only then
// makes the service job, while 100 % and embedded requests make theirs at once on the caller's
// thread. Three tables or slots, each with its own lock, remember the job number per kind, with
// kBRJobQueueing standing in until the service has given one. This ID marks the jobs, and
// previewReady() recognises its own results by it. activate() has to run before queued fit
// requests are served, and deactivate() stops the thread before it clears the jobs.
const QString BRDetailViewLoader::kDetailView2ID = QStringLiteral("DV2");

namespace {
int64_t NowMs() { return QDateTime::currentMSecsSinceEpoch(); }
bool IsSync(const QVExploreKey& key) { return key.origin() == QVExploreKey::kOriginSync; }

// Whether a result ends the 100 % job: its number, or while it is queued a full-size result of
// its photo.
bool EndsComposite(int64_t composite, const QVExploreKey& compositeKey, const QVPreviewSvcInfo& info) {
  // No 100 % job is tracked, so no result can end one; without this test a result numbered 0 would
  // match.
  if (composite == 0) return false;
  // While queueJob() has not returned, the job number is unknown, so the result is matched by
  // photo and by the full-size flag instead. Once the number is stored, only that number counts.
  if (composite == kBRJobQueueing)
    return info.key == compositeKey && info.params && (info.params->fFlags & BRDetailViewLoader::kFlagsFullSize);
  return info.jobNumber == composite;
}
}  // namespace

// The service reference taken here is held until the destructor. Without a service the object
// still works as a queue, but the load methods return 1026.
BRDetailViewLoader::BRDetailViewLoader(std::function<bool()> fastMode)
    : IPreviewSvcListener(QStringLiteral("BRDetailViewLoader")), fFastMode(std::move(fastMode)) {
  fPreviewSvc = QVPreviewSvc::sharedInstanceAddRef();
  if (fPreviewSvc) fClientID = fPreviewSvc->addListener(this);
}

// The thread is joined before the service is let go, because the loop uses fPreviewSvc. fRunning
// changes under fQueueLock: the loop tests it under that lock before sleeping, so the wake-up
// cannot fall between its test and its wait.
BRDetailViewLoader::~BRDetailViewLoader() {
  {
    std::unique_lock<std::mutex> hold(fQueueLock);
    fRunning.store(false);
    fQueueChanged.notify_all();
  }
  if (fThread.joinable()) fThread.join();  // the loop never blocks in the service: one pass at most
  if (fPreviewSvc) {
    fPreviewSvc->removeListener(this);
    fPreviewSvc->Release();
  }
}

// The switch is tested only here, so callers build their text even when logging is off.
void BRDetailViewLoader::log(const QString& text) const {
  if (fLogging) HMUtils::QVLogQString(text);
}

// A resolver, when set, replaces the service lookup entirely. Without either, the path stays
// empty, which loadFitImpl() and loadActualPixels() answer with 1002.
QVQtPath BRDetailViewLoader::pathOf(const QVExploreKey& key) const {
  if (fResolve) return fResolve(key);
  QVExploreService* service = QVExploreService::sharedInstance();
  QVQtPath path;
  if (service) service->pathFromKey(key, &path);
  return path;
}

// Starts the loop, or revives one that a timed-out deactivate() left running: setting fRunning
// again is enough for it to carry on. Clearing fLastCurrent and setting fJustActivated makes the
// next current fit request due at once.
void BRDetailViewLoader::activate() {
  {
    std::unique_lock<std::mutex> hold(fQueueLock);
    fJustActivated = true;
    fLastCurrent = QVExploreKey();
    fRunning.store(true);
    if (fThread.joinable() && !fLoopEnded) return;  // a loop that did not end yet goes on
    fLoopEnded = false;
  }
  // A loop that has ended leaves its thread joinable, and assigning to a joinable std::thread
  // terminates the program, so it is joined first.
  if (fThread.joinable()) fThread.join();
  fThread = std::thread([this] { run(); });
}

bool BRDetailViewLoader::loopRunning() const {
  std::unique_lock<std::mutex> hold(fQueueLock);
  return !fLoopEnded;
}

// The order matters: first the loop is stopped and its queue emptied, so that it makes no new
// jobs, then the service drops this client's work, and last the job tables are forgotten.
void BRDetailViewLoader::deactivate() {
  fActualPixelsCounter.store(0);
  bool ended = true;
  {
    std::unique_lock<std::mutex> hold(fQueueLock);
    fRunning.store(false);
    fPending.clear();
    fQueueChanged.notify_all();
    // Bounded: the loop never blocks inside the service, so it ends within one pass.
    ended = fQueueChanged.wait_for(hold, std::chrono::milliseconds(kDeactivateWaitMs), [this] { return fLoopEnded; });
  }
  // After a timeout the thread is not joined here, as that would block without limit. It stays
  // joinable for the next activate() or the destructor.
  if (ended && fThread.joinable()) fThread.join();
  if (!ended) {
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true))
      HMUtils::QVLogQString(QStringLiteral("BRDetailViewLoader(%1)::deactivate() the loop did not end within %2 ms")
                                .arg(fName)
                                .arg(kDeactivateWaitMs));
  }
  if (fPreviewSvc && fClientID != -1) fPreviewSvc->clearProcessingByClient(fClientID, {});
  {
    std::unique_lock<std::mutex> hold(fEmbeddedLock);
    fEmbeddedJobs.clear();
  }
  {
    std::unique_lock<std::mutex> hold(fFitLock);
    fFitJobs.clear();
  }
  {
    std::unique_lock<std::mutex> hold(fCompositeLock);
    fCompositeJob = 0;
    fCompositeKey = QVExploreKey();
  }
}

// Only queues the request; run() hands it to loadFitImpl() when its delay is over, so 0 here does
// not mean that a job exists.
int BRDetailViewLoader::loadFit(const QVExploreKey& key, QSize size, bool accurate, bool current, bool& corrupt) {
  corrupt = false;
  if (!key.isValid()) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  // A new current photo makes all fit requests still waiting pointless, including those for
  // neighbours, so a caller should queue the current one first. It runs before fQueueLock is
  // taken, since clearQueuedEntries() takes that same non-recursive lock.
  if (current) clearQueuedEntries(_PhotoLoad::kFit);
  _PhotoLoad load;
  load.key = key;
  load.size = size;
  load.current = current;
  load.queuedAt = NowMs();
  load.delay = fFitDelay;
  // A synced photo never gets the accurate rendering, whatever the caller asked for.
  load.accurate = accurate && !IsSync(key);
  std::unique_lock<std::mutex> hold(fQueueLock);
  if (current) {
    // A deliberate open (right after activation, or after a pause in stepping) waits for nothing;
    // quick steps keep the delay, so photos only passed over get no job.
    const bool changed = key != fLastCurrent;
    // With a delay of 200 ms: a change at 1000 and the next at 1100 are 100 ms apart, so the
    // second keeps its delay; one at 1400 comes 300 ms later and is due at once. A repeated
    // request for the same photo does not count as a change and does not move the time.
    if (fJustActivated || (changed && load.queuedAt - fLastCurrentChange >= fFitDelay)) load.delay = 0;
    if (changed) {
      fLastCurrent = key;
      fLastCurrentChange = load.queuedAt;
    }
    fJustActivated = false;
  }
  // When compare() accepts a waiting entry, the new request is dropped with 0, and the entry keeps
  // its own size, due time and accuracy.
  for (const _PhotoLoad& pending : fPending)
    if (pending.key.compare(key)) return 0;
  fPending.append(load);
  // A wake-up is needed only if this request is due before the sleeper would wake by itself. A
  // loop that is awake scans the queue again before it sleeps.
  if (fLoopAsleep && load.queuedAt + load.delay < fLoopWakesAt) fQueueChanged.notify_all();
  return 0;
}

int BRDetailViewLoader::clearQueuedEntries(_PhotoLoad::_Type type) {
  int removed = 0;
  {
    std::unique_lock<std::mutex> hold(fQueueLock);
    // Runs backwards so that removing an entry does not shift those still to be visited.
    for (int i = int(fPending.size()) - 1; i >= 0; --i)
      if (fPending[i].type == type) {
        fPending.removeAt(i);
        ++removed;
      }
  }
  if (removed > 0) log(QStringLiteral("BRDetailViewLoader(%1)::clearQueuedEntries() removing %2 photos.").arg(fName).arg(removed));
  return 0;
}

// Each pass moves the due requests out under the lock and then works on them without it, so
// loadFit() is not held up by service calls. The stop is noticed at the top of a pass and between
// two requests.
void BRDetailViewLoader::run() {
  QList<_PhotoLoad> due;
  for (;;) {
    due.clear();
    {
      std::unique_lock<std::mutex> hold(fQueueLock);
      if (!fRunning.load()) {
        // Set and announced under the lock as the loop's last act; deactivate() waits for it and
        // activate() reads it to decide whether a new thread is needed.
        fLoopEnded = true;
        fQueueChanged.notify_all();
        return;
      }
      const int64_t now = NowMs();
      int64_t earliest = -1;
      // The queue is walked from the back so removals are harmless, and prepending restores the
      // order in which the requests came. An entry queued at 900 with a delay of 250 is due at
      // 1150: at 1000 it stays and sets earliest to 1150.
      for (int i = int(fPending.size()) - 1; i >= 0; --i) {
        const _PhotoLoad& load = fPending[i];
        const int64_t at = load.queuedAt + load.delay;
        if (now >= at) {
          if (load.type == _PhotoLoad::kFit) due.prepend(load);
          fPending.removeAt(i);
        } else if (earliest < 0 || at < earliest) {
          earliest = at;
        }
      }
      if (due.isEmpty()) {
        // Asleep until the earliest request is due, one due sooner arrives or the loop stops.
        fLoopAsleep = true;
        // With nothing queued the wake time is the largest value, so any new request counts as
        // sooner. Otherwise it is at least one millisecond ahead, which keeps the wait from being
        // zero.
        fLoopWakesAt = earliest < 0 ? std::numeric_limits<int64_t>::max() : std::max<int64_t>(now + 1, earliest);
        if (earliest < 0)
          fQueueChanged.wait(hold);
        else
          fQueueChanged.wait_for(hold, std::chrono::milliseconds(fLoopWakesAt - now));
        fLoopAsleep = false;
        fWakes.fetch_add(1);
        // Any wake-up, even a spurious one, leads to a full new scan, so the wait needs no
        // predicate.
        continue;
      }
    }
    for (const _PhotoLoad& load : due) {
      // A deactivate() during the batch drops the rest of it, as these requests have already left
      // fPending.
      if (!fRunning.load()) break;
      bool corrupt = false;
      (void)loadFitImpl(load.key, load.size, load.current, load.accurate, corrupt);
    }
  }
}

// Turns a due request into a service job, or raises or lowers the priority of the job the photo
// already has. It runs on the loop's thread.
int BRDetailViewLoader::loadFitImpl(const QVExploreKey& key, QSize size, bool current, bool accurate, bool& corrupt) {
  corrupt = false;
  if (!key.isValid()) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  if (!fPreviewSvc) return 1026;
  const int priority = kBasePriority + (current ? kCurrentBoost : 0);
  // The shown photo's fit stops any 100 % render in progress.
  if (current) cancelCurrentCompositeJob();
  {
    std::unique_lock<std::mutex> hold(fFitLock);
    auto it = fFitJobs.constFind(key);
    // One fit job per photo. While that job is still being queued it has no number to address, so
    // it is left alone; otherwise only its priority changes, and the requested size and accuracy
    // are not applied to it. A 1016 from the service counts as success.
    if (it != fFitJobs.constEnd()) {
      if (it.value() == kBRJobQueueing) return 0;
      const int rc = fPreviewSvc->setJobPriority(it.value(), priority);
      log(QStringLiteral("BRDetailViewLoader(%1)::loadFitImpl(%2) job ID: %3 change priority to %4")
              .arg(fName, key.show())
              .arg(it.value())
              .arg(priority));
      return rc == 1016 ? 0 : rc;
    }
  }
  const QVQtPath path = pathOf(key);
  if (path.path().isEmpty()) {
    QVLogEvent(1002, __FILE__, __LINE__);
    return 1002;
  }
  const bool raw = !IsSync(key) && path.isRawPhoto();
  const bool rawQuality = accurate;
  QVRef<QVPreviewSvcParams> params(new QVPreviewSvcParams(path));
  params->fKey = key;
  // All processors are used only for the shown raw photo at accurate quality; any other fit gets a
  // single thread, so background fits do not crowd it out.
  params->fRenderThreads = current && raw && rawQuality ? QVProcessGetNumProcessors() : 1;
  params->fUserRequestID = kDetailView2ID;
  params->fClientID = fClientID;
  params->fClientName = QStringLiteral("BRDetailViewLoader");
  params->setPriority(priority);
  // fetch_add() returns the old value, so adding 1 gives the counter's new one: from 7, the job
  // gets 8 and the counter holds 8. previewReady() treats a result as the latest while the two are
  // still equal.
  params->fSerial = fRequestSerial.fetch_add(1) + 1;
  params->fSize = size;
  params->fFlags = raw && rawQuality ? kFlagsRawProxyFit : kFlagsFit;
  {
    std::unique_lock<std::mutex> hold(fFitLock);
    // The marker goes in before queueJob(), since the result may reach previewReady() and remove
    // the entry before the call returns. It also stops a second job for the photo meanwhile.
    fFitJobs.insert(key, kBRJobQueueing);
  }
  const int rc = fPreviewSvc->queueJob(params.get());
  // A failed call hands over 0 instead of a job number. The return value tells whether to move the
  // job forward below.
  const bool entered = BREnterQueuedJob(fFitLock, fFitJobs, key, rc == 0 ? params->fJobNumber : 0);
  if (rc == 0 && params->fJobNumber != 0) {
    // The shown photo goes before the grid's queued jobs of the same priority (its preflight);
    // the grid keeps its client running, since the filmstrip's pictures come through it too.
    if (current && entered) fPreviewSvc->reorderJobsByKey({key});
    log(QStringLiteral("BRDetailViewLoader(%1)::loadFitImpl(%2) job ID: %3 current: %4 file: %5")
            .arg(fName, key.show())
            .arg(params->fJobNumber)
            .arg(current ? QStringLiteral("Yes") : QStringLiteral("No"), path.filename()));
  }
  if (BRDetailViewTrace::on() && rc == 0)
    BRDetailViewTrace::line(QStringLiteral("queueJobLoadFit %1 priority %2").arg(path.path()).arg(priority));
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  return rc;
}

// Keeps at most one tracked 100 % job: a request for the same photo returns 0 and leaves it
// running, one for another photo cancels it first. It queues at once, without the delay of the fit
// requests.
int BRDetailViewLoader::loadActualPixels(const QVExploreKey& key, bool& corrupt) {
  corrupt = false;
  if (!key.isValid()) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  if (!fPreviewSvc) return 1026;
  log(QStringLiteral("BRDetailViewLoader(%1)::loadActualPixels(%2)").arg(fName, key.show()));
  {
    std::unique_lock<std::mutex> hold(fCompositeLock);
    if (fCompositeJob != 0 && fCompositeKey == key) {
      log(QStringLiteral("BRDetailViewLoader:loadActualPixels() job is already running."));
      return 0;
    }
  }
  cancelCurrentCompositeJob();
  const QVQtPath path = pathOf(key);
  if (path.path().isEmpty()) {
    QVLogEvent(1002, __FILE__, __LINE__);
    return 1002;
  }
  QVRef<QVPreviewSvcParams> params(new QVPreviewSvcParams(path));
  params->fKey = key;
  params->fRenderThreads = QVProcessGetNumProcessors();
  params->fUserRequestID = kDetailView2ID;
  params->fClientID = fClientID;
  params->fClientName = QStringLiteral("BRDetailViewLoader");
  // Each request ranks one above the one before, kActualPixelsBase + 1, then + 2, so the newest
  // goes first. deactivate() starts the count again.
  params->setPriority(kActualPixelsBase + fActualPixelsCounter.fetch_add(1) + 1);
  params->fSerial = fRequestSerial.fetch_add(1) + 1;
  params->fFlags = kFlagsFullSize;
  {
    // The slot is marked before queueJob() so that a result or a cancel arriving during the call
    // can clear it; the lock is not held across the call.
    std::unique_lock<std::mutex> hold(fCompositeLock);
    fCompositeJob = kBRJobQueueing;
    fCompositeKey = key;
  }
  const int rc = fPreviewSvc->queueJob(params.get());
  {
    std::unique_lock<std::mutex> hold(fCompositeLock);
    // Still queueing: the job runs (it did not end or give way meanwhile).
    if (fCompositeJob == kBRJobQueueing && fCompositeKey == key) {
      fCompositeJob = rc == 0 && params->fJobNumber > 0 ? params->fJobNumber : 0;
      if (fCompositeJob == 0) fCompositeKey = QVExploreKey();
    }
  }
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  log(QStringLiteral("BRDetailViewLoader:loadActualPixels() job queued: %1").arg(params->isStarted() ? "true" : "false"));
  return 0;
}

// Queues a fit job over a cache entry made for the photo, at most one per photo in fEmbeddedJobs.
// A photo already in that table returns 0 without a new job.
int BRDetailViewLoader::loadEmbeddedJpeg(const QVExploreKey& key, QSize size, bool current, bool& serviceFlag,
                                         bool& corrupt) {
  serviceFlag = corrupt = false;
  if (!key.isValid()) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  if (!fPreviewSvc) return 1026;
  const QVQtPath path = pathOf(key);
  QVRef<QVPreviewSvcEntry> entry(fPreviewSvc->makeCacheCopy(path, key));
  if (!entry) {
    QVLogEvent(1026, __FILE__, __LINE__);
    return 1026;
  }
  {
    std::unique_lock<std::mutex> hold(fEmbeddedLock);
    if (fEmbeddedJobs.contains(key)) return 0;
    fEmbeddedJobs.insert(key, kBRJobQueueing);
  }
  // No serial is drawn here, so fRequestSerial does not advance and an earlier fit or 100 %
  // request still counts as the latest in previewReady().
  QVRef<QVPreviewSvcParams> params(new QVPreviewSvcParams(path));
  params->fKey = key;
  params->fRenderThreads = 1;
  params->fUserRequestID = kDetailView2ID;
  params->fClientID = fClientID;
  params->setPriority(current ? kEmbeddedCurrentPriority : kEmbeddedPriority);
  params->fSize = size;
  params->fFlags = kFlagsFit;
  const int rc = fPreviewSvc->queueJob(entry.get(), params.get(), serviceFlag);
  BREnterQueuedJob(fEmbeddedLock, fEmbeddedJobs, key, rc == 0 ? params->fJobNumber : 0);
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  BRDetailViewTrace::line(QStringLiteral("queueJobLoadEmbeddedJpeg %1").arg(path.path()));
  log(QStringLiteral("BRDetailViewLoader(%1)::loadEmbeddedJpeg(%2) job: %3").arg(fName, path.path()).arg(params->fJobNumber));
  return 0;
}

namespace {
// Drops each entry whose photo is not in keep and cancels its job, with the service calls made
// after the lock is released. With A on job 12, B still queueing, C on job 15 and C kept: 12 is
// cancelled, B is only forgotten and C stays. Failed cancels are at most logged; the return is 0
// in every case.
int CancelAllBut(QVPreviewSvc* service, std::mutex& lock, QMap<QVExploreKey, int64_t>& table,
                 const QList<QVExploreKey>& keep) {
  QList<int64_t> jobs;
  {
    std::unique_lock<std::mutex> hold(lock);
    for (auto it = table.begin(); it != table.end();) {
      if (keep.contains(it.key())) {
        ++it;
        continue;
      }
      // A job still being queued is not known to the service yet: it is let run.
      if (it.value() != kBRJobQueueing) jobs.append(it.value());
      // erase() returns the next entry; the iterator of the erased one must not be advanced.
      it = table.erase(it);
    }
  }
  for (int64_t job : jobs) {
    const int rc = service ? service->cancelJob(job) : 0;
    if (rc != 0 && rc != 1007 && rc != 1016) QVLogEvent(rc, __FILE__, __LINE__);
  }
  return 0;
}
}  // namespace

int BRDetailViewLoader::cancelEmbeddedJpegs(const QList<QVExploreKey>& keep) {
  return CancelAllBut(fPreviewSvc, fEmbeddedLock, fEmbeddedJobs, keep);
}

int BRDetailViewLoader::cancelFitJobs(const QList<QVExploreKey>& keep) {
  return CancelAllBut(fPreviewSvc, fFitLock, fFitJobs, keep);
}

// Empties the slot under the lock and cancels the job afterwards, so a result that arrives during
// the cancel finds no 100 % job to end. Returns 0 when none is tracked.
int BRDetailViewLoader::cancelCurrentCompositeJob() {
  int64_t job = 0;
  QVExploreKey key;
  {
    std::unique_lock<std::mutex> hold(fCompositeLock);
    if (fCompositeJob == 0) return 0;
    // A job still being queued is not known to the service yet: it is let run.
    if (fCompositeJob == kBRJobQueueing) {
      fCompositeJob = 0;
      fCompositeKey = QVExploreKey();
      return 0;
    }
    job = fCompositeJob;
    key = fCompositeKey;
    fCompositeJob = 0;
    fCompositeKey = QVExploreKey();
  }
  QElapsedTimer clock;
  clock.start();
  log(QStringLiteral("BRDetailViewLoader(%1)::cancelCurrentJob() photo: %2").arg(fName, key.show()));
  BRDetailViewTrace::line(QStringLiteral("cancelJob %1").arg(job));
  const int rc = fPreviewSvc ? fPreviewSvc->cancelJob(job) : 0;
  if (rc != 0 && rc != 1007 && rc != 1016) QVLogEvent(rc, __FILE__, __LINE__);
  log(QStringLiteral("BRDetailViewLoader(%1)::cancelCurrentJob() tool %2 ms.").arg(fName).arg(clock.elapsed()));
  // A 1016 is turned into 0, while 1007 goes back to the caller although it is not logged.
  return rc == 1016 ? 0 : rc;
}

// Sorts a result by serial and flags, tells the listener, then updates the job tables. No lock is
// held during the listener's call, so it may call back into the loader.
void BRDetailViewLoader::previewReady(const QVPreviewSvcInfo& info) {
  QVPreviewSvcRunnable* job = info.runnable;
  QVPreviewSvcParams* params = info.params;
  const QVExploreKey key = info.key;
  // The ID may stand in the info or in its parameters; either one marks the result as this view's.
  const bool own = info.userRequestID == kDetailView2ID || (params && params->fUserRequestID == kDetailView2ID);
  if (own && fListener && job) {
    const int32_t flags = params ? params->fFlags : 0;
    const bool latest = params && params->fSerial == fRequestSerial.load();
    const bool raw = params && params->fPath.isRawPhoto();
    if (latest) {
      log(QStringLiteral("BRDetailViewLoader(%1)::previewReady() job id: %2  key: %3").arg(fName).arg(info.jobNumber).arg(key.show()));
      {
        std::unique_lock<std::mutex> hold(fFitLock);
        if (flags & kFlagsFullSize)
          ++fFullCount;
        else
          ++fFitCount;
      }
      fListener->previewReady(key, job);
    } else if (raw && flags == kFlagsFit) {
      BRDetailViewTrace::line(QStringLiteral("magicReady %1").arg(params->fPath.path()));
      {
        std::unique_lock<std::mutex> hold(fEmbeddedLock);
        fEmbeddedJobs.remove(key);
      }
      if (fFastMode && fFastMode())
        fListener->previewReady(key, job);
      else
        fListener->lowResPreviewReady(key, job);
    } else {
      fListener->previewReady(key, job);
    }
  }
  {
    // The tables are updated even when no listener is set, so a later fit request for the photo
    // can make a new job.
    std::unique_lock<std::mutex> hold(fFitLock);
    fFitJobs.remove(key);
  }
  std::unique_lock<std::mutex> hold(fCompositeLock);
  if (EndsComposite(fCompositeJob, fCompositeKey, info)) {
    fCompositeJob = 0;
    fCompositeKey = QVExploreKey();
  }
}

void BRDetailViewLoader::previewError(const QVPreviewSvcInfo& info) {
  log(QStringLiteral("BRDetailViewLoader(%1)::previewError() key: %2").arg(fName, info.key.show()));
  // The listener hears of the error before the slot is cleared: inside error(),
  // currentCompositeJob() can still give the failed job, and loadActualPixels() for that photo
  // would return 0 as if it were running.
  if (fListener) fListener->error(info.key);
  std::unique_lock<std::mutex> hold(fCompositeLock);
  if (EndsComposite(fCompositeJob, fCompositeKey, info)) {
    fCompositeJob = 0;
    fCompositeKey = QVExploreKey();
  }
}

// Counts only requests still waiting for their delay; those the loop has taken out are no longer
// included.
int BRDetailViewLoader::pendingCount() const {
  std::unique_lock<std::mutex> hold(fQueueLock);
  return int(fPending.size());
}

QList<QPair<QVExploreKey, bool>> BRDetailViewLoader::pendingForTesting() const {
  std::unique_lock<std::mutex> hold(fQueueLock);
  QList<QPair<QVExploreKey, bool>> out;
  for (const _PhotoLoad& load : fPending) out.append({load.key, load.current});
  return out;
}

int BRDetailViewLoader::fitJobCount() const {
  std::unique_lock<std::mutex> hold(fFitLock);
  return int(fFitJobs.size());
}

// Gives 0 for a photo without a fit job and kBRJobQueueing while its number is not known yet.
int64_t BRDetailViewLoader::fitJobOf(const QVExploreKey& key) const {
  std::unique_lock<std::mutex> hold(fFitLock);
  return fFitJobs.value(key, 0);
}

// As with fitJobOf(), 0 means no job and kBRJobQueueing one without a number, so the value is not
// always one the service knows.
int64_t BRDetailViewLoader::currentCompositeJob() const {
  std::unique_lock<std::mutex> hold(fCompositeLock);
  return fCompositeJob;
}

int BRDetailViewLoader::embeddedJobCount() const {
  std::unique_lock<std::mutex> hold(fEmbeddedLock);
  return int(fEmbeddedJobs.size());
}
