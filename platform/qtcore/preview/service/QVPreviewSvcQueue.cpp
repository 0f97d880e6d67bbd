// The sorted vector behind the preview queue.
#include "QVPreviewSvcQueue.h"

#include <algorithm>

// Orders jobs in a vector from worst to best. push keeps a sorted vector sorted and merely appends
// to an unsorted one, leaving the work to the next takeBest or ordered call.
bool QVPreviewSvcQueue::worse(const JobPtr& a, const JobPtr& b) {
  if (a->priority != b->priority) return a->priority < b->priority;
  if (a->rank != b->rank) return a->rank > b->rank;
  return a->sequence > b->sequence;
}

void QVPreviewSvcQueue::sort() {
  if (fSorted) return;
  std::stable_sort(fJobs.begin(), fJobs.end(), worse);
  fSorted = true;
  ++fSorts;
}

void QVPreviewSvcQueue::push(const JobPtr& job) {
  if (!fSorted) {
    fJobs.push_back(job);
    return;
  }
  // Of two jobs equal in priority and rank, the later has the higher sequence, counts as worse and
  // lands in front, so the earlier one is taken first.
  fJobs.insert(std::upper_bound(fJobs.begin(), fJobs.end(), job, worse), job);
}

QVPreviewSvcQueue::JobPtr QVPreviewSvcQueue::takeBest(const std::function<bool(const QVPreviewSvcJob&)>& eligible) {
  sort();
  for (auto it = fJobs.rbegin(); it != fJobs.rend(); ++it) {
    if (!eligible(**it)) continue;
    JobPtr job = *it;
    // A reverse iterator's base is one element further on, so the next one's base is the job
    // itself.
    fJobs.erase(std::next(it).base());
    return job;
  }
  return nullptr;
}

void QVPreviewSvcQueue::remove(const JobPtr& job) {
  auto it = std::find(fJobs.begin(), fJobs.end(), job);
  if (it != fJobs.end()) fJobs.erase(it);
}

std::vector<QVPreviewSvcQueue::JobPtr> QVPreviewSvcQueue::ordered() {
  sort();
  return std::vector<JobPtr>(fJobs.rbegin(), fJobs.rend());
}

std::vector<QVPreviewSvcQueue::JobPtr> QVPreviewSvcQueue::takeAll() {
  std::vector<JobPtr> all;
  all.swap(fJobs);
  // An empty vector counts as sorted.
  fSorted = true;
  return all;
}
