// The process-wide thread pool: every pushed job gets a worker at once (an idle one, else
// a new one); workers idle for more than 20 seconds are retired by a monitor thread.
#pragma once

#include <deque>
#include <vector>

#include "CBaseCore.h"
#include "QVThread.h"
#include "QVThreadPool.h"

class CBaseCondition;
class CBaseMutex;
class CBaseThread;

// One pool job: a function and its context.
class CBaseThreadPoolTask : public CBaseCore {
 public:
  void SetProc(QVThreadPoolProc proc, void* context) {
    fProc = proc;
    fContext = context;
  }
  void Run() { fProc(fContext); }

 private:
  QVThreadPoolProc fProc = nullptr;
  void* fContext = nullptr;
};

class CBaseThreadPool : public CBaseCore {
 public:
  static constexpr uint32_t kMonitorIntervalMs = 30000;
  static constexpr double kIdleLimitSeconds = 20.0;

  // The process-wide pool, made and started on first use.
  static CBaseThreadPool* GetSharedInstance();

  CBaseThreadPool();
  ~CBaseThreadPool() override;
  // Starts the dispatcher and the idle monitor; they run until the process ends.
  int StartThreads();

  int Push(QVThreadPoolProc proc, void* context);

  // Worker side: moves a worker that finished its job to the end of the idle list.
  void IdleThread(CBaseThread* worker, double completedAt);
  // Monitor side: retires idle workers whose last job ended more than 20 s before now.
  void RemoveUnusedThreads(double now);

  // Counts, for diagnostics.
  int WorkerCount();
  int IdleCount();
  int BusyCount();
  // Waits until at least count workers are idle or ms ran out; true when they are.
  bool WaitForIdleCount(int count, uint32_t ms);

 private:
  static void* Run(QVThreadRef thread, void* pool);
  static void* MonitorIdleThreads(QVThreadRef thread, void* pool);
  // Hands a job to the longest-idle worker or to a new one; false when no worker could
  // be started.
  bool RunTask(CBaseThreadPoolTask* job);

  std::vector<QVRef<CBaseThread>> fAllThreads;
  std::vector<QVRef<CBaseThread>> fIdleThreads;
  std::vector<QVRef<CBaseThread>> fBusyThreads;
  CBaseMutex* fThreadsLock;
  std::deque<QVRef<CBaseThreadPoolTask>> fPendingJobs;
  CBaseMutex* fJobsLock;
  CBaseThread* fDispatcher = nullptr;
  CBaseThread* fMonitor = nullptr;
  CBaseCondition* fJobAvailable;
  CBaseCondition* fIdleChanged;  // woken whenever a worker goes idle
};
