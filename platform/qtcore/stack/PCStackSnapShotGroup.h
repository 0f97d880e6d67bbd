// The snapshot of one group of a stack: its bundles in order with their settings and its preset
// mark, loaded back into a group as it was (bundles put back, their settings reloaded, later ones
// taken out).
#pragma once

#include <QString>
#include <vector>

#include "PCStackSnapShotItem.h"

class QVCoreStackChangeMsg;
class QVCoreStackGroup;

class PCStackSnapShotGroup {
 public:
  // The group's state now.
  explicit PCStackSnapShotGroup(QVCoreStackGroup* group);

  const QString& classID() const { return fClassID; }
  bool enabled() const { return fEnabled; }
  bool preset() const { return fPreset; }  // the group's preset mark
  int numItems() const { return int(fItems.size()); }
  const PCStackSnapShotItem& itemAtIndex(int index) const { return fItems[size_t(index)]; }

  // Brings a group of the same class id back to this snapshot, adding the changes to a message
  // when one is given. 0; 1005 for a group of another class id.
  int load(QVCoreStackGroup* group, QVCoreStackChangeMsg* message = nullptr) const;

 private:
  QString fClassID;
  bool fEnabled = true;
  bool fPreset = false;
  std::vector<PCStackSnapShotItem> fItems;
};
