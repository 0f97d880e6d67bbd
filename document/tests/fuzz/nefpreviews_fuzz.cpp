// libFuzzer target over the NikonNEF extractor on a memory-backed file.
#include "CImagePreviewExtractorNikonNEF.h"
#include "MakerExtractFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzMakerExtractor<CImagePreviewExtractorNikonNEF>(data, size);
}
