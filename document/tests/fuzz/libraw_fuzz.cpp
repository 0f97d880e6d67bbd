// libFuzzer target over the LibRaw camera raw reader on a memory stream: the first byte picks
// the read's options (metadata only, transparency), the rest is the file.
#include <cstdint>

#include "CImageDoc.h"
#include "CImageFormatRAW.h"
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
  options->fDataSourceType = kQVImageDataSourceMemory;
  options->fMetaDataOnly = mode & 1;
  options->fAddTransparency = (mode >> 1) & 1;
  QVRef<CImageFormatRAW> reader(new CImageFormatRAW());
  reader->SetOptions(options.get());
  CImageDoc* doc = nullptr;
  if (reader->Open(stream) == 0) reader->CreateDoc(&doc);
  if (doc) doc->Release();
  QVStreamRelease(stream);
  return 0;
}
