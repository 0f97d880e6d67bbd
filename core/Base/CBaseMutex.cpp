// The recursive mutex behind __QVMutex.
#include "CBaseMutex.h"

// Wraps a pthread mutex that its owning thread may lock repeatedly, with one unlock per lock.
CBaseMutex::CBaseMutex() {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&fMutex, &attr);
  pthread_mutexattr_destroy(&attr);
}

CBaseMutex::~CBaseMutex() { pthread_mutex_destroy(&fMutex); }
