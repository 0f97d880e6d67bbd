// The maker of the older watermark module's presets: empty records for the preset manager to
// fill, and a favourite of the watermark product loaded by its name.
#pragma once

#include "QVPresetManager.h"

class HMWatermarkPreset;

class HMWatermarkPresetFactory : public QVPresetFactory {
 public:
  // A new empty HMWatermarkPreset; the caller owns it.
  QVPreset* create() override;
  // The watermark product's favourite of that name (the caller frees it with
  // QVPresetManager::releasePreset); null when the product has no favourites or no such preset.
  static HMWatermarkPreset* createWithName(const QVString& name);
};
