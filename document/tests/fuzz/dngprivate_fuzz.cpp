// libFuzzer target over the DNG writer's private calibration block as the reader parses it:
// the input is the block (signature, TIFF header and directory).
#include <CoreFoundation/CFData.h>

#include <cstdint>

#include "CImageFormatDNG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFDataRef block = CFDataCreate(nullptr, data, static_cast<CFIndex>(size));
  if (!block) return 0;
  _QVLumoraCameraData record;
  LumoraCameraDataSetDefaults(&record);
  CImageFormatDNG::LoadPrivateData(&record, block);
  CFRelease(block);
  return 0;
}
