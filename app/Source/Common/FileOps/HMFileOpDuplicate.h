// Duplicating a photo with its companions beside it under one free name ("IMG copy.jpg",
// "IMG copy.xmp"), catalogued with the original's record; its undo puts the copies in the Trash.
#pragma once

#include <QString>

#include "HMFileOpMsg.h"

class HMFileOpDuplicate {
 public:
  // Copies each item's file (sourcePath) to finalPath, which it chooses (one free stem for the
  // group), byte for byte and never over anything; the copies' sizes and times are kept and the
  // photo's copy is catalogued with the original's record. 0; 1006 a kind refused, 1026 no free
  // name, 1003 the system's failure (the copies made so far removed; the originals untouched).
  static int run(HMFileOpItemGroup& group, QString* reason);
  // Puts the copies in the Trash and takes them out of the catalogue, unless one was changed
  // since it was made (its size or modification time) or is gone: then nothing is touched and
  // the answer is 516 (changed) or 4 (gone) with the file named in *reason.
  static int undo(HMFileOpItemGroup& group, QString* reason);
};
