// The blitters' worker threads. Workers are detached and wait on the shared
// queue for the life of the process; the queue object is never destroyed, so
// no worker outlives what it waits on. Callers work on their own job too, so a
// job finishes even when every worker is busy elsewhere. Each worker's keeps
// (the scratch blits leave for the next one) belong to the pool, not to the
// thread's own storage: they stay reachable from the pool for as long as the
// worker lives, whatever looks at the process at exit.
#include "BlitThreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "QVProcess.h"

namespace {

struct Job {
  const std::function<void(int64_t, int)>* body = nullptr;
  int64_t count = 0;
  int maxSlots = 1;
  std::atomic<int64_t> next{0};
  std::atomic<int> slots{1};  // the caller holds slot 0
  int64_t done = 0;           // under the pool mutex
  int active = 0;             // workers inside the job, under the pool mutex
  std::condition_variable finished;
};

// A worker's keeps, one per kind; only the worker itself reads or adds to them.
struct Keeps {
  struct Keep {
    const void* kind;
    void* object;
  };
  std::vector<Keep> items;
};

// The keeps of the worker the calling thread is (null on other threads).
thread_local Keeps* tKeeps = nullptr;

class Pool {
 public:
  static Pool& Get() {
    static Pool* pool = new Pool();  // never destroyed: detached workers wait on it
    return *pool;
  }

  void Run(int64_t count, int threads, const std::function<void(int64_t, int)>& body) {
    auto job = std::make_shared<Job>();
    job->body = &body;
    job->count = count;
    job->maxSlots = threads;
    {
      std::lock_guard<std::mutex> lock(fMutex);
      Grow(threads - 1);
      fJobs.push_back(job);
    }
    fWake.notify_all();
    int64_t mine = Work(*job, 0);
    std::unique_lock<std::mutex> lock(fMutex);
    job->done += mine;
    Retire(job);
    // Wait until every item ran and no worker is still inside the job.
    job->finished.wait(lock, [&] { return job->done == job->count && job->active == 0; });
  }

 private:
  static int64_t Work(Job& job, int slot) {
    int64_t ran = 0;
    for (;;) {
      const int64_t item = job.next.fetch_add(1, std::memory_order_relaxed);
      if (item >= job.count) break;
      (*job.body)(item, slot);
      ++ran;
    }
    return ran;
  }

  // Drops a job from the queue once all its items have been handed out.
  void Retire(const std::shared_ptr<Job>& job) {
    auto it = std::find(fJobs.begin(), fJobs.end(), job);
    if (it != fJobs.end()) fJobs.erase(it);
  }

  void Grow(int wanted) {
    while (fWorkers < wanted) {
      fKeeps.push_back(std::make_unique<Keeps>());
      Keeps* keeps = fKeeps.back().get();
      std::thread([this, keeps] { WorkerLoop(keeps); }).detach();
      ++fWorkers;
    }
  }

  void WorkerLoop(Keeps* keeps) {
    tKeeps = keeps;
    std::unique_lock<std::mutex> lock(fMutex);
    for (;;) {
      fWake.wait(lock, [&] { return !fJobs.empty(); });
      std::shared_ptr<Job> job = fJobs.front();
      const int slot = job->slots.fetch_add(1, std::memory_order_relaxed);
      if (slot >= job->maxSlots || job->next.load(std::memory_order_relaxed) >= job->count) {
        Retire(job);
        continue;
      }
      ++job->active;
      lock.unlock();
      const int64_t ran = Work(*job, slot);
      lock.lock();
      job->done += ran;
      --job->active;
      Retire(job);
      if (job->done == job->count && job->active == 0) job->finished.notify_all();
    }
  }

  std::mutex fMutex;
  std::condition_variable fWake;
  std::deque<std::shared_ptr<Job>> fJobs;
  std::vector<std::unique_ptr<Keeps>> fKeeps;  // a worker's each, under the mutex
  int fWorkers = 0;
};

std::atomic<int> sLimit{0};

}  // namespace

int BlitThreadsGetLimit() {
  const int limit = sLimit.load(std::memory_order_relaxed);
  if (limit > 0) return limit;
  // The processors this process may run on (a pinned run or a container's cpuset has fewer than
  // the machine), not the machine's count.
  return std::max(1, static_cast<int>(QVProcessGetNumProcessors()));
}

void* BlitWorkerKeepOf(const void* kind, void* (*make)(), void (*dispose)(void*)) {
  Keeps* keeps = tKeeps;
  if (keeps == nullptr) return nullptr;
  for (const Keeps::Keep& keep : keeps->items)
    if (keep.kind == kind) return keep.object;
  // Made before the list grows, and freed when the list cannot: never one the list does not hold.
  std::unique_ptr<void, void (*)(void*)> made(make(), dispose);
  keeps->items.push_back({kind, made.get()});
  return made.release();
}

void BlitThreadsSetLimit(int threads) { sLimit.store(std::max(0, threads), std::memory_order_relaxed); }

void BlitParallelFor(int64_t count, int threads, const std::function<void(int64_t, int)>& body) {
  if (count <= 0) return;
  threads = static_cast<int>(std::min<int64_t>(std::max(1, threads), count));
  if (threads <= 1) {
    for (int64_t i = 0; i < count; ++i) body(i, 0);
    return;
  }
  Pool::Get().Run(count, threads, body);
}
