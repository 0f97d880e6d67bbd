// The core's own thread (behind __QVThread): detached, started at the lowest priority,
// running either an entry function or the worker loop of the thread pool.
#pragma once

#include <pthread.h>

#include <cstddef>

#include "CBaseCore.h"
#include "QVThread.h"

class CBaseCondition;
class CBaseMutex;
class CBaseThreadPool;
class CBaseThreadPoolTask;

class CBaseThread : public CBaseCore {
 public:
  CBaseThread() = default;
  ~CBaseThread() override;

  // Starts the detached thread; the thread holds a reference to this object while it
  // runs. 0, or the system error number when no thread could be made.
  int Start(QVThreadProc proc, void* context);

  // Binds a pool worker to its pool and makes its wake condition and lock.
  void SetThreadPool(CBaseThreadPool* pool);
  // Replaces the current pool job (null clears it), under the thread lock.
  void SetTask(CBaseThreadPoolTask* task);
  // Wakes the worker.
  void Signal();
  // Marks an idle worker retired and wakes it; its loop then ends.
  void Retire();
  double GetTimeWorkCompleted() const;
  // The pool worker loop: runs jobs until retired.
  void RunWorkItem();

  static size_t GetCurrentThreadStackSize();
  static void* GetCurrentThreadBaseAddress();

  QVThreadRef Handle() { return reinterpret_cast<QVThreadRef>(this); }
  static CBaseThread* From(QVThreadRef h) { return reinterpret_cast<CBaseThread*>(h); }

 private:
  friend class CBaseThreadPool;  // records the completion time under its worker-list lock
  static void* ThreadMain(void* self);

  pthread_t fThread{};
  void* fContext = nullptr;
  QVThreadProc fProc = nullptr;
  CBaseThreadPoolTask* fTask = nullptr;
  CBaseThreadPool* fPool = nullptr;
  CBaseCondition* fWake = nullptr;
  CBaseMutex* fLock = nullptr;
  double fTimeWorkCompleted = 0;  // guarded by the pool's worker-list lock
  bool fRetired = false;          // guarded by fLock
};
