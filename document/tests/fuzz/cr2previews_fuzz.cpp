// libFuzzer target over the CanonCR2 extractor on a memory-backed file.
#include "CImagePreviewExtractorCanonCR2.h"
#include "MakerExtractFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzMakerExtractor<CImagePreviewExtractorCanonCR2>(data, size);
}
