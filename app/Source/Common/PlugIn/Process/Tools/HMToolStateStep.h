// One change of a tool's own state as a step of the tool's undo stack: undo puts the state before
// back and redo the state after, each through the tool's restoring call; the first redo, run as
// the step is pushed, is the change the tool made already and does nothing.
#pragma once

#include <QString>
#include <QUndoCommand>

#include <utility>

template <class Tool, class State>
class HMToolStateStep : public QUndoCommand {
 public:
  using Restore = void (Tool::*)(const State&);
  HMToolStateStep(Tool* tool, Restore restore, const QString& text, State before, State after)
      : QUndoCommand(text), fTool(tool), fRestore(restore), fBefore(std::move(before)), fAfter(std::move(after)) {}
  void undo() override { (fTool->*fRestore)(fBefore); }
  void redo() override {
    if (fFirst) {
      fFirst = false;
      return;
    }
    (fTool->*fRestore)(fAfter);
  }

 private:
  Tool* fTool;
  Restore fRestore;
  State fBefore, fAfter;
  bool fFirst = true;
};
