// The cataloguer's reads on the core's thread pool.
#include "QVCatalogReadPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "QVThreadPool.h"

namespace QVCatalogReadPool {

namespace {

struct CatalogReads {
  size_t count = 0;
  const std::function<void(size_t)>* work = nullptr;
  const std::function<bool()>* cancelled = nullptr;
  std::atomic<size_t> next{0};
  std::atomic<bool> stop{false};
  std::mutex lock;
  std::condition_variable done;
  int running = 0;  // guarded by lock
};

void CatalogReadWorker(void* context) {
  auto* reads = static_cast<CatalogReads*>(context);
  for (size_t i; !reads->stop && (i = reads->next.fetch_add(1)) < reads->count;) {
    if (*reads->cancelled && (*reads->cancelled)()) {
      reads->stop = true;
      break;
    }
    (*reads->work)(i);
  }
  // The caller may end the record as soon as the count reaches zero: told under the lock, and
  // nothing of it is touched after.
  std::lock_guard<std::mutex> hold(reads->lock);
  if (--reads->running == 0) reads->done.notify_all();
}

}  // namespace

bool run(size_t count, int threads, const std::function<void(size_t)>& work, const std::function<bool()>& cancelled) {
  if (count == 0) return !(cancelled && cancelled());
  CatalogReads reads;
  reads.count = count;
  reads.work = &work;
  reads.cancelled = &cancelled;
  const int workers = int(std::min<size_t>(count, size_t(std::clamp(threads, 1, 16))));
  int pushed = 0;
  {
    std::lock_guard<std::mutex> hold(reads.lock);
    reads.running = workers;
  }
  for (int w = 0; w < workers; ++w) {
    if (QVThreadPoolPush(CatalogReadWorker, &reads) != 0) break;
    ++pushed;
  }
  {
    // Workers the pool could not start: their share runs here.
    std::lock_guard<std::mutex> hold(reads.lock);
    reads.running -= workers - pushed - (pushed == 0 ? 1 : 0);
  }
  if (pushed == 0) CatalogReadWorker(&reads);
  std::unique_lock<std::mutex> hold(reads.lock);
  reads.done.wait(hold, [&reads] { return reads.running == 0; });
  return !reads.stop && reads.next.load() >= count;
}

}  // namespace QVCatalogReadPool
