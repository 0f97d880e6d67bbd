// Where an edit lies in a photo's edit stack: the group that owns it and its index within the
// group. A plain value; the empty path names no edit.
#pragma once

#include <QMetaType>

#include "QVCoreStatics.h"

class QVCoreStackPath {
 public:
  QVCoreStackPath() = default;
  QVCoreStackPath(int groupID, int index) : fGroupID(groupID), fIndex(index) {}

  // The owning group (a PCModel::Group value; kGroupNone for the empty path).
  int groupID() const { return fGroupID; }
  // The edit's position inside its group; -1 for the group as a whole.
  int index() const { return fIndex; }
  bool isEmpty() const { return fGroupID == PCModel::kGroupNone; }

  bool operator==(const QVCoreStackPath& other) const { return fGroupID == other.fGroupID && fIndex == other.fIndex; }
  bool operator!=(const QVCoreStackPath& other) const { return !(*this == other); }

 private:
  int fGroupID = PCModel::kGroupNone;
  int fIndex = -1;
};

Q_DECLARE_METATYPE(QVCoreStackPath)
