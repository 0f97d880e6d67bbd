// The core's condition variable, behind the __QVCondition handle: every signal wakes
// all waiters, and waits may be bounded by a wall-clock deadline.
#pragma once

#include <pthread.h>
#include <time.h>

#include <cstdint>

#include "CBaseCore.h"
#include "QVThread.h"

class CBaseMutex;

class CBaseCondition : public CBaseCore {
 public:
  // Wait time meaning "no limit".
  static constexpr uint32_t kForever = 0xFFFFFFFFu;

  CBaseCondition();
  ~CBaseCondition() override;

  // The caller holds mutex once. Returns 0 when woken, ETIMEDOUT when ms ran out.
  int Wait(CBaseMutex* mutex, uint32_t ms = kForever);
  // Wakes every waiter.
  void Signal() { pthread_cond_broadcast(&fCond); }

  QVConditionRef Handle() { return reinterpret_cast<QVConditionRef>(this); }
  static CBaseCondition* From(QVConditionRef h) { return reinterpret_cast<CBaseCondition*>(h); }

  // The absolute wall-clock deadline ms milliseconds after nowSince1970 (seconds).
  static timespec Deadline(double nowSince1970, uint32_t ms);

 private:
  pthread_cond_t fCond;
};
