// The maker of fill-layer records.
#include "HMNewFillLayerPresetFactory.h"

#include "HMNewFillLayerPreset.h"
#include "QVString.h"

// Makes fill-layer records in two ways: this override returns one with default values, to be
// filled through initWithPresetData, and the static overload sets the layer's values and the
// common entries at once.
QVPreset* HMNewFillLayerPresetFactory::create() { return new HMNewFillLayerPreset(); }

// The caller must delete the record itself, as its deletePreset does nothing.
HMNewFillLayerPreset* HMNewFillLayerPresetFactory::create(CFStringRef presetName, CFStringRef displayName,
                                                          uint32_t colour, int32_t blendMode, int32_t opacity,
                                                          bool separatorAfter, int sortOrder) {
  auto* preset = new HMNewFillLayerPreset(displayName, colour, blendMode, opacity, separatorAfter);
  preset->setName(QVString(presetName));
  preset->setAuthor(QVString(CFSTR("Zelk")));
  preset->setDescription(QVString(CFSTR("Default Color Fill Layer Preset")));
  preset->setCustomSortOrder(sortOrder);
  return preset;
}
