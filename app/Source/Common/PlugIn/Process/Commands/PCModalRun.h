// What the edit module's modal runs share: the beep that answers input swallowed during a run
// (counted, and silent under tests), the guard that ends a worker's progress window on every
// path, and the join that logs once when a worker is slow to end.
#pragma once

#include <QString>

#include <functional>

class QThread;

namespace PCModalRun {

// Beeps for input that a modal run swallowed; with a hook set the hook runs instead.
void beep();
// Tests: counts the beeps instead of sounding them (an empty hook restores the beep).
void setBeepHookForTesting(std::function<void()> hook);

// Ends the progress window of handle when it goes out of scope, whatever path the worker took.
class EndProgressGuard {
 public:
  explicit EndProgressGuard(int handle) : fHandle(handle) {}
  ~EndProgressGuard();
  EndProgressGuard(const EndProgressGuard&) = delete;
  EndProgressGuard& operator=(const EndProgressGuard&) = delete;

 private:
  int fHandle;
};

// A run on the main thread that reports in steps (0 begins, 1 names it, 4 ends) in the progress
// window, under title: the window shows after the manager's delay while the work goes on in the
// caller, its busy indicator the title's (the manager's modal loop would wait for the work's end).
// run is the caller's handle of its window (0 when none). Whether the user asked to stop.
bool stepProgress(int command, const QString& title, int& run);

// Waits for the thread to finish; after 10 s still waiting it logs "still waiting for <job>"
// once and waits on.
void join(QThread* thread, const QString& job);
// The same for a wait that the predicate ends (polled every 20 ms).
void joinUntil(const std::function<bool()>& finished, const QString& job);

}  // namespace PCModalRun
