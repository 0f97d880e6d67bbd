// Runs a function on the core's process-wide thread pool, whose hand-over the thread checker sees
// (Qt's own pool is not built for it here); on the calling thread when no worker can take it.
#pragma once

#include <functional>
#include <utility>

#include "QVThreadPool.h"

inline void QVRunOnPool(std::function<void()> task) {
  if (!task) return;
  auto* held = new std::function<void()>(std::move(task));
  const QVThreadPoolProc run = [](void* context) {
    auto* job = static_cast<std::function<void()>*>(context);
    (*job)();
    delete job;
  };
  if (QVThreadPoolPush(run, held) != 0) run(held);
}
