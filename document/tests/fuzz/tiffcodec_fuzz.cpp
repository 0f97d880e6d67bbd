// libFuzzer target over the TIFF reader on a memory stream: the first byte picks the read's
// options (15-bit, 16-bit, added transparency, metadata only, no thumbnail), the rest is the file.
#include <cstdint>

#include "CImageFormatTiff.h"
#include "QVImageLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const bool limited = (QVImageSetPixelLimit(int64_t{4096} * 4096), true);
  (void)limited;
  const uint8_t mode = data[0];
  CFDataRef bytes = CFDataCreate(nullptr, data + 1, static_cast<CFIndex>(size - 1));
  QVRef<CImageFormatOptions> options(new CImageFormatOptions());
  options->fDataSourceType = kQVImageDataSourceMemory;
  options->fLoad15Bit = mode & 1;
  options->fLoad16Bit = (mode >> 1) & 1;
  options->fAddTransparency = (mode >> 2) & 1;
  options->fMetaDataOnly = (mode >> 3) & 1;
  options->fSkipThumbnail = (mode >> 4) & 1;
  QVRef<CImageFormatTiff> reader(new CImageFormatTiff());
  reader->SetOptions(options.get());
  CImageDoc* doc = nullptr;
  if (reader->OpenData(bytes, CFSTR("r")) == 0) reader->CreateDoc(&doc);
  if (doc) doc->Release();
  reader->Close();
  CFRelease(bytes);
  return 0;
}
