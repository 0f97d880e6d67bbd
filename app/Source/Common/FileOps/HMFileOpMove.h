// Moving a photo with its companions (or a folder with what it holds) into another folder, never
// over anything; the catalogue's rows follow the whole operation's items at its end.
#pragma once

#include <QString>

#include "HMFileOpItemGroup.h"

class HMFileOpMove {
 public:
  // Moves the group's items (sourcePath) into the folder into as the group's collision was
  // answered: under their own names, under the first free names of one stem (keep both: their
  // finalPath then names them), or in place of what lies at their names (replace: that goes to
  // the Trash first, kept in group.replaced). The catalogue is not touched: the caller has the
  // rows follow (HMFileOp::catalogueFollowsAll). 0, or the failure with its reason: what the
  // group had moved is moved back.
  static int run(HMFileOpItemGroup& group, const QString& into, QString* reason);
  // The core's move of the item at from to the free path to: one rename that never replaces on
  // one file system, else a copy checked against the source before the source goes. 0 or the
  // system error number (EEXIST when to is taken).
  static int moveFile(const QString& from, const QString& to);

 private:
  static int replace(HMFileOpItemGroup& group, QString* reason);
};
