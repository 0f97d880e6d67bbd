// The file-operation service's message, as its delegates and its history see an operation: the
// command, its status, the context it was started from and the groups of files that go together.
#pragma once

#include <QList>

#include "HMFileOpItemGroup.h"

// Commands: 1 copy, 2 move, 3 move to trash, 4 restore from trash, 5 delete, 6 new folder,
// 7 rename, 8 duplicate. context 1: started from the sources pane.
struct HMFileOpMsg {
  int command = 0;
  int status = 0;
  int context = 0;
  QList<HMFileOpItemGroup> groups;
};
