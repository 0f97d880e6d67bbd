// The file-operation service's message, as its delegates and its history see an operation: the
// command, its status, the context it was started from and the groups of files that go together.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

#include "HMFileOpRecordSnapshot.h"
#include "QVExploreKey.h"

// One file of an operation: its role (1 the photo itself, else a companion), its paths before and
// after (for the Trash: its path in the Trash), its catalogue key before and after, whether it is
// a folder, the size and modification time of what the operation made (to tell a file changed
// since) and the catalogue record kept across it.
struct HMFileOpItem {
  int role = 1;
  QString sourcePath;
  QString finalPath;
  QVExploreKey exploreKey;
  QVExploreKey finalKey;
  bool folder = false;
  qint64 finalSize = -1;
  qint64 finalModifiedNs = -1;
  std::shared_ptr<HMFileOpRecordSnapshot> record;
  // For a folder that leaves the catalogue: the records of the photos below it (by their paths
  // inside it), and whether it was a catalogued root.
  std::shared_ptr<QList<QPair<QString, HMFileOpRecordSnapshot>>> treeRecords;
  bool catalogueRoot = false;
};

// The files that move together (a photo and its companions); the answer to a name collision
// (1 keep both, 2 replace).
struct HMFileOpItemGroup {
  QList<HMFileOpItem> items;
  int collision = 0;
  const HMFileOpItem* primary() const {
    for (const HMFileOpItem& item : items)
      if (item.role == 1) return &item;
    return nullptr;
  }
};

// Commands: 1 copy, 2 move, 3 move to trash, 4 restore from trash, 5 delete, 6 new folder,
// 7 rename, 8 duplicate. context 1: started from the sources pane.
struct HMFileOpMsg {
  int command = 0;
  int status = 0;
  int context = 0;
  QList<HMFileOpItemGroup> groups;
};
