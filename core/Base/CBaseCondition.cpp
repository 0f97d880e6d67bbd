// The broadcast condition variable behind __QVCondition, with wall-clock deadlines.
#include "CBaseCondition.h"

#include <CoreFoundation/CFDate.h>

#include <cmath>

#include "CBaseMutex.h"

CBaseCondition::CBaseCondition() { pthread_cond_init(&fCond, nullptr); }

CBaseCondition::~CBaseCondition() { pthread_cond_destroy(&fCond); }

timespec CBaseCondition::Deadline(double nowSince1970, uint32_t ms) {
  double at = nowSince1970 + ms / 1000.0;
  double whole = std::floor(at);
  timespec ts;
  ts.tv_sec = static_cast<time_t>(whole);
  ts.tv_nsec = static_cast<long>((at - whole) * 1000000000.0);
  if (ts.tv_nsec > 999999999) ts.tv_nsec = 999999999;
  return ts;
}

int CBaseCondition::Wait(CBaseMutex* mutex, uint32_t ms) {
  // The waiter keeps the mutex alive for as long as it waits on it.
  QVRef<CBaseMutex> hold = QVRef<CBaseMutex>::Retain(mutex);
  if (ms == kForever) {
    pthread_cond_wait(&fCond, mutex->Native());
    return 0;
  }
  double now = CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1970;
  timespec deadline = Deadline(now, ms);
  return pthread_cond_timedwait(&fCond, mutex->Native(), &deadline);
}
