// The line mask tool's Done as a step of the photo's history: it owns the change of the bundle's
// mask; undo takes the shape out of the mask and, while the tool is current with no shape under
// way, gives the tool the shape back to edit; redo puts it in again and ends that shape's edit.
#pragma once

#include <QPointer>
#include <QUndoCommand>

#include <memory>

#include "PCUndoCmdLineMask.h"

class HMLineMaskToolCtrlr;

class PCUndoCmdLineMaskAddBundle : public QUndoCommand {
 public:
  // change: the bundle's mask change, made already (its own first redo does nothing); owned.
  PCUndoCmdLineMaskAddBundle(HMLineMaskToolCtrlr* tool, QUndoCommand* change, PCUndoCmdLineMask::Shape before,
                             PCUndoCmdLineMask::Shape after, bool skipFirstRedo);
  ~PCUndoCmdLineMaskAddBundle() override;

  void undo() override;
  void redo() override;

 private:
  QPointer<HMLineMaskToolCtrlr> fTool;
  std::unique_ptr<QUndoCommand> fChange;
  PCUndoCmdLineMask::Shape fBefore, fAfter;
  bool fSkip;
};
