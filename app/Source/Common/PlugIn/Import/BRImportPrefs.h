// The import dialog's interface state kept in an import preset's "gui" part: without a preset
// nothing is read and nothing kept.
#pragma once

#include "IAddPhotosPrefs.h"

class BRImportPreset;

class BRImportPrefs : public IAddPhotosPrefs {
 public:
  // preset: not owned, may be null.
  explicit BRImportPrefs(BRImportPreset* preset) : fPreset(preset) {}

  bool get(const QString& section, const QString& key, QVariant& value) override;
  void set(const QString& section, const QString& key, const QVariant& value) override;

 private:
  BRImportPreset* fPreset = nullptr;
};
