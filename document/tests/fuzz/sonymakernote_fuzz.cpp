// libFuzzer target over Sony's maker note: the input is read as a maker-note directory in both
// byte orders, its private blocks deciphered and decoded and the lens looked up, as DNG files
// carry the note; the input is also deciphered as one block.
#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <vector>

#include "SonyMakerNote.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (bool bigEndian : {false, true}) {
    CFStringRef make = nullptr, model = nullptr;
    sony::lookupMakerNoteLens(data, size, bigEndian, 0, size > 0 ? data[0] : 0, 0, &make, &model);
    if (make) CFRelease(make);
    if (model) CFRelease(model);
  }
  std::vector<uint8_t> block(data, data + size);
  sony::sonyDecrypt(block.data(), block.size());
  return 0;
}
