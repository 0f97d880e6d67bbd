// The import record's references, its JSON form (with the first rename form read) and equality.
#include "BRImportParams.h"

#include <QJsonValue>
#include <QRegularExpression>
#include <QStringList>

#include "HMRenameRules.h"
#include "QVExploreMetadataProperties.h"
#include "QVLog.h"

namespace {

// Holds one import's choices, turns them into a JSON object and back, and compares two records.
// The setters, the destructor and, through the setters, fromJson replace the three held objects
// with one helper that counts references. Reading also accepts two older forms, an array of rename
// rules and a subfolder template without a version, and converts each to a template string;
// writing produces only the current forms.
template <typename T>
void Replace(T*& field, T* value) {
  // The new object is retained before the old one is released, so setting a field to the object it
  // already holds cannot drop the last reference in between.
  if (value) value->AddRef();
  if (field) field->Release();
  field = value;
}

// Compares the whole text, case included, so the order of the rows does not matter: "YYMMDD" gives
// "{date_YY}{date_MM}{date_DD}". An unknown code gives an empty string, and convertRename_v1 then
// adds nothing for that rule.
QString DateTokens(const QString& code) {
  static const struct {
    const char* code;
    const char* tokens;
  } kTable[] = {{"MMDDYYYY", "{date_MM}{date_DD}{date_YYYY}"},
                {"MMDDYY", "{date_MM}{date_DD}{date_YY}"},
                {"YYYYMMDD", "{date_YYYY}{date_MM}{date_DD}"},
                {"YYMMDD", "{date_YY}{date_MM}{date_DD}"},
                {"DDMMYY", "{date_DD}{date_MM}{date_YY}"},
                {"YYYY", "{date_YYYY}"},
                {"YY", "{date_YY}"},
                {"MM", "{date_MM}"},
                {"DD", "{date_DD}"},
                {"HHMMSS", "{date_HH_mm_ss}"},
                {"HHMM", "{date_HH}{date_mm}"}};
  for (const auto& row : kTable)
    if (code == QLatin1String(row.code)) return QString::fromLatin1(row.tokens);
  return {};
}

// False when either side is null, even when both are; equalTo calls it only once its own side is
// known to be set.
bool SameRules(const HMRenameRules* a, const HMRenameRules* b) {
  return a && b && a->toJson() == b->toJson();
}

}  // namespace

BRImportParams::~BRImportParams() {
  // The type is named because T cannot be deduced from nullptr. Each call gives back the one
  // reference its field holds.
  Replace<HMRenameRules>(fGenerateSubfolders, nullptr);
  Replace<HMRenameRules>(fRenameRules, nullptr);
  Replace<QVExploreMetadataProperties>(fMetadata, nullptr);
}

void BRImportParams::setMetadata(QVExploreMetadataProperties* metadata) { Replace(fMetadata, metadata); }
void BRImportParams::setRenameRules(HMRenameRules* rules) { Replace(fRenameRules, rules); }
void BRImportParams::setGenerateSubfolders(HMRenameRules* rules) { Replace(fGenerateSubfolders, rules); }

// The new object already carries one reference, which the field takes over, so there is no AddRef.
// A call can turn a record without rules into one with empty rules, which toJson then writes as
// "rename_rules_2".
HMRenameRules* BRImportParams::renameRules() {
  if (!fRenameRules) fRenameRules = new HMRenameRules();
  return fRenameRules;
}

void BRImportParams::clearRenameRules() {
  HMRenameRules* rules = new HMRenameRules();
  setRenameRules(rules);
  // The setter took a reference of its own, so the creating one is given back; fromJson follows
  // the same pattern for each object it makes.
  rules->Release();
}

bool BRImportParams::getRenameEnabled() const { return fRenameRules && fRenameRules->enabled(); }

void BRImportParams::setRenameEnabled(bool enabled) {
  // The rules are made here even when enabled is false. They are marked dirty only when the switch
  // really changes.
  HMRenameRules* rules = renameRules();
  if (rules->enabled() == enabled) return;
  rules->setEnabled(enabled);
  rules->setDirty(true);
}

// Optional parts are written only when set, so a missing key means "none". sourceFolder and
// keysToImport are not stored.
QJsonObject BRImportParams::toJson() const {
  QJsonObject o;
  o["device_id"] = deviceId;
  o["device_name"] = deviceName;
  o["include_subfolders"] = includeSubfolders;
  o["eject_when_done"] = ejectWhenDone;
  o["do_not_import_duplicates"] = doNotImportDuplicates;
  o["destination_path"] = destinationPath.toJson();
  o["destination_new_subfolder"] = destinationNewSubfolder;
  if (fGenerateSubfolders) {
    o["generate_subfolders"] = fGenerateSubfolders->toJson();
    // Must go with the template: without it fromJson reads version 0, below 2, and would convert a
    // template that is already in today's form.
    o["generate_subfolders_version"] = kSubfolderTemplateVersion;
  }
  if (fMetadata) o["metadata"] = fMetadata->toJson(true);
  if (!presetId.empty()) o["preset"] = QString::fromStdString(presetId);
  o["backup_enable"] = backupEnable;
  if (!backupPath.isEmpty()) o["backup_path"] = backupPath.toJson();
  if (fRenameRules) o["rename_rules_2"] = fRenameRules->toJson();
  o["capture_date_adjustment_type"] = captureDateAdjustmentType;
  o["time_zone_adjustment"] = timeZoneAdjustment;
  // A null date is stored as an empty string, which fromJson reads back as an invalid date. Both
  // sides must use the same Qt::TextDate format.
  o["specific_capture_date"] = specificCaptureDate.isNull() ? QString() : specificCaptureDate.toString(Qt::TextDate);
  if (useSettingsFromLastEdit) o["use_settings_from_last_edit"] = true;
  o["copy_files"] = copyFiles;
  o["copy_sidecars"] = copySidecars;
  o["photo_settings_enabled"] = photoSettingsEnabled;
  o["metadata_settings_enabled_key"] = metadataSettingsEnabled;
  o["subfolder_style_guid"] = QString::fromStdString(subfolderStyleGuid);
  return o;
}

// Works part by part: "{date_YYYY}/Trip {date_MM}" becomes "{date_YYYY}/(Trip {date_MM})", since
// the first part is one piece and the second is text plus a closing field. "{date_MM} shots" has
// two pieces but ends with text, so it stays.
QString BRImportParams::convertSubfolderTemplate_v1(const QString& pattern) {
  static const QRegularExpression field(QStringLiteral("\\{[A-Za-z0-9_]+\\}"));
  QStringList parts;
  for (const QString& part : pattern.split(QLatin1Char('/'))) {
    // The pieces the engine would make levels of: its fields and the non-blank text around them.
    int pieces = 0, from = 0;
    bool endsWithField = false;
    for (QRegularExpressionMatchIterator it = field.globalMatch(part); it.hasNext();) {
      const QRegularExpressionMatch match = it.next();
      // Blank text between fields is no piece: "{date_YYYY} {date_MM}" counts two, not three.
      if (!part.mid(from, match.capturedStart() - from).trimmed().isEmpty()) ++pieces;
      ++pieces;
      from = int(match.capturedEnd());
    }
    // from is still 0 when no field matched, so plain text or an empty part never counts as ending
    // with a field.
    endsWithField = from > 0 && part.mid(from).trimmed().isEmpty();
    if (!part.mid(from).trimmed().isEmpty()) ++pieces;
    const QString text = part.trimmed();
    // A group needs its field last and no ")" inside.
    if (pieces > 1 && endsWithField && !text.contains(QLatin1Char(')')))
      parts << QLatin1Char('(') + text + QLatin1Char(')');
    else
      parts << part;
  }
  return parts.join(QLatin1Char('/'));
}

// Keys read without a contains test fall back to false or empty when missing, so a missing
// "do_not_import_duplicates" gives false and not the member's default true. Keys behind the test,
// the rules and the metadata keep what the record held before.
bool BRImportParams::fromJson(const QJsonObject& o) {
  deviceId = o.value("device_id").toString();
  deviceName = o.value("device_name").toString();
  includeSubfolders = o.value("include_subfolders").toBool();
  ejectWhenDone = o.value("eject_when_done").toBool();
  doNotImportDuplicates = o.value("do_not_import_duplicates").toBool();
  if (o.contains("generate_subfolders")) {
    HMRenameRules* rules = new HMRenameRules();
    const int rc = rules->fromJson(o.value("generate_subfolders").toObject());
    // An error code does not stop the reading; 1007 is passed over without a log entry.
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    // A record written before the template's levels were the engine's makes the same folders.
    if (o.value("generate_subfolders_version").toInt() < kSubfolderTemplateVersion)
      rules->setRename(convertSubfolderTemplate_v1(rules->rename()));
    setGenerateSubfolders(rules);
    rules->Release();
  }
  if (o.contains("destination_path")) destinationPath = QVQtPath::fromJsonPayload(o.value("destination_path").toObject());
  if (o.contains("backup_path")) backupPath = QVQtPath::fromJsonPayload(o.value("backup_path").toObject());
  destinationNewSubfolder = o.value("destination_new_subfolder").toString();
  if (o.contains("metadata")) {
    QVExploreMetadataProperties* metadata = new QVExploreMetadataProperties();
    metadata->fromJson(o.value("metadata").toObject());
    setMetadata(metadata);
    metadata->Release();
  }
  // The current form wins when both are present; the old one is read only in its absence.
  if (o.contains("rename_rules_2")) {
    HMRenameRules* rules = new HMRenameRules();
    rules->fromJson(o.value("rename_rules_2").toObject());
    setRenameRules(rules);
    rules->Release();
  } else if (o.contains("rename_rules")) {
    HMRenameRules* rules = convertRename_v1(o.value("rename_rules").toArray());
    setRenameRules(rules);
    rules->Release();
    // The old form kept the switch beside the rules, so it is applied after they are set: the call
    // acts on the rules the record holds at that moment.
    setRenameEnabled(o.value("rename_enabled").toBool());
    renameRules()->setExpanded(true);
  }
  presetId = o.value("preset").toString().toStdString();
  if (o.contains("capture_date_adjustment_type"))
    captureDateAdjustmentType = o.value("capture_date_adjustment_type").toInt();
  if (o.contains("time_zone_adjustment")) timeZoneAdjustment = o.value("time_zone_adjustment").toInt();
  if (o.contains("specific_capture_date"))
    specificCaptureDate = QDateTime::fromString(o.value("specific_capture_date").toString(), Qt::TextDate);
  if (o.contains("use_settings_from_last_edit")) useSettingsFromLastEdit = o.value("use_settings_from_last_edit").toBool();
  if (o.contains("copy_files")) copyFiles = o.value("copy_files").toBool();
  if (o.contains("copy_sidecars")) copySidecars = o.value("copy_sidecars").toBool();
  if (o.contains("photo_settings_enabled")) photoSettingsEnabled = o.value("photo_settings_enabled").toBool();
  if (o.contains("metadata_settings_enabled_key"))
    metadataSettingsEnabled = o.value("metadata_settings_enabled_key").toBool();
  backupEnable = o.value("backup_enable").toBool();
  subfolderStyleGuid = o.value("subfolder_style_guid").toString().toStdString();
  return true;
}

// Joins the rules in array order; a type outside 1 to 4 adds nothing. Type 1, then type 2 with
// "_", then type 3 with "001" give "{filename}_{seq_nnn}".
HMRenameRules* BRImportParams::convertRename_v1(const QJsonArray& rules) {
  QString pattern;
  for (const QJsonValue& value : rules) {
    const QJsonObject rule = value.toObject();
    const QString text = rule.value("text").toString();
    switch (rule.value("type").toInt()) {
      case 1:
        pattern += QStringLiteral("{filename}");
        break;
      case 2:
        pattern += text;
        break;
      case 3:
        // Only the length of the text counts: "0001" gives "{seq_nnnn}". An empty text or one over
        // five characters falls back to the file name.
        pattern += text.size() >= 1 && text.size() <= 5 ? QStringLiteral("{seq_%1}").arg(QString(text.size(), 'n'))
                                                       : QStringLiteral("{filename}");
        break;
      case 4:
        pattern += DateTokens(text);
        break;
      default:
        break;
    }
  }
  HMRenameRules* result = new HMRenameRules();
  result->setRename(pattern);
  return result;
}

bool BRImportParams::equalTo(const BRImportParams* other) const {
  if (!other) return false;
  if (deviceId != other->deviceId) return false;
  if (includeSubfolders != other->includeSubfolders || ejectWhenDone != other->ejectWhenDone ||
      doNotImportDuplicates != other->doNotImportDuplicates)
    return false;
  if (destinationPath != other->destinationPath || destinationNewSubfolder != other->destinationNewSubfolder) return false;
  if (backupEnable != other->backupEnable || backupPath != other->backupPath) return false;
  if (fGenerateSubfolders && !SameRules(fGenerateSubfolders, other->fGenerateSubfolders)) return false;
  if (fMetadata && (!other->fMetadata || fMetadata->toJson(true) != other->fMetadata->toJson(true))) return false;
  if (captureDateAdjustmentType != other->captureDateAdjustmentType) return false;
  // The date counts only for type 1 and the time zone only for type 2, so a value left over from a
  // choice not in use does not make two records differ.
  if (captureDateAdjustmentType == 1 && specificCaptureDate != other->specificCaptureDate) return false;
  if (captureDateAdjustmentType == 2 && timeZoneAdjustment != other->timeZoneAdjustment) return false;
  if (fRenameRules) {
    const bool otherEnabled = other->getRenameEnabled();
    // Missing rules on the other side read as disabled, so disabled rules here match a record
    // without any. The templates are compared only when both sides are enabled, which also means
    // that the other side's rules exist.
    if (fRenameRules->enabled() != otherEnabled) return false;
    if (otherEnabled && !SameRules(fRenameRules, other->fRenameRules)) return false;
  }
  return presetId == other->presetId;
}
