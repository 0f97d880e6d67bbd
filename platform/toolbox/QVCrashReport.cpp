// The crash reporter stand-in: values in memory under one lock.
#include "QVCrashReport.h"

#include <signal.h>

#include <cstdlib>
#include <mutex>

namespace {

// Holds one process-wide record that the setters, start-up, shut-down and reset change and the
// getter copies. The record and its mutex are built on first use, so calls from other static
// initialisers work too. The state accessor returns a bare reference and takes no lock: its caller
// must hold the mutex, which is not recursive.
std::mutex& CrashReportMutex() {
  static std::mutex mutex;
  return mutex;
}

QVCrashReportState& CrashReportState() {
  static QVCrashReportState state;
  return state;
}

}  // namespace

void QVCrashReportSetUserName(const QString& name) {
  std::lock_guard<std::mutex> lock(CrashReportMutex());
  CrashReportState().userName = name;
}

void QVCrashReportSetUserEmail(const QString& email) {
  std::lock_guard<std::mutex> lock(CrashReportMutex());
  CrashReportState().userEmail = email;
}

void QVCrashReportStartup(const QString& usageID, const QString& productKey, int mode, int editionKind, bool consent) {
  std::lock_guard<std::mutex> lock(CrashReportMutex());
  QVCrashReportState& state = CrashReportState();
  state.running = true;
  // A second start without a shut-down counts again and replaces these values; the user's name and
  // email stay.
  ++state.startups;
  state.usageID = usageID;
  state.productKey = productKey;
  state.mode = mode;
  state.editionKind = editionKind;
  state.consent = consent;
}

void QVCrashReportShutdown() {
  std::lock_guard<std::mutex> lock(CrashReportMutex());
  QVCrashReportState& state = CrashReportState();
  // Start, stop, stop leaves shutdowns at 1.
  if (state.running) ++state.shutdowns;
  state.running = false;
}

void QVCrashReportTestCrash() {
  raise(SIGSEGV);
  std::abort();  // a handler that returned without ending the process
}

QVCrashReportState QVCrashReportGetState() {
  std::lock_guard<std::mutex> lock(CrashReportMutex());
  // The copy is made before the lock is released.
  return CrashReportState();
}

void QVCrashReportReset() {
  std::lock_guard<std::mutex> lock(CrashReportMutex());
  CrashReportState() = QVCrashReportState();
}

bool QVCrashReportDidSendCrashReport() { return false; }
