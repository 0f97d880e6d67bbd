// The metadata presets over the preset service, their stored form, the dirty comparison and the
// preset combo boxes.
#include "BRMetaDataPresets.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalBlocker>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QUuid>

#include "BRMetaDataPresetList.h"
#include "BRSaveMetaDataPresetDialog.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVLog.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

// Stores metadata presets as JSON in the preset service, reads them back, tells whether a photo's
// metadata departs from one, and fills the combo box that offers them. Listing and saving start at
// findCategory, and the first savePreset creates the category. Records and presets are reference
// counted, and those handed out through out parameters are the caller's to release. A combo row
// keeps its preset's GUID as user data and its dirty mark in its text, so the methods that handle
// the box need no state of their own.
const QString BRMetaDataPresets::kBrowseMetadataPresetType = QStringLiteral("metadata_template");
const QString BRMetaDataPresets::kBrowseMetadataPresetName = QStringLiteral("Metadata");
const QString BRMetaDataPresets::kMetadataPresetPluginID = QStringLiteral("metadata.styles");
const QString BRMetaDataPresets::kUpdatePresetText = QStringLiteral("Update Preset With Current Settings");
const QString BRMetaDataPresets::kSaveNewPresetText = QStringLiteral("Save New Preset...");
const QString BRMetaDataPresets::kDeletePresetText = QStringLiteral("Delete Preset...");

namespace {

// Hands the code back, so that a service call can be wrapped in it and returned in one line.
int PresetsLog(int code, int line) {
  if (code != 0 && code != 1007) QVLogEvent(code, "BRMetaDataPresets", line);
  return code;
}

QString PresetsGuid(const std::string& guid) { return QString::fromUtf8(guid.data(), qsizetype(guid.size())); }

QStandardItemModel* PresetsModel(QComboBox* combo) {
  return combo ? qobject_cast<QStandardItemModel*>(combo->model()) : nullptr;
}

void PresetsSetChecked(QComboBox* combo, int row, bool checked) {
  if (QStandardItemModel* model = PresetsModel(combo))
    if (QStandardItem* item = model->item(row)) item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void PresetsSetEnabled(QComboBox* combo, int row, bool enabled) {
  if (QStandardItemModel* model = PresetsModel(combo))
    if (QStandardItem* item = model->item(row)) item->setEnabled(enabled);
}

}  // namespace

BRMetaDataPresets::BRMetaDataPresets() : fService(QVNDService::sharedInstanceAddRef()) {}

BRMetaDataPresets::~BRMetaDataPresets() {
  if (fService) fService->Release();
}

// Success with a null out means that the category does not exist yet: listings then stay empty and
// savePreset creates it. A zero return also proves that fService is set, which the callers rely on
// when they use it unchecked.
int BRMetaDataPresets::findCategory(QVNDPresetCategory*& out) {
  out = nullptr;
  if (!fService) return PresetsLog(1006, __LINE__);
  return PresetsLog(fService->getCategoryCopy(kPresetUsage, kBrowseMetadataPresetType, kMetadataPresetPluginID, out),
                    __LINE__);
}

QByteArray BRMetaDataPresets::serialize(const QVExploreMetadataProperties* record) {
  if (!record) return QByteArray();
  QVExploreMetadataLocker lock(record);
  return QJsonDocument(record->toJson(true)).toJson(QJsonDocument::Indented);
}

// Null only for text that is not JSON, which includes empty data; valid JSON other than an object,
// such as [], gives an empty record. The caller owns the reference.
QVExploreMetadataProperties* BRMetaDataPresets::deserialize(const QByteArray& data) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(data, &error);
  if (error.error != QJsonParseError::NoError) return nullptr;
  auto* record = new QVExploreMetadataProperties();
  if (document.isObject()) record->fromJson(document.object());
  return record;
}

uint32_t BRMetaDataPresets::checksum(const QByteArray& data) {
  // FNV-1a over the stored bytes.
  uint32_t hash = 2166136261u;
  // The cast keeps bytes above 127 from being sign-extended: 0xC3 enters as 195, not -61. The
  // product wraps modulo 2^32, as this hash requires, and empty data gives the starting value.
  for (const char c : data) hash = (hash ^ uint8_t(c)) * 16777619u;
  return hash;
}

// When copyBlocks fails, out still holds the new record, so callers release it whatever the code
// says.
int BRMetaDataPresets::copyMetadataByBlock(const QVExploreMetadataProperties* source,
                                           const QVExploreMetadataBlocks& blocks, QVExploreMetadataProperties*& out) {
  out = nullptr;
  if (!source) return PresetsLog(1005, __LINE__);
  out = new QVExploreMetadataProperties();
  return PresetsLog(out->copyBlocks(source, blocks), __LINE__);
}

int BRMetaDataPresets::createPresetIterator(QList<QVNDPresetWrapper*>& presets) {
  presets.clear();
  QVNDPresetCategory* found = nullptr;
  if (const int rc = findCategory(found)) return rc;
  if (!found) return 0;
  const QVRef<QVNDPresetCategory> category(found);
  return PresetsLog(fService->presetsByCategoryCopy(category.get(), true, presets), __LINE__);
}

int BRMetaDataPresets::getPresets(BRMetaDataPresetList& list, std::string& categoryGuid) {
  QVNDPresetCategory* found = nullptr;
  if (const int rc = findCategory(found)) return rc;
  if (!found) return 0;
  const QVRef<QVNDPresetCategory> category(found);
  categoryGuid = category->uuid().toStdString();
  QList<QVNDPresetWrapper*> presets;
  const int rc = PresetsLog(fService->presetsByCategoryCopy(category.get(), true, presets), __LINE__);
  // The list takes its own reference in add, so the one that came with the copy is released here
  // and the list's is the one that remains.
  for (QVNDPresetWrapper* preset : presets) {
    list.add(preset);
    preset->Release();
  }
  return rc;
}

bool BRMetaDataPresets::isPresetNameUnique(const QString& name) {
  BRMetaDataPresetList list;
  std::string category;
  getPresets(list, category);
  return !list.containsName(name);
}

// Each call stores a preset under a new GUID and does not look whether the name is taken; that
// check is made by the nameCheck of saveWithDialog. guid is written only on success.
int BRMetaDataPresets::savePreset(const QString& name, QVExploreMetadataProperties* record, std::string& guid) {
  if (name.isEmpty() || !record) return PresetsLog(1005, __LINE__);
  QVNDPresetCategory* found = nullptr;
  if (const int rc = findCategory(found)) return rc;
  QVRef<QVNDPresetCategory> category(found);
  if (!category) {
    category = QVRef<QVNDPresetCategory>(new QVNDPresetCategory());
    category->setUsage(kPresetUsage);
    // The category's UUID is the fixed preset type, because getPreset later accepts a preset only
    // if its categories contain that string.
    category->setUuid(kBrowseMetadataPresetType);
    category->setName(kBrowseMetadataPresetName);
    category->setPluginIDs({kMetadataPresetPluginID});
    if (const int rc = PresetsLog(fService->saveCategory(category.get(), QString()), __LINE__)) return rc;
  }
  const QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(serialize(record), QString()));
  preset->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
  preset->setUsage(kPresetUsage);
  preset->setFactory(false);
  preset->setName(name);
  preset->setVisibleToUser(true);
  preset->setPluginIDs({kMetadataPresetPluginID});
  preset->setCategories({category->uuid()});
  const int rc = PresetsLog(fService->savePreset(preset.get(), true, QStringLiteral("BRMetaDataPresets")), __LINE__);
  if (rc == 0) guid = preset->uuid().toStdString();
  return rc;
}

// Cancelling also returns 0 but leaves guid as it was, which is how a caller can tell it from a
// save. Only the blocks chosen in the dialog are copied into the preset.
int BRMetaDataPresets::saveWithDialog(QWidget* parent, QVExploreMetadataProperties* record, std::string& guid) {
  BRSaveMetaDataPresetDialog dialog(parent);
  dialog.setPresetConfig(QString(), QVExploreMetadataBlocks::all());
  dialog.nameCheck = [this](const QString& name) { return isPresetNameUnique(name); };
  if (!dialog.run()) return 0;
  QString name;
  QVExploreMetadataBlocks blocks;
  dialog.getPresetConfig(name, blocks);
  QVExploreMetadataProperties* copy = nullptr;
  int rc = copyMetadataByBlock(record, blocks, copy);
  if (rc == 0) rc = savePreset(name, copy, guid);
  if (copy) copy->Release();
  return rc;
}

// stored separates the two zero returns: false when the dialog was cancelled, true when the
// service took the preset.
int BRMetaDataPresets::updatePresetWithDialog(QWidget* parent, const std::string& guid,
                                              QVExploreMetadataProperties* record, bool& stored) {
  stored = false;
  if (guid.empty() || !record) return PresetsLog(1005, __LINE__);
  QVNDPresetWrapper* found = nullptr;
  if (const int rc = getPreset(guid, found)) return rc;
  if (!found) return PresetsLog(1016, __LINE__);
  const QVRef<QVNDPresetWrapper> preset(found);
  BRSaveMetaDataPresetDialog dialog(parent);
  const QString current = preset->name();
  dialog.setPresetConfig(current, QVExploreMetadataBlocks::all());
  // The preset's own name has to pass, or it could not be updated without being renamed, as the
  // service already holds that name.
  dialog.nameCheck = [this, current](const QString& name) { return name == current || isPresetNameUnique(name); };
  if (!dialog.run()) return 0;
  QString name;
  QVExploreMetadataBlocks blocks;
  dialog.getPresetConfig(name, blocks);
  QVExploreMetadataProperties* copy = nullptr;
  if (const int rc = copyMetadataByBlock(record, blocks, copy)) {
    if (copy) copy->Release();
    return rc;
  }
  // Name and data change but the UUID does not, so combo rows and photos that refer to the preset
  // by GUID still match it.
  preset->setName(name);
  preset->setData(serialize(copy));
  copy->Release();
  const int rc = PresetsLog(fService->savePreset(preset.get(), true, QString()), __LINE__);
  stored = rc == 0;
  return rc;
}

int BRMetaDataPresets::getPreset(const std::string& guid, QVNDPresetWrapper*& out) {
  out = nullptr;
  if (!fService) return PresetsLog(1006, __LINE__);
  QVNDPresetWrapper* preset = nullptr;
  const int rc = PresetsLog(fService->getPresetCopy(PresetsGuid(guid), preset), __LINE__);
  // Only a metadata preset answers to a metadata preset's GUID.
  if (preset && !preset->categories().contains(kBrowseMetadataPresetType)) {
    preset->Release();
    preset = nullptr;
  }
  out = preset;
  return rc;
}

// Zero with a null out means no such metadata preset, or data that cannot be parsed; in the second
// case name is filled in all the same.
int BRMetaDataPresets::getPreset(const std::string& guid, QString& name, QVExploreMetadataProperties*& out) {
  out = nullptr;
  QVNDPresetWrapper* found = nullptr;
  if (const int rc = getPreset(guid, found)) return rc;
  if (!found) return 0;
  const QVRef<QVNDPresetWrapper> preset(found);
  name = preset->name();
  out = deserialize(preset->data());
  if (out) {
    // The photos a preset is applied to keep which preset it was.
    QVExploreMetadataLocker lock(out);
    out->setMetadataTemplateGUID(PresetsGuid(guid));
    // Taken over the stored bytes, not over a fresh serialize of the record, which by now carries
    // the GUID set above.
    out->setMetadataTemplateChecksum(checksum(preset->data()));
  }
  return 0;
}

int BRMetaDataPresets::getPreset(const std::string& guid, QVExploreMetadataProperties*& out) {
  QString name;
  return getPreset(guid, name, out);
}

int BRMetaDataPresets::deletePreset(const std::string& guid) {
  if (!fService) return PresetsLog(1006, __LINE__);
  return PresetsLog(fService->deletePreset(PresetsGuid(guid), true, QString()), __LINE__);
}

// True means that the metadata differs. A preset that cannot be read or found gives false, so
// markPresetDirty sets no mark for it.
bool BRMetaDataPresets::compareToPreset(const std::string& guid, const QVExploreMetadataProperties* current,
                                        bool withCommentAndGPS) {
  QVExploreMetadataProperties* preset = nullptr;
  if (getPreset(guid, preset) != 0 || !preset) return false;
  const bool dirty = compareToPreset(preset, current, withCommentAndGPS);
  preset->Release();
  return dirty;
}

// Compares in one direction: apart from keywords, a field the preset lacks is ignored. A preset
// with only a rating of 3 is matched by a photo rated 3 that also has a title, provided
// keywordsEqual agrees, which is asked in every case.
bool BRMetaDataPresets::compareToPreset(const QVExploreMetadataProperties* preset,
                                        const QVExploreMetadataProperties* current, bool withCommentAndGPS) {
  if (!preset || !current) return false;
  QVExploreMetadataLocker presetLock(preset);
  QVExploreMetadataLocker currentLock(current);
  if (!preset->keywordsEqual(current)) return true;
  // Both sides are trimmed, so "Sea " and "Sea" count as equal; the fields below are compared as
  // they are.
  if (preset->hasDescription() && preset->description().trimmed() != current->description().trimmed()) return true;
// For (Rating, rating) this tests hasRating() on the preset and then compares both rating()
// values. The return leaves the enclosing method at the first difference, and the field's type
// needs only operator==.
#define BR_PRESET_DIFFERS(Name, name) \
  if (preset->has##Name() && !(preset->name() == current->name())) return true;
  BR_PRESET_DIFFERS(Label, label)
  BR_PRESET_DIFFERS(Rating, rating)
  BR_PRESET_DIFFERS(UserFlag, userFlag)
  if (withCommentAndGPS) {
    BR_PRESET_DIFFERS(UserComments, userComments)
    BR_PRESET_DIFFERS(GPS, gps)
  }
  BR_PRESET_DIFFERS(Artists, artists)
  BR_PRESET_DIFFERS(JobTitle, jobTitle)
  BR_PRESET_DIFFERS(ContactAddress, contactAddress)
  BR_PRESET_DIFFERS(ContactCity, contactCity)
  BR_PRESET_DIFFERS(ContactState, contactState)
  BR_PRESET_DIFFERS(ContactPostalCode, contactPostalCode)
  BR_PRESET_DIFFERS(ContactCountry, contactCountry)
  BR_PRESET_DIFFERS(ContactPhone, contactPhone)
  BR_PRESET_DIFFERS(ContactEmail, contactEmail)
  BR_PRESET_DIFFERS(ContactWebsite, contactWebsite)
  BR_PRESET_DIFFERS(Headline, headline)
  BR_PRESET_DIFFERS(SubjectCode, subjectCode)
  BR_PRESET_DIFFERS(DescriptionWriter, descriptionWriter)
  BR_PRESET_DIFFERS(IntellectualGenre, intellectualGenre)
  BR_PRESET_DIFFERS(SceneCode, sceneCode)
  BR_PRESET_DIFFERS(Sublocation, sublocation)
  BR_PRESET_DIFFERS(LocationCity, locationCity)
  BR_PRESET_DIFFERS(LocationState, locationState)
  BR_PRESET_DIFFERS(LocationCountry, locationCountry)
  BR_PRESET_DIFFERS(Title, title)
  BR_PRESET_DIFFERS(JobIdentifier, jobIdentifier)
  BR_PRESET_DIFFERS(Instructions, instructions)
  BR_PRESET_DIFFERS(CreditLine, creditLine)
  BR_PRESET_DIFFERS(Source, source)
  BR_PRESET_DIFFERS(Copyright, copyright)
  BR_PRESET_DIFFERS(CopyrightURL, copyrightURL)
  BR_PRESET_DIFFERS(UsageTerms, usageTerms)
#undef BR_PRESET_DIFFERS
  return false;
}

// Row 0 is None, then come the presets by name, and with withEdits a separator and three action
// rows. Two presets give None at 0, presets at 1 and 2, the separator at 3 and the actions at 4, 5
// and 6. setPresetControl relies on this layout.
void BRMetaDataPresets::populateMetadataPresetList(QComboBox* combo, bool withEdits, const std::string& selected) {
  QStandardItemModel* model = PresetsModel(combo);
  if (!model) return;
  BRMetaDataPresetList list;
  std::string category;
  BRMetaDataPresets().getPresets(list, category);
  list.sort();
  // Blocked before clear, because filling the box moves its current row and a listener would take
  // that for a choice by the user.
  const QSignalBlocker quiet(combo);
  combo->clear();
  auto* none = new QStandardItem(QObject::tr("None"));
  none->setSelectable(false);
  model->appendRow(none);
  for (int i = 0; i < list.count(); ++i) {
    QVNDPresetWrapper* preset = list.get(i);
    auto* item = new QStandardItem(preset->name());
    item->setData(preset->uuid(), Qt::UserRole);
    item->setCheckable(true);
    model->appendRow(item);
    if (preset->uuid().toStdString() == selected && !selected.empty()) {
      combo->setCurrentIndex(model->rowCount() - 1);
      item->setCheckState(Qt::Checked);
    }
  }
  if (!withEdits) return;
  combo->insertSeparator(model->rowCount());
  const bool any = list.count() > 0;
  for (const QString& text : {kUpdatePresetText, kSaveNewPresetText, kDeletePresetText}) {
    auto* item = new QStandardItem(text);
    // Updating and deleting need an existing preset; saving a new one does not.
    item->setEnabled(text == kSaveNewPresetText || any);
    model->appendRow(item);
  }
}

void BRMetaDataPresets::setPresetControl(QComboBox* combo, const std::string& guid, bool withEdits) {
  if (!combo) return;
  const QString wanted = PresetsGuid(guid);
  // The update row is the third from the end: 7 rows give 4. The number means this only for a box
  // filled with withEdits, hence the checks below.
  const int updateRow = combo->count() - 3;
  if (!guid.empty()) {
    int found = -1;
    for (int row = 0; row < combo->count() && found < 0; ++row)
      if (combo->itemData(row, Qt::UserRole).toString() == wanted) found = row;
    if (found >= 0) {
      const QSignalBlocker quiet(combo);
      combo->setCurrentIndex(found);
      PresetsSetChecked(combo, found, true);
    }
    if (withEdits && updateRow > 0) PresetsSetEnabled(combo, updateRow, true);
    if (found >= 0) return;
  } else if (withEdits && updateRow > 0) {
    PresetsSetEnabled(combo, updateRow, false);
  }
  // Reached when no preset is wanted or its row is missing. The star comes off the row being left
  // while that row is still the current one, and then the box returns to None.
  if (combo->currentIndex() >= 0) setPresetDirty(combo, combo->currentIndex(), false);
  const QSignalBlocker quiet(combo);
  combo->setCurrentIndex(0);
}

// Empty for None, the separator and the action rows too, as they carry no user data.
std::string BRMetaDataPresets::currentPresetGUID(QComboBox* combo) {
  if (!combo || combo->currentIndex() < 0) return std::string();
  return combo->itemData(combo->currentIndex(), Qt::UserRole).toString().toStdString();
}

// Row 0 is skipped, since None is not a preset. "Web" becomes "Web*", a second call adds no second
// star, and dirty false gives "Web" again. Finding a row by GUID is unaffected, because that reads
// the user data.
void BRMetaDataPresets::setPresetDirty(QComboBox* combo, int row, bool dirty) {
  if (!combo || row <= 0 || row >= combo->count()) return;
  QString text = combo->itemText(row);
  if (dirty && !text.endsWith(QLatin1Char('*')))
    text += QLatin1Char('*');
  else if (!dirty && text.endsWith(QLatin1Char('*')))
    text.chop(1);
  combo->setItemText(row, text);
}
