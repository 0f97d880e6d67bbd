// The grid's preflight batch runner: one thread of its own that runs the batches of prepared
// preview requests handed to it, in order, and the count the last finished batch reported.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

class BRBrowsePreflightTaskBatch;

class BRBrowsePreflightController {
 public:
  // Starts the batch thread.
  BRBrowsePreflightController();
  // Cancels every batch, waits up to 5 s for the one running to end and up to 2 s more for the
  // thread. A thread still running then (a render that never returns) is left to end on its
  // own, with what it holds, and said once in the log: shutting down never hangs on it.
  ~BRBrowsePreflightController();
  BRBrowsePreflightController(const BRBrowsePreflightController&) = delete;
  BRBrowsePreflightController& operator=(const BRBrowsePreflightController&) = delete;

  // Takes over a batch and runs it on the batch thread after those handed before it.
  void runPreflightTaskBatch(BRBrowsePreflightTaskBatch* batch);
  // Cancels the batches handed so far (the running one stops before its next request).
  void cancelPreflightTaskBatches();
  // The number of previews the last finished batch (or preflight worker) had queued.
  int lastNumberOfPreviewsPreflighted() const;
  void setLastBatchCount(int count);
  int lastBatchCount() const { return lastNumberOfPreviewsPreflighted(); }
  void suspendLoadingPreviews() { setLastBatchCount(0); }
  // Tests: waits up to ms for every batch handed so far to have finished.
  bool waitIdle(int ms) const;
  // The batch threads of every runner that have not ended yet (one left running included).
  static int runningThreads();
  // Tests: the two waits of the destructor (0: the product's 5,000 and 2,000 ms).
  static void setShutdownWaitsForTesting(int batchMs, int threadMs);

 private:
  struct Shared;  // what the thread shares with the runner; the thread holds it to its end
  std::shared_ptr<Shared> fShared;
  std::thread fThread;
};
