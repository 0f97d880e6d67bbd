// Undo and redo of the photo operations: each group by the operation that did it, the step's
// message kept up to date with where the files lie after each turn.
#include "HMFileOpUndoCmd.h"

#include "HMFileOpDuplicate.h"
#include "HMFileOpRecycle.h"
#include "HMFileOpRename.h"
#include "HMFileOpRestoreRecycle.h"

int HMFileOpUndoCmd::fileCount() const {
  int count = 0;
  for (const HMFileOpItemGroup& group : fMsg.groups) count += int(group.items.size());
  return count;
}

int HMFileOpUndoCmd::undo(QString* reason, QStringList* notes) {
  int rc = 0;
  switch (fMsg.command) {
    case 3:
      for (HMFileOpItemGroup& group : fMsg.groups)
        if (const int err = HMFileOpRestoreRecycle::run(group, notes, reason); err != 0 && rc == 0) rc = err;
      return rc;
    case 8:
      for (HMFileOpItemGroup& group : fMsg.groups)
        if ((rc = HMFileOpDuplicate::undo(group, reason)) != 0) return rc;
      return 0;
    case 7:
      HMFileOpRename::flip(fMsg.groups);
      rc = HMFileOpRename::run(fMsg.groups, reason);
      if (rc != 0) HMFileOpRename::flip(fMsg.groups);
      return rc;
    default:
      return 1007;
  }
}

int HMFileOpUndoCmd::redo(QString* reason, QStringList* notes) {
  (void)notes;
  int rc = 0;
  switch (fMsg.command) {
    case 3:
      for (HMFileOpItemGroup& group : fMsg.groups)
        if ((rc = HMFileOpRecycle::run(group, reason)) != 0) return rc;
      return 0;
    case 8:
      for (HMFileOpItemGroup& group : fMsg.groups)
        if ((rc = HMFileOpDuplicate::run(group, reason)) != 0) return rc;
      return 0;
    case 7:
      HMFileOpRename::flip(fMsg.groups);
      rc = HMFileOpRename::run(fMsg.groups, reason);
      if (rc != 0) HMFileOpRename::flip(fMsg.groups);
      return rc;
    default:
      return 1007;
  }
}
