// One step of a batch: the module whose preset it applies, that preset and whether the person
// edits the step by hand on the first file, and the step's stored form (a dictionary). Reference
// counted; a new step holds no preset.
#pragma once

#include <CoreFoundation/CFDictionary.h>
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

  // "plugin_id" and "edit_step" always; "preset_category", "preset_name", "preset_type" with a
  // preset and "preset_data" with its data. A new dictionary for the caller.
  CFMutableDictionaryRef createDictionary() const;
  // Reads those keys (a missing or mistyped one as empty or 0) into a fresh preset.
  void load(CFDictionaryRef dictionary);

 protected:
  ~HMBatchStep() override;

 private:
  QString fPluginID;
  KTZPreset* fPreset = nullptr;
  int fEditStep = 0;
};
