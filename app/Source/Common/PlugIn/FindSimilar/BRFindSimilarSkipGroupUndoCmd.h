// The find-similar window's undoable skip: one group set aside without anything in it changed,
// shown again (and scrolled to) by its undo.
#pragma once

#include <QPointer>
#include <QUndoCommand>

#include "BRFindSimilarResultsGroup.h"

class BRFindSimilarDlg;

class BRFindSimilarSkipGroupUndoCmd : public QUndoCommand {
 public:
  // Holds a reference to the group.
  BRFindSimilarSkipGroupUndoCmd(BRFindSimilarDlg* window, BRFindSimilarResultsGroup* group);
  void redo() override;
  void undo() override;

 private:
  QPointer<BRFindSimilarDlg> fWindow;
  QVRef<BRFindSimilarResultsGroup> fGroup;
};
