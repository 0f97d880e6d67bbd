// The background task manager: jobs keyed by id under one lock, each run by a runnable of the
// manager's pool, stage announcements of a job's progress object turned into widget reports.
#include "QVBackgroundTaskMgr.h"

#include <QRunnable>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "IQVBackgroundTaskMgrImplementation.h"
#include "IQVBackgroundTaskProgressWidget.h"
#include "QVBackgroundTaskMgrJobParams.h"
#include "QVQtCF.h"

// The pool hands a runnable to its worker under Qt's own locks, which ThreadSanitizer does not
// see; the runnable's fields are written and read under a lock of ours, so the hand-over is
// ordered where the sanitizer can see it (and costs one uncontended lock per job).
class QVBackgroundTaskMgr::Runner : public QRunnable {
 public:
  Runner(QVBackgroundTaskMgr* mgr, int jobId) {
    std::lock_guard<std::mutex> lock(sHandOver);
    fMgr = mgr;
    fJobId = jobId;
  }
  void run() override {
    QVBackgroundTaskMgr* mgr = nullptr;
    int jobId = 0;
    {
      std::lock_guard<std::mutex> lock(sHandOver);
      mgr = fMgr;
      jobId = fJobId;
    }
    mgr->runJob(jobId);
  }

 private:
  static inline std::mutex sHandOver;
  QVBackgroundTaskMgr* fMgr = nullptr;  // outlives every runnable: shutdown waits for the pool
  int fJobId = 0;
};

QVBackgroundTaskMgr::QVBackgroundTaskMgr() {}

QVBackgroundTaskMgr::~QVBackgroundTaskMgr() { shutdown(); }

int QVBackgroundTaskMgr::addJob(IQVBackgroundTaskMgrImplementation* job, QVBackgroundTaskMgrJobParams* params,
                                int* outJobId) {
  // Zeroed first, so a refused job leaves an id that no job can have.
  if (outJobId) *outJobId = 0;
  if (!job || !params) return kQVResultBadParam;
  int jobId = 0;
  {
    // One hold of the lock covers the checks and the insertion, so two threads adding the same job
    // cannot both get past the fProgress test.
    std::lock_guard<std::mutex> lock(fLock);
    if (fShutDown) return kQVResultCancelled;
    // The progress object doubles as the mark of a job that was added. The manager does not clear
    // it at the job's end, so a job object serves for one run only.
    if (job->fProgress) return kQVResultInconsistent;
    jobId = fNextJobId++;
    QVProgressRef progress = QVProgressCreate();
    // The context is the manager and the refcon the job id: an announcement looks its job up,
    // so one that comes after the job has ended finds nothing and is dropped.
    QVProgressSetCB(progress, &QVBackgroundTaskMgr::ProgressCallback, this);
    QVProgressSetRefcon(progress, jobId);
    job->fProgress = progress;
    fJobs.emplace(jobId, Job{QVRef<IQVBackgroundTaskMgrImplementation>::Retain(job),
                             QVRef<QVBackgroundTaskMgrJobParams>::Retain(params), false});
  }
  const QString name = params->name;
  const int steps = params->stepCount;
  const bool cancelable = params->cancelable;
  // Announced before the job can start, so its reports follow its announcement.
  report([&](IQVBackgroundTaskProgressWidget* widget) { widget->addJob(name, steps, cancelable); });
  // The pool owns the runnable and deletes it after its run (QRunnable's default). When all
  // threads are busy it waits in the pool's queue, its entry already in fJobs.
  fPool.start(new Runner(this, jobId));
  if (outJobId) *outJobId = jobId;
  return kQVResultOK;
}

// Runs on a pool thread. The entry stays in fJobs through run() and the completion, because its
// absence is what the blocking cancels wait for. The local references keep job and params alive
// once the entry is erased.
void QVBackgroundTaskMgr::runJob(int jobId) {
  QVRef<IQVBackgroundTaskMgrImplementation> job;
  QVRef<QVBackgroundTaskMgrJobParams> params;
  bool cancelled = false;
  {
    std::lock_guard<std::mutex> lock(fLock);
    auto it = fJobs.find(jobId);
    if (it == fJobs.end()) return;
    job = it->second.job;
    params = it->second.params;
    cancelled = it->second.cancelled;
  }
  // A cancel that arrives after the flag was copied no longer prevents the run; the job then
  // learns of it through its progress object and its cancel().
  if (!cancelled) job->run();
  // Called without fLock, so it may query the manager, but this job still counts as running;
  // waiting here for its own id would never end.
  if (params->completion) params->completion(job.get());
  const QString name = params->name;
  {
    std::lock_guard<std::mutex> lock(fLock);
    fJobs.erase(jobId);
  }
  // Waiters wake before the widget hears of the removal, so a blocking cancel can return ahead of
  // removeJob.
  fJobEnded.notify_all();
  report([&](IQVBackgroundTaskProgressWidget* widget) { widget->removeJob(name); });
}

// Runs on whichever thread announces. Commands other than the two stage ones report nothing and
// only fetch the cancel answer.
int QVBackgroundTaskMgr::ProgressCallback(QVProgressRef progress, QVProgressCmdType command) {
  auto* mgr = static_cast<QVBackgroundTaskMgr*>(QVProgressGetContext(progress));
  if (command == kQVProgressBeginStage || command == kQVProgressUpdateStage) {
    QString name, shown;
    {
      // Name and text are copied out so the widget is called without fLock. displayText() takes
      // the job's text lock inside this one; the order is always fLock, then the text lock.
      std::lock_guard<std::mutex> lock(mgr->fLock);
      auto it = mgr->fJobs.find(static_cast<int>(QVProgressGetRefcon(progress)));
      if (it != mgr->fJobs.end()) {
        name = it->second.params->name;
        shown = it->second.job->displayText();
      }
    }
    // A null name means the job was not found; an empty but non-null name is still reported.
    if (!name.isNull()) {
      const int done = QVProgressGetStageValue(progress);
      const int total = QVProgressGetStageCount(progress);
      // The job's own display text, when it has one, in place of the stage's name.
      const QString text = !shown.isEmpty() ? shown : QVQtCF::toQString(QVProgressGetStageName(progress));
      mgr->report([&](IQVBackgroundTaskProgressWidget* widget) { widget->progressUpdate(name, done, total, text); });
    }
  }
  return QVProgressGetCancel(progress) ? kQVResultCancelled : kQVResultOK;
}

// References are collected under the lock because a job may end, and its entry vanish, before its
// turn in the second loop.
int QVBackgroundTaskMgr::cancelJob(const QString& name) {
  std::vector<QVRef<IQVBackgroundTaskMgrImplementation>> found;
  {
    std::lock_guard<std::mutex> lock(fLock);
    for (auto& [id, entry] : fJobs) {
      // Whoever sets the flag makes the calls, so a job's cancel() is called at most once however
      // many cancels overlap.
      if (entry.params->name != name || entry.cancelled) continue;
      entry.cancelled = true;
      found.push_back(entry.job);
    }
  }
  // Outside the lock: cancel callbacks and the jobs' own cancel() may call back in.
  for (const auto& job : found) {
    QVProgressSetCancel(job->progress(), true);
    job->cancel();
  }
  return found.empty() ? kQVResultMissingEntry : kQVResultOK;
}

int QVBackgroundTaskMgr::cancelJob(int jobId) {
  QVRef<IQVBackgroundTaskMgrImplementation> found;
  {
    std::lock_guard<std::mutex> lock(fLock);
    auto it = fJobs.find(jobId);
    if (it == fJobs.end()) return kQVResultMissingEntry;
    // Cancelling a listed job again by id is no error, and its cancel() is not repeated.
    if (!it->second.cancelled) {
      it->second.cancelled = true;
      found = it->second.job;
    }
  }
  if (found) {
    QVProgressSetCancel(found->progress(), true);
    found->cancel();
  }
  return kQVResultOK;
}

// Ids are not reused, so a missing entry means the job ended. A queued job, even though cancelled,
// leaves the map only when a worker picks it up, so the wait can include jobs ahead of it.
bool QVBackgroundTaskMgr::cancelAndBlock(int jobId, int timeoutMs) {
  cancelJob(jobId);
  std::unique_lock<std::mutex> lock(fLock);
  auto ended = [&] { return fJobs.find(jobId) == fJobs.end(); };
  if (timeoutMs < 0) {
    fJobEnded.wait(lock, ended);
    return true;
  }
  return fJobEnded.wait_for(lock, std::chrono::milliseconds(timeoutMs), ended);
}

bool QVBackgroundTaskMgr::cancelAllAndBlock(int timeoutMs, QStringList* outNames) {
  std::vector<int> ids;
  {
    std::lock_guard<std::mutex> lock(fLock);
    for (const auto& entry : fJobs) {
      ids.push_back(entry.first);
      // Taken before the cancelling below; jobs somebody else had already cancelled are left out,
      // though they are waited for.
      if (outNames && !entry.second.cancelled) outNames->append(entry.second.params->name);
    }
  }
  for (int id : ids) cancelJob(id);
  std::unique_lock<std::mutex> lock(fLock);
  // The wait is for an empty map, so a job added meanwhile prolongs it. A timeout of 0 or less
  // checks once without waiting.
  return fJobEnded.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)), [&] { return fJobs.empty(); });
}

int32_t QVBackgroundTaskMgr::makeClientID() {
  std::lock_guard<std::mutex> lock(fLock);
  return fNextClientId++;
}

void QVBackgroundTaskMgr::setClientConfig(int32_t clientID, const QVBackgroundTaskMgrClientConfig& config) {
  std::lock_guard<std::mutex> lock(fLock);
  fClientConfigs[clientID] = config;
}

QVBackgroundTaskMgrClientConfig QVBackgroundTaskMgr::clientConfig(int32_t clientID) const {
  std::lock_guard<std::mutex> lock(fLock);
  auto it = fClientConfigs.find(clientID);
  return it == fClientConfigs.end() ? QVBackgroundTaskMgrClientConfig() : it->second;
}

int QVBackgroundTaskMgr::cancelClientJobs(int32_t clientID, int exceptJobId, int* outCancelled) {
  std::vector<QVRef<IQVBackgroundTaskMgrImplementation>> found;
  {
    std::lock_guard<std::mutex> lock(fLock);
    for (auto& [id, entry] : fJobs) {
      // Ids start at 1, so an exceptJobId of 0 spares no job.
      if (entry.params->clientID != clientID || id == exceptJobId || entry.cancelled) continue;
      entry.cancelled = true;
      found.push_back(entry.job);
    }
  }
  for (const auto& job : found) {
    QVProgressSetCancel(job->progress(), true);
    job->cancel();
  }
  if (outCancelled) *outCancelled = static_cast<int>(found.size());
  return kQVResultOK;
}

int QVBackgroundTaskMgr::runningClientJobs(int32_t clientID) const {
  std::lock_guard<std::mutex> lock(fLock);
  int count = 0;
  for (const auto& entry : fJobs)
    if (entry.second.params->clientID == clientID) ++count;
  return count;
}

void QVBackgroundTaskMgr::setThreads(int count) { fPool.setMaxThreadCount(count < 1 ? 1 : count); }

int QVBackgroundTaskMgr::runningJobs() const {
  std::lock_guard<std::mutex> lock(fLock);
  return static_cast<int>(fJobs.size());
}

int QVBackgroundTaskMgr::runningJobsAskingAtQuit() const {
  std::lock_guard<std::mutex> lock(fLock);
  int count = 0;
  for (const auto& entry : fJobs)
    if (entry.second.params->askAtQuit) ++count;
  return count;
}

// The shared lock lets workers report at the same time and keeps the widget from being released
// during the call. A receiver must not replace the widget from inside a report: the exclusive lock
// would wait for this one.
void QVBackgroundTaskMgr::report(const std::function<void(IQVBackgroundTaskProgressWidget*)>& call) {
  std::shared_lock<std::shared_mutex> lock(fWidgetLock);
  if (fWidget) call(fWidget);
}

void QVBackgroundTaskMgr::setProggressWidget(IQVBackgroundTaskProgressWidget* widget) {
  // The reference is taken before the pointer is published, so a worker never reports to a widget
  // the manager does not hold.
  if (widget) widget->AddRef();
  IQVBackgroundTaskProgressWidget* previous = nullptr;
  {
    std::unique_lock<std::shared_mutex> lock(fWidgetLock);
    previous = fWidget;
    fWidget = widget;
  }
  // Registering the same widget again only returns the extra reference taken above; setTaskMgr is
  // not repeated.
  if (previous == widget) {
    if (previous) previous->Release();
    return;
  }
  // Both receivers are told after the lock is dropped, so setTaskMgr may call back in, and reports
  // may reach the new widget before it.
  if (widget) widget->setTaskMgr(this);
  if (previous) {
    previous->setTaskMgr(nullptr);
    previous->Release();
  }
}

void QVBackgroundTaskMgr::stopTimers() {}

void QVBackgroundTaskMgr::shutdown() {
  std::vector<QString> names;
  {
    std::lock_guard<std::mutex> lock(fLock);
    // Set under the lock that addJob checks, so no job can enter the map after the names are
    // gathered.
    fShutDown = true;
    for (const auto& [id, entry] : fJobs) names.push_back(entry.params->name);
  }
  // With two jobs of one name the first call cancels both and the second finds none; the result
  // does not matter here.
  for (const QString& name : names) cancelJob(name);
  fPool.waitForDone();
  // Let go only after the pool is idle, so the last jobs' removals still reach the widget.
  setProggressWidget(nullptr);
}
