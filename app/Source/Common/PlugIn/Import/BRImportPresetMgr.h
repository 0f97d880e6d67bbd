// The import's last-settings records: what the dialog of each mode held when it closed, read
// back when it opens ("import_dialog_last_settings", "tethered_download_last_settings").
#pragma once

#include <QString>

class BRImportPreset;

class BRImportPresetMgr {
 public:
  static constexpr int kImportSlot = 0;
  static constexpr int kTetheredSlot = 1;
  static QString lastSettingsName(int slot);
  // The stored record of the slot (one reference) or null when none was stored: 0; 1005 for an
  // unknown slot.
  static int getDefaultPreset(int slot, BRImportPreset*& outPreset);
  // Stores the record as the slot's (0600, replaced whole): 0, 1005, or the file's failure.
  static int saveDefaultPreset(int slot, const BRImportPreset* preset);
};
