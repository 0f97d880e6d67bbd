// The print-area style's archive, its equality and the program's own styles.
#include "QVPrintAreaPreset.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

#include "CBaseCore.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

namespace {

// A value of the wrong kind reads as 0 (an integer key holding a fraction too).
int AreaPresetInt(const QJsonValue& value) {
  // Strings, booleans and null all end here as 0, without an error to the caller.
  if (!value.isDouble()) return 0;
  const double number = value.toDouble();
  // The range is tested before the cast, since converting a double that does not fit an int is
  // undefined in C++. So 5.0 gives 5, while 5.5 and 3000000000 give 0.
  return number == std::floor(number) && std::abs(number) < 2147483648.0 ? int(number) : 0;
}

bool AreaPresetFuzzyEqual(double a, double b) {
  // Next to zero a relative tolerance would shrink to nothing, so the difference itself is
  // measured.
  if (a == 0 || b == 0) return std::abs(a - b) <= 1e-12;
  // The tolerance is one part in 10^12 of the smaller value: 5 and 5 + 1e-13 give 0.1 <= 5 and are
  // equal, 5 and 5 + 1e-11 give 10 > 5 and are not.
  return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

}  // namespace

void QVPrintAreaPreset::initDefaults() {
  fStyleID.clear();
  fName.clear();
  fFactory = false;
  // Assigning a fresh record first also resets fields that are not set below, such as autoSize.
  fSettings = QVPrintAreaSettings();
  fSettings.styleID.clear();
  fSettings.mode = kQVPrintAreaModeSingle;
  fSettings.sizeType = kQVPrintAreaSizeType5x7;
  fSettings.size = QSizeF(5.0, 7.0);
  fSettings.sizeUnit = kQVPrintAreaUnitInches;
  fSettings.rotateToFit = true;
  fSettings.photoPerPage = false;
  fSettings.fittingType = kQVPrintAreaFittingTypeFill;
  fSettings.columns = 5;
  fSettings.captionFlags = 1;
}

void QVPrintAreaPreset::setPrintAreaSettings(const QVPrintAreaSettings& settings) {
  // The id is held twice, in fSettings and in fStyleID. setStyleID changes only fStyleID, so that
  // is the one to rely on, and printAreaSettings copies it over the other.
  fSettings = settings;
  fStyleID = settings.styleID;
}

QVPrintAreaSettings QVPrintAreaPreset::printAreaSettings() const {
  QVPrintAreaSettings settings = fSettings;
  settings.styleID = fStyleID;
  settings.autoSize = sizeAuto();
  return settings;
}

// Both conditions count: a user's own style named "Fit" keeps its stored size, because its factory
// flag is false.
bool QVPrintAreaPreset::sizeAuto() const { return fFactory && (fName == QLatin1String("Fit") || fName == QLatin1String("Fill")); }

int QVPrintAreaPreset::createInfo(bool includeStyleID, QByteArray& out) const {
  QJsonObject object{{kVersion, 1},
                     {kMode, int(fSettings.mode)},
                     {kSizeType, int(fSettings.sizeType)},
                     {kSizeWidth, fSettings.size.width()},
                     {kSizeHeight, fSettings.size.height()},
                     {kSizeUnit, int(fSettings.sizeUnit)},
                     {kRotateToFit, fSettings.rotateToFit},
                     {kPhotoPerPage, fSettings.photoPerPage},
                     {kFittingType, int(fSettings.fittingType)},
                     {kColumns, fSettings.columns},
                     {kCaptions, int(fSettings.captionFlags)}};
  // An archive without the key leaves the reader's id alone, as loadInfo treats this key as
  // optional.
  if (includeStyleID && !fStyleID.isEmpty()) object.insert(kStyleID, fStyleID);
  out = QJsonDocument(object).toJson(QJsonDocument::Indented);
  return 0;
}

// Keys are checked and applied one after another, so a failure midway leaves a mix of new and old
// settings. Callers that need a clean result reset the preset, as fromStyle does.
int QVPrintAreaPreset::loadInfo(const QByteArray& info) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(info, &error);
  if (error.error != QJsonParseError::NoError || document.isNull()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Valid JSON that is not an object, such as an array, becomes an empty object and so fails with
  // 1016 at the version key, not with 1005.
  const QJsonObject object = document.isObject() ? document.object() : QJsonObject();
  const auto missing = [&object](const char* key) { return !object.contains(QLatin1String(key)); };
  const auto stop = [] {
    QV_LOG_EVENT(1016);
    return 1016;
  };
  // Only the presence of the version is required; its value is not read.
  if (missing(kVersion)) return stop();
  if (missing(kMode)) return stop();
  fSettings.mode = QVPrintAreaMode(AreaPresetInt(object[kMode]));
  if (missing(kSizeType)) return stop();
  fSettings.sizeType = QVPrintAreaSizeType(AreaPresetInt(object[kSizeType]));
  if (missing(kSizeWidth)) return stop();
  // The width waits in a local until the height is known to be there, so the size is never half
  // replaced.
  const double width = object[kSizeWidth].toDouble(0.0);
  if (missing(kSizeHeight)) return stop();
  fSettings.size = QSizeF(width, object[kSizeHeight].toDouble(0.0));
  if (missing(kSizeUnit)) return stop();
  fSettings.sizeUnit = QVPrintAreaUnit(AreaPresetInt(object[kSizeUnit]));
  if (missing(kRotateToFit)) return stop();
  fSettings.rotateToFit = object[kRotateToFit].toBool(false);
  if (missing(kPhotoPerPage)) return stop();
  fSettings.photoPerPage = object[kPhotoPerPage].toBool(false);
  if (missing(kFittingType)) return stop();
  fSettings.fittingType = QVPrintAreaFittingType(AreaPresetInt(object[kFittingType]));
  if (missing(kColumns)) return stop();
  fSettings.columns = AreaPresetInt(object[kColumns]);
  if (missing(kCaptions)) return stop();
  fSettings.captionFlags = unsigned(AreaPresetInt(object[kCaptions]));
  if (object.contains(QLatin1String(kStyleID))) fStyleID = object[kStyleID].toString();
  return 0;
}

int QVPrintAreaPreset::loadWithData(const QByteArray& data) {
  // The reset also clears id, name and factory flag, so callers set those after loading.
  initDefaults();
  const int err = loadInfo(data);
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}

bool QVPrintAreaPreset::isEqualNoStyleID(const QVPrintAreaPreset& other) const {
  if (this == &other) return true;
  const QVPrintAreaSettings& a = fSettings;
  const QVPrintAreaSettings& b = other.fSettings;
  // For a contact sheet the size, unit, rotation and fitting play no part, so they are left out of
  // the comparison.
  if (a.mode == kQVPrintAreaModeContactSheet)
    return b.mode == kQVPrintAreaModeContactSheet && a.columns == b.columns && a.captionFlags == b.captionFlags;
  if (a.mode != kQVPrintAreaModeSingle) return false;
  if (b.mode != kQVPrintAreaModeSingle || a.sizeType != b.sizeType) return false;
  const bool sameSize =
      AreaPresetFuzzyEqual(a.size.width(), b.size.width()) && AreaPresetFuzzyEqual(a.size.height(), b.size.height());
  if (!sameSize && a.fittingType != b.fittingType) return false;
  // Differing sizes pass only when both styles share Fit or Fill. With the same size type, 4 x 6
  // and 8 x 10 both set to Fill go on to the last test and can be equal.
  if (!sameSize && a.fittingType != kQVPrintAreaFittingTypeFit && a.fittingType != kQVPrintAreaFittingTypeFill)
    return false;
  return a.sizeUnit == b.sizeUnit && a.rotateToFit == b.rotateToFit && a.photoPerPage == b.photoPerPage &&
         a.fittingType == b.fittingType;
}

const QList<QVPrintAreaPreset>& QVPrintAreaPreset::factoryPresets() {
  // The list is built on the first call and kept for the whole run, and C++ makes that
  // initialisation thread-safe. A failed open is kept too: later calls return the same empty list
  // without trying again.
  static const QList<QVPrintAreaPreset> presets = [] {
    QList<QVPrintAreaPreset> list;
    QFile file(QStringLiteral(":/PrintAreaPresets/PrintAreaPresets.json"));
    if (!file.open(QIODevice::ReadOnly)) {
      QV_LOG_EVENT(1016);
      return list;
    }
    for (const QJsonValue& entry : QJsonDocument::fromJson(file.readAll()).array()) {
      const QJsonObject record = entry.toObject();
      QVPrintAreaPreset preset;
      // A record that does not load is skipped and the rest still count. One without an archive
      // yields an empty object and fails on its missing version.
      if (preset.loadWithData(QJsonDocument(record[QStringLiteral("archive")].toObject()).toJson()) != 0) continue;
      preset.setStyleID(record[QStringLiteral("style_id")].toString());
      preset.setName(record[QStringLiteral("name")].toString());
      preset.setFactory(true);
      list.append(preset);
    }
    return list;
  }();
  return presets;
}

QVPrintAreaPreset QVPrintAreaPreset::factoryPreset(const QString& name) {
  for (const QVPrintAreaPreset& preset : factoryPresets())
    if (preset.name() == name) return preset;
  // A default preset has an empty style id, so isValid() is false.
  return {};
}

int QVPrintAreaPreset::installFactoryStyles() {
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return 1006;
  for (const QVPrintAreaPreset& preset : factoryPresets()) {
    QByteArray data;
    // The id stays out of the archive and travels as the record's uuid, where fromStyle picks it
    // up.
    preset.createInfo(false, data);
    QVRef<QVNDPresetWrapper> style(new QVNDPresetWrapper(data, QString()));
    style->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
    style->setUuid(preset.styleID());
    style->setName(preset.name());
    style->setCategories({QLatin1String(kCategoryKey)});
    style->setPluginIDs({QLatin1String(kPluginID)});
    style->setVisibleToUser(true);
    // The first refusal ends the loop; styles added before it are not taken back.
    if (const int err = service->addFactoryPreset(style.get())) {
      QV_LOG_EVENT(err);
      return err;
    }
  }
  return 0;
}

QVPrintAreaPreset QVPrintAreaPreset::fromStyle(const QVNDPresetWrapper* style) {
  QVPrintAreaPreset preset;
  if (!style) return preset;
  // An archive is a few hundred bytes: a record far larger is none of ours.
  constexpr qsizetype kLargestArchive = 64 * 1024;
  // Tested before the parse, so a huge record is turned away without being read.
  if (style->data().size() > kLargestArchive) {
    QV_LOG_EVENT(1005);
    return preset;
  }
  if (preset.loadWithData(style->data()) != 0) {
    // loadInfo may have applied some fields before it failed, so they are put back to the
    // defaults.
    preset.initDefaults();
    return preset;
  }
  // The record's uuid takes precedence over any style id found inside the archive.
  preset.setStyleID(style->uuid());
  preset.setName(style->name());
  preset.setFactory(style->factory());
  return preset;
}
