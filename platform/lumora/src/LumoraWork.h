// What the engine's entry points share: turning thrown errors into codes, the cancel test,
// and (from QVLumoraRows.h) running a piece of work over row ranges on several threads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <new>

#include "QVCoreTypes.h"
#include "QVLumoraRows.h"
#include "QVProgress.h"

// Runs an entry point's body: allocation failures and anything else thrown become codes.
template <class F>
int LumoraGuarded(F&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return kQVResultNotCreated;
  } catch (...) {
    return kQVResultUnhandled;
  }
}

// 1007 when the progress object says the work was cancelled, else 0.
inline int LumoraCheckCancel(QVProgressRef progress) {
  return progress && QVProgressGetCancel(progress) ? kQVResultCancelled : 0;
}
