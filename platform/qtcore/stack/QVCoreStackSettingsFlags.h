// The parts of a photo's settings that a paste or a sync may carry, as one bit each: the set a
// paste passes to the document controller's filtered merge.
#pragma once

#include <cstdint>

enum QVCoreStackSettingsFlag : int32_t {
  kQVSettingsDevelop = 1,    // the develop group, the transform but the crop, the AI noise reduction
  kQVSettingsEffects = 2,    // the effects group
  kQVSettingsCrop = 4,       // the crop record of the transform group
  kQVSettingsRetouch = 8,    // the retouching and healing tools
  kQVSettingsLocal = 16,     // the local adjustments
  kQVSettingsPortrait = 32,  // the portrait group
  kQVSettingsSky = 64,       // the sky group
  kQVSettingsAll = 127
};
