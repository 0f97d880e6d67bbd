// OpenJPEG bound by soname, its functions looked up by name.
#include "CImageFormatJPEG2000Library.h"

#include <mutex>

#include "CodecLibrary.h"

namespace {
// Names and struct fields expand from the same macro list, so the name at each index belongs to
// the field at that index.
const char* const kJp2FunctionNames[] = {
#define JPEG2000_LIBRARY_NAME(name) #name,
    JPEG2000_LIBRARY_FUNCTIONS(JPEG2000_LIBRARY_NAME)
#undef JPEG2000_LIBRARY_NAME
};
constexpr size_t kJp2FunctionCount = sizeof kJp2FunctionNames / sizeof kJp2FunctionNames[0];
// Guards the use of the struct as a plain array of pointers.
static_assert(sizeof(Jpeg2000Library) == kJp2FunctionCount * sizeof(void*), "one field per bound function");
}  // namespace

int Jpeg2000BindLibrary(const Jpeg2000Library** outLibrary) {
  *outLibrary = nullptr;
  static CodecLibrary library(kCodecOpenJpeg, false, CodecLibrary::Retry::kUntilBound,
                              std::vector<const char*>(kJp2FunctionNames, kJp2FunctionNames + kJp2FunctionCount));
  // Static, so the address handed out stays valid for later callers; it is given out only after
  // BindTable succeeds.
  static Jpeg2000Library functions{};
  if (int result = library.BindTable(&functions, kJp2FunctionCount)) return result;
  *outLibrary = &functions;
  return 0;
}
