// One batch of prepared preview requests for the grid's preflight runner: run once on the
// runner's thread (each request rendered in turn until cancelled), or cancelled before.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>

class QVPreviewSvc;
class QVPreviewSvcParams;

class BRBrowsePreflightTaskBatch {
 public:
  BRBrowsePreflightTaskBatch() = default;
  // The requests not run are released.
  ~BRBrowsePreflightTaskBatch();
  BRBrowsePreflightTaskBatch(const BRBrowsePreflightTaskBatch&) = delete;
  BRBrowsePreflightTaskBatch& operator=(const BRBrowsePreflightTaskBatch&) = delete;

  // Appends a request and takes over the caller's reference.
  void addPreview(QVPreviewSvcParams* params);
  int count() const;
  // Runs the requests in order until the batch is cancelled (tested before each one), with the
  // preview service's getPreviewCopy: how many of them the service queued a job for. A batch
  // already started, or without a preview service, runs nothing (0).
  long run();
  void cancel() { fCancelled.store(true); }
  bool isCancelled() const { return fCancelled.load(); }
  bool isStarted() const { return fStarted.load(); }
  // The batches running now, over every runner.
  static int runningCount() { return sTaskBatchCount.load(); }

 private:
  mutable std::mutex fLock;
  std::deque<QVPreviewSvcParams*> fRequests;  // one reference each
  std::atomic<bool> fStarted{false};
  std::atomic<bool> fCancelled{false};
  static std::atomic<int> sTaskBatchCount;
};
