// The grid's preflight record: the number of previews the last preflight worker asked the
// preview service for, which suspending the grid's previews resets. The workers render at once,
// so no batch of requests is left for a runner of its own.
#pragma once

#include <atomic>

class BRBrowsePreflightController {
 public:
  void setLastBatchCount(int count) { fLastBatch.store(count); }
  int lastBatchCount() const { return fLastBatch.load(); }
  int lastNumberOfPreviewsPreflighted() const { return fLastBatch.load(); }
  void suspendLoadingPreviews() { fLastBatch.store(0); }

 private:
  std::atomic<int> fLastBatch{0};
};
