// The compare load thread's queue, its body and its shutdown.
#include "BRCompareViewLoadCmd.h"

#include <algorithm>

#include "BRCompareViewLoadCmdJob.h"

// Runs compare builds one after another on a thread of its own. pushJob puts a job into fQueue and
// fJobsByKey together under fMutex and wakes run, which takes the front job, builds it unlocked
// and calls its completion on this thread. The queue owns one reference per waiting job. The
// destructor joins the thread before it releases what still waits.
BRCompareViewLoadCmd::~BRCompareViewLoadCmd() {
  shutdown();
  std::lock_guard<std::mutex> lock(fMutex);
  for (BRCompareViewLoadCmdJob* job : fQueue) job->Release();
  fQueue.clear();
  fJobsByKey.clear();
}

void BRCompareViewLoadCmd::initialize() { start(QThread::InheritPriority); }

int BRCompareViewLoadCmd::pushJob(BRCompareViewLoadCmdJob* job) {
  if (!job) return 1005;
  std::lock_guard<std::mutex> lock(fMutex);
  auto it = fJobsByKey.find(job->key);
  if (it != fJobsByKey.end()) {
    // Renders of one photo finish in any order: a better picture of the same settings waiting
    // here stays, and a picture of older settings never replaces one of newer.
    const BRCompareViewLoadCmdJob* waiting = it->second;
    // With generation 3, quality 2 waiting, a push of generation 3, quality 1 is dropped, while
    // generation 4 replaces it at whatever quality.
    if (waiting->generation > job->generation ||
        (waiting->generation == job->generation && waiting->quality > job->quality))
      return 0;
    removeJob(it->second);
  }
  job->AddRef();
  fQueue.push_back(job);
  fJobsByKey[job->key] = job;
  fCondition.notify_all();
  return 0;
}

BRCompareViewLoadCmdJob* BRCompareViewLoadCmd::findJob(const QVExploreKey& key) {
  std::lock_guard<std::mutex> lock(fMutex);
  auto it = fJobsByKey.find(key);
  return it == fJobsByKey.end() ? nullptr : it->second;
}

int BRCompareViewLoadCmd::queuedCount() {
  std::lock_guard<std::mutex> lock(fMutex);
  return int(fQueue.size());
}

void BRCompareViewLoadCmd::removeJob(BRCompareViewLoadCmdJob* job) {
  const auto before = fQueue.size();
  fQueue.erase(std::remove(fQueue.begin(), fQueue.end(), job), fQueue.end());
  auto it = fJobsByKey.find(job->key);
  if (it != fJobsByKey.end() && it->second == job) fJobsByKey.erase(it);
  // Released last, since the key is read above and this may free the job.
  if (fQueue.size() != before) job->Release();
}

BRCompareViewLoadCmdJob* BRCompareViewLoadCmd::takeJob() {
  BRCompareViewLoadCmdJob* job = fQueue.front();
  // This reference keeps the job alive when removeJob gives up the queue's; run releases it after
  // the completion.
  job->AddRef();
  removeJob(job);
  return job;
}

void BRCompareViewLoadCmd::processJob(BRCompareViewLoadCmdJob* job) {
  if (job->run() != 0) return;  // logged by the job
  if (job->completion) job->completion(job);
}

void BRCompareViewLoadCmd::run() {
  for (;;) {
    std::unique_lock<std::mutex> lock(fMutex);
    fCondition.wait(lock, [this] { return fStop || !fQueue.empty(); });
    // Tested before the queue is touched, so a stop leaves waiting jobs unrun.
    if (fStop) return;
    BRCompareViewLoadCmdJob* job = takeJob();
    // Unlocked for the build, so pushes and look-ups need not wait for it.
    lock.unlock();
    processJob(job);
    job->Release();
  }
}

void BRCompareViewLoadCmd::shutdown() {
  {
    std::lock_guard<std::mutex> lock(fMutex);
    // Set under the mutex so that run cannot miss it between testing and sleeping. Nothing resets
    // it.
    fStop = true;
    fCondition.notify_all();
  }
  if (isRunning()) wait();
}
