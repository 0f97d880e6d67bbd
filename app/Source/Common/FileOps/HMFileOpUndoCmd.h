// The file-operation service's one step of history: what an operation did (its message with the
// items' paths before and after) and how it is undone and done again.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "HMFileOpMsg.h"

class HMFileOpUndoCmd {
 public:
  explicit HMFileOpUndoCmd(HMFileOpMsg done) : fMsg(std::move(done)) {}
  // 0, or the first failure with its reason in *reason (the rest of the step still undone where
  // it can be). Trash: the groups put back (never over what lies there: *notes names what came
  // back under a new name); duplicate: the copies to the Trash unless changed since (516);
  // rename: the old names again; move: back where the files came from (beside what took their
  // places); copy: the copies to the Trash unless changed since. What a copy or move replaced comes
  // back from the Trash to its place after the group has left it (and goes there again on redo).
  int undo(QString* reason, QStringList* notes);
  int redo(QString* reason, QStringList* notes);
  // New folder: the folder removed when it is still empty, else put in the Trash with what it
  // holds (redo: made again, or put back from the Trash).
  int command() const { return fMsg.command; }
  const HMFileOpMsg& message() const { return fMsg; }
  // A step done right after this one as part of it (the items moved or copied into a new folder):
  // the service undoes it first and does it again after this one.
  void setThen(std::unique_ptr<HMFileOpUndoCmd> then) { fThen = std::move(then); }
  HMFileOpUndoCmd* then() const { return fThen.get(); }
  // The number of files the step holds.
  int fileCount() const;

 private:
  HMFileOpMsg fMsg;
  std::unique_ptr<HMFileOpUndoCmd> fThen;
};
