// The compare load thread's queue, its body and its shutdown.
#include "BRCompareViewLoadCmd.h"

#include <algorithm>

#include "BRCompareViewLoadCmdJob.h"

BRCompareViewLoadCmd::~BRCompareViewLoadCmd() {
  shutdown();
  QMutexLocker lock(&fMutex);
  for (BRCompareViewLoadCmdJob* job : fQueue) job->Release();
  fQueue.clear();
  fJobsByKey.clear();
}

void BRCompareViewLoadCmd::initialize() { start(QThread::InheritPriority); }

int BRCompareViewLoadCmd::pushJob(BRCompareViewLoadCmdJob* job) {
  if (!job) return 1005;
  QMutexLocker lock(&fMutex);
  auto it = fJobsByKey.find(job->key);
  if (it != fJobsByKey.end()) removeJob(it->second);
  job->AddRef();
  fQueue.push_back(job);
  fJobsByKey[job->key] = job;
  fCondition.wakeAll();
  return 0;
}

BRCompareViewLoadCmdJob* BRCompareViewLoadCmd::findJob(const QVExploreKey& key) {
  QMutexLocker lock(&fMutex);
  auto it = fJobsByKey.find(key);
  return it == fJobsByKey.end() ? nullptr : it->second;
}

int BRCompareViewLoadCmd::queuedCount() {
  QMutexLocker lock(&fMutex);
  return int(fQueue.size());
}

void BRCompareViewLoadCmd::removeJob(BRCompareViewLoadCmdJob* job) {
  const auto before = fQueue.size();
  fQueue.erase(std::remove(fQueue.begin(), fQueue.end(), job), fQueue.end());
  auto it = fJobsByKey.find(job->key);
  if (it != fJobsByKey.end() && it->second == job) fJobsByKey.erase(it);
  if (fQueue.size() != before) job->Release();
}

BRCompareViewLoadCmdJob* BRCompareViewLoadCmd::takeJob() {
  BRCompareViewLoadCmdJob* job = fQueue.front();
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
    fMutex.lock();
    if (fStop) {
      fMutex.unlock();
      return;
    }
    if (fQueue.empty()) {
      fCondition.wait(&fMutex);
      fMutex.unlock();
      continue;
    }
    BRCompareViewLoadCmdJob* job = takeJob();
    fMutex.unlock();
    processJob(job);
    job->Release();
  }
}

void BRCompareViewLoadCmd::shutdown() {
  {
    QMutexLocker lock(&fMutex);
    fStop = true;
    fCondition.wakeAll();
  }
  if (isRunning()) wait();
}
