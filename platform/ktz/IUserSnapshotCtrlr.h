// A module's keeper of the user's snapshots of a photo, as the navigator's snapshots tab sees
// it: the tab is handed one while the module is active and none when it is left.
#pragma once

class IUserSnapshotCtrlr {
 public:
  virtual ~IUserSnapshotCtrlr() = default;
  // The number of snapshots of the photo in view.
  virtual int snapshotCount() const = 0;
};
