// One step of a batch: the module whose preset it applies, that preset and whether the person
// edits the step by hand on the first file, settings of its own for single photos, and the
// step's stored form (a dictionary). Reference counted; a new step holds no preset.
#pragma once

#include <CoreFoundation/CFDictionary.h>
#include <QList>
#include <QPair>
#include <QString>

#include "CBaseCore.h"

class KTZPreset;
class QVNDPresetWrapper;
class QVPhotoLocation;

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

  // Settings for single photos, applied before the step's preset: each pair's location and
  // settings retained; replaces those held.
  void setNonDestructiveSettings(const QList<QPair<QVPhotoLocation*, QVNDPresetWrapper*>>& settings);
  // The settings of the first entry that is the same photo as location (borrowed), null when
  // none is: the same catalogue key when both have one, else the same file for two photos
  // that are no versions.
  QVNDPresetWrapper* settingForPhoto(QVPhotoLocation* location) const;
  // Drops the first such entry; nothing when none matches.
  void removeSettingForPhoto(QVPhotoLocation* location);

  // "plugin_id" and "edit_step" always; "preset_category", "preset_name", "preset_type" with a
  // preset and "preset_data" with its data. A new dictionary for the caller.
  CFMutableDictionaryRef createDictionary() const;
  // Reads those keys (a missing or mistyped one as empty or 0) into a fresh preset.
  void load(CFDictionaryRef dictionary);

 protected:
  ~HMBatchStep() override;

 private:
  QString fPluginID;
  void clearSettings();
  KTZPreset* fPreset = nullptr;
  int fEditStep = 0;
  QList<QPair<QVPhotoLocation*, QVNDPresetWrapper*>> fSettings;
};
