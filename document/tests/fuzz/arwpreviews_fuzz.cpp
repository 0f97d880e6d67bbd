// libFuzzer target over the SonyARW extractor on a memory-backed file.
#include "CImagePreviewExtractorSonyARW.h"
#include "MakerExtractFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzMakerExtractor<CImagePreviewExtractorSonyARW>(data, size);
}
