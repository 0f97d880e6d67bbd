// One edit of the Document Size pane as an undo step: the document-size bundle as it was before
// the edit and after it, put back whole on undo and redo, the owner told after each.
#pragma once

#include <QUndoCommand>

#include <functional>

#include "GDBundleDocumentSize.h"

class GDUndoCmdDocumentSize : public QUndoCommand {
 public:
  // target outlives the command (the controller's bundle); changed runs after every undo and redo.
  GDUndoCmdDocumentSize(const QString& text, GDBundleDocumentSize* target, const GDBundleDocumentSize& before,
                        const GDBundleDocumentSize& after, std::function<void()> changed);
  void undo() override;
  void redo() override;

 private:
  GDBundleDocumentSize* fTarget;
  GDBundleDocumentSize fBefore, fAfter;
  std::function<void()> fChanged;
};
