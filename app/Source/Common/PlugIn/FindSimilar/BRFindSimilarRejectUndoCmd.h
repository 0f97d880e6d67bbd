// The find-similar window's undoable reject: the photos marked rejected in the catalogue (each
// one's flag before kept for undo) and taken out of the window's groups; no file is touched.
#pragma once

#include <QList>
#include <QPointer>
#include <QUndoCommand>

#include <memory>

#include "QVExploreKey.h"

class BRFindSimilarDlg;
class BRUndoCmdEditMetaData;

class BRFindSimilarRejectUndoCmd : public QUndoCommand {
 public:
  BRFindSimilarRejectUndoCmd(BRFindSimilarDlg* window, const QList<QVExploreKey>& keys);
  ~BRFindSimilarRejectUndoCmd() override;

  // Main thread; with two or more photos under the progress window "Rejecting Photos". Only the
  // photos the catalogue now holds rejected leave the groups; a photo that could not be marked
  // stays shown and the warning says how many (the others stay rejected and undoable).
  void redo() override;
  void undo() override;
  // 0, or the failure of the last run (1016 when some photo could not be marked).
  int result() const { return fResult; }
  // The photos the last redo marked rejected.
  const QList<QVExploreKey>& rejected() const { return fRejected; }

 private:
  QPointer<BRFindSimilarDlg> fWindow;
  QList<QVExploreKey> fKeys;
  QList<QVExploreKey> fRejected;
  std::unique_ptr<BRUndoCmdEditMetaData> fEdit;
  int fResult = 0;
};
