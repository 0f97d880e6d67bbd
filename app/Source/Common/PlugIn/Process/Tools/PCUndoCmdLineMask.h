// One edit of the line mask tool's shape under way (a point added, put in, dragged or taken out)
// as a step of the tool's own history: undo gives the tool the shape before, redo the shape after.
#pragma once

#include <QPointer>
#include <QUndoCommand>

#include "QVLineMaskShape.h"

class HMLineMaskToolCtrlr;

class PCUndoCmdLineMask : public QUndoCommand {
 public:
  // A shape with the finished shape of the mask it edits (-1: a new one).
  struct Shape {
    QVLineMaskShape shape;
    int editing = -1;
  };

  PCUndoCmdLineMask(HMLineMaskToolCtrlr* tool, Shape before, Shape after, bool skipFirstRedo);
  const Shape& before() const { return fBefore; }
  const Shape& after() const { return fAfter; }

  void undo() override;
  void redo() override;

 private:
  QPointer<HMLineMaskToolCtrlr> fTool;
  Shape fBefore, fAfter;
  bool fSkip;
};
