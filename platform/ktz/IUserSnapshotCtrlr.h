// A module's keeper of the user's snapshots of a photo, as the navigator's snapshots tab sees
// it: the tab is handed one while the module is active and none when it is left.
#pragma once

#include <QString>

#include <functional>

class PCStackUserSnapshot;

class IUserSnapshotCtrlr {
 public:
  virtual ~IUserSnapshotCtrlr() = default;
  // Asks a name and makes a snapshot of the target layer.
  virtual int newUserSnapshot() = 0;
  // Each asks first (a name, or a confirmation) and then changes the snapshot; not undoable.
  virtual int deleteUserSnapshot(PCStackUserSnapshot* snapshot) = 0;
  virtual int renameUserSnapshot(PCStackUserSnapshot* snapshot) = 0;
  virtual int updateUserSnapshot(PCStackUserSnapshot* snapshot) = 0;
  // Applies the snapshot to the target layer as one undo step.
  virtual int applyUserSnapshot(PCStackUserSnapshot* snapshot) = 0;
  // The target layer's snapshots (borrowed; none without a target layer).
  virtual PCStackUserSnapshot* userSnapshotAtIndex(int index) const = 0;
  virtual int userSnapshotCount() const = 0;
  virtual PCStackUserSnapshot* userSnapshotWithName(const QString& name) const = 0;
  // Called, without arguments, whenever the list is to be read again (an empty one clears it).
  virtual void setUserSnapshotReloadCB(std::function<void()> callback) = 0;
  // A new catalogue version of the open photo carrying the snapshot's settings (one undo step).
  virtual int createVersionFromUserSnapshot(PCStackUserSnapshot* snapshot) = 0;
  // Whether versions are offered for the open photo's snapshots.
  virtual bool canCreateVersionFromUserSnapshot() const = 0;
  // Writes the snapshot's settings archive to a file the user chooses.
  virtual int dumpUserSnapshot(PCStackUserSnapshot* snapshot) = 0;
};
