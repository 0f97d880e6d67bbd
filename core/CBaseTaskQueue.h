// A named priority queue of tasks served by a fixed number of run slots: one scheduler
// takes tasks in order and runs each on the shared pool, or on itself when the queue has
// a single slot (strictly serial). GPU tasks prefer the queue's numbered GPU slots.
#pragma once

#include <CoreFoundation/CFBase.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "CBaseCore.h"

class CBaseCondition;
class CBaseMutex;
class CBaseTask;

class QV_EXPORT CBaseTaskQueue : public CBaseCore {
 public:
  static constexpr int32_t kMaxGPUSlots = 32;

  CBaseTaskQueue();
  // Stop the queue first; waits until no scheduler is active.
  ~CBaseTaskQueue() override;

  // Hooks around each task's Run, on the thread that runs it.
  virtual void PreprocessTask(CBaseTask* task) {}
  virtual void PostprocessTask(CBaseTask* task) {}
  // Gives the task a slot and runs it; takes over the scheduler's reference.
  virtual int ScheduleTask(CBaseTask* task);

  // maxQueued 0: no limit. Returns 0.
  int Initialize(CFStringRef name, int32_t maxQueued, int32_t threadCount);
  int InitializeWithGPUTasks(CFStringRef name, int32_t maxQueued, int32_t threadCount, int32_t gpuSlots);
  void SetQueueID(CFStringRef name);

  // Queues a task (waiting while more than the maximum are queued). 0, or 1025 when the
  // queue is stopped (the task is not queued).
  int Push(CBaseTask* task);
  // Queues every task of the array in order, without the accepting test or waiting.
  int PushTasks(CFArrayRef tasks);
  int Start();
  // Stops accepting, marks every task stopped and waits until all have run. Not from a
  // task of this queue.
  void Stop();

  int32_t TaskCount();
  // Drops the queued task whose key is this very string object.
  void RemoveQueuedTask(CFStringRef key);
  void RemoveQueuedTasksOnly();
  void RemoveQueuedTasks();
  void WaitForRunningTasksToComplete();
  // New arrays holding the tasks; the caller releases them.
  CFArrayRef GetQueuedTasksCopy();
  CFArrayRef GetRunningTasksCopy();
  void AssignTaskID(CBaseTask* task);
  void DumpQueuedTasks();

 private:
  struct PoolRun;
  static void Scheduler(void* queue);
  static void RunOnPool(void* run);
  void AssignTaskIDLocked(CBaseTask* task);
  void QueueLocked(CBaseTask* task);
  int StartSchedulerLocked();
  QVRef<CBaseTask> TakeNextLocked();
  // Steps of one run: hooks, Run, TaskComplete, then the slot and the running entry.
  void RunTask(CBaseTask* task, bool giveSlotBack);
  void ReturnSlot(CBaseTask* task);
  void RemoveRunning(CBaseTask* task);
  CFArrayRef CopyTasks(const std::vector<QVRef<CBaseTask>>& tasks);

  std::vector<QVRef<CBaseTask>> fQueued;
  std::vector<QVRef<CBaseTask>> fRunning;
  CFMutableDictionaryRef fTasksByKey;
  CBaseMutex* fQueueLock;
  CBaseCondition* fSpace;
  CBaseMutex* fSlotLock;
  CBaseCondition* fSlotFree;
  int32_t fMaxQueued = 0;
  int32_t fThreadCount = 0;
  std::atomic<int32_t> fFreeSlots{0};  // changed under the slot lock
  int32_t fGPUSlotCount = 0;
  std::atomic<uint32_t> fFreeGPUSlots{0};  // bit k set while GPU slot k is free
  int32_t fQueuedGPUTasks = 0;
  int32_t fIDCounter = 0;
  CFStringRef fQueueID = nullptr;
  bool fSchedulerRunning = false;
  bool fAccepting = false;
  double fLastSubmitTime = 0;
  CBaseCondition* fSchedulerDone;
  std::atomic<int32_t> fActiveSchedulers{0};
};
