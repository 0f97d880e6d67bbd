// libFuzzer target over the OlympusORF preview extractor on a memory stream: the first byte picks
// the wanted kinds and the requested size, the rest is the file.
#include "CImagePreviewExtractorOlympusORF.h"
#include "PreviewFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzPreviewExtractor(new CImagePreviewExtractorOlympusORF(), data, size);
}
