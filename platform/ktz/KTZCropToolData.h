// One crop or document-size preset: its name (the common preset record), width and height in
// its dimension unit, and its crop mode (1 a custom aspect ratio, 2 a size in a unit).
#pragma once

#include <QJsonObject>
#include <QString>

#include "KTZCropDimensionUnits.h"
#include "QVPreset.h"

class KTZCropToolData : public QVPreset {
 public:
  enum CropMode { kCropModeRatio = 1, kCropModeDimensions = 2 };

  KTZCropToolData() = default;
  KTZCropToolData(const QString& name, float width, float height, int units, int cropMode);

  // A new record with the same values; the caller owns it.
  KTZCropToolData* copy() const;
  void deletePreset() override;

  QString presetName() const;
  void setPresetName(const QString& name);
  float horizontalValue() const { return fHorizontal; }
  void setHorizontalValue(float value) { fHorizontal = value; }
  float verticalValue() const { return fVertical; }
  void setVerticalValue(float value) { fVertical = value; }
  int dimensionUnits() const { return fUnits; }
  void setDimensionUnits(int units) { fUnits = units; }
  // Takes the unit whose name (KTZCropPresets::GetDimensionUnitName) is name; false and no
  // change for a name of no unit.
  bool setDimensionUnits(const QString& name);
  int cropMode() const { return fCropMode; }
  void setCropMode(int mode) { fCropMode = mode; }
  bool isCustomRatio() const { return fCropMode == kCropModeRatio; }

  // The stored form, and a record read from it (null for an object that is not one: no name,
  // a value that is not a finite positive number, an unknown unit or crop mode).
  QJsonObject toJson() const;
  static KTZCropToolData* fromJson(const QJsonObject& object);

 private:
  float fHorizontal = 0;
  float fVertical = 0;
  int fUnits = kKTZCropUnitsPixels;
  int fCropMode = kCropModeDimensions;
};
