// The folders the sync-devices overview makes for the account's other devices: what each holds
// (the roots that device publishes), kept beside the catalogue item, which keeps no child list.
#pragma once

#include <QHash>
#include <QList>

#include <mutex>

#include "QVExploreKey.h"

class BRDevivIzuvaraDeviceFolders {
 public:
  // The one list of this run. Any thread.
  static BRDevivIzuvaraDeviceFolders& shared();

  // The roots a device folder holds, in the order they were added.
  QList<QVExploreKey> children(const QVExploreKey& device) const;
  // Adds root unless the folder holds it; true when added.
  bool addChild(const QVExploreKey& device, const QVExploreKey& root);
  // Keeps only the roots among keep.
  void keepOnly(const QVExploreKey& device, const QList<QVExploreKey>& keep);
  void clear(const QVExploreKey& device);
  // Forgets every device folder (they are one run's, as the overview that made them).
  void clearAll();
  // Whether key is one of the device folder's roots.
  bool holds(const QVExploreKey& device, const QVExploreKey& key) const;

 private:
  mutable std::mutex fLock;
  QHash<QVExploreKey, QList<QVExploreKey>> fChildren;  // guarded by fLock
};
