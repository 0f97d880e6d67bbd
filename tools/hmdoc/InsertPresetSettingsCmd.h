// hmdoc settings-cmd preset --insert: a preset's filters inserted into each catalogued photo's
// settings as the edit module inserts them into the open photo (a style's filter, or a full
// preset's effects group alone), as one undo step.
#pragma once

#include "ScratchSettingsCmd.h"

namespace hmdoc {

class InsertPresetSettingsCmd : public ScratchSettingsCmd {
 public:
  InsertPresetSettingsCmd(const QString& presetID, const QStringList& photos);
  ~InsertPresetSettingsCmd() override;

 protected:
  int change(PCStackDocCtrlr* doc) override;

 private:
  QString fPresetID;
};

}  // namespace hmdoc
