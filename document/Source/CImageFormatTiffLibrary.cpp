// libtiff bound by soname; its messages are silenced, since every failure is reported by the
// call that failed.
#include "CImageFormatTiffLibrary.h"

#include <mutex>

#include "CodecLibrary.h"

namespace {

// Expands the function list into lookup names, binds them into one static table shared by the
// process, and silences libtiff once the table is filled.
const char* const kTiffFunctionNames[] = {
#define TIFF_LIBRARY_NAME(name) #name,
    TIFF_LIBRARY_FUNCTIONS(TIFF_LIBRARY_NAME)
#undef TIFF_LIBRARY_NAME
};
constexpr size_t kTiffFunctionCount = sizeof kTiffFunctionNames / sizeof kTiffFunctionNames[0];
// Names and fields expand from the same list, so both have the same order; the table is bound by
// count, and a field added by hand would break the match.
static_assert(sizeof(TiffLibrary) == kTiffFunctionCount * sizeof(void*), "one field per bound function");

CodecLibrary& TiffCodecLibrary() {
  static CodecLibrary library(kCodecTiff, false, CodecLibrary::Retry::kUntilBound,
                              std::vector<const char*>(kTiffFunctionNames, kTiffFunctionNames + kTiffFunctionCount));
  return library;
}

void IgnoreMessage(const char*, const char*, va_list) {}

}  // namespace

int TiffBindLibrary(const TiffLibrary** outLibrary) {
  *outLibrary = nullptr;
  static TiffLibrary functions{};
  CodecLibrary& library = TiffCodecLibrary();
  if (int result = library.BindTable(&functions, kTiffFunctionCount)) return result;
  static std::once_flag silenced;
  // Runs only after a successful bind, because the handlers are set through the table itself.
  std::call_once(silenced, [] {
    functions.TIFFSetWarningHandler(IgnoreMessage);
    functions.TIFFSetErrorHandler(IgnoreMessage);
  });
  *outLibrary = &functions;
  return 0;
}
