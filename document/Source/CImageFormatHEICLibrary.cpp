// libheif bound by soname, its functions looked up by name.
#include "CImageFormatHEICLibrary.h"

#include <vector>

#include "CodecLibrary.h"

namespace {
// One macro list yields both these names and the HeicLibrary fields, so name n belongs to pointer
// n; change functions in that list only.
const char* const kHeicFunctionNames[] = {
#define HEIC_LIBRARY_NAME(name) #name,
    HEIC_LIBRARY_FUNCTIONS(HEIC_LIBRARY_NAME)
#undef HEIC_LIBRARY_NAME
};
constexpr size_t kHeicFunctionCount = sizeof kHeicFunctionNames / sizeof kHeicFunctionNames[0];
static_assert(sizeof(HeicLibrary) == kHeicFunctionCount * sizeof(void*), "one field per bound function");
}  // namespace

int HeicBindLibrary(const HeicLibrary** outLibrary) {
  *outLibrary = nullptr;
  // Both statics last for the whole process, so the table pointer handed out stays valid and later
  // calls reuse the same binding.
  static CodecLibrary library(kCodecHeif, false, CodecLibrary::Retry::kUntilBound,
                              std::vector<const char*>(kHeicFunctionNames, kHeicFunctionNames + kHeicFunctionCount));
  static HeicLibrary functions{};
  if (int result = library.BindTable(&functions, kHeicFunctionCount)) return result;
  *outLibrary = &functions;
  return 0;
}
