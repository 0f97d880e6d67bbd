// The preset file: a JSON document with the preset's fields, its settings data in base 64 and its
// category chain; read with every check an outside file gets.
#include "QVNDPresetFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>

#include "QVNDService.h"

namespace {

// Turns a preset and its category chain into a JSON file and back. write walks from the preset's
// category up through its parents, so the chain runs from the innermost category outwards, and
// read insists on that same order. read builds its objects only from fields that passed their
// checks and fills the result at the very end.
constexpr const char* kFormat = "zelk-preset";
constexpr int kVersion = 1;

// fromString gives a null uuid for malformed text, so the all-zero uuid is refused along with it.
bool IsUuid(const QString& text) { return !QUuid::fromString(text).isNull(); }

// The limit counts UTF-8 bytes, not characters: a name of ten "é" takes 20. Trimming serves only
// to refuse blank names; outer spaces are kept and counted.
bool NameFits(const QString& name) {
  return !name.trimmed().isEmpty() && name.toUtf8().size() <= QVNDService::kMaxCategoryNameBytes;
}

QJsonArray Strings(const QStringList& list) { return QJsonArray::fromStringList(list); }

// A missing field is accepted as an empty list, while an explicit JSON null is refused. Items are
// appended, so out must come in empty, and after a failure it may hold part of the list.
bool ReadStrings(const QJsonValue& value, QStringList& out) {
  if (value.isUndefined()) return true;
  if (!value.isArray() || value.toArray().size() > 64) return false;
  for (const QJsonValue& item : value.toArray()) {
    if (!item.isString()) return false;
    out << item.toString();
  }
  return true;
}

}  // namespace

int QVNDPresetFile::write(const QVNDPresetWrapper* preset, const QString& path, const QVNDPresetCategory* category,
                          const QMap<QString, QVRef<QVNDPresetCategory>>& categoryMap) {
  if (!preset || preset->data().isEmpty() || preset->name().isEmpty() || path.isEmpty()) return 1005;
  QJsonArray chain;
  const QVNDPresetCategory* at = category;
  // The bound ends the walk even if the parents in the map form a circle, and it keeps the chain
  // within what read accepts.
  while (at && chain.size() < kMaxCategories) {
    chain.append(QJsonObject{{"uuid", at->uuid()},
                             {"name", at->name()},
                             {"parent", at->parentUuid()},
                             {"usage", at->usage()},
                             {"pluginIDs", Strings(at->pluginIDs())}});
    const auto parent = categoryMap.constFind(at->parentUuid());
    // The walk ends at a top-level category or at a parent the map does not hold. In the second
    // case the parent's uuid is still in the last record, which read allows.
    at = at->parentUuid().isEmpty() || parent == categoryMap.cend() ? nullptr : parent->get();
  }
  const QJsonObject root{{"format", kFormat},
                         {"version", kVersion},
                         {"uuid", preset->uuid()},
                         {"name", preset->name()},
                         {"usage", preset->usage()},
                         {"pluginIDs", Strings(preset->pluginIDs())},
                         {"visible", preset->visibleToUser()},
                         {"categories", chain},
                         {"data", QString::fromLatin1(preset->data().toBase64())}};
  QSaveFile file(path);
  const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
  // The file is made private before the data goes in, and a failed or short write never reaches
  // commit, so an earlier file at path survives.
  if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      file.write(bytes) != bytes.size() || !file.commit())
    return 1003;
  return 0;
}

int QVNDPresetFile::read(const QString& path, Contents& out) {
  // Emptied first and filled only after the last check, so a caller never sees half a preset.
  out = Contents();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 1003;
  if (file.size() > kMaxFileBytes) return 1005;
  // One byte more than the limit is asked for, so a file that grew after the size check is noticed
  // instead of being cut short.
  const QByteArray bytes = file.read(kMaxFileBytes + 1);
  if (bytes.size() > kMaxFileBytes) return 1005;
  QJsonParseError parsed{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &parsed);
  if (parsed.error != QJsonParseError::NoError || !document.isObject()) return 1005;
  const QJsonObject root = document.object();
  // A missing or non-numeric version becomes -1 and so cannot match.
  if (root.value("format").toString() != QLatin1String(kFormat) || root.value("version").toInt(-1) != kVersion)
    return 1005;
  const QString uuid = root.value("uuid").toString();
  const QString name = root.value("name").toString();
  // With this option one bad character yields an empty array, which the data.isEmpty() test below
  // turns into 1005.
  const QByteArray data = QByteArray::fromBase64(root.value("data").toString().toLatin1(),
                                                 QByteArray::AbortOnBase64DecodingErrors);
  QStringList pluginIDs;
  if (!IsUuid(uuid) || !NameFits(name) || data.isEmpty() || !root.value("usage").isDouble() ||
      !ReadStrings(root.value("pluginIDs"), pluginIDs) || !root.value("categories").isArray())
    return 1005;
  const QJsonArray chain = root.value("categories").toArray();
  if (chain.size() > kMaxCategories) return 1005;
  QList<QVRef<QVNDPresetCategory>> categories;
  // For C inside B inside A the records must come as C, B, A: C names B as its parent and B names
  // A. Leaving B out fails, because C's parent is then not the uuid of the next record.
  for (qsizetype c = 0; c < chain.size(); ++c) {
    // An entry that is not an object becomes an empty one and fails the uuid check.
    const QJsonObject record = chain.at(c).toObject();
    const QString categoryUuid = record.value("uuid").toString();
    const QString parent = record.value("parent").toString();
    QStringList categoryPlugins;
    if (!IsUuid(categoryUuid) || !NameFits(record.value("name").toString()) ||
        (!parent.isEmpty() && !IsUuid(parent)) || !record.value("usage").isDouble() ||
        !ReadStrings(record.value("pluginIDs"), categoryPlugins))
      return 1005;
    // Each lies in the next one; the last lies at the top or in a category the file does not name.
    if (c > 0 && categories.last()->parentUuid() != categoryUuid) return 1005;
    QVRef<QVNDPresetCategory> category(new QVNDPresetCategory());
    category->setUuid(categoryUuid);
    category->setName(record.value("name").toString());
    category->setParentUuid(parent);
    category->setUsage(record.value("usage").toInt());
    category->setPluginIDs(categoryPlugins);
    // The file does not store the type, so the categories it brings in count as the user's own.
    category->setType(QVNDPresetCategory::kTypeUser);
    categories.append(category);
  }
  QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(data, QString()));
  preset->setUuid(uuid);
  preset->setName(name);
  preset->setUsage(root.value("usage").toInt());
  preset->setPluginIDs(pluginIDs);
  preset->setVisibleToUser(root.value("visible").toBool(true));
  // The chain starts with the preset's own category; an empty chain leaves the preset without one.
  if (!categories.isEmpty()) preset->setCategories({categories.first()->uuid()});
  out.preset = preset;
  out.categories = categories;
  return 0;
}
