// The tool's preset insertion over catalogued photos.
#include "InsertPresetSettingsCmd.h"

#include "PCStackDocCtrlr.h"
#include "PCUndoCmdApplyPreset.h"

namespace hmdoc {

InsertPresetSettingsCmd::InsertPresetSettingsCmd(const QString& presetID, const QStringList& photos)
    : ScratchSettingsCmd(photos), fPresetID(presetID) {}

InsertPresetSettingsCmd::~InsertPresetSettingsCmd() { wait(); }

// The open photo's insertion, run on the photo's own document (its first layer, at the place of
// its target filter in the effects group, else first).
int InsertPresetSettingsCmd::change(PCStackDocCtrlr* doc) {
  PCUndoCmdApplyPreset insert(doc, 0, fPresetID, true);
  insert.redo();
  return insert.result();
}

}  // namespace hmdoc
