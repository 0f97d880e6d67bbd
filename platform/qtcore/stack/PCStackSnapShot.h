// A snapshot of chosen groups of one stack, and the stack's target bundle; applied back, the
// groups it holds return to their state, the others stay as they are.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "CBaseCore.h"
#include "PCStackSnapShotGroup.h"

class QVCoreStackBundle;

class PCStackSnapShot : public CBaseCore {
 public:
  PCStackSnapShot() = default;
  // Takes the group snapshot over.
  void addGroup(PCStackSnapShotGroup* group);
  int numGroups() const { return int(fGroups.size()); }
  const PCStackSnapShotGroup* groupAtIndex(int index) const;
  // The group snapshot of a class id, null when the snapshot holds none.
  const PCStackSnapShotGroup* groupWithID(const QString& classID) const;
  void setTargetBundle(QVCoreStackBundle* bundle);
  QVCoreStackBundle* targetBundle() const { return fTargetBundle; }

 protected:
  ~PCStackSnapShot() override;

 private:
  std::vector<std::unique_ptr<PCStackSnapShotGroup>> fGroups;
  QVCoreStackBundle* fTargetBundle = nullptr;  // retained
};
