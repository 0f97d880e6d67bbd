// libFuzzer target over the JPEG reader on a memory stream: the first byte picks the read's
// options (reduced size, 16-bit, thumbnail only, no metadata), the rest is the file.
#include <cstdint>

#include "CImageFormatJPEG.h"
#include "QVImageLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const bool limited = (QVImageSetPixelLimit(int64_t{4096} * 4096), true);
  (void)limited;
  uint8_t mode = data[0];
  CFDataRef bytes = CFDataCreate(nullptr, data + 1, static_cast<CFIndex>(size - 1));
  QVStreamRef stream = QVStreamCreateForData(bytes);
  CFRelease(bytes);
  QVRef<CImageFormatOptions> options(new CImageFormatOptions());
  options->fDataSourceType = kQVImageDataSourceMemory;
  if (mode & 1) options->fRequestedPreviewSize = {64 << (mode >> 5), 48 << (mode >> 5)};
  if (mode & 2) options->fLoad16Bit = 1;
  if (mode & 4) options->fPreviewTypes = kQVPreviewFromExtraction | kQVPreviewThumbnail;
  if (mode & 8) options->fNoMetaData = 1;
  if (mode & 16) options->fAddTransparency = 1;
  QVRef<CImageFormatJPEG> reader(new CImageFormatJPEG());
  reader->SetOptions(options.get());
  CImageDoc* doc = nullptr;
  if (reader->Open(stream) == 0) reader->CreateDoc(&doc);
  if (doc) doc->Release();
  QVStreamRelease(stream);
  return 0;
}
