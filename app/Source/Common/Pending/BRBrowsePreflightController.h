// Placeholder of the browse preflight controller until preflighting is built: it only keeps the
// number of previews of the last batch a worker reported, which suspending resets.
#pragma once

#include <atomic>

class BRBrowsePreflightController {
 public:
  void setLastBatchCount(int count) { fLastBatch.store(count); }
  int lastBatchCount() const { return fLastBatch.load(); }
  void suspendLoadingPreviews() { fLastBatch.store(0); }

 private:
  std::atomic<int> fLastBatch{0};
};
