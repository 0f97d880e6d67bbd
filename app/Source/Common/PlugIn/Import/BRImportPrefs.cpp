// Reading and writing a preset's interface state by section and key.
#include "BRImportPrefs.h"

#include <QJsonObject>
#include <QJsonValue>

#include "BRImportPreset.h"

// Reads and writes single interface values inside a section of the preset's JSON state; a failed
// read leaves the value invalid.
bool BRImportPrefs::get(const QString& section, const QString& key, QVariant& value) {
  value = QVariant();
  if (!fPreset) return false;
  const QJsonObject state = fPreset->gui(section);
  if (!state.contains(key)) return false;
  value = state.value(key).toVariant();
  return true;
}

void BRImportPrefs::set(const QString& section, const QString& key, const QVariant& value) {
  if (!fPreset) return;
  // Changes one key in a copy of the section, so its other keys survive the write.
  QJsonObject state = fPreset->gui(section);
  state.insert(key, QJsonValue::fromVariant(value));
  fPreset->setGui(section, state);
}
