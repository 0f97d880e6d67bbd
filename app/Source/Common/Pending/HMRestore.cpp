// Placeholder restore of a user-data backup.
#include "HMRestore.h"

#include <atomic>

#include "QVCoreTypes.h"

namespace {
std::atomic<int> gRestoreCalls{0};
}

int HMRestore::restore(QWidget* parent) {
  (void)parent;
  ++gRestoreCalls;
  return kQVResultUnsupported;
}

int HMRestore::restoreCount() { return gRestoreCalls.load(); }
