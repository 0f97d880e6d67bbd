// The maker of empty photo-size records: the preset manager fills what it makes from the preset
// files of a batch step's photo sizes.
#pragma once

#include "QVPresetManager.h"

class HMResizePresetFactory : public QVPresetFactory {
 public:
  // A new empty HMResizePreset; the caller owns it.
  QVPreset* create() override;
};
