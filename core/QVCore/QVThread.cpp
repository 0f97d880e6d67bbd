// Exported thread, mutex and condition handle functions.
#include "QVThread.h"

#include <time.h>
#include <unistd.h>

#include "CBaseCondition.h"
#include "CBaseMutex.h"
#include "CBaseThread.h"
#include "CBaseThreadPriority.h"
#include "QVGuard.h"
#include "QVLog.h"

extern "C" {

QVThreadRef QVThreadCreate(void) {
  return QVGuardValue<QVThreadRef>(nullptr, [] { return (new CBaseThread)->Handle(); });
}

int QVThreadStart(QVThreadRef thread, QVThreadProc proc, void* context) {
  QV_REQUIRE_ARG(thread, kQVResultBadParam);
  int err = CBaseThread::From(thread)->Start(proc, context);
  QV_LOG_EVENT(err);
  return err;
}

void QVThreadRetain(QVThreadRef thread) {
  QV_REQUIRE_ARG(thread, );
  CBaseThread::From(thread)->AddRef();
}

void QVThreadRelease(QVThreadRef thread) {
  QV_REQUIRE_ARG(thread, );
  CBaseThread::From(thread)->Release();
}

int QVThreadSleep(uint32_t ms) {
  timespec ts;
  ts.tv_sec = ms / 1000;
  ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
  return nanosleep(&ts, nullptr);
}

uint32_t QVThreadGetCurrentThreadID(void) { return static_cast<uint32_t>(gettid()); }

int QVThreadSetPriority(int level) { return CBaseThreadSetPriority(level); }

size_t QVThreadGetCurrentThreadStackSize(void) { return CBaseThread::GetCurrentThreadStackSize(); }

void* QVThreadGetCurrentThreadBaseAddress(void) { return CBaseThread::GetCurrentThreadBaseAddress(); }

QVMutexRef QVMutexCreate(void) {
  return QVGuardValue<QVMutexRef>(nullptr, [] { return (new CBaseMutex)->Handle(); });
}

int QVMutexLock(QVMutexRef mutex) {
  QV_REQUIRE_ARG(mutex, kQVResultBadParam);
  return CBaseMutex::From(mutex)->Lock();
}

bool QVMutexTryLock(QVMutexRef mutex) {
  QV_REQUIRE_ARG(mutex, false);
  return CBaseMutex::From(mutex)->TryLock();
}

int QVMutexUnlock(QVMutexRef mutex) {
  QV_REQUIRE_ARG(mutex, kQVResultBadParam);
  return CBaseMutex::From(mutex)->Unlock();
}

int32_t QVMutexRefCount(QVMutexRef mutex) {
  QV_REQUIRE_ARG(mutex, 0);
  return CBaseMutex::From(mutex)->RefCount();
}

void QVMutexRetain(QVMutexRef mutex) {
  QV_REQUIRE_ARG(mutex, );
  CBaseMutex::From(mutex)->AddRef();
}

void QVMutexRelease(QVMutexRef mutex) {
  QV_REQUIRE_ARG(mutex, );
  CBaseMutex::From(mutex)->Release();
}

QVConditionRef QVConditionCreate(void) {
  return QVGuardValue<QVConditionRef>(nullptr, [] { return (new CBaseCondition)->Handle(); });
}

int QVConditionWait(QVConditionRef condition, QVMutexRef mutex) {
  QV_REQUIRE_ARG(condition && mutex, kQVResultBadParam);
  CBaseCondition::From(condition)->Wait(CBaseMutex::From(mutex), CBaseCondition::kForever);
  return 0;
}

int QVConditionTimedWait(QVConditionRef condition, QVMutexRef mutex, int ms) {
  QV_REQUIRE_ARG(condition && mutex, kQVResultBadParam);
  return CBaseCondition::From(condition)->Wait(CBaseMutex::From(mutex), static_cast<uint32_t>(ms));
}

void QVConditionSignal(QVConditionRef condition) {
  QV_REQUIRE_ARG(condition, );
  CBaseCondition::From(condition)->Signal();
}

int32_t QVConditionRefCount(QVConditionRef condition) {
  QV_REQUIRE_ARG(condition, 0);
  return CBaseCondition::From(condition)->RefCount();
}

void QVConditionRetain(QVConditionRef condition) {
  QV_REQUIRE_ARG(condition, );
  CBaseCondition::From(condition)->AddRef();
}

void QVConditionRelease(QVConditionRef condition) {
  QV_REQUIRE_ARG(condition, );
  CBaseCondition::From(condition)->Release();
}

}  // extern "C"
