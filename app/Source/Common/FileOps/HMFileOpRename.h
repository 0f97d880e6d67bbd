// Renaming files in one folder as one step: every file first to a hidden free name, then to its
// new name, so names swapped among them never collide; a failure puts every file back.
#pragma once

#include <QList>
#include <QString>

#include "HMFileOpMsg.h"

class HMFileOpRename {
 public:
  // Each item of each group goes from sourcePath to finalPath; the catalogue's rows follow.
  // Refused before anything moves, with the reason: a new name that is not a legal one (1006),
  // one taken on disk by a file not renamed here or held by another row of the catalogue, or two
  // items given one name (1026). 0, or 1003 when the system failed midway (everything put back).
  static int run(QList<HMFileOpItemGroup>& groups, QString* reason);
  // The groups the other way round (finalPath back to sourcePath), for the undo and its redo.
  static void flip(QList<HMFileOpItemGroup>& groups);
};
