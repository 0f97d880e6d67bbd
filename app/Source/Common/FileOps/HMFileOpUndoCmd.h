// The file-operation service's one step of history: what an operation did (its message with the
// items' paths before and after) and how it is undone and done again.
#pragma once

#include <QString>
#include <QStringList>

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
  int command() const { return fMsg.command; }
  const HMFileOpMsg& message() const { return fMsg; }
  // The number of files the step holds.
  int fileCount() const;

 private:
  HMFileOpMsg fMsg;
};
