// The preflight batch runner: a queue of batches and the thread that runs them; shutting down
// waits a bounded time for a batch that may be stuck in a decoder.
#include "BRBrowsePreflightController.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "BRBrowsePreflightTaskBatch.h"
#include "QVLog.h"

namespace {

// Runs preflight batches on one worker thread, first in, first out. The runner and its thread meet
// in a Shared block guarded by one lock, and one condition variable reports every change in it. A
// batch handed over belongs to the runner, which deletes it after its run, or unrun when stopping.
// Shutdown goes in steps: cancel, wait for the running batch, stop the thread, then join or detach
// it.
constexpr int kPreflightBatchWaitMs = 5000;
constexpr int kPreflightThreadWaitMs = 2000;
std::atomic<int> gPreflightBatchWaitMs{kPreflightBatchWaitMs};
std::atomic<int> gPreflightThreadWaitMs{kPreflightThreadWaitMs};
std::atomic<bool> gPreflightLeftLogged{false};
std::atomic<int> gPreflightThreads{0};

}  // namespace

// Owned jointly by the runner and the thread, so a detached thread can still use the lock and
// queue after the runner is gone.
struct BRBrowsePreflightController::Shared {
  std::mutex lock;
  std::condition_variable wake;  // work, the stop, a batch ended, the thread ended
  std::deque<BRBrowsePreflightTaskBatch*> queue;
  BRBrowsePreflightTaskBatch* running = nullptr;
  bool stop = false;
  bool exited = false;
  std::atomic<int> lastCount{0};

  void loop() {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      // When another batch is queued, this returns without releasing the lock. Waiters therefore
      // do not see running as null between two queued batches.
      wake.wait(hold, [this] { return stop || !queue.empty(); });
      if (stop) break;
      running = queue.front();
      queue.pop_front();
      // The batch runs unlocked, so others can queue, cancel or wait during a long render.
      hold.unlock();
      const long queued = running->run();
      hold.lock();
      // Deleted under the lock, because cancelling reaches the batch through running under the
      // same lock.
      delete running;
      running = nullptr;
      lastCount.store(int(queued));
      wake.notify_all();
    }
    for (BRBrowsePreflightTaskBatch* batch : queue) delete batch;
    queue.clear();
    exited = true;
    wake.notify_all();
  }
};

BRBrowsePreflightController::BRBrowsePreflightController() : fShared(std::make_shared<Shared>()) {
  // The thread captures this copy and not the runner itself, which may be destroyed first.
  std::shared_ptr<Shared> shared = fShared;
  gPreflightThreads.fetch_add(1);
  fThread = std::thread([shared] {
    shared->loop();
    gPreflightThreads.fetch_sub(1);
  });
}

BRBrowsePreflightController::~BRBrowsePreflightController() {
  std::unique_lock<std::mutex> hold(fShared->lock);
  for (BRBrowsePreflightTaskBatch* batch : fShared->queue) batch->cancel();
  if (fShared->running) fShared->running->cancel();
  // Queued batches were cancelled too, so the thread passes through them quickly and only the
  // current render can use up the wait.
  fShared->wake.wait_for(hold, std::chrono::milliseconds(gPreflightBatchWaitMs.load()),
                         [this] { return fShared->running == nullptr; });
  fShared->stop = true;
  fShared->wake.notify_all();
  const bool ended = fShared->wake.wait_for(hold, std::chrono::milliseconds(gPreflightThreadWaitMs.load()),
                                            [this] { return fShared->exited; });
  hold.unlock();
  // exited is set at the end of the loop, so the join has almost nothing left to wait for.
  if (ended) {
    fThread.join();
    return;
  }
  // Stuck in a render that does not return: the thread keeps what it shares and frees it when
  // it ends.
  fThread.detach();
  if (!gPreflightLeftLogged.exchange(true))
    QVLogUTF8("The grid's preflight thread did not end within %d ms; it is left to end on its own\n",
              gPreflightBatchWaitMs.load() + gPreflightThreadWaitMs.load());
}

void BRBrowsePreflightController::runPreflightTaskBatch(BRBrowsePreflightTaskBatch* batch) {
  if (!batch) return;
  {
    std::lock_guard<std::mutex> hold(fShared->lock);
    // After a stop nothing would take the batch from the queue, so it stays with this call and is
    // deleted below; a queued one was nulled, making that delete harmless.
    if (!fShared->stop) {
      fShared->queue.push_back(batch);
      batch = nullptr;
    }
  }
  delete batch;
  fShared->wake.notify_all();
}

void BRBrowsePreflightController::cancelPreflightTaskBatches() {
  std::lock_guard<std::mutex> hold(fShared->lock);
  for (BRBrowsePreflightTaskBatch* batch : fShared->queue) batch->cancel();
  if (fShared->running) fShared->running->cancel();
}

int BRBrowsePreflightController::runningThreads() { return gPreflightThreads.load(); }

int BRBrowsePreflightController::lastNumberOfPreviewsPreflighted() const { return fShared->lastCount.load(); }

void BRBrowsePreflightController::setLastBatchCount(int count) { fShared->lastCount.store(count); }

bool BRBrowsePreflightController::waitIdle(int ms) const {
  std::unique_lock<std::mutex> hold(fShared->lock);
  // Both parts are needed: a batch being run has already left the queue.
  return fShared->wake.wait_for(hold, std::chrono::milliseconds(ms),
                                [this] { return fShared->queue.empty() && fShared->running == nullptr; });
}

void BRBrowsePreflightController::setShutdownWaitsForTesting(int batchMs, int threadMs) {
  gPreflightBatchWaitMs.store(batchMs > 0 ? batchMs : kPreflightBatchWaitMs);
  gPreflightThreadWaitMs.store(threadMs > 0 ? threadMs : kPreflightThreadWaitMs);
}
