// The import presets: the named ones the user keeps in the category "Import Presets" (listed,
// read, saved, updated and deleted), and the last-settings records of each dialog mode
// ("import_dialog_last_settings", "tethered_download_last_settings"), hidden from the list.
#pragma once

#include <QList>
#include <QString>

class BRImportPreset;

class BRImportPresetMgr {
 public:
  static constexpr int kImportSlot = 0;
  static constexpr int kTetheredSlot = 1;
  // A named preset's record is read only up to this size; a larger one is left out of the list.
  static constexpr qint64 kMaxPresetBytes = 1 << 20;
  static constexpr int kMaxNameLength = 64;
  static QString lastSettingsName(int slot);
  // The stored record of the slot (one reference) or null when none was stored: 0; 1005 for an
  // unknown slot.
  static int getDefaultPreset(int slot, BRImportPreset*& outPreset);
  // Stores the record as the slot's (0600, replaced whole): 0, 1005, or the file's failure.
  static int saveDefaultPreset(int slot, const BRImportPreset* preset);

  // The category's name as the user sees it.
  static QString categoryName();
  // Every named preset whose record is JSON and not too long, in name order (one reference each):
  // 0 (none before the first save), or the store's code. Each carries its record's id and name.
  static int getPresets(QList<BRImportPreset*>& outPresets);
  // The named preset of that id (one reference) or null: 0 either way, or the store's code. A
  // record whose data is not JSON gives a preset with its id and name and no parameters.
  static int getPreset(const QString& id, BRImportPreset*& outPreset);
  // Stores the preset's parameters under a new record of that name ({"params": …, "gui": {}}):
  // 0 with its id; 1005 for no preset or a name refusal() refuses; the store's code.
  static int savePreset(const QString& name, const BRImportPreset* preset, QString& outId);
  // Replaces the stored parameters of the record of that id (name and category kept): 0 (also
  // when no record has the id: nothing written), 1005 for no preset, or the store's code.
  static int updatePreset(const QString& id, const BRImportPreset* preset);
  static int deletePreset(const QString& id);
  // Whether no named preset has that name in any letter case.
  static bool isPresetNameUnique(const QString& name);
  // Why the name cannot be a preset's (empty when it can): empty, longer than kMaxNameLength,
  // holding "/" or ":", or taken in any letter case.
  static QString refusal(const QString& name);
  // The id of the named preset of that name in any letter case (empty: none).
  static QString findByName(const QString& name);
};
