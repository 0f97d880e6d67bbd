// The find-similar window's undoable move: a group's marked photos with their companions into a
// new subfolder beside them through the file-operation service; undo moves them back and takes
// away the subfolder it made when nothing else lies in it.
#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUndoCommand>

#include <functional>
#include <memory>

#include "QVExploreKey.h"

class BRFindSimilarDlg;
class HMFileOpUndoCmd;

class BRFindSimilarMoveCmd : public QUndoCommand {
 public:
  BRFindSimilarMoveCmd(BRFindSimilarDlg* window, const QList<QVExploreKey>& keys);
  ~BRFindSimilarMoveCmd() override;

  // Finds the photos on disk (all in one folder, else refused) and the subfolder's name: with
  // shift the first photo's base name (an existing folder of that name is moved into), else as
  // "Move to Sub-Folder" asks, offering that name. False when there is nothing to do.
  bool preflight(bool shift);
  void redo() override;
  void undo() override;
  int result() const { return fResult; }
  QString destination() const;
  // Test seam: given the folder and the proposed name, the name the dialog would answer ("":
  // cancelled). Set while no command runs.
  static inline std::function<QString(const QString&, const QString&)> askNameForTesting;

 private:
  QPointer<BRFindSimilarDlg> fWindow;
  QList<QVExploreKey> fKeys;
  QStringList fPaths;
  QString fFolder;
  QString fName;
  bool fIntoExisting = false;
  bool fRan = false;
  std::unique_ptr<HMFileOpUndoCmd> fStep;
  int fResult = 0;
};
