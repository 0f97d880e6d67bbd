// A photo's progress through one preview state machine, under its own lock.
#include "QVPreviewSvcFSMMemento.h"

#include <QMutexLocker>

int32_t QVPreviewSvcFSMMemento::currentState() const {
  QMutexLocker hold(&fLock);
  return fState;
}

QString QVPreviewSvcFSMMemento::currentStateName() const {
  QMutexLocker hold(&fLock);
  return fStateName;
}

QString QVPreviewSvcFSMMemento::description() const {
  QMutexLocker hold(&fLock);
  if (fState == 0) return fMachine + QStringLiteral(": not started");
  QString text = QStringLiteral("%1: %2 of %3").arg(fMachine).arg(fState).arg(fStateCount);
  if (fFinal) text += QStringLiteral(", finished");
  return text;
}

bool QVPreviewSvcFSMMemento::finalState() const {
  QMutexLocker hold(&fLock);
  return fFinal;
}

void QVPreviewSvcFSMMemento::reset() {
  QMutexLocker hold(&fLock);
  fState = 0;
  fStateCount = 0;
  fStateName.clear();
  fFinal = false;
}

void QVPreviewSvcFSMMemento::enter(int32_t state, const QString& name, int32_t stateCount) {
  QMutexLocker hold(&fLock);
  fState = state;
  fStateName = name;
  fStateCount = stateCount;
  fFinal = false;
}

void QVPreviewSvcFSMMemento::finish() {
  QMutexLocker hold(&fLock);
  fFinal = true;
}
