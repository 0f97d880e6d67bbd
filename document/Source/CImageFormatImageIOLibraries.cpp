// The system decoder's libraries bound through the codec loader, by the decoder's own names.
#include "CImageFormatImageIOLibraries.h"

#include <vector>

#include "CodecLibrary.h"

namespace {
#define IMAGEIO_NAME(name) #name,
const char* const kLibRawNames[] = {QVIMAGEIO_LIBRAW_FUNCTIONS(IMAGEIO_NAME)};
const char* const kJpegNames[] = {QVIMAGEIO_JPEG_FUNCTIONS(IMAGEIO_NAME)};
#undef IMAGEIO_NAME
constexpr size_t kLibRawCount = sizeof kLibRawNames / sizeof kLibRawNames[0];
constexpr size_t kJpegCount = sizeof kJpegNames / sizeof kJpegNames[0];
// BindTable receives the struct as a bare address and a count, so it must hold exactly one
// pointer-sized field per name. The assertion compares total size only; it cannot notice two
// fields in the wrong order.
static_assert(sizeof(imageio::LibRawFunctions) == kLibRawCount * sizeof(void*), "one field per bound function");
static_assert(sizeof(imageio::JpegFunctions) == kJpegCount * sizeof(void*), "one field per bound function");
}  // namespace

int ImageIOBindLibraries(const imageio::Libraries** outLibraries) {
  *outLibraries = nullptr;
  // Function statics are built on the first call and live as long as the process, so the returned
  // pointer stays valid and the caller must not free it.
  static CodecLibrary raw(kCodecRaw, false, CodecLibrary::Retry::kUntilBound,
                          std::vector<const char*>(kLibRawNames, kLibRawNames + kLibRawCount));
  static CodecLibrary jpeg(kCodecJpeg, false, CodecLibrary::Retry::kUntilBound,
                           std::vector<const char*>(kJpegNames, kJpegNames + kJpegCount));
  static imageio::Libraries libraries{};
  // The first failure returns at once, with the caller's pointer still null.
  if (int result = raw.BindTable(&libraries.raw, kLibRawCount)) return result;
  if (int result = jpeg.BindTable(&libraries.jpeg, kJpegCount)) return result;
  *outLibraries = &libraries;
  return 0;
}
