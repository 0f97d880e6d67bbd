// The preview service's one priority queue: higher priority first, then a key order a client
// asked for (reorderJobsByKey), then queue order. Kept sorted, best last; a change of many
// priorities marks it for one sort. Not locked: the service holds its job lock around it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "QVPreviewSvcJob.h"

class QVPreviewSvcQueue {
 public:
  using JobPtr = std::shared_ptr<QVPreviewSvcJob>;

  void push(const JobPtr& job);
  // The best job that eligible accepts, taken out of the queue; null when none.
  JobPtr takeBest(const std::function<bool(const QVPreviewSvcJob&)>& eligible);
  void remove(const JobPtr& job);
  // After priorities or ranks changed: sorted again before the next take.
  void markUnsorted() { fSorted = false; }
  // Every job, in no particular order.
  const std::vector<JobPtr>& jobs() const { return fJobs; }
  // The jobs best first.
  std::vector<JobPtr> ordered();
  std::vector<JobPtr> takeAll();
  size_t size() const { return fJobs.size(); }
  // How many sorts ran (tests see that a batch of changes sorts once).
  uint64_t sortCount() const { return fSorts; }

 private:
  static bool worse(const JobPtr& a, const JobPtr& b);
  void sort();

  std::vector<JobPtr> fJobs;  // worst first, best last
  bool fSorted = true;
  uint64_t fSorts = 0;
};
