/* Threads, recursive mutexes and broadcast condition variables of the core, and the
   StMutexLocker scope guard every locked region uses. */
#ifndef QVCORE_QVTHREAD_H
#define QVCORE_QVTHREAD_H

#include <stddef.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

typedef struct __QVThread* QVThreadRef;
typedef struct __QVMutex* QVMutexRef;
typedef struct __QVCondition* QVConditionRef;

/* Entry function of a thread; its result is the thread's exit value. */
typedef void* (*QVThreadProc)(QVThreadRef thread, void* context);

/* Priority levels of QVThreadSetPriority. */
enum {
  kQVThreadPriorityLowest = 0,
  kQVThreadPriorityBelowNormal = 1,
  kQVThreadPriorityNormal = 2,
  kQVThreadPriorityAboveNormal = 3,
  kQVThreadPriorityHighest = 4
};

/* ---- threads ---- */
/* A new thread object, not started, reference count 1. */
QV_EXPORT QVThreadRef QVThreadCreate(void);
/* Starts a detached thread running proc(thread, context) at the lowest priority; returns at
   once. 0, or the system error number when no thread could be made. */
QV_EXPORT int QVThreadStart(QVThreadRef thread, QVThreadProc proc, void* context);
QV_EXPORT void QVThreadRetain(QVThreadRef thread);
QV_EXPORT void QVThreadRelease(QVThreadRef thread);
/* nanosleep of ms milliseconds; 0, or -1 when a signal cut it short. */
QV_EXPORT int QVThreadSleep(uint32_t ms);
/* The kernel id of the calling thread (the same number as QVProcessGetCurrentThreadID). */
QV_EXPORT uint32_t QVThreadGetCurrentThreadID(void);
/* Sets the calling thread to a level (outside 0..4: normal); returns its previous level. */
QV_EXPORT int QVThreadSetPriority(int level);
QV_EXPORT size_t QVThreadGetCurrentThreadStackSize(void);
/* The starting (highest) address of the calling thread's stack; it grows down from there. */
QV_EXPORT void* QVThreadGetCurrentThreadBaseAddress(void);

/* ---- recursive mutexes ---- */
QV_EXPORT QVMutexRef QVMutexCreate(void);
/* 0 or the system error number. */
QV_EXPORT int QVMutexLock(QVMutexRef mutex);
/* True when the calling thread now holds the mutex (also when it already did). */
QV_EXPORT bool QVMutexTryLock(QVMutexRef mutex);
/* Gives up one level of the lock; 0 or the system error number (EPERM when not held). */
QV_EXPORT int QVMutexUnlock(QVMutexRef mutex);
QV_EXPORT int32_t QVMutexRefCount(QVMutexRef mutex);
QV_EXPORT void QVMutexRetain(QVMutexRef mutex);
QV_EXPORT void QVMutexRelease(QVMutexRef mutex);

/* ---- condition variables (every signal wakes all waiters) ---- */
QV_EXPORT QVConditionRef QVConditionCreate(void);
/* The caller holds the mutex exactly once; it holds it again when the wait returns. */
QV_EXPORT int QVConditionWait(QVConditionRef condition, QVMutexRef mutex);
/* Waits at most ms (-1: no limit); 0 when woken, ETIMEDOUT when the time ran out. */
QV_EXPORT int QVConditionTimedWait(QVConditionRef condition, QVMutexRef mutex, int ms);
QV_EXPORT void QVConditionSignal(QVConditionRef condition);
QV_EXPORT int32_t QVConditionRefCount(QVConditionRef condition);
QV_EXPORT void QVConditionRetain(QVConditionRef condition);
QV_EXPORT void QVConditionRelease(QVConditionRef condition);

QV_EXTERN_C_END

#ifdef __cplusplus
/* Locks a mutex for the rest of a scope. A null mutex is accepted and nothing is locked.
   Unlock/Lock bracket a stretch of the scope that runs unlocked; the guard releases only
   what it holds at its end. */
class StMutexLocker {
 public:
  StMutexLocker() = default;
  explicit StMutexLocker(QVMutexRef mutex) : fMutex(mutex) {
    if (fMutex && QVMutexLock(fMutex) == 0) fLocked = true;
  }
  StMutexLocker(const StMutexLocker&) = delete;
  StMutexLocker& operator=(const StMutexLocker&) = delete;
  ~StMutexLocker() {
    if (fLocked) QVMutexUnlock(fMutex);
  }
  /* For an empty guard: remembers the mutex and locks it; 0 for a null mutex. */
  int LockMutex(QVMutexRef mutex) {
    fMutex = mutex;
    return Lock();
  }
  int Lock() {
    if (!fMutex || fLocked) return 0;
    int err = QVMutexLock(fMutex);
    fLocked = (err == 0);
    return err;
  }
  int Unlock() {
    if (!fMutex || !fLocked) return 0;
    fLocked = false;
    return QVMutexUnlock(fMutex);
  }
  bool IsLocked() const { return fLocked; }

 private:
  QVMutexRef fMutex = nullptr;
  bool fLocked = false;
};
#endif

#endif
