// The core's recursive mutex, behind the __QVMutex handle (a handle is the address of the
// object behind it).
#pragma once

#include <pthread.h>

#include <cstdint>

#include "CBaseCore.h"
#include "QVThread.h"

class CBaseMutex : public CBaseCore {
 public:
  CBaseMutex();
  ~CBaseMutex() override;

  int Lock() { return pthread_mutex_lock(&fMutex); }
  bool TryLock() { return pthread_mutex_trylock(&fMutex) == 0; }
  int Unlock() { return pthread_mutex_unlock(&fMutex); }
  pthread_mutex_t* Native() { return &fMutex; }

  QVMutexRef Handle() { return reinterpret_cast<QVMutexRef>(this); }
  static CBaseMutex* From(QVMutexRef h) { return reinterpret_cast<CBaseMutex*>(h); }

 private:
  pthread_mutex_t fMutex;
};
