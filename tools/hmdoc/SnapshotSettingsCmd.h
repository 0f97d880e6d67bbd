// hmdoc settings-cmd snapshot: a user snapshot of each catalogued photo's settings made under a
// name, or the photo's snapshot of that name applied (every part), as one undo step.
#pragma once

#include "ScratchSettingsCmd.h"

namespace hmdoc {

class SnapshotSettingsCmd : public ScratchSettingsCmd {
 public:
  // apply false: create.
  SnapshotSettingsCmd(bool apply, const QString& name, const QStringList& photos);
  ~SnapshotSettingsCmd() override;

 protected:
  int change(PCStackDocCtrlr* doc) override;

 private:
  bool fApply = false;
  QString fName;
};

}  // namespace hmdoc
