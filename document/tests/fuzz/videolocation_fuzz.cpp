// libFuzzer target over the video reader's ISO 6709 location parsing and creation-time reading.
#include <string>

#include "FFMpegDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  FFMpegVideoMetadata record;
  FFMpegDoc::convertLocation(text.c_str(), &record);
  if (QVDateRef date = FFMpegDoc::dateFromCreationTime(text.c_str())) QVDateRelease(date);
  FFMpegDoc::orientationFromRotateTag(text.c_str());
  if (size >= 36) {
    int32_t matrix[9];
    __builtin_memcpy(matrix, data, sizeof matrix);
    FFMpegDoc::orientationFromDisplayMatrix(matrix);
  }
  return 0;
}
