// The export preset record: its sections, finish actions, JSON object and bytes.
#include "HMExportParams2.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>

#include "QVImageFormatOptions.h"
#include "QVLog.h"

// Holds one preset as plain scalars, sections made on demand and a list of finish actions, and
// turns it into JSON text and back. Saving goes through toJson to bytes; reading parses the bytes
// first and then hands an object to fromJson, which falls back to read defaults that can differ
// from a new record's. The macro lists in the header drive the scalar code here, so a scalar added
// there is written and read without further edits. Sections and actions are reference counted, and
// a change is tracked by the record's own flag together with the flags of the held sections.
const QString HMExportParams2::kDefaultZipName = QStringLiteral("Zelk-Export");

void HMExportParams2::setDestFolder(const QVQtPath& folder, bool markDirty) {
  // An equal path returns early, so the flag stays as it was even with markDirty.
  if (fDestFolder == folder) return;
  fDestFolder = folder;
  if (markDirty) fDirty = true;
}

void HMExportParams2::setExportOriginal(bool on) {
  if (fExportOriginal == on) return;
  fExportOriginal = on;
  // Turning this off again does not bring the old type back: type 2 becomes 0 when switched on and
  // is still 0 after switching off.
  if (on) f_fileType = 0;
  fDirty = true;
}

namespace {
template <class T>
T* ExportHeld(QVRef<T>& held) {
  // The reference parameter lets the new section stay in the record. Since toJson writes the
  // sections that are held, merely calling one of the getters below adds that section to the next
  // JSON text.
  if (!held) held = QVRef<T>(new T());
  return held.get();
}
}  // namespace

HMRenameRules* HMExportParams2::generateSubfolders() { return ExportHeld(fGenerateSubfolders); }
HMRenameRules* HMExportParams2::renameRules() { return ExportHeld(fRename); }
HMExportResizeParams* HMExportParams2::resizeParams() { return ExportHeld(fResize); }
HMExportWatermarkParams* HMExportParams2::watermarkParams() { return ExportHeld(fWatermark); }
HMExportMetadata* HMExportParams2::metadataParams() { return ExportHeld(fMetadata); }
HMExportSharpeningParams* HMExportParams2::sharpeningParams() { return ExportHeld(fSharpening); }

void HMExportParams2::addAction(HMExportAction* action) {
  if (!action) return;
  fActions.push_back(QVRef<HMExportAction>::Retain(action));
  fDirty = true;
}

bool HMExportParams2::removeAction(HMExportAction::ActionType type) {
  const auto found = std::find_if(fActions.begin(), fActions.end(),
                                  [type](const QVRef<HMExportAction>& held) { return held->type() == type; });
  if (found == fActions.end()) return false;
  // This drops the record's reference, possibly the last one, so a borrowed pointer to the action
  // must not be used afterwards unless the caller holds a reference too.
  fActions.erase(found);
  return true;
}

// Matches by identity, so another action of the same type and data stays.
bool HMExportParams2::removeAction(HMExportAction* action) {
  const auto found = std::find_if(fActions.begin(), fActions.end(),
                                  [action](const QVRef<HMExportAction>& held) { return held.get() == action; });
  if (found == fActions.end()) return false;
  fActions.erase(found);
  return true;
}

HMExportAction* HMExportParams2::findActionCopy(HMExportAction::ActionType type) const {
  for (const QVRef<HMExportAction>& held : fActions)
    if (held->type() == type) {
      // The extra reference belongs to the caller, who must release it or hand it to a QVRef, as
      // setAction does.
      held->AddRef();
      return held.get();
    }
  return nullptr;
}

bool HMExportParams2::actionExists(HMExportAction::ActionType type) const {
  return std::any_of(fActions.begin(), fActions.end(),
                     [type](const QVRef<HMExportAction>& held) { return held->type() == type; });
}

std::vector<HMExportAction*> HMExportParams2::finishActions() const {
  std::vector<HMExportAction*> sorted;
  for (const QVRef<HMExportAction>& held : fActions) sorted.push_back(held.get());
  // Stable, so actions of equal order keep the sequence in which they were added. With the orders
  // used by the setters below, the script (3) comes first, then show files (2), open in app (1)
  // and ZIP (0).
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const HMExportAction* a, const HMExportAction* b) { return a->order() > b->order(); });
  return sorted;
}

// Switches one type of action on or off. An action already present keeps its order and basis, and
// its data changes only with updateData; the remaining arguments matter only when a new one is
// made.
void HMExportParams2::setAction(HMExportAction::ActionType type, bool on, int order, int basis, const QString& data,
                                bool updateData) {
  // Takes over the reference from findActionCopy, which keeps the action alive through the removal
  // below and releases it on return.
  QVRef<HMExportAction> held(findActionCopy(type));
  if (!on) {
    if (held && removeAction(held.get())) fDirty = true;
    return;
  }
  if (!held) {
    QVRef<HMExportAction> made(new HMExportAction(order, type, basis, HMExportAction::kAfterExport, data));
    // The list retains its own reference and the dirty flag is set there, so nothing is marked
    // here.
    addAction(made.get());
  } else if (updateData && held->data1() != data) {
    held->setData1(data);
    fDirty = true;
  }
}

void HMExportParams2::setShowFilesWhenDone(bool on) {
  setAction(HMExportAction::kShowFiles, on, 2, HMExportAction::kPerExport, QString(), false);
}
void HMExportParams2::setCreateZIP(bool on) {
  // With updateData false, switching on a ZIP action that is already there leaves its archive name
  // alone. Switching off and on again makes a new action with the default name.
  setAction(HMExportAction::kCreateZIP, on, 0, HMExportAction::kPerExport, kDefaultZipName, false);
}
void HMExportParams2::setOpenInApp(const QString& application) {
  // The path doubles as the switch: an empty one means off, a different one replaces the data of
  // the action already held.
  setAction(HMExportAction::kOpenInApp, !application.isEmpty(), 1, HMExportAction::kPerExport, application, true);
}
void HMExportParams2::setRunScript(bool on, const QString& script) {
  setAction(HMExportAction::kRunScript, on, 3, HMExportAction::kPerPhoto, script, true);
}

QJsonObject HMExportParams2::toJson() const {
  QJsonObject object;
// Key and stored value are all this needs; the macro takes five parameters to fit the shared list.
// A key renamed in that list changes the stored format, and older text then reads as if the value
// were missing.
#define HM_WRITE_FIELD(get, set, key, made, read) object.insert(QStringLiteral(key), f_##get);
  HM_EXPORT_PARAMS_BOOLS(HM_WRITE_FIELD)
  HM_EXPORT_PARAMS_INTS(HM_WRITE_FIELD)
#undef HM_WRITE_FIELD
#define HM_WRITE_STRING(get, set, key) object.insert(QStringLiteral(key), f_##get);
  HM_EXPORT_PARAMS_STRINGS(HM_WRITE_STRING)
#undef HM_WRITE_STRING
  object.insert(QStringLiteral("destFolder"), fDestFolder.toJson());
  object.insert(QStringLiteral("exportOriginal"), fExportOriginal);
  const auto guid = [](const std::string& text) { return QString::fromStdString(text); };
  if (fGenerateSubfolders) {
    object.insert(QStringLiteral("generateSubfolders"), fGenerateSubfolders->toJson());
    // Written even when empty, unlike the other style identifiers; a missing key and an empty text
    // read back the same.
    object.insert(QStringLiteral("generateSubfoldersStyleGuid"), guid(generateSubfoldersStyleGuid));
  }
  if (fResize) object.insert(QStringLiteral("resize"), fResize->toJson());
  if (fRename) {
    object.insert(QStringLiteral("rename"), fRename->toJson());
    if (!renameRulesStyleGuid.empty()) object.insert(QStringLiteral("renameRulesStyleGuid"), guid(renameRulesStyleGuid));
  }
  if (fWatermark) {
    object.insert(QStringLiteral("watermark"), fWatermark->toJson());
    if (!watermarkStyleGuid.empty()) object.insert(QStringLiteral("watermarkStyleGuid"), guid(watermarkStyleGuid));
  }
  if (fMetadata) object.insert(QStringLiteral("metadata"), fMetadata->toJson());
  if (fSharpening) {
    object.insert(QStringLiteral("sharpening"), fSharpening->toJson());
    if (!sharpeningParamsStyleGuid.empty())
      object.insert(QStringLiteral("sharpeningParamsStyleGuid"), guid(sharpeningParamsStyleGuid));
  }
  if (!fActions.empty()) {
    QJsonArray actions;
    for (const QVRef<HMExportAction>& action : fActions) actions.append(action->toJson());
    object.insert(QStringLiteral("finishActions"), actions);
  }
  return object;
}

// Values go straight into the fields, past the setters, so reading scalars marks nothing dirty.
// Scalars are replaced on each read, while the folder and the sections change only when their key
// is present. An early return leaves in place what was read up to then.
int HMExportParams2::fromJson(const QJsonObject& object) {
#define HM_READ_BOOL(get, set, key, made, read)                         \
  {                                                                     \
    const QJsonValue value = object.value(QLatin1String(key));          \
    f_##get = value.isBool() ? value.toBool() : read;                   \
  }
  // A value of the wrong type counts as missing. A missing "processIn16Bit" therefore reads false
  // though a new record has true, and a missing "compressionType" reads -1 where a new record has
  // 1. An integer field given a fraction, such as a quality of 85.5, also takes its read default,
  // 90.
  HM_EXPORT_PARAMS_BOOLS(HM_READ_BOOL)
#undef HM_READ_BOOL
#define HM_READ_INT(get, set, key, made, read)                          \
  {                                                                     \
    const QJsonValue value = object.value(QLatin1String(key));          \
    f_##get = value.isDouble() ? value.toInt(read) : read;              \
  }
  HM_EXPORT_PARAMS_INTS(HM_READ_INT)
#undef HM_READ_INT
#define HM_READ_STRING(get, set, key)                                   \
  {                                                                     \
    const QJsonValue value = object.value(QLatin1String(key));          \
    f_##get = value.isString() ? value.toString() : QString();          \
  }
  HM_EXPORT_PARAMS_STRINGS(HM_READ_STRING)
#undef HM_READ_STRING
  const QJsonValue original = object.value(QLatin1String("exportOriginal"));
  // Set without the setter, so the file type read above stands even when this is true.
  fExportOriginal = original.isBool() && original.toBool();
  if (object.contains(QLatin1String("destFolder")))
    fDestFolder = QVQtPath::fromJsonPayload(object.value(QLatin1String("destFolder")).toObject());

  // Gives an empty text for a missing identifier, so a section that is replaced does not keep the
  // identifier of the style before it.
  const auto companion = [&](const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString().toStdString() : std::string();
  };
  // Each section present replaces the held one; a section's read answers 0 for every object.
  const auto section = [&](const char* key, auto& held, auto* made) {
    using Section = std::remove_pointer_t<decltype(made)>;
    // Owns the new section at once, so it is released if nothing else comes to hold it. The
    // pointer argument also supplies the section's type.
    QVRef<Section> fresh(made);
    // A key that is present but holds no object is read as an empty object, and the section still
    // replaces the held one.
    const int err = fresh->fromJson(object.value(QLatin1String(key)).toObject());
    held = fresh;
    return err;
  };
  int err = 0;
  if (object.contains(QLatin1String("generateSubfolders"))) {
    if ((err = section("generateSubfolders", fGenerateSubfolders, new HMRenameRules())) != 0) return err;
    generateSubfoldersStyleGuid = companion("generateSubfoldersStyleGuid");
  }
  if (object.contains(QLatin1String("resize")) && (err = section("resize", fResize, new HMExportResizeParams())) != 0)
    return err;
  if (object.contains(QLatin1String("rename"))) {
    if ((err = section("rename", fRename, new HMRenameRules())) != 0) return err;
    renameRulesStyleGuid = companion("renameRulesStyleGuid");
  }
  if (object.contains(QLatin1String("watermark"))) {
    if ((err = section("watermark", fWatermark, new HMExportWatermarkParams())) != 0) return err;
    watermarkStyleGuid = companion("watermarkStyleGuid");
  }
  if (object.contains(QLatin1String("sharpening"))) {
    if ((err = section("sharpening", fSharpening, new HMExportSharpeningParams())) != 0) return err;
    sharpeningParamsStyleGuid = companion("sharpeningParamsStyleGuid");
  }
  if (object.contains(QLatin1String("metadata")) && (err = section("metadata", fMetadata, new HMExportMetadata())) != 0)
    return err;
  if (object.contains(QLatin1String("finishActions"))) {
    for (const QJsonValue& value : object.value(QLatin1String("finishActions")).toArray()) {
      QVRef<HMExportAction> action(new HMExportAction());
      err = action->fromJson(value.toObject());
      if (err != 0) QV_LOG_EVENT(err);
      // Going through addAction sets the dirty flag, unlike the scalars.
      addAction(action.get());
    }
  }
  return err;
}

QByteArray HMExportParams2::serializedBytes() const { return QJsonDocument(toJson()).toJson(QJsonDocument::Indented); }

CFDataRef HMExportParams2::serialize() const {
  const QByteArray bytes = serializedBytes();
  // CFDataCreate copies the bytes, so the local buffer may go; the caller releases the result.
  return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()), bytes.size());
}

int HMExportParams2::deserializeBytes(const QByteArray& bytes) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  // Checked before any field is touched, which is what keeps the record unchanged on bad text.
  if (error.error != QJsonParseError::NoError) return 1001;
  // Text such as [1,2] parses, so it is no error: the scalars take their read defaults (quality
  // 90, file type 0) and the held sections stay.
  return fromJson(document.isObject() ? document.object() : QJsonObject());
}

int HMExportParams2::deserialize(CFDataRef bytes) {
  // The CFData calls below must not be given null.
  if (!bytes) return 1001;
  return deserializeBytes(
      QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(bytes)), static_cast<qsizetype>(CFDataGetLength(bytes))));
}

// Sections and actions are duplicated, not shared, so editing the copy leaves this record alone.
// The preset identifier and the default flag are not carried over.
HMExportParams2* HMExportParams2::copy(bool withName) const {
  auto* made = new HMExportParams2();
#define HM_COPY_FIELD(get, set, key, made_, read) made->f_##get = f_##get;
  HM_EXPORT_PARAMS_BOOLS(HM_COPY_FIELD)
  HM_EXPORT_PARAMS_INTS(HM_COPY_FIELD)
#undef HM_COPY_FIELD
  made->f_destFileName = f_destFileName;
  made->f_colorProfileName = f_colorProfileName;
  made->f_subfolder = f_subfolder;
  // The strings are assigned by hand because the name is conditional, so a string added to the
  // header's list needs a line of its own here.
  if (withName) made->f_name = f_name;
  made->fDestFolder = fDestFolder;
  made->fExportOriginal = fExportOriginal;
  made->renameRulesStyleGuid = renameRulesStyleGuid;
  made->watermarkStyleGuid = watermarkStyleGuid;
  made->sharpeningParamsStyleGuid = sharpeningParamsStyleGuid;
  if (fGenerateSubfolders) made->fGenerateSubfolders = QVRef<HMRenameRules>(fGenerateSubfolders->copy());
  if (fRename) made->fRename = QVRef<HMRenameRules>(fRename->copy());
  if (fResize) made->fResize = QVRef<HMExportResizeParams>(fResize->copy());
  if (fWatermark) made->fWatermark = QVRef<HMExportWatermarkParams>(fWatermark->copy());
  if (fMetadata) made->fMetadata = QVRef<HMExportMetadata>(fMetadata->copy());
  if (fSharpening) made->fSharpening = QVRef<HMExportSharpeningParams>(fSharpening->copy());
  // Placed in the list directly, since addAction would mark the copy dirty and retain each action
  // once more.
  for (const QVRef<HMExportAction>& action : fActions) made->fActions.emplace_back(action->createCopy());
  return made;
}

// Actions are not asked for a flag of their own; adding one, or changing it through setAction,
// sets the record's flag instead.
bool HMExportParams2::dirty() const {
  return fDirty || (fGenerateSubfolders && fGenerateSubfolders->dirty()) || (fRename && fRename->dirty()) ||
         (fResize && fResize->dirty()) || (fWatermark && fWatermark->dirty()) || (fMetadata && fMetadata->dirty()) ||
         (fSharpening && fSharpening->dirty());
}

// Clearing has to reach each held section, or dirty() would go on answering true after a save.
void HMExportParams2::setDirty(bool dirty) {
  fDirty = dirty;
  if (fGenerateSubfolders) fGenerateSubfolders->setDirty(dirty);
  if (fRename) fRename->setDirty(dirty);
  if (fResize) fResize->setDirty(dirty);
  if (fWatermark) fWatermark->setDirty(dirty);
  if (fMetadata) fMetadata->setDirty(dirty);
  if (fSharpening) fSharpening->setDirty(dirty);
}

int HMExportParams2::tiffWriterCompression() const {
  switch (compressionType()) {
    case 1: return kQVImageFormatCompressLZW;
    case 2: return kQVImageFormatCompressZIP;
    // Also covers -1, the value read when the key is missing.
    default: return 0;
  }
}
