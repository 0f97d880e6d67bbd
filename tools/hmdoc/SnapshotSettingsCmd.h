// hmdoc settings-cmd snapshot: a user snapshot of each catalogued photo's settings made under a
// name, or the photo's snapshot of that name applied (every part), as one undo step.
#pragma once

#include "PCUndoCmdMultiPhoto.h"

namespace hmdoc {

class SnapshotSettingsCmd : public PCUndoCmdMultiPhoto {
 public:
  // apply false: create. No progress window: the pass runs on the command's thread, waited for.
  SnapshotSettingsCmd(bool apply, const QString& name, const QStringList& photos);
  ~SnapshotSettingsCmd() override;

 protected:
  QString progressTitle() const override { return QStringLiteral("Updating Settings"); }
  int doRedoPersistedPhotos() override;
  int doUndoPersistedPhotos() override;

 private:
  bool fApply = false;
  QString fName;
  SettingsByPhoto fPrevious;  // every record of every photo before the first change
};

}  // namespace hmdoc
