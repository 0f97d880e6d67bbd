// The preview service's queue operations: queueing and joining, cancelling, priorities and
// per-client controls. Everything here runs under the job lock and never renders.
#include <algorithm>
#include <limits>

#include "QVPreviewPicture.h"
#include "QVPreviewRender.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"

// Turns preview requests into jobs, either adding a request to a live job that does the same
// render or queueing a new job. Requests carry the job numbers, client ids and priorities, while
// the job carries the render, so the cancel and priority methods change requests first and then
// derive the job's state from them. fJobLock guards the queue, the running list, fLiveByKey and
// the per-client tables. Cancels mark requests under that lock and wait for callbacks only after
// letting it go. Calls that may make jobs eligible wake workers through fWork, also after the
// unlock.
int QVPreviewSvc::queueJob(QVPreviewSvcEntry* entry, QVPreviewSvcParams* params, bool& joined) {
  joined = false;
  if (!params) return kErrBadParameter;
  // The entry names the photo when the request does not.
  if (entry) {
    if (params->fPath.isEmpty()) params->fPath = entry->path();
    if (!params->fKey.isValid()) params->fKey = entry->key();
  }
  return queueJob(params, &joined);
}

int QVPreviewSvc::queueJob(QVPreviewSvcParams* params) { return queueJob(params, nullptr); }

int QVPreviewSvc::queueJob(QVPreviewSvcParams* params, bool* joined) {
  if (!params || params->fPath.isEmpty() || !params->fKey.isValid()) return kErrBadParameter;
  // The full-size and proxy roads make the photo's own size; the others fit a size asked for.
  const int32_t road = params->largeRoad();
  const bool sized = road != QVPreviewSvcParams::kFlagFullSize && road != QVPreviewSvcParams::kFlagRawProxy;
  if (sized && (params->fSize.width() <= 0 || params->fSize.height() <= 0)) return kErrBadParameter;
  // A raw proxy that may fall back to the fit has its size checked here too, because the fallback
  // would render at that size.
  if ((sized || params->fitsWhenRawFails()) &&
      !QVPreviewPicture::withinPixelLimit(params->fSize.width(), params->fSize.height()))
    return kErrTooLarge;
  // An early way out before the cache is touched; fStopping is tested again under the lock, since
  // the service may begin to stop in between.
  if (sShutdown.load()) return 1007;
  const QString mode = effectiveMode(params->fStateMachine);
  // The entry shows the job as queued at once.
  QVRef<QVPreviewSvcEntry> entry(fMemCache.findOrMakeCopy(params->fKey, params->fPath));
  // Cleared before the early return below, so a result of 0 with job number 0 tells the caller
  // that nothing was queued.
  params->fJobNumber = 0;
  if (params->fBrowseFollowsFSM && !(params->fFlags & QVPreviewSvcParams::kFlagSkipMemoryCache) &&
      finishedFor(entry.get(), *params, mode))
    return 0;  // the photo's run is over and its picture is current: nothing to render
  bool wake = false;
  {
    std::lock_guard<std::mutex> hold(fJobLock);
    if (fStopping) return 1007;
    // The number belongs to the request, not the job: a joined request gets its own, and
    // cancelling it leaves the job's other requests alone.
    params->fJobNumber = fNextJobNumber++;
    QVPreviewSvcRequest request{params->fJobNumber, params->fClientID, params->fPriority,
                                QVRef<QVPreviewSvcParams>::Retain(params), false};
    // Join the same render when one is queued, or running and not announced yet (a request
    // with steps before the render only when it is still queued: they come before the picture).
    const bool stepsBefore = params->hasStepsBeforeRender();
    const QList<QVPreviewSvcJob*> live = fLiveByKey.values(params->fKey);
    for (QVPreviewSvcJob* job : live) {
      // A cancelled job can still be in fLiveByKey while it runs, so the flag has to be tested.
      // The mode must match as well as the render, and a running job that has announced already
      // would leave a late request without that announcement.
      if (job->cancelled || !job->sameRender(*params) || job->mode != mode || (job->running && job->announced) ||
          (job->running && stepsBefore))
        continue;
      job->requests.push_back(request);
      if (joined) *joined = true;
      // The worker took this job up before the request came, so the request is marked started
      // here.
      if (job->running) params->markStarted();
      // Joining only ever raises a job: with a job at 5, a request at 3 leaves it at 5 and a
      // request at 9 lifts it to 9 and marks the queue for a sort.
      if (!job->running && params->fPriority > job->priority) {
        job->priority = params->fPriority;
        fQueue.markUnsorted();
      }
      return 0;
    }
    auto job = std::make_shared<QVPreviewSvcJob>();
    job->sequence = fNextSequence++;
    job->priority = params->fPriority;
    job->key = params->fKey;
    job->path = params->fPath;
    job->size = params->fSize;
    job->kinds = params->fKinds;
    job->settingsUuid = params->fSettingsUuid;
    job->photoSettings = params->photoSettings();
    job->displayProfile = params->fDisplayProfile;
    job->mode = mode;
    job->road = road;
    job->fitsWhenRawFails = params->fitsWhenRawFails();
    job->notKept = (params->fFlags & QVPreviewSvcParams::kFlagNotKept) != 0;
    job->renderThreads = params->fRenderThreads;
    job->requests.push_back(request);
    fQueue.push(job);
    // The map holds a plain pointer and the queue's shared pointer keeps the job alive, so the map
    // entry has to go whenever the job is dropped.
    fLiveByKey.insert(job->key, job.get());
    // Another job for the same photo, with a different render, may be running; its state is not
    // overwritten by this one's.
    if (entry->state() != QVPreviewSvcEntry::kStateRunning) entry->setJobState(QVPreviewSvcEntry::kStateQueued);
    // While the service or its state machines are paused no worker may take the job: waking one
    // per job queued (a grid queues thousands while it holds the pause) only costs switches.
    // The resume wakes them all.
    wake = fPauseCount == 0 && !fFsmPaused;
  }
  if (wake) fWork.notify_one();
  return 0;
}

// True only when the machine's memento is in its final state and the entry's picture matches the
// settings and display profile, is large enough and is no older than the request. A picture with
// serial 4 does not answer a request with serial 5, so that request is queued.
bool QVPreviewSvc::finishedFor(QVPreviewSvcEntry* entry, const QVPreviewSvcParams& params, const QString& mode) {
  QVPreviewSvcFSMMemento* memento = entry->mementoForFSM(mode);
  if (!memento || !memento->finalState()) return false;
  QImage picture;
  int32_t serial = -1;
  // A picture made for smaller cells than the request's is not the one asked for.
  return entry->getPreviewCopy(picture, params.fSettingsUuid, params.fDisplayProfile, serial) &&
         serial >= params.fSerial &&
         QVPreviewSvcEntry::pictureServes(picture.size(), entry->pictureBox(), params.fSize);
}

// Needs fJobLock held. While other requests remain, a queued job drops to the highest priority
// left: with requests at 9 and 2, cancelling the first moves the job to 2. Cancelling the last
// request cancels the job itself. A queued job is then erased from the queue, so callers must not
// be looping over the queue's own vector.
void QVPreviewSvc::cancelRequestLocked(const JobPtr& job, QVPreviewSvcRequest& request) {
  request.cancelled = true;
  if (!job->allCancelled()) {
    const int32_t top = job->topPriority();
    if (!job->running && top != job->priority) {
      job->priority = top;
      fQueue.markUnsorted();
    }
    return;
  }
  job->cancelled = true;
  if (job->running) {
    QVProgressSetCancel(job->progress, true);  // the reader stops at its next progress step
  } else {
    fQueue.remove(job);
    fLiveByKey.remove(job->key, job.get());
    if (QVPreviewSvcEntry* entry = fMemCache.findCopy(job->key)) {
      // Only the queued mark is taken back; an entry in another state keeps it.
      if (entry->state() == QVPreviewSvcEntry::kStateQueued) entry->settle();
      entry->Release();
    }
  }
}

void QVPreviewSvc::waitForCallbacks(const JobPtr& job) {
  // A callback already under way on another thread finishes before the cancel returns; from
  // inside the job's own callback there is nothing to wait for.
  if (job->callbackThread.load() == std::this_thread::get_id()) return;
  // Taking the lock and dropping it at once is the whole wait. Callers release fJobLock first,
  // since a callback that queues or cancels work needs that lock and would otherwise deadlock with
  // this wait.
  std::lock_guard<std::mutex> callbacks(job->callbackLock);
}

int QVPreviewSvc::cancelJob(int64_t jobNumber) {
  JobPtr found;
  {
    std::lock_guard<std::mutex> hold(fJobLock);
    auto visit = [&](const JobPtr& job) {
      for (QVPreviewSvcRequest& request : job->requests) {
        if (request.number == jobNumber && !request.cancelled) {
          cancelRequestLocked(job, request);
          found = job;
          return true;
        }
      }
      return false;
    };
    // Cancelling a running job only sets flags and leaves fRunning unchanged, so this loop needs
    // no copy.
    for (const JobPtr& job : fRunning)
      if (visit(job)) break;
    if (!found) {
      // A copy, because cancelRequestLocked may erase the job from the queue and so invalidate
      // both the iterator and the job reference.
      const std::vector<JobPtr> queued = fQueue.jobs();
      for (const JobPtr& job : queued)
        if (visit(job)) break;
    }
  }
  // Also the answer for a number whose request was cancelled before or whose job is neither
  // running nor queued.
  if (!found) return kErrNotFound;
  waitForCallbacks(found);
  return 0;
}

// Other clients' requests on a shared job stay live, so its render goes on for them. A job holding
// several of the client's requests is listed more than once, which only repeats a short wait. The
// result is 0 even when nothing matched.
int QVPreviewSvc::cancelJobByClientID(int32_t clientID) {
  std::vector<JobPtr> touched;
  {
    std::lock_guard<std::mutex> hold(fJobLock);
    std::vector<JobPtr> all = fRunning;
    const std::vector<JobPtr>& queued = fQueue.jobs();
    all.insert(all.end(), queued.begin(), queued.end());
    for (const JobPtr& job : all) {
      for (QVPreviewSvcRequest& request : job->requests) {
        if (request.clientID == clientID && !request.cancelled) {
          cancelRequestLocked(job, request);
          touched.push_back(job);
        }
      }
    }
  }
  for (const JobPtr& job : touched) waitForCallbacks(job);
  return 0;
}

// Cancels the photo's requests of every client. With queuedOnly, running jobs are left to finish.
int QVPreviewSvc::cancelJobByKey(const QVExploreKey& key, bool queuedOnly, bool wait) {
  std::vector<JobPtr> touched;
  {
    std::lock_guard<std::mutex> hold(fJobLock);
    std::vector<JobPtr> all;
    if (!queuedOnly) all = fRunning;
    const std::vector<JobPtr>& queued = fQueue.jobs();
    all.insert(all.end(), queued.begin(), queued.end());
    for (const JobPtr& job : all) {
      if (job->key != key) continue;
      for (QVPreviewSvcRequest& request : job->requests)
        if (!request.cancelled) cancelRequestLocked(job, request);
      // Added even when its requests were cancelled earlier, so a waiting call still waits out a
      // callback under way.
      touched.push_back(job);
    }
  }
  if (wait)
    for (const JobPtr& job : touched) waitForCallbacks(job);
  return 0;
}

// Reaches queued jobs only. The function runs under fJobLock, which is not recursive, so it must
// not call back into methods here that take the lock.
void QVPreviewSvc::setPriorityByCallback(int32_t clientID,
                                         const std::function<void(QVPreviewSvcParams*, int32_t&)>& f) {
  if (!f) return;
  std::lock_guard<std::mutex> hold(fJobLock);
  for (const JobPtr& job : fQueue.jobs()) {
    for (QVPreviewSvcRequest& request : job->requests) {
      if (request.clientID != clientID || request.cancelled) continue;
      f(request.params.get(), request.priority);
      // The request's value overwrites the one in the parameters, so the function must set the
      // priority through its reference argument; a change to fPriority itself is lost.
      request.params->fPriority = request.priority;
    }
    job->priority = job->topPriority();
  }
  fQueue.markUnsorted();  // one sort, before the next job is taken
}

void QVPreviewSvc::setPriorityByClientID(int32_t clientID, int32_t priority) {
  setPriorityByCallback(clientID, [priority](QVPreviewSvcParams*, int32_t& p) { p = priority; });
}

// A running job has left the queue, so its requests give kErrNotFound.
int QVPreviewSvc::setJobPriority(int64_t jobNumber, int32_t priority) {
  std::lock_guard<std::mutex> hold(fJobLock);
  for (const JobPtr& job : fQueue.jobs()) {
    for (QVPreviewSvcRequest& request : job->requests) {
      if (request.number != jobNumber || request.cancelled) continue;
      request.priority = priority;
      request.params->fPriority = priority;
      job->priority = job->topPriority();
      fQueue.markUnsorted();
      return 0;
    }
  }
  return kErrNotFound;
}

void QVPreviewSvc::reorderJobsByKey(const QList<QVExploreKey>& keys) {
  QHash<QVExploreKey, int32_t> place;
  // The first place of a repeated key counts: for A, B, A the ranks are A 0 and B 1. Keys not
  // listed get the largest rank and come after the listed ones of equal priority, so an empty list
  // brings back plain queue order within each priority.
  for (int i = 0; i < keys.size(); ++i)
    if (!place.contains(keys[i])) place.insert(keys[i], i);
  std::lock_guard<std::mutex> hold(fJobLock);
  for (const JobPtr& job : fQueue.jobs()) job->rank = place.value(job->key, std::numeric_limits<int32_t>::max());
  fQueue.markUnsorted();
}

void QVPreviewSvc::rebalancePriorities() {
  std::lock_guard<std::mutex> hold(fJobLock);
  for (const JobPtr& job : fQueue.jobs()) job->priority = job->topPriority();
  fQueue.markUnsorted();
}

// Zero or less removes the limit. All workers are woken, as several waiting jobs may have become
// eligible.
void QVPreviewSvc::setMaxThreadsForClient(int32_t clientID, int32_t threads) {
  {
    std::lock_guard<std::mutex> hold(fJobLock);
    if (threads > 0)
      fMaxThreadsForClient.insert(clientID, threads);
    else
      fMaxThreadsForClient.remove(clientID);
  }
  fWork.notify_all();
}

// Stops further jobs of this client from being taken; those already running go on.
void QVPreviewSvc::pauseByClient(int32_t clientID) {
  std::lock_guard<std::mutex> hold(fJobLock);
  fPausedClients.insert(clientID);
}

void QVPreviewSvc::resumeByClient(int32_t clientID) {
  {
    std::lock_guard<std::mutex> hold(fJobLock);
    fPausedClients.remove(clientID);
  }
  fWork.notify_all();
}

// Drops the client's requests for photos outside keep, both running and queued. An empty keep
// drops them all.
void QVPreviewSvc::clearProcessingByClient(int32_t clientID, const QList<QVExploreKey>& keep) {
  const QSet<QVExploreKey> wanted(keep.begin(), keep.end());
  std::vector<JobPtr> touched;
  {
    std::lock_guard<std::mutex> hold(fJobLock);
    std::vector<JobPtr> all = fRunning;
    const std::vector<JobPtr>& queued = fQueue.jobs();
    all.insert(all.end(), queued.begin(), queued.end());
    for (const JobPtr& job : all) {
      if (wanted.contains(job->key)) continue;
      for (QVPreviewSvcRequest& request : job->requests) {
        if (request.clientID == clientID && !request.cancelled) {
          cancelRequestLocked(job, request);
          touched.push_back(job);
        }
      }
    }
  }
  for (const JobPtr& job : touched) waitForCallbacks(job);
}

// Counts jobs, not requests: two live requests of the client on one job count as 1, while
// getJobCountForKey counts them as 2.
int QVPreviewSvc::getNumQueuedJobsByClient(int32_t clientID) const {
  std::lock_guard<std::mutex> hold(fJobLock);
  int count = 0;
  auto holdsClient = [clientID](const JobPtr& job) {
    for (const QVPreviewSvcRequest& request : job->requests)
      if (request.clientID == clientID && !request.cancelled) return true;
    return false;
  };
  for (const JobPtr& job : fRunning)
    if (holdsClient(job)) ++count;
  for (const JobPtr& job : fQueue.jobs())
    if (holdsClient(job)) ++count;
  return count;
}

int QVPreviewSvc::getJobCountForKey(const QVExploreKey& key) const {
  std::lock_guard<std::mutex> hold(fJobLock);
  int count = 0;
  for (QVPreviewSvcJob* job : fLiveByKey.values(key)) {
    if (job->cancelled) continue;
    for (const QVPreviewSvcRequest& request : job->requests) count += request.cancelled ? 0 : 1;
  }
  return count;
}

// Running jobs are not included.
int QVPreviewSvc::queuedJobCount() const {
  std::lock_guard<std::mutex> hold(fJobLock);
  return int(fQueue.size());
}

uint64_t QVPreviewSvc::queueSortCountForTesting() const {
  std::lock_guard<std::mutex> hold(fJobLock);
  return fQueue.sortCount();
}

// Takes no lock itself, so the caller must hold fJobLock. The job is judged by its owner client
// alone: with a limit of 2, the owner's third job waits while two run, and a limit of 0 means none
// is set.
bool QVPreviewSvc::eligible(const QVPreviewSvcJob& job) const {
  const int32_t owner = job.ownerClient();
  if (fPausedClients.contains(owner)) return false;
  const int32_t limit = fMaxThreadsForClient.value(owner, 0);
  return limit <= 0 || fRunningForClient.value(owner, 0) < limit;
}
