// Putting a trashed group back where it lay: never over what lies there now (a free name beside
// it instead), the catalogue records given back to the files.
#pragma once

#include <QString>
#include <QStringList>

#include "HMFileOpMsg.h"

class HMFileOpRestoreRecycle {
 public:
  // Each item's file comes back from the Trash (finalPath) to sourcePath, or, when that place or
  // one of its group's is taken, under one free name for the whole group beside it ("IMG 2.jpg",
  // "IMG 2.xmp"); sourcePath then names where it lies now, and *renamed lists those paths. The
  // kept records are written onto the files' new rows (finalKey: the row each came back to). 0;
  // 4 when a file is no longer in the Trash (the rest of the group still comes back), 1003 the
  // system's failure (reason given).
  static int run(HMFileOpItemGroup& group, QStringList* renamed, QString* reason);
};
