// The Document Size pane's undo step.
#include "GDUndoCmdDocumentSize.h"

#include <utility>

// Holds two full copies of the bundle and assigns one over the target, so repeated undo and redo
// cannot drift; the callback, which may be empty, runs after the assignment and so sees the new
// values.
GDUndoCmdDocumentSize::GDUndoCmdDocumentSize(const QString& text, GDBundleDocumentSize* target,
                                             const GDBundleDocumentSize& before, const GDBundleDocumentSize& after,
                                             std::function<void()> changed)
    : QUndoCommand(text), fTarget(target), fBefore(before), fAfter(after), fChanged(std::move(changed)) {}

void GDUndoCmdDocumentSize::undo() {
  *fTarget = fBefore;
  if (fChanged) fChanged();
}

void GDUndoCmdDocumentSize::redo() {
  *fTarget = fAfter;
  if (fChanged) fChanged();
}
