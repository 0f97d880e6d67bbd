// The shared thread pool: a dispatcher hands each pending job to the longest-idle worker
// or to a new one, and a monitor retires workers that stayed idle.
#include "CBaseThreadPool.h"

#include <CoreFoundation/CFDate.h>

#include <algorithm>
#include <cerrno>

#include "CBaseCondition.h"
#include "CBaseMutex.h"
#include "CBaseThread.h"
#include "QVGuard.h"
#include "QVLog.h"

namespace {
// How long the dispatcher waits before it tries again to start a worker that the system
// refused to create.
constexpr uint32_t kRetryStartMs = 100;

void EraseThread(std::vector<QVRef<CBaseThread>>& list, CBaseThread* worker) {
  auto it = std::find_if(list.begin(), list.end(), [&](const QVRef<CBaseThread>& t) { return t.get() == worker; });
  if (it != list.end()) list.erase(it);
}
}  // namespace

CBaseThreadPool* CBaseThreadPool::GetSharedInstance() {
  // Lives until the process ends: its dispatcher and monitor never stop.
  static CBaseThreadPool* sShared = [] {
    auto* pool = new CBaseThreadPool;
    pool->StartThreads();
    return pool;
  }();
  return sShared;
}

CBaseThreadPool::CBaseThreadPool()
    : fThreadsLock(new CBaseMutex),
      fJobsLock(new CBaseMutex),
      fJobAvailable(new CBaseCondition),
      fIdleChanged(new CBaseCondition) {}

CBaseThreadPool::~CBaseThreadPool() {
  if (fDispatcher) fDispatcher->Release();
  if (fMonitor) fMonitor->Release();
  fJobAvailable->Release();
  fIdleChanged->Release();
  fJobsLock->Release();
  fThreadsLock->Release();
}

int CBaseThreadPool::StartThreads() {
  StMutexLocker lock(fJobsLock->Handle());
  if (!fDispatcher) {
    auto* dispatcher = new CBaseThread;
    int err = dispatcher->Start(&CBaseThreadPool::Run, this);
    if (err != 0) {
      dispatcher->Release();
      QV_LOG_EVENT(err);
      return err;
    }
    fDispatcher = dispatcher;
  }
  if (!fMonitor) {
    auto* monitor = new CBaseThread;
    int err = monitor->Start(&CBaseThreadPool::MonitorIdleThreads, this);
    if (err != 0) {
      // Without a monitor idle workers are only kept longer; jobs still run.
      monitor->Release();
      QV_LOG_EVENT(err);
    } else {
      fMonitor = monitor;
    }
  }
  return 0;
}

int CBaseThreadPool::Push(QVThreadPoolProc proc, void* context) {
  QVRef<CBaseThreadPoolTask> job(new CBaseThreadPoolTask);
  job->SetProc(proc, context);
  StMutexLocker lock(fJobsLock->Handle());
  if (!fDispatcher) {
    int err = StartThreads();
    if (!fDispatcher) return err;  // logged where the start failed
  }
  fPendingJobs.push_back(job);
  fJobAvailable->Signal();
  return 0;
}

void* CBaseThreadPool::Run(QVThreadRef, void* context) {
  auto* pool = static_cast<CBaseThreadPool*>(context);
  StMutexLocker lock(pool->fJobsLock->Handle());
  for (;;) {
    bool stalled = false;
    while (!pool->fPendingJobs.empty()) {
      QVRef<CBaseThreadPoolTask> job = pool->fPendingJobs.front();
      pool->fPendingJobs.pop_front();
      if (!pool->RunTask(job.get())) {
        // No thread could be made: keep the job first in line and try again shortly.
        pool->fPendingJobs.push_front(job);
        stalled = true;
        break;
      }
    }
    pool->fJobAvailable->Wait(pool->fJobsLock, stalled ? kRetryStartMs : CBaseCondition::kForever);
  }
  return nullptr;
}

bool CBaseThreadPool::RunTask(CBaseThreadPoolTask* job) {
  StMutexLocker lock(fThreadsLock->Handle());
  if (!fIdleThreads.empty()) {
    QVRef<CBaseThread> worker = fIdleThreads.front();
    fIdleThreads.erase(fIdleThreads.begin());
    fBusyThreads.push_back(worker);
    worker->SetTask(job);  // under the worker's lock, which it tests before sleeping
    worker->Signal();
    return true;
  }
  QVRef<CBaseThread> worker(new CBaseThread);
  worker->SetThreadPool(this);
  fAllThreads.push_back(worker);
  worker->SetTask(job);
  fBusyThreads.push_back(worker);
  int err = worker->Start(nullptr, nullptr);
  if (err != 0) {
    QV_LOG_EVENT(err);
    EraseThread(fBusyThreads, worker.get());
    EraseThread(fAllThreads, worker.get());
    worker->SetTask(nullptr);
    return false;
  }
  return true;
}

void CBaseThreadPool::IdleThread(CBaseThread* worker, double completedAt) {
  StMutexLocker lock(fThreadsLock->Handle());
  worker->fTimeWorkCompleted = completedAt;
  auto it = std::find_if(fBusyThreads.begin(), fBusyThreads.end(),
                         [&](const QVRef<CBaseThread>& t) { return t.get() == worker; });
  if (it != fBusyThreads.end()) {
    fIdleThreads.push_back(std::move(*it));
    fBusyThreads.erase(it);
  }
  worker->SetTask(nullptr);
  fIdleChanged->Signal();
}

void* CBaseThreadPool::MonitorIdleThreads(QVThreadRef, void* context) {
  auto* pool = static_cast<CBaseThreadPool*>(context);
  for (;;) {
    QVThreadSleep(kMonitorIntervalMs);
    pool->RemoveUnusedThreads(CFAbsoluteTimeGetCurrent());
  }
  return nullptr;
}

void CBaseThreadPool::RemoveUnusedThreads(double now) {
  StMutexLocker lock(fThreadsLock->Handle());
  for (auto it = fIdleThreads.begin(); it != fIdleThreads.end();) {
    CBaseThread* worker = it->get();
    if (now - worker->GetTimeWorkCompleted() > kIdleLimitSeconds) {
      QVRef<CBaseThread> keep = *it;  // alive until it has been woken
      worker->Retire();
      it = fIdleThreads.erase(it);
      EraseThread(fAllThreads, worker);
    } else {
      ++it;
    }
  }
}

int CBaseThreadPool::WorkerCount() {
  StMutexLocker lock(fThreadsLock->Handle());
  return static_cast<int>(fAllThreads.size());
}

int CBaseThreadPool::IdleCount() {
  StMutexLocker lock(fThreadsLock->Handle());
  return static_cast<int>(fIdleThreads.size());
}

int CBaseThreadPool::BusyCount() {
  StMutexLocker lock(fThreadsLock->Handle());
  return static_cast<int>(fBusyThreads.size());
}

bool CBaseThreadPool::WaitForIdleCount(int count, uint32_t ms) {
  StMutexLocker lock(fThreadsLock->Handle());
  double until = CFAbsoluteTimeGetCurrent() + ms / 1000.0;
  while (static_cast<int>(fIdleThreads.size()) < count) {
    double left = until - CFAbsoluteTimeGetCurrent();
    if (left <= 0) return false;
    fIdleChanged->Wait(fThreadsLock, static_cast<uint32_t>(left * 1000.0) + 1);
  }
  return true;
}
