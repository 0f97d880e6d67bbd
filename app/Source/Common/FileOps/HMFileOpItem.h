// One file of a file operation: where it lay and where it went, its catalogue keys and the record
// kept across the operation.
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
