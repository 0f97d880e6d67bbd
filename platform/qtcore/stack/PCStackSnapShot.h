// A snapshot of chosen groups of one stack, and the stack's target bundle; applied back, the
// groups it holds return to their state, the chosen ones the stack had not are taken out again,
// the others stay as they are.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "CBaseCore.h"
#include "PCStackSnapShotGroup.h"
#include "QVDocumentTypes.h"
#include "QVGeometry.h"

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
  // The chosen groups the stack had not when the snapshot was taken, by class id.
  void addAbsentGroup(const QString& classID) { fAbsentGroups.push_back(classID); }
  const std::vector<QString>& absentGroups() const { return fAbsentGroups; }
  void setTargetBundle(QVCoreStackBundle* bundle);
  QVCoreStackBundle* targetBundle() const { return fTargetBundle; }
  // The stack's image rectangle at 100 % and orientation when the snapshot was taken (empty and 0
  // when the taker did not record them).
  void setImageRect(_QVRectF rect) { fImageRect = rect; }
  _QVRectF imageRect() const { return fImageRect; }
  void setOrientation(QVMetaDataOrientation orientation) { fOrientation = orientation; }
  QVMetaDataOrientation orientation() const { return fOrientation; }

 protected:
  ~PCStackSnapShot() override;

 private:
  std::vector<std::unique_ptr<PCStackSnapShotGroup>> fGroups;
  std::vector<QString> fAbsentGroups;
  QVCoreStackBundle* fTargetBundle = nullptr;  // retained
  _QVRectF fImageRect{0, 0, 0, 0};
  QVMetaDataOrientation fOrientation = 0;
};
