// The find-similar window's undoable delete: the photos with their companions (sidecars, a raw's
// JPEG twin) to the Trash through the file-operation service, put back by undo; for good only
// after the "not undoable" question where a volume has no Trash.
#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUndoCommand>

#include <memory>

#include "QVExploreKey.h"

class BRFindSimilarDlg;
class HMFileOpUndoCmd;

class BRFindSimilarRecycleUndoCmd : public QUndoCommand {
 public:
  BRFindSimilarRecycleUndoCmd(BRFindSimilarDlg* window, const QList<QVExploreKey>& keys);
  ~BRFindSimilarRecycleUndoCmd() override;

  // Finds the photos on disk and asks: "Are you sure you want to delete these photos?", or with
  // "This is not undoable." where some file cannot go to a Trash. shift skips only the first
  // question. False (nothing to push) when the user said no, the first photo cannot be read, its
  // folder cannot be written, or no photo is left on disk.
  bool preflight(bool shift);
  // The first redo runs the service's Trash (or delete) and keeps its step; later ones redo that
  // step. Only the photos that went leave the groups; what went is one step, however many failed.
  void redo() override;
  // Puts back exactly what the last redo took (nothing after a delete for good).
  void undo() override;
  int result() const { return fResult; }
  bool undoable() const { return fUndoable; }
  bool trashable() const { return fTrashable; }
  const QStringList& paths() const { return fPaths; }

 private:
  QPointer<BRFindSimilarDlg> fWindow;
  QList<QVExploreKey> fKeys;  // the photos' keys now, one per path
  QStringList fPaths;
  bool fTrashable = true;
  bool fUndoable = true;
  bool fRan = false;
  std::unique_ptr<HMFileOpUndoCmd> fStep;
  int fResult = 0;
};
