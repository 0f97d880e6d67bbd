// One change of the quick mask tool's marks and refined mask as a step of the tool's own history:
// a stroke, a reset or an Apply pass; undo gives the tool the marks and mask before, redo those after.
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QUndoCommand>

class HMQuickMaskToolCtrlr2;

class PCUndoCmdQuickMask : public QUndoCommand {
 public:
  enum Kind { kStroke = 1, kReset = 2, kApply = 3 };
  // What the tool holds: the keep (255) and drop (0) marks, the mask of the last Apply, and
  // whether strokes were made since it.
  struct State {
    QImage marks, mask;
    bool strokes = false;
  };

  // The step's text follows its kind (a stroke's says whether it kept or dropped).
  PCUndoCmdQuickMask(Kind kind, HMQuickMaskToolCtrlr2* tool, bool keepStroke = true);
  Kind kind() const { return fKind; }
  void setBefore(const State& before) { fBefore = before; }
  void setAfter(const State& after) { fAfter = after; }
  // The change is made already when the step is pushed: the push's redo does nothing.
  void setSkipFirstRedo(bool skip) { fSkip = skip; }

  void undo() override;
  void redo() override;

 private:
  Kind fKind;
  HMQuickMaskToolCtrlr2* fTool;
  State fBefore, fAfter;
  bool fSkip = false;
};
