// A photo's progress through one preview state machine, under its own lock.
#include "QVPreviewSvcFSMMemento.h"


// Keeps one run's progress as four fields that enter, finish and reset change together under the
// lock, while the getters hand out copies. Two getter calls can straddle a transition unless the
// caller brackets them with lock and unlock; the recursive mutex lets that thread lock again
// inside each getter.
int32_t QVPreviewSvcFSMMemento::currentState() const {
  std::lock_guard<std::recursive_mutex> hold(fLock);
  return fState;
}

QString QVPreviewSvcFSMMemento::currentStateName() const {
  std::lock_guard<std::recursive_mutex> hold(fLock);
  return fStateName;
}

QString QVPreviewSvcFSMMemento::description() const {
  std::lock_guard<std::recursive_mutex> hold(fLock);
  if (fState == 0) return fMachine + QStringLiteral(": not started");
  QString text = QStringLiteral("%1: %2 of %3").arg(fMachine).arg(fState).arg(fStateCount);
  if (fFinal) text += QStringLiteral(", finished");
  return text;
}

bool QVPreviewSvcFSMMemento::finalState() const {
  std::lock_guard<std::recursive_mutex> hold(fLock);
  return fFinal;
}

void QVPreviewSvcFSMMemento::reset() {
  std::lock_guard<std::recursive_mutex> hold(fLock);
  fState = 0;
  fStateCount = 0;
  fStateName.clear();
  fFinal = false;
}

void QVPreviewSvcFSMMemento::enter(int32_t state, const QString& name, int32_t stateCount) {
  std::lock_guard<std::recursive_mutex> hold(fLock);
  fState = state;
  fStateName = name;
  fStateCount = stateCount;
  // Entering a state reopens a finished run, so finish has to follow the last enter.
  fFinal = false;
}

void QVPreviewSvcFSMMemento::finish() {
  std::lock_guard<std::recursive_mutex> hold(fLock);
  fFinal = true;
}
