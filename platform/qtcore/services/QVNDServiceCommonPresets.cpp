// The preset service's side of the presets shared with the other edition: whether a preset is
// kept, every record of a usage, and one preset written into the common presets folder.
#include <QDir>
#include <QMap>

#include "QVCoreTypes.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetFile.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPrivateFolder.h"

// Reads go to the settings store or the preset lookup, while a write first passes the uuid through
// a name check, because the uuid becomes the file name. The check admits only ASCII letters,
// digits, '-', '_', braces and dots, up to 200 characters, so no path separator gets in. The write
// then makes the folder and walks the categories upward through getCategoryCopy. Records handed
// out carry a reference that the caller must release.
bool QVNDService::isPlainPresetFileName(const QString& presetID) {
  if (presetID.isEmpty() || presetID.size() > 200 || presetID == QLatin1String(".") ||
      presetID == QLatin1String(".."))
    return false;
  for (const QChar c : presetID) {
    const ushort u = c.unicode();
    const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
                    u == '_' || u == '{' || u == '}' || u == '.';
    if (!ok) return false;
  }
  return true;
}

int QVNDService::presetExists(const QString& presetID, bool& outExists) {
  outExists = false;
  QVNDPresetWrapper* found = nullptr;
  // A failed lookup returns its code with outExists still false, so callers must read the code
  // before taking false for absence.
  if (const int err = getPresetCopy(presetID, found)) return err;
  outExists = found != nullptr;
  if (found) found->Release();
  return 0;
}

int QVNDService::searchPresetsCopy(int usage, QList<QVNDPresetWrapper*>& outPresets) {
  outPresets.clear();
  const std::shared_ptr<QVNDSettingsStore> held = store();
  if (!held) return 1003;
  QList<QVNDSettingsStore::Row> rows;
  QStringList guids;
  if (const int err = held->findAll(usage, &rows, &guids)) return err;
  for (int i = 0; i < rows.size(); ++i) {
    // Rows and guids run in parallel; for a stored preset the row's key is the uuid of the
    // category it lies in.
    auto* record = new QVNDPresetWrapper(rows[i].data, guids[i]);
    record->setUsage(rows[i].usage);
    record->setUuid(rows[i].uuid);
    record->setName(rows[i].name);
    record->setCategories({rows[i].key});
    outPresets.append(record);
  }
  return 0;
}

int QVNDService::writeCommonPreset(QVNDPresetWrapper* preset, const QString&) {
  if (!preset || preset->data().isEmpty() || !isPlainPresetFileName(preset->uuid())) return kQVResultBadParam;
  QVNDServiceParams* held = params();
  const QString folder = held ? held->fCommonPresetsPath.path() : QString();
  if (folder.isEmpty() || QDir::isRelativePath(folder)) return kQVResultBadParam;
  if (QVPrivateFolder::make(folder) != 0) return 1003;
  // A preset file as the other edition's ingest reads it, naming the categories it lies in.
  QList<QVNDPresetCategory*> chain;
  if (!preset->categories().isEmpty()) {
    QVNDPresetCategory* category = nullptr;
    // The result code is not needed: a category that is not kept leaves the pointer null, and the
    // preset is then written without a chain. For a preset in C, under B, under A, the chain
    // becomes C, B, A.
    getCategoryCopy(preset->usage(), preset->categories().first(), QString(), category);
    for (int depth = 0; category && depth < QVNDPresetFile::kMaxCategories; ++depth) {
      chain.append(category);
      const QString parent = category->parentUuid();
      category = nullptr;
      if (!parent.isEmpty()) getCategoryCopy(preset->usage(), parent, QString(), category);
    }
  }
  QMap<QString, QVRef<QVNDPresetCategory>> ancestors;
  for (QVNDPresetCategory* category : chain) ancestors.insert(category->uuid(), QVRef<QVNDPresetCategory>(category));
  const int err = QVNDPresetFile::write(preset, QDir(folder).filePath(preset->uuid() + kRawPresetExtension),
                                        chain.isEmpty() ? nullptr : chain.first(), ancestors);
  return err;
}
