// The print preferences of the settings object: the two records kept per printer under
// "<printer>/<key>" (an empty printer name addresses the top level), the last printer and
// the print dialog's pane flags.
#include "HMPrintDefaults.h"
#include "HMSettings.h"
#include "HMSettingsDirect.h"
#include "QVPrintSettings.h"

// Moves the two per-printer records between their structures and the direct settings store, one
// key per field. Reader and writer both build their keys through PrintKey, so a field survives a
// round trip only while the key text on both sides is the same. Enumerations go out as plain
// integers and come back through PrintEnum, and a missing key takes a default given in the reader.
// QVPrintController::restoreSettings reads the print record before the area record, and
// saveSettings reads the print record, changes it and writes it back.
HM_SETTINGS_PRINT_DIRECT_KEYS(HM_DEFINE_DIRECT)

namespace {

// Joins with one slash: group "PDF" and key "PrintIntent" give "PDF/PrintIntent", while an empty
// group gives just "PrintIntent".
QString PrintKey(const QString& group, const char* key) {
  return group.isEmpty() ? QString::fromLatin1(key) : group + QLatin1Char('/') + QLatin1String(key);
}

// An enumeration read back: a value of its own type as it is, else its integer; 0 when
// the value gives no integer.
template <class E>
E PrintEnum(const QVariant& value) {
  // A variant may still hold the enumeration itself, not a number, so that type is tested before
  // the integer conversion.
  if (value.metaType() == QMetaType::fromType<E>()) return value.value<E>();
  bool ok = false;
  const int number = value.toInt(&ok);
  // The number is cast without a range check, so a stored value outside the enumerators reaches
  // the caller; PrintPageUnitOf, for one, tests the range before it indexes its table.
  return ok ? E(number) : E(0);
}

}  // namespace

// An empty group returns false with the settings untouched. For any other group the fields are
// filled key by key, so a printer never saved before gets the current print defaults and the fixed
// values below.
bool HMSettings::readPrintSettings(const QString& group, QVPrintSettings& settings) const {
  if (group.isEmpty()) return false;
  const HMPrintDefaults defaults = HMCurrentPrintDefaults();
  auto value = [&](const char* key, const QVariant& fallback) { return directValue(PrintKey(group, key), fallback); };
  settings.printSetupName = group;
  settings.printerName = value("PrinterName", defaults.printerDescription).toString();
  settings.copyCount = value("PrintCopyCount", 1).toInt();
  settings.pageSizeName = value("PrintPageSizeName", defaults.pageSizeName).toString();
  // The size is kept in points whatever PrintPageSizeUnit says: US Letter is 612 x 792 here even
  // when the unit is inches. The unit only tells how the paper was defined.
  settings.pageSize = value("PrintPageSize", defaults.pageSizePoints).toSizeF();
  settings.pageSizeUnit = PrintEnum<QVPrintPageSizeUnit>(value("PrintPageSizeUnit", int(kQVPrintPageSizeUnitInch)));
  settings.portraitOrientation = value("PrintPortraitOrientation", true).toBool();
  settings.resolution = value("PrintResolution", 300).toInt();
  settings.colorProfile = value("PrintColorProfile", QString()).toString();
  settings.intent = PrintEnum<QVPrintIntent>(value("PrintIntent", 0));
  settings.watermarkEnabled = value("PrintWatermarkEnable", false).toBool();
  const QByteArray watermark = value("PrintWatermarkPreset", QByteArray()).toByteArray();
  // With no stored archive the caller's watermark preset stays as it was passed in.
  if (!watermark.isEmpty()) settings.watermarkPreset.loadInfo(watermark);
  settings.sharpeningEnabled = value("PrintSharpeningEnable", false).toBool();
  settings.sharpeningPreset = value("PrintSharpeningPreset", QString()).toString();
  settings.platformData = value("PrintPlatformData", QByteArray()).toByteArray();
  return true;
}

// There is no test for an empty group here: its keys would land at the top level. saveSettings
// returns early on an empty printer name for that reason among others.
void HMSettings::writePrintSettings(const QString& group, const QVPrintSettings& settings) {
  auto set = [&](const char* key, const QVariant& v) { setDirectValue(PrintKey(group, key), v); };
  set("PrinterName", settings.printerName);
  set("PrintCopyCount", settings.copyCount);
  set("PrintPageSizeName", settings.pageSizeName);
  set("PrintPageSize", settings.pageSize);
  set("PrintPageSizeUnit", int(settings.pageSizeUnit));
  set("PrintPortraitOrientation", settings.portraitOrientation);
  set("PrintResolution", settings.resolution);
  set("PrintColorProfile", settings.colorProfile);
  set("PrintIntent", int(settings.intent));
  set("PrintWatermarkEnable", settings.watermarkEnabled);
  // The preset is archived even while the watermark is switched off, so switching it on again
  // finds the same one.
  QByteArray watermark;
  settings.watermarkPreset.createInfo(true, watermark);
  set("PrintWatermarkPreset", watermark);
  set("PrintSharpeningEnable", settings.sharpeningEnabled);
  set("PrintSharpeningPreset", settings.sharpeningPreset);
  set("PrintPlatformData", settings.platformData);
}

// Unlike readPrintSettings this has no result and accepts an empty group, which reads the
// top-level keys.
void HMSettings::readPrintAreaSettings(const QString& group, QVPrintAreaSettings& settings) const {
  auto value = [&](const char* key, const QVariant& fallback) { return directValue(PrintKey(group, key), fallback); };
  settings.styleID = value("PrintAreaStyleID", QString::fromLatin1(kQVPrintAreaDefaultStyleID)).toString();
  settings.mode = PrintEnum<QVPrintAreaMode>(value("PrintAreaMode", 0));
  settings.sizeType = PrintEnum<QVPrintAreaSizeType>(value("PrintAreaSizeType", 5));
  // No key holds autoSize, because it is derived from the style:
  // QVPrintAreaPreset::printAreaSettings fills it from sizeAuto().
  settings.autoSize = false;
  // The default of -1 x -1 is a size that QSizeF::isValid() rejects, so a missing key can be told
  // from a stored size.
  settings.size = value("PrintAreaSize", QSizeF(-1, -1)).toSizeF();
  settings.sizeUnit = PrintEnum<QVPrintAreaUnit>(value("PrintAreaSizeUnit", 0));
  settings.rotateToFit = value("PrintAreaRotateToFit", true).toBool();
  settings.photoPerPage = value("PrintAreaPhotoPerPage", false).toBool();
  settings.fittingType = PrintEnum<QVPrintAreaFittingType>(value("PrintAreaFittingType", 0));
  settings.columns = value("PrintAreaColumns", 5).toInt();
  settings.captionFlags = value("PrintAreaCaptionFlags", 1u).toUInt();
}

void HMSettings::writePrintAreaSettings(const QString& group, const QVPrintAreaSettings& settings) {
  auto set = [&](const char* key, const QVariant& v) { setDirectValue(PrintKey(group, key), v); };
  set("PrintAreaStyleID", settings.styleID);
  set("PrintAreaMode", int(settings.mode));
  set("PrintAreaSizeType", int(settings.sizeType));
  set("PrintAreaSize", settings.size);
  set("PrintAreaSizeUnit", int(settings.sizeUnit));
  set("PrintAreaRotateToFit", settings.rotateToFit);
  set("PrintAreaPhotoPerPage", settings.photoPerPage);
  set("PrintAreaFittingType", int(settings.fittingType));
  set("PrintAreaColumns", settings.columns);
  set("PrintAreaCaptionFlags", settings.captionFlags);
}
