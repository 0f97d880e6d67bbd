// The user snapshots of one layer, in the order they were made: looked up by position and name,
// added, removed, and written to and read from the document's settings archive.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QString>
#include <vector>

#include "CBaseCore.h"
#include "PCStackUserSnapshot.h"

class PCStackUserSnapshotMgr {
 public:
  PCStackUserSnapshotMgr() = default;
  PCStackUserSnapshotMgr(const PCStackUserSnapshotMgr&) = delete;
  PCStackUserSnapshotMgr& operator=(const PCStackUserSnapshotMgr&) = delete;

  int count() const { return int(fSnapshots.size()); }
  // Borrowed; null outside.
  PCStackUserSnapshot* snapshotAtIndex(int index) const;
  // The snapshot of exactly that name (borrowed), null when none.
  PCStackUserSnapshot* snapshotWithName(const QString& name) const;
  // -1 when the manager does not hold it.
  int indexOfSnapshot(const PCStackUserSnapshot* snapshot) const;
  // Retains the snapshot and puts it last; its index.
  int addSnapshot(PCStackUserSnapshot* snapshot);
  // Retains the snapshot and puts it first.
  void insertFirst(PCStackUserSnapshot* snapshot);
  // The index it had, -1 when the manager does not hold it.
  int removeSnapshot(PCStackUserSnapshot* snapshot);
  // The other manager's snapshots, copied (the records independent).
  void copyFrom(const PCStackUserSnapshotMgr& other);

  // The records in order (a new reference); null when there are none.
  CFArrayRef createInfo() const;
  // Replaces the snapshots with the records read (null: none): 0; 1005 when a record does not
  // read or a name stands twice, the snapshots then as they were.
  int loadInfo(CFArrayRef records);

 private:
  std::vector<QVRef<PCStackUserSnapshot>> fSnapshots;
};
