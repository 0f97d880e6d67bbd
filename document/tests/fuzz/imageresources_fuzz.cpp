// libFuzzer target over the image-resource block reader: the input is a run of resource
// blocks read into a document (thumbnail included); what was read is written back.
#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>

#include "QVDoc.h"
#include "QVImageFormatResources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QVDocRef doc = nullptr;
  if (QVImageFormatCreateDocFromPSDResource(data, size, &doc) == 0 && doc) {
    CFDataRef written = nullptr;
    QVImageFormatCreatePSDResource(doc, 0x1 | 0x2, &written);
    if (written) CFRelease(written);
  }
  if (doc) QVDocRelease(doc);
  return 0;
}
