// One step of a batch: the module whose preset it applies, that preset and whether the person
// edits the step by hand on the first file. Reference counted; a new step holds no preset.
#pragma once

#include <QString>

#include "CBaseCore.h"

class KTZPreset;

class HMBatchStep : public CBaseCore {
 public:
  HMBatchStep() = default;

  const QString& pluginID() const { return fPluginID; }
  void setPluginID(const QString& pluginID) { fPluginID = pluginID; }
  // Borrowed; the step holds one reference.
  KTZPreset* preset() const { return fPreset; }
  // Retains the new preset (when not null) and releases the one held so far.
  void setPreset(KTZPreset* preset);
  int editStep() const { return fEditStep; }
  void setEditStep(int editStep) { fEditStep = editStep; }

 protected:
  ~HMBatchStep() override;

 private:
  QString fPluginID;
  KTZPreset* fPreset = nullptr;
  int fEditStep = 0;
};
