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

// Called from a body that BlitParallelFor runs on one of its workers (slot above 0): that worker's
// keep of kind S, made on the worker's first call for S and reused by every later job the worker
// takes. The pool holds each worker's keeps for the life of the process, so what they own stays
// reachable from the pool while the worker waits; on any other thread: null.
template <class S>
S* BlitWorkerKeep();

// The keep behind BlitWorkerKeep: kind names S (the address of a variable of its own), make and
// dispose make and free one.
void* BlitWorkerKeepOf(const void* kind, void* (*make)(), void (*dispose)(void*));

template <class S>
S* BlitWorkerKeep() {
  static const char kind = 0;
  return static_cast<S*>(BlitWorkerKeepOf(
      &kind, [] { return static_cast<void*>(new S()); }, [](void* keep) { delete static_cast<S*>(keep); }));
}
