// Copying a photo with its companions (or a folder with what it holds) into another folder, never
// over anything: under its own names, under the first free names, or in place of what lies there.
#pragma once

#include <QString>

#include "HMFileOpItemGroup.h"

class HMFileOpCopy {
 public:
  // Copies the group's items (sourcePath) into the folder into as the group's collision was
  // answered: under their own names, under the first free names of one stem (keep both: their
  // finalPath then names them), or in place of what lies at their names (replace: that goes to
  // the Trash first, kept in group.replaced). Each copy is written whole under a hidden name and
  // renamed into place by a rename that never replaces; its size and time are kept (finalSize,
  // finalModifiedNs) so that an undo tells a changed copy. 0, or the failure with its reason: the
  // copies the group made are removed and the sources are untouched.
  static int run(HMFileOpItemGroup& group, const QString& into, QString* reason);

 private:
  static int replace(HMFileOpItemGroup& group, QString* reason);
};
