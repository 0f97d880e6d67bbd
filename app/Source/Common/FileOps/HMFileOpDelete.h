// Deleting a group for good where there is no Trash to take it: asked for by the service only
// after its question ("You can not undo this operation"), the catalogue rows going with the files.
#pragma once

#include <QString>

#include "HMFileOpMsg.h"

class HMFileOpDelete {
 public:
  // Removes each item's file (sourcePath) and its catalogue row. 0; 1006 a kind refused before
  // anything goes; 1003 the system's failure (what was removed before it stays removed).
  static int run(HMFileOpItemGroup& group, QString* reason);
};
