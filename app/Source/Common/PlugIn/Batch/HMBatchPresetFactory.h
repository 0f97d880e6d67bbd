// The maker of empty batch presets for the preset manager to fill, and the manager of the
// user's saved batches (their folder in the browse product's presets, ".batch" files).
#pragma once

#include <QtGlobal>

#include "QVPresetManager.h"

class HMBatchPresetFactory : public QVPresetFactory {
 public:
  // A new empty HMBatchPreset; the caller frees it with QVPresetManager::releasePreset.
  QVPreset* create() override;
  // The largest saved batch read; a larger file is not read.
  static constexpr qint64 kMaxPresetBytes = 1 << 20;
  // Points manager at the user's saved batches ("Batch" in the browse product's presets, the
  // folder made when missing); false when the product's folder cannot be found.
  static bool initializeUserPresets(QVPresetManager& manager);
};
