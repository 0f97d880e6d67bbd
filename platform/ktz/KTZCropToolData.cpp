// One crop or document-size preset.
#include "KTZCropToolData.h"

#include <cmath>

#include "KTZCropPresets.h"
#include "QVQtCF.h"

namespace {

// Builds crop preset records, duplicates them and converts them to and from JSON. Values read from
// JSON pass the unit, mode and range checks before a record is allocated, while the constructor
// and setters store what they are given. Names are held as Core Foundation strings in the base
// record and cross to QString at the accessors.
bool KnownCropUnits(int units) {
  switch (units) {
    case kKTZCropUnitsPixels:
    case kKTZCropUnitsInches:
    case kKTZCropUnitsCentimeters:
    case kKTZCropUnitsMillimeters:
    case kKTZCropUnitsPercent:
    case kKTZCropUnitsRatio:
      return true;
    default:
      return false;
  }
}

}  // namespace

KTZCropToolData::KTZCropToolData(const QString& name, float width, float height, int units, int cropMode)
    : fHorizontal(width), fVertical(height), fUnits(units), fCropMode(cropMode) {
  setPresetName(name);
}

KTZCropToolData* KTZCropToolData::copy() const {
  return new KTZCropToolData(presetName(), fHorizontal, fVertical, fUnits, fCropMode);
}

// Valid only for a record made with new; the pointer is dead afterwards.
void KTZCropToolData::deletePreset() { delete this; }

QString KTZCropToolData::presetName() const {
  QVString text = name();
  return text.toCFString() ? QVQtCF::toQString(text.toCFString()) : QString();
}

void KTZCropToolData::setPresetName(const QString& text) {
  CFStringRef string = QVQtCF::createString(text);
  setName(QVString(string));
  // Balances the reference from createString; CFRelease must not be given null.
  if (string) CFRelease(string);
}

bool KTZCropToolData::setDimensionUnits(const QString& unitName) {
  for (int units : KTZCropPresets::dimensionUnitCodes()) {
    // Compares translated names, so a match depends on the interface language; the JSON holds the
    // unit code instead.
    if (KTZCropPresets::GetDimensionUnitName(units) == unitName) {
      fUnits = units;
      return true;
    }
  }
  return false;
}

QJsonObject KTZCropToolData::toJson() const {
  return QJsonObject{{"name", presetName()},
                     {"width", double(fHorizontal)},
                     {"height", double(fVertical)},
                     {"units", fUnits},
                     {"cropMode", fCropMode}};
}

KTZCropToolData* KTZCropToolData::fromJson(const QJsonObject& object) {
  const QString presetName = object.value("name").toString();
  // A missing or non-numeric side becomes -1, which the range check below rejects.
  const double width = object.value("width").toDouble(-1);
  const double height = object.value("height").toDouble(-1);
  const int units = object.value("units").toInt(0);
  const int cropMode = object.value("cropMode").toInt(0);
  // The upper bound lies under the largest float (about 3.4e38), so narrowing cannot overflow to
  // infinity.
  auto positive = [](double v) { return std::isfinite(v) && v > 0 && v <= 3.0e38; };
  if (presetName.isEmpty() || !positive(width) || !positive(height) || !KnownCropUnits(units) ||
      (cropMode != kCropModeRatio && cropMode != kCropModeDimensions))
    return nullptr;
  return new KTZCropToolData(presetName, float(width), float(height), units, cropMode);
}
