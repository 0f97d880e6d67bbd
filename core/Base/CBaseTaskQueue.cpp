// Task queues: ordered insertion, the scheduler that hands tasks to slots, runs on the
// shared pool (or on the scheduler for a single slot), and stopping.
#include "CBaseTaskQueue.h"

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFDate.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

#include <algorithm>
#include <new>

#include "CBaseCondition.h"
#include "CBaseMutex.h"
#include "CBaseTask.h"
#include "QVLog.h"
#include "QVThread.h"
#include "QVThreadPool.h"

namespace {
// Keeps tasks sorted by priority and submit time, and runs them on the shared pool within a
// limited number of slots. A push inserts the task and starts a scheduler if none is active; the
// scheduler moves tasks one by one to the running list, waits for a slot and hands them to the
// pool. Each finished task gives back its slot, then leaves the running list. fQueueLock guards
// the lists, fSlotLock the slots. Stop refuses new pushes, flags the known tasks and waits until
// nothing is queued, running or being scheduled.
constexpr uint32_t kStopPollMs = 10;

// A mask with one set bit per free GPU slot: 3 gives binary 111. 32 is handled apart because
// shifting a 32-bit value by 32 is undefined.
uint32_t LowBits(int32_t count) {
  if (count <= 0) return 0;
  if (count >= 32) return 0xFFFFFFFFu;
  return (1u << count) - 1u;
}

void EraseTask(std::vector<QVRef<CBaseTask>>& list, CBaseTask* task) {
  auto it = std::find_if(list.begin(), list.end(), [&](const QVRef<CBaseTask>& t) { return t.get() == task; });
  if (it != list.end()) list.erase(it);
}
}  // namespace

// One task handed to the pool, with the queue it belongs to.
struct CBaseTaskQueue::PoolRun {
  CBaseTaskQueue* queue;
  CBaseTask* task;  // the scheduler's reference
};

CBaseTaskQueue::CBaseTaskQueue()
    : fTasksByKey(CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                            &CBaseCore::sDictionaryValueCallbacks)),
      fQueueLock(new CBaseMutex),
      fSpace(new CBaseCondition),
      fSlotLock(new CBaseMutex),
      fSlotFree(new CBaseCondition),
      fSchedulerDone(new CBaseCondition) {}

// Waits for schedulers only, not for tasks on the pool, which use the queue until RemoveRunning;
// stop the queue first. The inner scope ends so that the lock is let go before its mutex is
// released.
CBaseTaskQueue::~CBaseTaskQueue() {
  {
    StMutexLocker lock(fQueueLock->Handle());
    while (fActiveSchedulers.load() > 0) fSchedulerDone->Wait(fQueueLock);
  }
  fQueued.clear();
  fRunning.clear();
  if (fTasksByKey) CFRelease(fTasksByKey);
  if (fQueueID) CFRelease(fQueueID);
  fSchedulerDone->Release();
  fSlotFree->Release();
  fSlotLock->Release();
  fSpace->Release();
  fQueueLock->Release();
}

int CBaseTaskQueue::Initialize(CFStringRef name, int32_t maxQueued, int32_t threadCount) {
  return InitializeWithGPUTasks(name, maxQueued, threadCount, 0);
}

int CBaseTaskQueue::InitializeWithGPUTasks(CFStringRef name, int32_t maxQueued, int32_t threadCount, int32_t gpuSlots) {
  gpuSlots = std::clamp(gpuSlots, 0, kMaxGPUSlots);
  threadCount = std::max(threadCount, 0);
  {
    StMutexLocker slots(fSlotLock->Handle());
    fThreadCount = threadCount;
    fFreeSlots = threadCount;
    fGPUSlotCount = gpuSlots;
    fFreeGPUSlots = LowBits(gpuSlots);
  }
  StMutexLocker lock(fQueueLock->Handle());
  // Zero, or a negative value raised to zero, means no limit: Push waits for space only when
  // fMaxQueued is above 0.
  fMaxQueued = std::max(maxQueued, 0);
  SetQueueID(name);
  fAccepting = true;
  return 0;
}

void CBaseTaskQueue::SetQueueID(CFStringRef name) {
  StMutexLocker lock(fQueueLock->Handle());
  if (name) CFRetain(name);
  if (fQueueID) CFRelease(fQueueID);
  fQueueID = name;
}

// Needs fQueueLock, which guards the counter. With queue name "load" and counter 7 the key becomes
// "load-7", the ID 7, and the counter moves to 8.
void CBaseTaskQueue::AssignTaskIDLocked(CBaseTask* task) {
  CFStringRef key = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%@-%d"), fQueueID, fIDCounter);
  task->SetKey(key);
  if (key) CFRelease(key);
  task->fID = fIDCounter++;
}

void CBaseTaskQueue::AssignTaskID(CBaseTask* task) {
  if (!task) return;
  StMutexLocker lock(fQueueLock->Handle());
  AssignTaskIDLocked(task);
}

void CBaseTaskQueue::QueueLocked(CBaseTask* task) {
  AssignTaskIDLocked(task);
  // Submit times never run backwards within a queue, so equal priorities keep push order
  // even when the wall clock is set back.
  double now = std::max(CFAbsoluteTimeGetCurrent(), fLastSubmitTime);
  fLastSubmitTime = now;
  task->fSubmitTime = now;
  if (task->GetKey()) CFDictionarySetValue(fTasksByKey, task->GetKey(), task);
  // After every queued task that ranks before it or ties with it.
  auto at = std::upper_bound(fQueued.begin(), fQueued.end(), task,
                             [](CBaseTask* t, const QVRef<CBaseTask>& q) { return t->Compare(q.get()) < 0; });
  fQueued.insert(at, QVRef<CBaseTask>::Retain(task));
  if (task->IsGPUTask()) ++fQueuedGPUTasks;
}

int CBaseTaskQueue::StartSchedulerLocked() {
  // At most one scheduler takes tasks at a time. The flag is read and changed under fQueueLock, so
  // a push either finds a scheduler that will still see its task or starts a new one.
  if (fSchedulerRunning || fQueued.empty()) return 0;
  fSchedulerRunning = true;
  // Counted before the pool gets the work, since the scheduler may run and count itself out at
  // once. If the pool refuses, the count is undone and the tasks stay queued for a later start.
  ++fActiveSchedulers;
  int err = QVThreadPoolPush(&CBaseTaskQueue::Scheduler, this);
  if (err != 0) {
    fSchedulerRunning = false;
    --fActiveSchedulers;
    fSchedulerDone->Signal();
    QV_LOG_EVENT(err);
  }
  return err;
}

int CBaseTaskQueue::Push(CBaseTask* task) {
  if (!task) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  StMutexLocker lock(fQueueLock->Handle());
  if (fAccepting && fMaxQueued > 0) {
    while (fAccepting && static_cast<int32_t>(fQueued.size()) > fMaxQueued) fSpace->Wait(fQueueLock);
  }
  if (!fAccepting) {
    // Refused, and said so, so that nobody waits for a task that will never run.
    QV_LOG_EVENT(kQVResultUnsupported);
    return kQVResultUnsupported;
  }
  QueueLocked(task);
  return StartSchedulerLocked();
}

int CBaseTaskQueue::PushTasks(CFArrayRef tasks) {
  if (!tasks) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  // One hold of the lock covers the whole array, so the scheduler sees the batch already sorted
  // and cannot take an early low-priority entry first.
  StMutexLocker lock(fQueueLock->Handle());
  CFIndex count = CFArrayGetCount(tasks);
  for (CFIndex i = 0; i < count; ++i) {
    auto* task = static_cast<CBaseTask*>(const_cast<void*>(CFArrayGetValueAtIndex(tasks, i)));
    if (task) QueueLocked(task);
  }
  return StartSchedulerLocked();
}

int CBaseTaskQueue::Start() {
  StMutexLocker lock(fQueueLock->Handle());
  fAccepting = true;
  return StartSchedulerLocked();
}

QVRef<CBaseTask> CBaseTaskQueue::TakeNextLocked() {
  if (fQueued.empty()) return {};
  size_t index = 0;
  // Normally the front task is next. When no ordinary slot is free but a GPU slot is, the first
  // GPU task overtakes: with CPU, CPU, GPU queued, index 2 is taken. This only guides the choice;
  // ScheduleTask claims the slot under fSlotLock.
  if (fFreeSlots.load() <= 0 && fFreeGPUSlots.load() != 0 && fQueuedGPUTasks > 0) {
    for (size_t i = 0; i < fQueued.size(); ++i) {
      if (fQueued[i]->IsGPUTask()) {
        index = i;
        break;
      }
    }
  }
  QVRef<CBaseTask> task = fQueued[index];
  fQueued.erase(fQueued.begin() + static_cast<std::ptrdiff_t>(index));
  if (task->GetKey()) CFDictionaryRemoveValue(fTasksByKey, task->GetKey());
  // Moved from queued to running under one hold of the lock, so TaskCount and the waiting loop
  // never miss a task in between.
  fRunning.push_back(task);
  if (task->IsGPUTask()) --fQueuedGPUTasks;
  return task;
}

void CBaseTaskQueue::Scheduler(void* context) {
  auto* queue = static_cast<CBaseTaskQueue*>(context);
  for (;;) {
    QVRef<CBaseTask> task;
    {
      // Held by reference: once the last scheduler has signalled, the queue may be
      // destroyed while this thread is still leaving the lock.
      QVRef<CBaseMutex> queueLock = QVRef<CBaseMutex>::Retain(queue->fQueueLock);
      StMutexLocker lock(queueLock->Handle());
      task = queue->TakeNextLocked();
      if (!task) {
        queue->fSchedulerRunning = false;
        --queue->fActiveSchedulers;
        queue->fSchedulerDone->Signal();
        return;
      }
      queue->fSpace->Signal();
    }
    // Detach passes this reference on to ScheduleTask, and RunTask releases it at the end.
    queue->ScheduleTask(task.Detach());
  }
}

int CBaseTaskQueue::ScheduleTask(CBaseTask* task) {
  // With one slot or none in total, the task runs on the scheduler's own thread, one after
  // another. No slot is claimed, hence false for giving one back.
  if (fThreadCount + fGPUSlotCount < 2) {
    RunTask(task, false);
    return 0;
  }
  {
    StMutexLocker lock(fSlotLock->Handle());
    for (;;) {
      uint32_t freeGPU = fFreeGPUSlots.load();
      if (task->IsGPUTask() && freeGPU != 0) {
        // The lowest free GPU slot is taken: a mask of binary 0110 gives slot 1 and leaves 0100. A
        // GPU task falls back to an ordinary slot when the mask is 0.
        int slot = __builtin_ctz(freeGPU);
        fFreeGPUSlots = freeGPU & ~(1u << slot);
        task->fGPUSlot = slot;
        break;
      }
      if (fFreeSlots.load() > 0) {
        --fFreeSlots;
        task->fGPUSlot = -1;
        break;
      }
      fSlotFree->Wait(fSlotLock);
    }
  }
  auto* run = new (std::nothrow) PoolRun{this, task};
  int err = run ? QVThreadPoolPush(&CBaseTaskQueue::RunOnPool, run) : kQVResultNoMemory;
  if (err != 0) {
    delete run;
    // The pool could not take it: run it here rather than leave it waiting forever.
    QV_LOG_EVENT(err);
    RunTask(task, true);
  }
  return err;
}

void CBaseTaskQueue::RunOnPool(void* context) {
  auto* run = static_cast<PoolRun*>(context);
  CBaseTaskQueue* queue = run->queue;
  CBaseTask* task = run->task;
  delete run;
  queue->RunTask(task, true);
}

void CBaseTaskQueue::RunTask(CBaseTask* task, bool giveSlotBack) {
  // An exception must not escape into the pool. It skips the remaining steps, TaskComplete
  // included, but the slot and the running entry are still given back below.
  try {
    PreprocessTask(task);
    task->Run();
    PostprocessTask(task);
    task->TaskComplete();
  } catch (...) {
    QV_LOG_EVENT(kQVResultUnhandled);
  }
  // The running array keeps the task alive until RemoveRunning.
  task->Release();
  // The slot goes back first: it needs both the task and the queue, and either may be gone once
  // RemoveRunning has dropped the entry.
  if (giveSlotBack) ReturnSlot(task);
  RemoveRunning(task);
}

void CBaseTaskQueue::ReturnSlot(CBaseTask* task) {
  StMutexLocker lock(fSlotLock->Handle());
  // fGPUSlot records which kind was claimed: slot 1 sets bit 1 again, turning 0100 into 0110,
  // while -1 means an ordinary slot.
  if (task->fGPUSlot >= 0)
    fFreeGPUSlots = fFreeGPUSlots.load() | (1u << task->fGPUSlot);
  else
    ++fFreeSlots;
  fSlotFree->Signal();
}

void CBaseTaskQueue::RemoveRunning(CBaseTask* task) {
  // Stop may return, and the queue go, as soon as the running entry is gone.
  QVRef<CBaseMutex> queueLock = QVRef<CBaseMutex>::Retain(fQueueLock);
  StMutexLocker lock(queueLock->Handle());
  EraseTask(fRunning, task);
}

void CBaseTaskQueue::Stop() {
  {
    StMutexLocker lock(fQueueLock->Handle());
    if (!fAccepting) return;
    fAccepting = false;
    // Queued tasks are flagged, not removed: the scheduler still hands them out, and each must
    // notice its stop flag in Run to end early.
    for (auto& task : fQueued) task->SetStop(true);
    for (auto& task : fRunning) task->SetStop(true);
    fSpace->Signal();  // blocked pushes see the stop and give up
  }
  WaitForRunningTasksToComplete();
}

// Waits for queued tasks as well as running ones, looking again every 10 ms. A task of this queue
// must not call it, since its own running entry would keep the wait from ending.
void CBaseTaskQueue::WaitForRunningTasksToComplete() {
  for (;;) {
    {
      StMutexLocker lock(fQueueLock->Handle());
      if (fQueued.empty() && fRunning.empty() && fActiveSchedulers.load() == 0) return;
    }
    QVThreadSleep(kStopPollMs);
  }
}

int32_t CBaseTaskQueue::TaskCount() {
  StMutexLocker lock(fQueueLock->Handle());
  return static_cast<int32_t>(fQueued.size() + fRunning.size());
}

void CBaseTaskQueue::RemoveQueuedTask(CFStringRef key) {
  if (!key) return;
  StMutexLocker lock(fQueueLock->Handle());
  auto* task = static_cast<CBaseTask*>(const_cast<void*>(CFDictionaryGetValue(fTasksByKey, key)));
  if (!task || task->GetKey() != key) return;
  // The dictionary and the list may hold the last references, and the task is still asked for its
  // GPU mark after both have let go.
  QVRef<CBaseTask> keep = QVRef<CBaseTask>::Retain(task);
  CFDictionaryRemoveValue(fTasksByKey, key);
  EraseTask(fQueued, task);
  if (task->IsGPUTask()) --fQueuedGPUTasks;
  fSpace->Signal();
}

void CBaseTaskQueue::RemoveQueuedTasksOnly() {
  StMutexLocker lock(fQueueLock->Handle());
  fQueued.clear();
  // Running tasks are unaffected: their keys left the dictionary when the scheduler took them.
  CFDictionaryRemoveAllValues(fTasksByKey);
  fQueuedGPUTasks = 0;
  fSpace->Signal();
}

void CBaseTaskQueue::RemoveQueuedTasks() {
  RemoveQueuedTasksOnly();
  WaitForRunningTasksToComplete();
}

// The caller holds fQueueLock and later releases the array, a snapshot that does not follow
// changes to the queue. Null when it cannot be created.
CFArrayRef CBaseTaskQueue::CopyTasks(const std::vector<QVRef<CBaseTask>>& tasks) {
  CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, &CBaseCore::sArrayCallbacks);
  if (!array) return nullptr;
  for (const auto& task : tasks) CFArrayAppendValue(array, task.get());
  return array;
}

CFArrayRef CBaseTaskQueue::GetQueuedTasksCopy() {
  StMutexLocker lock(fQueueLock->Handle());
  return CopyTasks(fQueued);
}

CFArrayRef CBaseTaskQueue::GetRunningTasksCopy() {
  StMutexLocker lock(fQueueLock->Handle());
  return CopyTasks(fRunning);
}

void CBaseTaskQueue::DumpQueuedTasks() {
  // Held for the whole dump, so pushes and the scheduler wait until the last line is out.
  StMutexLocker lock(fQueueLock->Handle());
  CFShow(CFSTR("DumpQueuedTasks - Start"));
  for (const auto& task : fQueued) {
    CFStringRef line =
        task->GetDisplayName()
            ? CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("Id: %@, Priority: %d Name:%@"),
                                       task->GetKey(), static_cast<int>(task->GetPriority()), task->GetDisplayName())
            : CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("Id: %@, Priority: %d"), task->GetKey(),
                                       static_cast<int>(task->GetPriority()));
    if (line) {
      CFShow(line);
      CFRelease(line);
    }
  }
  CFShow(CFSTR("DumpQueuedTasks - End"));
}
