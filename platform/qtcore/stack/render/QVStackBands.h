// Bands of a render on the core's thread pool: items handed out in order to at most a given
// number of workers (the caller one of them), stopping at the first failure or cancel.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "QVProgress.h"

namespace stackbands {

// The processors the process may run on (at least 1).
int32_t Processors();

// Runs work(item) for every item in [0, count) on up to `threads` threads (0: the processors),
// the calling thread included, and returns when all have ended. A non-zero answer of work, a
// set cancel flag (checked before each item) or a cancelled progress (1007) stops handing out
// items; the answer is the failure of the lowest item that failed, so the code does not depend
// on the timing.
int Run(int64_t count, int32_t threads, QVProgressRef progress, const std::atomic<bool>* cancel,
        const std::function<int(int64_t item)>& work);

}  // namespace stackbands
