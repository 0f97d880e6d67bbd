// Exported core-object conventions: container callbacks and atomic counters.
#include "QVBase.h"

#include "CBaseCore.h"
#include "QVGuard.h"

extern "C" {

// Hands out pointers to the container callback tables held by CBaseCore, and changes a caller's
// 32-bit counter atomically.
const CFArrayCallBacks* QVUtilsGetArrayCallbacks(void) { return &CBaseCore::sArrayCallbacks; }

const CFDictionaryValueCallBacks* QVUtilsGetDictionaryValueCallbacks(void) {
  return &CBaseCore::sDictionaryValueCallbacks;
}

int32_t QVUtilsAtomicIncrement32(int32_t* value) {
  QV_REQUIRE_ARG(value, 0);
  // Yields the value after the addition, so a counter at 0 gives 1.
  return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}

int32_t QVUtilsAtomicDecrement32(int32_t* value) {
  QV_REQUIRE_ARG(value, 0);
  return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}

}  // extern "C"
