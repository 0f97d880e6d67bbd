// The module undo stack over Qt's.
#include "KTZUndoStack.h"

KTZUndoStack::KTZUndoStack(QObject* parent) : QUndoStack(parent) {
  fIndexWatch = connect(this, &QUndoStack::indexChanged, this, &KTZUndoStack::onIndexChanged);
}

// Qt's stack still moves its index as it goes, when this part of it is gone already.
KTZUndoStack::~KTZUndoStack() { disconnect(fIndexWatch); }

void KTZUndoStack::pushCommand(QUndoCommand* command) {
  if (!command) return;
  fPushing = true;
  QUndoStack::push(command);
  fPushing = false;
  // After a push the newest command is the one that holds it: a merged command is gone already.
  emit undoCommandPushed(count() > 0 ? this->command(count() - 1) : nullptr);
}

void KTZUndoStack::beginMacro(const QString& text) {
  ++fMacroDepth;
  QUndoStack::beginMacro(text);
}

void KTZUndoStack::endMacro() {
  if (fMacroDepth <= 0) {
    QUndoStack::endMacro();  // Qt warns about the unmatched end
    return;
  }
  --fMacroDepth;
  const bool outer = fMacroDepth == 0;
  if (outer) fPushing = true;
  QUndoStack::endMacro();
  if (!outer) return;
  fPushing = false;
  // The closed group is the step pushed: what follows the history (the menus) looks now, no
  // longer pushing.
  emit undoCommandPushed(count() > 0 ? command(count() - 1) : nullptr);
}

void KTZUndoStack::onIndexChanged(int index) {
  const int before = fIndex;
  fIndex = index;
  if (fPushing) {
    // A merge leaves the index where it was: no new step.
    if (index > before) emit stepTaken(Step::Pushed, text(index - 1));
    return;
  }
  if (count() == 0) return;  // cleared
  for (int i = before - 1; i >= index; --i) emit stepTaken(Step::Undone, text(i));
  for (int i = before; i < index; ++i) emit stepTaken(Step::Redone, text(i));
}

void KTZUndoStack::setLimit(int limit) {
  clear();
  setUndoLimit(limit);
}
