// The maker of fill-layer records: empty ones for the preset manager to fill from preset files,
// and the program's ready-made defaults.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>

#include "QVPresetManager.h"

class HMNewFillLayerPreset;

class HMNewFillLayerPresetFactory : public QVPresetFactory {
 public:
  // A new empty HMNewFillLayerPreset; the caller owns it.
  QVPreset* create() override;
  // One of the program's default records: the values given, named presetName, author "Zelk",
  // description "Default Color Fill Layer Preset" and its place in the list; the caller owns it.
  // colour: alpha, red, green, blue, 8 bits each from the top byte down.
  static HMNewFillLayerPreset* create(CFStringRef presetName, CFStringRef displayName, uint32_t colour,
                                      int32_t blendMode, int32_t opacity, bool separatorAfter, int sortOrder);
};
