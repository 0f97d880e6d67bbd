// hmdoc's settings commands that change each catalogued photo's settings through a scratch
// document of them, one undo step: undo stores every record as it was before the first change.
#pragma once

#include "PCUndoCmdMultiPhoto.h"

class PCStackDocCtrlr;

namespace hmdoc {

class ScratchSettingsCmd : public PCUndoCmdMultiPhoto {
 public:
  // No progress window: the pass runs on the command's thread, waited for.
  explicit ScratchSettingsCmd(const QStringList& photos);
  ~ScratchSettingsCmd() override;

 protected:
  // The change made to one photo's document: 0 or the code that ends the pass.
  virtual int change(PCStackDocCtrlr* doc) = 0;
  QString progressTitle() const override { return QStringLiteral("Updating Settings"); }
  int doRedoPersistedPhotos() override;
  int doUndoPersistedPhotos() override;

 private:
  SettingsByPhoto fPrevious;  // every record of every photo before the first change
};

}  // namespace hmdoc
