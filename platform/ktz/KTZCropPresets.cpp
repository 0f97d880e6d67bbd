// The crop and document-size presets and the names of their units.
#include "KTZCropPresets.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QSaveFile>
#include <QStringList>

#include <sys/stat.h>

#include <cmath>
#include <iterator>

#include "QVCoreTypes.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVQtPathUtils.h"

namespace {

// Supplies crop presets from two sources, a fixed factory table and the user's own list, which is
// read from a JSON file on first use and written back whole whenever it is replaced. Callers get
// copies, so the records in fCustom stay owned by this object. Menu entries carry a category and a
// place within it; fillMenu() hands these out, getPresetCopy() turns them back into a preset, and
// matchingPresetIndex() finds the place again for a stored crop. These three must count places the
// same way.
constexpr qint64 kCropPresetsMaxFileBytes = 1 << 20;
constexpr int kCropPresetsMaxCount = 1000;
// load() ignores a file with any other version number, so raising this drops the lists saved
// before.
constexpr int kCropPresetsVersion = 1;

// One row of the factory table. The name is the untranslated source text, looked up under the
// "KTZCropPresets" context each time a record or menu entry is made. Row order matters: places in
// "Ratio" and "Size" are counted along the table, so a row inserted in the middle shifts the
// places after it in its kind.
struct FactoryCropPreset {
  const char* name;
  float width;
  float height;
  int units;
  int cropMode;
};

// "Freeform" first: the crop tool's unconstrained entry, which the preset editors hide.
constexpr FactoryCropPreset kFactoryCropPresets[] = {
    {QT_TRANSLATE_NOOP("KTZCropPresets", "Freeform"), 0, 0, kKTZCropUnitsRatio, KTZCropToolData::kCropModeRatio},
    {QT_TRANSLATE_NOOP("KTZCropPresets", "1 x 1"), 1, 1, kKTZCropUnitsRatio, KTZCropToolData::kCropModeRatio},
    {QT_TRANSLATE_NOOP("KTZCropPresets", "2 x 3"), 2, 3, kKTZCropUnitsRatio, KTZCropToolData::kCropModeRatio},
    {QT_TRANSLATE_NOOP("KTZCropPresets", "4 x 5"), 4, 5, kKTZCropUnitsRatio, KTZCropToolData::kCropModeRatio},
    {QT_TRANSLATE_NOOP("KTZCropPresets", "16 x 9"), 16, 9, kKTZCropUnitsRatio, KTZCropToolData::kCropModeRatio},
    {QT_TRANSLATE_NOOP("KTZCropPresets", "4 x 6 inches"), 4, 6, kKTZCropUnitsInches, KTZCropToolData::kCropModeDimensions},
    {QT_TRANSLATE_NOOP("KTZCropPresets", "5 x 7 inches"), 5, 7, kKTZCropUnitsInches, KTZCropToolData::kCropModeDimensions},
    {QT_TRANSLATE_NOOP("KTZCropPresets", "8 x 10 inches"), 8, 10, kKTZCropUnitsInches,
     KTZCropToolData::kCropModeDimensions},
    {QT_TRANSLATE_NOOP("KTZCropPresets", "13 x 19 inches"), 13, 19, kKTZCropUnitsInches,
     KTZCropToolData::kCropModeDimensions},
};

}  // namespace

KTZCropPresets* KTZCropPresets::getInstance() {
  static KTZCropPresets* instance = new KTZCropPresets();
  // The list is read at the first call only; load() sets fLoaded even when it finds nothing
  // usable, so a missing or refused file is not tried again on every call.
  if (!instance->fLoaded) instance->load();
  return instance;
}

KTZCropPresets::~KTZCropPresets() { dispose(fCustom); }

QString KTZCropPresets::presetsPath() {
  return QVQtPathUtils::getFolderPath(kQVFolderConfigHome).path() + "/tesquali.com/CropPresets.json";
}

// The order is shared with GetDimensionUnitNames(), so a position in the list of names can be
// turned into its code here: position 2 is "cm" and 300.
QList<int> KTZCropPresets::dimensionUnitCodes() {
  return {kKTZCropUnitsPixels, kKTZCropUnitsInches, kKTZCropUnitsCentimeters, kKTZCropUnitsMillimeters,
          kKTZCropUnitsPercent, kKTZCropUnitsRatio};
}

QString KTZCropPresets::GetDimensionUnitName(int units) {
  switch (units) {
    case kKTZCropUnitsPixels:
      return QCoreApplication::translate("KTZCropPresets", "pixels");
    case kKTZCropUnitsInches:
      return QCoreApplication::translate("KTZCropPresets", "inches");
    case kKTZCropUnitsCentimeters:
      return QCoreApplication::translate("KTZCropPresets", "cm");
    case kKTZCropUnitsMillimeters:
      return QCoreApplication::translate("KTZCropPresets", "mm");
    case kKTZCropUnitsPercent:
      return QCoreApplication::translate("KTZCropPresets", "percent");
    case kKTZCropUnitsRatio:
      return QCoreApplication::translate("KTZCropPresets", "ratio");
    default:
      return QString();
  }
}

void KTZCropPresets::GetDimensionUnitNames(QStringList& names) {
  names.clear();
  for (int units : dimensionUnitCodes()) names << GetDimensionUnitName(units);
}

// The caller owns the copies and can hand them to dispose(). Without ratios the positions close
// up, so they no longer equal the "User" places, which count the full list.
QList<KTZCropToolData*> KTZCropPresets::GetCustomPresetListCopy(bool includeRatios) const {
  QList<KTZCropToolData*> copies;
  for (const KTZCropToolData* preset : fCustom)
    if (includeRatios || !preset->isCustomRatio()) copies << preset->copy();
  return copies;
}

// Includes "Freeform" at position 0 and both kinds in one run, so positions differ from menu
// places: "4 x 6 inches" is 5 here but place 0 in "Size".
QList<KTZCropToolData*> KTZCropPresets::GetFactoryPresetListCopy() const {
  QList<KTZCropToolData*> copies;
  for (const FactoryCropPreset& preset : kFactoryCropPresets) {
    auto* record = new KTZCropToolData(QCoreApplication::translate("KTZCropPresets", preset.name), preset.width,
                                       preset.height, preset.units, preset.cropMode);
    record->setFactoryPreset(true);
    copies << record;
  }
  return copies;
}

int KTZCropPresets::setCustomPresetList(const QList<KTZCropToolData*>& presets) {
  QList<KTZCropToolData*> copies;
  // Copying comes before disposing because the caller's list may hold the very records that
  // fCustom owns. Null entries are dropped here, which lets Save() use each record unchecked.
  for (const KTZCropToolData* preset : presets)
    if (preset) copies << preset->copy();
  dispose(fCustom);
  fCustom = copies;
  fLoaded = true;
  // The new list is in force in memory even if writing it fails; the result tells only about the
  // file.
  return Save();
}

// Releases the records but leaves the list's pointers as they are, so a member list has to be
// cleared or replaced straight afterwards.
void KTZCropPresets::dispose(const QList<KTZCropToolData*>& presets) {
  for (KTZCropToolData* preset : presets)
    if (preset) preset->deletePreset();
}

QString KTZCropPresets::manageCustomSizesText() {
  return QCoreApplication::translate("KTZCropPresets", "Manage Custom Sizes...");
}

// The place travels as text because both parts share one string list: "Size" and 2 become {"Size",
// "2"}.
QVariant KTZCropPresets::menuData(const QString& category, int index) {
  return QStringList{category, QString::number(index)};
}

// Returns a new record that the caller must dispose of, or null for a place out of range. The
// "Custom" and "Manage Custom Sizes" categories also give null, as no stored preset stands behind
// them.
KTZCropToolData* KTZCropPresets::getPresetCopy(const QString& category, int index) const {
  if (index < 0) return nullptr;
  if (category == QLatin1String(kKTZCropCategoryFreeform)) {
    if (index == 0) {
      auto* freeform = new KTZCropToolData(QCoreApplication::translate("KTZCropPresets", kFactoryCropPresets[0].name),
                                           0, 0, kKTZCropUnitsRatio, KTZCropToolData::kCropModeRatio);
      freeform->setFactoryPreset(true);
      return freeform;
    }
    // "Original Ratio" has no row in the factory table; it exists only as place 1 of "Freeform",
    // and its 0 x 0 size is the same as that of "Freeform", so only the name tells the two records
    // apart.
    if (index == 1) {
      auto* original = new KTZCropToolData(QCoreApplication::translate("KTZCropPresets", "Original Ratio"), 0, 0,
                                           kKTZCropUnitsRatio, KTZCropToolData::kCropModeRatio);
      original->setFactoryPreset(true);
      return original;
    }
    return nullptr;
  }
  const bool ratios = category == QLatin1String(kKTZCropCategoryRatio);
  if (ratios || category == QLatin1String(kKTZCropCategorySize)) {
    // The factory list after "Freeform", by kind.
    int place = 0;
    for (size_t i = 1; i < std::size(kFactoryCropPresets); ++i) {
      const FactoryCropPreset& preset = kFactoryCropPresets[i];
      // Rows of the other kind are passed over without counting. For "Size" and 1, the four ratio
      // rows are skipped, "4 x 6 inches" takes place 0 and "5 x 7 inches" is returned.
      if ((preset.cropMode == KTZCropToolData::kCropModeRatio) != ratios) continue;
      if (place++ != index) continue;
      auto* record = new KTZCropToolData(QCoreApplication::translate("KTZCropPresets", preset.name), preset.width,
                                         preset.height, preset.units, preset.cropMode);
      record->setFactoryPreset(true);
      return record;
    }
    return nullptr;
  }
  if (category == QLatin1String(kKTZCropCategoryUser) && index < fCustom.size() && fCustom.at(index))
    return fCustom.at(index)->copy();
  return nullptr;
}

// Finds where a stored crop's preset stands now, since the user's list may have changed since.
// outIndex is written only on success and takes over the stored swapped flag.
bool KTZCropPresets::matchingPresetIndex(const QVCoreStackCropPresetInfo& info, KTZCropPresetIndex& outIndex) const {
  const QString& category = info.category;
  auto found = [&](int index) {
    outIndex = KTZCropPresetIndex{category, index, info.swapped};
    return true;
  };
  // These entries have no values of their own to compare, so the place alone decides.
  if (category == QLatin1String(kKTZCropCategoryFreeform))
    return (info.index == 0 || info.index == 1) && found(info.index);
  if (category == QLatin1String(kKTZCropCategoryCustom)) return info.index == 0 && found(0);
  const bool user = category == QLatin1String(kKTZCropCategoryUser);
  if (!user && category != QLatin1String(kKTZCropCategoryRatio) && category != QLatin1String(kKTZCropCategorySize))
    return false;
  auto same = [&](int index) {
    KTZCropToolData* preset = getPresetCopy(category, index);
    if (!preset) return false;
    // Values need not be bit-identical: 8.5 and 8.5003 match, 8.5 and 8.501 do not.
    auto near = [](float a, float b) { return std::fabs(a - b) <= 0.0005f; };
    const bool match = preset->presetName() == info.name && preset->cropMode() == info.cropMode &&
                       preset->dimensionUnits() == info.dimensionUnits &&
                       near(preset->horizontalValue(), info.horizontalValue) &&
                       near(preset->verticalValue(), info.verticalValue);
    dispose({preset});
    return match;
  };
  // The stored place is tried first, so that among identical presets the one originally chosen
  // wins; the search then takes the first match elsewhere.
  if (same(info.index)) return found(info.index);
  // For factory kinds this is only an upper bound, the whole table's size; places past the end of
  // the kind get a null copy and fail to match.
  const int places = user ? int(fCustom.size()) : int(std::size(kFactoryCropPresets));
  for (int index = 0; index < places; ++index)
    if (index != info.index && same(index)) return found(index);
  return false;
}

void KTZCropPresets::fillCropMenuEdit(QMenu* menu) const { fillMenu(menu, false); }

void KTZCropPresets::fillCropMenuResize(QMenu* menu) const { fillMenu(menu, true); }

void KTZCropPresets::fillMenu(QMenu* menu, bool documentSize) const {
  if (!menu) return;
  // The old entries go once control returns: the one chosen may be refilling the menu.
  for (QAction* action : menu->actions()) {
    menu->removeAction(action);
    // Actions that belong to another owner are only taken out of the menu, not deleted.
    if (action->parent() == menu) action->deleteLater();
  }
  const auto add = [menu](const QString& text, const char* category, int index, bool preset) {
    QAction* action = menu->addAction(text);
    action->setData(menuData(QString::fromLatin1(category), index));
    action->setCheckable(preset);
  };
  const auto group = [menu] {
    // Adds a separator only after a real entry, so an empty group, such as a user list without
    // presets, does not leave two in a row.
    if (!menu->actions().isEmpty() && !menu->actions().constLast()->isSeparator()) menu->addSeparator();
  };
  add(QCoreApplication::translate("KTZCropPresets", kFactoryCropPresets[0].name), kKTZCropCategoryFreeform, 0, true);
  if (!documentSize)
    add(QCoreApplication::translate("KTZCropPresets", "Original Ratio"), kKTZCropCategoryFreeform, 1, true);
  for (const bool ratios : {true, false}) {
    if (ratios && documentSize) continue;
    group();
    int place = 0;
    for (size_t i = 1; i < std::size(kFactoryCropPresets); ++i) {
      const FactoryCropPreset& preset = kFactoryCropPresets[i];
      if ((preset.cropMode == KTZCropToolData::kCropModeRatio) != ratios) continue;
      add(QCoreApplication::translate("KTZCropPresets", preset.name),
          ratios ? kKTZCropCategoryRatio : kKTZCropCategorySize, place++, true);
    }
  }
  group();
  for (int i = 0; i < fCustom.size(); ++i) {
    const KTZCropToolData* preset = fCustom.at(i);
    // Skipped presets still use up their number: i is the place in fCustom, which getPresetCopy()
    // indexes directly. With a ratio at 0 and a size at 1, the resize menu shows just the size, as
    // "User" 1.
    if (!preset || (documentSize && preset->isCustomRatio())) continue;
    add(preset->presetName(), kKTZCropCategoryUser, i, true);
  }
  group();
  if (!documentSize) add(QCoreApplication::translate("KTZCropPresets", "Custom"), kKTZCropCategoryCustom, 0, true);
  add(manageCustomSizesText(), kKTZCropCategoryManage, 0, false);
}

void KTZCropPresets::load() {
  dispose(fCustom);
  fCustom.clear();
  fLoaded = true;
  const QString path = presetsPath();
  if (!QFileInfo::exists(path)) return;
  QFile file(path);
  QByteArray bytes;
  // isFile() is tested before opening, so a folder or a pipe at this path is never opened.
  bool ok = QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) && file.size() <= kCropPresetsMaxFileBytes;
  if (ok) {
    // Asking for one byte over the limit reveals a file that grew after its size was checked.
    bytes = file.read(kCropPresetsMaxFileBytes + 1);
    ok = bytes.size() <= kCropPresetsMaxFileBytes;
  }
  QJsonParseError error;
  QJsonDocument document = ok ? QJsonDocument::fromJson(bytes, &error) : QJsonDocument();
  const QJsonObject root = document.object();
  const QJsonArray presets = root.value("presets").toArray();
  if (!ok || error.error != QJsonParseError::NoError || !document.isObject() ||
      root.value("version").toInt(0) != kCropPresetsVersion || presets.size() > kCropPresetsMaxCount) {
    QVLogUTF8("KTZCropPresets: ignoring the damaged presets file %s\n", QFile::encodeName(path).constData());
    return;
  }
  // An entry that fromJson() rejects is left out by itself; the rest of the list is kept.
  for (const QJsonValue& value : presets)
    if (KTZCropToolData* preset = KTZCropToolData::fromJson(value.toObject())) fCustom << preset;
}

int KTZCropPresets::Save() const {
  const QString path = presetsPath();
  const QString folder = QFileInfo(path).path();
  QDir().mkpath(folder);
  chmod(QFile::encodeName(folder).constData(), 0700);
  QJsonArray presets;
  for (const KTZCropToolData* preset : fCustom) presets.append(preset->toJson());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    QV_LOG_EVENT(kQVResultFailed);
    return kQVResultFailed;
  }
  // Set before any content is written, so the temporary file is already limited to its owner.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  file.write(QJsonDocument(QJsonObject{{"version", kCropPresetsVersion}, {"presets", presets}})
                 .toJson(QJsonDocument::Indented));
  // QSaveFile puts the new file in place only here, and an earlier write error makes this fail, so
  // the previous presets survive a failed save.
  if (!file.commit()) {
    QV_LOG_EVENT(kQVResultFailed);
    return kQVResultFailed;
  }
  chmod(QFile::encodeName(path).constData(), 0600);
  return 0;
}
