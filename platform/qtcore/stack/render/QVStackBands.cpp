// The band runner: workers pushed on the core's thread pool share an item counter.
#include "QVStackBands.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "QVThreadPool.h"

namespace stackbands {

namespace {
// Runs numbered items on several threads through one shared Job. Run puts the Job on its own
// stack, pushes workers to the pool and drains items itself; each thread takes the next number
// from an atomic counter until the items run out or stop is set. The lock guards the failure
// record and the count of pool workers, and Run must not return before that count is 0.
struct Job {
  int64_t count = 0;
  QVProgressRef progress = nullptr;
  const std::atomic<bool>* cancel = nullptr;
  const std::function<int(int64_t)>* work = nullptr;
  std::atomic<int64_t> next{0};
  std::atomic<bool> stop{false};
  std::mutex lock;
  std::condition_variable done;
  int running = 0;
  int64_t failedItem = -1;
  int failure = 0;

  void Fail(int64_t item, int code) {
    std::lock_guard<std::mutex> guard(lock);
    if (failedItem < 0 || item < failedItem) {
      failedItem = item;
      failure = code;
    }
    stop.store(true);
  }

  void Drain() {
    for (;;) {
      // Checked before taking a number: an item once taken is run or reported as cancelled, so a
      // lower item can still replace a higher one's failure.
      if (stop.load()) return;
      const int64_t item = next.fetch_add(1);
      if (item >= count) return;
      if ((cancel && cancel->load()) || (progress && QVProgressGetCancel(progress))) {
        Fail(item, kQVResultCancelled);
        return;
      }
      int code = 0;
      try {
        code = (*work)(item);
      } catch (const std::bad_alloc&) {
        code = kQVResultNotCreated;
      } catch (int thrown) {
        // A thrown 0 would otherwise pass for success.
        code = thrown ? thrown : kQVResultFailed;
      } catch (...) {
        code = kQVResultUnhandled;
      }
      if (code) {
        Fail(item, code);
        return;
      }
    }
  }
};

void Worker(void* context) {
  auto* job = static_cast<Job*>(context);
  job->Drain();
  // Notifying under the lock keeps Run from waking and destroying the Job while this thread still
  // uses it.
  std::lock_guard<std::mutex> guard(job->lock);
  if (--job->running == 0) job->done.notify_all();
}
}  // namespace

int32_t Processors() {
  // The processors this process may run on (a process pinned to two runs two bands at once).
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  // hardware_concurrency may answer 0 when the number is unknown.
  return int32_t(std::max(1u, std::thread::hardware_concurrency()));
}

int Run(int64_t count, int32_t threads, QVProgressRef progress, const std::atomic<bool>* cancel,
        const std::function<int(int64_t item)>& work) {
  if (count <= 0) return 0;
  Job job;
  job.count = count;
  job.progress = progress;
  job.cancel = cancel;
  job.work = &work;
  // Three items with eight threads give three workers, two of them pushed, as the caller is the
  // first.
  const int64_t workers = std::min<int64_t>(count, threads > 0 ? threads : Processors());
  for (int64_t i = 1; i < workers; ++i) {
    {
      // Counted before the push, because a worker may finish before the push returns.
      std::lock_guard<std::mutex> guard(job.lock);
      ++job.running;
    }
    if (QVThreadPoolPush(&Worker, &job) != 0) {
      std::lock_guard<std::mutex> guard(job.lock);
      --job.running;
      break;  // fewer workers: the items are still all run
    }
  }
  job.Drain();
  std::unique_lock<std::mutex> guard(job.lock);
  // Needed after a failure too, since running workers still point to job and work.
  job.done.wait(guard, [&] { return job.running == 0; });
  return job.failure;
}

}  // namespace stackbands
