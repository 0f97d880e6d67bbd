// The module undo stack over Qt's.
#include "KTZUndoStack.h"

KTZUndoStack::KTZUndoStack(QObject* parent) : QUndoStack(parent) {}

KTZUndoStack::~KTZUndoStack() = default;

void KTZUndoStack::pushCommand(QUndoCommand* command) {
  if (!command) return;
  push(command);
  emit undoCommandPushed(command);
}

void KTZUndoStack::setLimit(int limit) {
  clear();
  setUndoLimit(limit);
}
