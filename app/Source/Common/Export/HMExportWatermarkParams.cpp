// The export watermark section, its JSON object, its byte form and its equality.
#include "HMExportWatermarkParams.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include "HMExportJsonRead.h"

// Keeps an ordered list of watermark entries with an enabled and an expanded flag, and moves them
// to and from JSON objects and bytes. The byte form goes through the JSON form, and each entry
// reads and writes its own object. A change shows either in the section's own flag or in an
// entry's, so asking whether it is dirty looks at both.
bool HMExportWatermarkParams::dirty() const {
  if (fDirty) return true;
  for (const QVRef<HMExportWatermarkEntry>& entry : fEntries)
    if (entry->dirty()) return true;
  return false;
}

// The entries are cleared even when dirty is true; the section's own flag then answers for them.
void HMExportWatermarkParams::setDirty(bool dirty) {
  fDirty = dirty;
  for (const QVRef<HMExportWatermarkEntry>& entry : fEntries) entry->setDirty(false);
}

// Entries are copied one by one, so editing the copy leaves this section's entries alone.
HMExportWatermarkParams* HMExportWatermarkParams::copy() const {
  auto* made = new HMExportWatermarkParams();
  made->fEnabled = fEnabled;
  made->fExpanded = fExpanded;
  for (const QVRef<HMExportWatermarkEntry>& entry : fEntries) made->fEntries.emplace_back(entry->copy());
  return made;
}

QJsonObject HMExportWatermarkParams::toJson() const {
  QJsonObject object{{QStringLiteral("enabled"), fEnabled}, {QStringLiteral("expanded"), fExpanded}};
  // An empty list writes no "entries" key; fromJson reads the missing key as an empty list.
  if (fEntries.empty()) return object;
  QJsonArray entries;
  for (const QVRef<HMExportWatermarkEntry>& entry : fEntries) entries.append(entry->toJson());
  object.insert(QStringLiteral("entries"), entries);
  return object;
}

// Replaces the entries instead of adding to them. An array element that is not an object still
// yields an entry, of type kNone.
int HMExportWatermarkParams::fromJson(const QJsonObject& object) {
  fEnabled = HMExportJsonRead::flag(object, "enabled", false);
  fExpanded = HMExportJsonRead::flag(object, "expanded", false);
  fEntries.clear();
  for (const QJsonValue& value : object.value(QLatin1String("entries")).toArray()) {
    QVRef<HMExportWatermarkEntry> entry(new HMExportWatermarkEntry());
    entry->fromJson(value.toObject());
    entry->setDirty(false);
    fEntries.push_back(entry);
  }
  return 0;
}

QByteArray HMExportWatermarkParams::serialize() const {
  return QJsonDocument(toJson()).toJson(QJsonDocument::Indented);
}

// Bytes that do not parse, empty ones included, give 1001 and leave the section unchanged. Valid
// JSON that is not an object, such as an array, resets it to disabled with no entries.
int HMExportWatermarkParams::deserialize(const QByteArray& data) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(data, &error);
  if (error.error != QJsonParseError::NoError) return 1001;
  return fromJson(document.isObject() ? document.object() : QJsonObject());
}

// Order counts, while the enabled and expanded flags do not.
bool HMExportWatermarkParams::operator==(const HMExportWatermarkParams& other) const {
  if (fEntries.size() != other.fEntries.size()) return false;
  for (size_t i = 0; i < fEntries.size(); ++i)
    if (*fEntries[i].get() != *other.fEntries[i].get()) return false;
  return true;
}

// An index past the end changes nothing, the dirty flag included.
void HMExportWatermarkParams::removeEntry(size_t index) {
  if (index >= fEntries.size()) return;
  fEntries.erase(fEntries.begin() + std::ptrdiff_t(index));
  fDirty = true;
}

// Stores copies, so later edits to the caller's entries do not reach the section. Null pointers
// are skipped.
void HMExportWatermarkParams::setEntries(const std::vector<HMExportWatermarkEntry*>& entries) {
  fEntries.clear();
  for (HMExportWatermarkEntry* entry : entries)
    if (entry) fEntries.emplace_back(entry->copy());
}
