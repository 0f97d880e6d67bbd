// libFuzzer target over the CanonCRW preview extractor on a memory stream: the first byte picks
// the wanted kinds and the requested size, the rest is the file.
#include "CImagePreviewExtractorCanonCRW.h"
#include "PreviewFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzPreviewExtractor(new CImagePreviewExtractorCanonCRW(), data, size);
}
