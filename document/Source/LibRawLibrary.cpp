// LibRaw's run-time binding through the codec loader.
#include "LibRawLibrary.h"

#include <iterator>
#include <vector>

#include "CodecLibrary.h"

namespace {
const char* const kLibRawNames[] = {"libraw_init",
                                    "libraw_open_file",
                                    "libraw_open_buffer",
                                    "libraw_close",
                                    "libraw_unpack",
                                    "libraw_unpack_thumb",
                                    "libraw_dcraw_process",
                                    "libraw_dcraw_make_mem_image",
                                    "libraw_dcraw_make_mem_thumb",
                                    "libraw_recycle",
                                    "libraw_set_progress_handler",
                                    "libraw_set_dataerror_handler",
                                    "libraw_strprogress",
                                    "libraw_dcraw_clear_mem",
                                    "libraw_adjust_sizes_info_only",
                                    "libraw_cameraList",
                                    "libraw_version"};
static_assert(std::size(kLibRawNames) == LibRawLibrary::kFunctionCount, "one name per function");

CodecLibrary& LibRawCodecLibrary() {
  static CodecLibrary library(kCodecRaw, false, CodecLibrary::Retry::kUntilBound,
                              std::vector<const char*>(std::begin(kLibRawNames), std::end(kLibRawNames)));
  return library;
}
}  // namespace

namespace LibRawLibrary {
int Bind() { return LibRawCodecLibrary().Bind(); }

void* Get(Function function) { return LibRawCodecLibrary().Function(function); }

const RowWriter* GetRowWriter() {
  if (Bind()) return nullptr;
  // Looked up once: the library stays loaded for the process once bound.
  static const RowWriter* const writer = []() -> const RowWriter* {
    void* library = LibRawCodecLibrary().Handle();
    void *format = nullptr, *copy = nullptr;
    if (CodecLibrary::Lookup(library, CFSTR("_ZNK6LibRaw20get_mem_image_formatEPiS0_S0_S0_"), &format) ||
        CodecLibrary::Lookup(library, CFSTR("_ZN6LibRaw14copy_mem_imageEPvii"), &copy))
      return nullptr;
    static RowWriter found{};
    found.format = reinterpret_cast<decltype(found.format)>(format);
    found.copy = reinterpret_cast<decltype(found.copy)>(copy);
    return &found;
  }();
  return writer;
}

CFStringRef CopyVersion() {
  Bind();  // its failure leaves the function unbound
  auto version = reinterpret_cast<const char* (*)()>(Get(kVersion));
  const char* text = version ? version() : nullptr;
  return text ? CFStringCreateWithCString(nullptr, text, kCFStringEncodingASCII) : nullptr;
}
}  // namespace LibRawLibrary
