// The maker of empty photo-size records.
#include "HMResizePresetFactory.h"

#include "HMResizePreset.h"

QVPreset* HMResizePresetFactory::create() { return new HMResizePreset(); }
