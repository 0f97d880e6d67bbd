// libFuzzer target over the information dictionary reader: the input, parsed as a property
// list in any form, rebuilds a document, whose dictionary is written again; a dictionary
// that is accepted must come back the same after a second round.
#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <cstdlib>

#include "QVDoc.h"
#include "QVLayer.h"
#include "QVUtilsPlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFPropertyListRef list = nullptr;
  if (QVUtilsCreatePropertyList(data, static_cast<CFIndex>(size), kCFPropertyListImmutable, &list) != 0) return 0;
  if (CFGetTypeID(list) == CFDictionaryGetTypeID()) {
    auto dict = static_cast<CFDictionaryRef>(list);
    QVDocRef doc = QVDocCreateWithInfo(dict);
    if (!doc) std::abort();  // never none
    CFDictionaryRef info = QVDocGetInfoCopy(doc);
    QVDocRef again = QVDocCreateWithInfo(info);
    CFDictionaryRef second = QVDocGetInfoCopy(again);
    // What was written is read back as written (densities that are not numbers never compare equal).
    double dx = 0, dy = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(info, CFSTR("density_x"))), kCFNumberDoubleType,
                     &dx);
    CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(info, CFSTR("density_y"))), kCFNumberDoubleType,
                     &dy);
    if (dx == dx && dy == dy && !CFEqual(info, second)) std::abort();
    int32_t columns = 0, rows = 0;
    QVDocGetTileInfo(again, &columns, &rows);
    CFRelease(second);
    CFRelease(info);
    QVDocRelease(again);
    QVDocRelease(doc);
    // The same bytes as a single channel and as plain groups.
    QVChannelRelease(QVChannelCreateWithInfo(dict));
    QVAlphaRelease(QVAlphaCreateWithInfo(dict));
    QVSelectionRelease(QVSelectionCreateWithInfo(dict));
  }
  CFRelease(list);
  return 0;
}
