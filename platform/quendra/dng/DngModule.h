// The table through which the XMP and DNG library reaches its DNG module: the module is a
// shared object of its own, loaded the first time a DNG function is called, so that users of
// the XMP functions alone never load the imaging libraries it needs.
#pragma once

#include "QVDNG.h"

struct QVDNGModuleTable {
  decltype(&QVDNGInit) init;
  decltype(&QVDNGMergeSidecar) mergeSidecar;
  decltype(&QVDNGOpen) open;
  decltype(&QVDNGRead2) read2;
  decltype(&QVDNGSave2) save2;
  decltype(&QVDNGSetImage) setImage;
  decltype(&QVDNGRetain) retain;
  decltype(&QVDNGRelease) release;
  decltype(&QVDNGGetDimensions) getDimensions;
  decltype(&QVDNGGetPlanes) getPlanes;
  decltype(&QVDNGGetMetadata) getMetadata;
  decltype(&QVDNGMetadataRelease) metadataRelease;
  decltype(&QVDNGMakeThumbnail) makeThumbnail;
  decltype(&QVDNGCreateComposite) createComposite;
  decltype(&QVDNGCreateLinearRGB) createLinearRGB;
};

// The module's one exported symbol.
#define kQVDNGModuleFile "libquendradng.so"
#define kQVDNGModuleSymbol "QVDNGModuleFunctions"
extern "C" __attribute__((visibility("default"))) const QVDNGModuleTable* QVDNGModuleFunctions(void);
