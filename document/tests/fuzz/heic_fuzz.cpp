// libFuzzer target over the HEIC reader on a memory stream: the first byte picks the read's
// options (16-bit, transparency, metadata only, orientation 6), the rest is the file.
#include <cstdint>

#include "CImageFormatHEIC.h"
#include "QVImageLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const bool limited = (QVImageSetPixelLimit(int64_t{4096} * 4096), true);
  (void)limited;
  const uint8_t mode = data[0];
  CFDataRef bytes = CFDataCreate(nullptr, data + 1, static_cast<CFIndex>(size - 1));
  QVStreamRef stream = QVStreamCreateForData(bytes);
  CFRelease(bytes);
  QVRef<CImageFormatOptions> options(new CImageFormatOptions());
  options->fLoad16Bit = mode & 1;
  options->fAddTransparency = (mode >> 1) & 1;
  options->fMetaDataOnly = (mode >> 2) & 1;
  if (mode & 8) options->fOrientation = 6;
  QVRef<CImageFormatHEIC> reader(new CImageFormatHEIC());
  reader->SetOptions(options.get());
  CImageDoc* doc = nullptr;
  if (reader->Open(stream) == 0) reader->CreateDoc(&doc);
  if (doc) doc->Release();
  QVStreamRelease(stream);
  return 0;
}
