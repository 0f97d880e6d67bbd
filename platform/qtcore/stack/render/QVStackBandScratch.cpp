// The band sets: a free list under a lock, a new set only when every made one is in use.
#include "QVStackBandScratch.h"

#include <utility>

QVStackBandScratch::Lease::Lease(QVStackBandScratch& owner) : fOwner(owner) {
  {
    std::lock_guard<std::mutex> guard(owner.fLock);
    if (!owner.fFree.empty()) {
      fSet = std::move(owner.fFree.back());
      owner.fFree.pop_back();
    }
  }
  if (!fSet) fSet = std::make_unique<Set>();
}

QVStackBandScratch::Lease::~Lease() {
  std::lock_guard<std::mutex> guard(fOwner.fLock);
  try {
    fOwner.fFree.push_back(std::move(fSet));
  } catch (...) {
    // No room in the list: the set is freed with the lease, the next band makes another.
  }
}
