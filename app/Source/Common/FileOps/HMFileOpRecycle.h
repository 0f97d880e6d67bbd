// Moving a photo with its companions to the Trash: the catalogue records kept first, every file
// of the group trashed or none, then the photo taken out of the catalogue.
#pragma once

#include <QString>

#include "HMFileOpMsg.h"

class HMFileOpRecycle {
 public:
  // The group's items name their files (sourcePath); each goes to the Trash (its path there in
  // finalPath) after its catalogue record is kept (record). 0; or, with the reason in *reason and
  // nothing changed: the catalogue's code when a record could not be kept, the kind refused
  // (1006), 1003 when the Trash took one file of the group but not the next (those put back).
  static int run(HMFileOpItemGroup& group, QString* reason);
};
