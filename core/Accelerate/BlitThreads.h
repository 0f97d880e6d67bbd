// The blitters' own worker threads: a lazily started, process-wide set of
// detached workers that share the destination tiles of one blit.
#pragma once

#include <cstdint>
#include <functional>

// Threads one blit may use, the calling thread included (default: the
// machine's hardware threads). A limit of 0 restores the default.
int BlitThreadsGetLimit();
void BlitThreadsSetLimit(int threads);

// Runs body(item, slot) for every item in [0, count) on at most `threads`
// threads; slot numbers the participating threads from 0 (the caller) and is
// below `threads`. Returns after every item has run. Several callers may run
// at the same time; body must not throw.
void BlitParallelFor(int64_t count, int threads, const std::function<void(int64_t item, int slot)>& body);
