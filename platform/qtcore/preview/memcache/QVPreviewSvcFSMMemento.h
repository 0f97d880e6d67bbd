// A photo's run through one preview state machine: the state it reached and whether the run
// is over. Owned by the photo's entry; a reset lets the next request run the machine again.
#pragma once

#include <QString>

#include <cstdint>
#include <mutex>

class QVPreviewSvcFSMMemento {
 public:
  explicit QVPreviewSvcFSMMemento(const QString& machine) : fMachine(machine) {}

  // The machine's mode ("fast", "accurate").
  QString machine() const { return fMachine; }
  // Held while a caller reads a transition (the service takes it for each one it makes).
  void lock() { fLock.lock(); }
  void unlock() { fLock.unlock(); }

  // The state reached (from 1), 0 before the first; its name, empty before the first.
  int32_t currentState() const;
  QString currentStateName() const;
  // "<machine>: <state> of <count>[, finished]" or "<machine>: not started".
  QString description() const;
  // The run is over: its last state was reached, or it ended (an error, or no better state
  // to reach for this photo).
  bool finalState() const;
  // Back to before the first state.
  void reset();

  // The service's side.
  void enter(int32_t state, const QString& name, int32_t stateCount);
  void finish();

 private:
  const QString fMachine;
  // The C++ library's lock, which the thread checker follows.
  mutable std::recursive_mutex fLock;
  int32_t fState = 0;      // guarded by fLock
  int32_t fStateCount = 0; // guarded by fLock
  QString fStateName;      // guarded by fLock
  bool fFinal = false;     // guarded by fLock
};
