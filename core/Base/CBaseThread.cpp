// Core threads: detached POSIX threads that hold a reference to their object while they
// run, and the worker loop that pool threads run.
#include "CBaseThread.h"

#include <CoreFoundation/CFDate.h>

#include "CBaseCondition.h"
#include "CBaseMutex.h"
#include "CBaseThreadPool.h"
#include "CBaseThreadPriority.h"
#include "QVLog.h"

CBaseThread::~CBaseThread() {
  if (fTask) fTask->Release();
  if (fWake) fWake->Release();
  if (fLock) fLock->Release();
}

int CBaseThread::Start(QVThreadProc proc, void* context) {
  fContext = context;
  fProc = proc;
  AddRef();  // on behalf of the new thread
  pthread_t thread;
  int err = pthread_create(&thread, nullptr, &CBaseThread::ThreadMain, this);
  if (err != 0) {
    Release();
    return err;
  }
  pthread_detach(thread);
  fThread = thread;
  return 0;
}

void* CBaseThread::ThreadMain(void* arg) {
  auto* self = static_cast<CBaseThread*>(arg);
  CBaseThreadSetPriority(kQVThreadPriorityLowest);
  void* result = nullptr;
  try {
    if (self->fProc)
      result = self->fProc(self->Handle(), self->fContext);
    else
      self->RunWorkItem();
  } catch (...) {
    QV_LOG_EVENT(kQVResultUnhandled);
  }
  self->Release();
  return result;
}

void CBaseThread::SetThreadPool(CBaseThreadPool* pool) {
  fPool = pool;
  if (!fWake) fWake = new CBaseCondition;
  if (!fLock) fLock = new CBaseMutex;
}

void CBaseThread::SetTask(CBaseThreadPoolTask* task) {
  StMutexLocker lock(fLock ? fLock->Handle() : nullptr);
  if (task) task->AddRef();
  CBaseThreadPoolTask* old = fTask;
  fTask = task;
  if (old) old->Release();
}

void CBaseThread::Signal() {
  if (fWake) fWake->Signal();
}

void CBaseThread::Retire() {
  StMutexLocker lock(fLock ? fLock->Handle() : nullptr);
  fRetired = true;
  Signal();
}

double CBaseThread::GetTimeWorkCompleted() const { return fTimeWorkCompleted; }

void CBaseThread::RunWorkItem() {
  for (;;) {
    CBaseThreadPoolTask* task;
    {
      // The job is handed over and the retirement marked under this lock, and the worker
      // tests both before it sleeps, so no wake-up is lost.
      StMutexLocker lock(fLock ? fLock->Handle() : nullptr);
      while (fWake && !fTask && !fRetired) fWake->Wait(fLock);
      if (!fTask) return;  // retired, or started without a job
      task = fTask;        // held by fTask until IdleThread clears it
    }
    // The job runs without the worker's lock, so that the locks a job takes never order
    // themselves against the pool's.
    try {
      task->Run();
    } catch (...) {
      QV_LOG_EVENT(kQVResultUnhandled);
    }
    fPool->IdleThread(this, CFAbsoluteTimeGetCurrent());
  }
}

size_t CBaseThread::GetCurrentThreadStackSize() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  void* addr = nullptr;
  size_t size = 0;
  pthread_attr_getstack(&attr, &addr, &size);
  pthread_attr_destroy(&attr);
  return size;
}

void* CBaseThread::GetCurrentThreadBaseAddress() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return nullptr;
  void* addr = nullptr;
  size_t size = 0;
  pthread_attr_getstack(&attr, &addr, &size);
  pthread_attr_destroy(&attr);
  // The stack grows down from its base, the end of the mapped range.
  return static_cast<char*>(addr) + size;
}
