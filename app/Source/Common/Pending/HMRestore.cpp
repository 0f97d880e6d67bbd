// Placeholder restore of a user-data backup.
#include "HMRestore.h"

#include <atomic>

#include "QVCoreTypes.h"

namespace {
// Both entry points ignore the parent, count the call and return the unsupported result; the
// counters are atomic, so calls from several threads are not lost.
std::atomic<int> gRestoreCalls{0};
std::atomic<int> gBackupCalls{0};
}  // namespace

int HMRestore::restore(QWidget* parent) {
  (void)parent;
  ++gRestoreCalls;
  return kQVResultUnsupported;
}

int HMRestore::restoreCount() { return gRestoreCalls.load(); }

int HMRestore::backupGUI(QWidget* parent) {
  (void)parent;
  ++gBackupCalls;
  return kQVResultUnsupported;
}

int HMRestore::backupCount() { return gBackupCalls.load(); }
