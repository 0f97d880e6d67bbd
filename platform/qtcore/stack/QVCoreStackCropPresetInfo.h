// The preset an applied crop was made with, stored beside the crop record: the preset menu's
// category, name and place, whether its sides were exchanged, its values, units and crop mode.
#pragma once

#include <QString>

struct QVCoreStackCropPresetInfo {
  QString category;
  QString name;
  int index = 0;
  bool swapped = false;
  // -1 where the crop has none (a freeform crop, or a record older than the presets it keeps).
  float horizontalValue = -1.0f;
  float verticalValue = -1.0f;
  int dimensionUnits = -1;
  int cropMode = -1;

  // No preset recorded.
  bool isEmpty() const { return category.isEmpty(); }
  bool operator==(const QVCoreStackCropPresetInfo& o) const {
    return category == o.category && name == o.name && index == o.index && swapped == o.swapped &&
           horizontalValue == o.horizontalValue && verticalValue == o.verticalValue &&
           dimensionUnits == o.dimensionUnits && cropMode == o.cropMode;
  }
  bool operator!=(const QVCoreStackCropPresetInfo& o) const { return !(*this == o); }
};
