// libFuzzer target: what a proxy or the application sends as dictionaries, read as the other side
// reads them. The first byte chooses the reader: a run description, the proxy info file, a tile
// or a document description; the rest is the property list.
#include <CoreFoundation/CoreFoundation.h>

#include <cstddef>
#include <cstdint>

#include "CRunInfo.h"
#include "QVDoc.h"
#include "QVTile.h"
#include "QVUtilsPlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  CFDataRef bytes = CFDataCreate(nullptr, data + 1, static_cast<CFIndex>(size - 1));
  if (!bytes) return 0;
  const uint8_t which = data[0] % 4;
  if (which == 1) {
    CRunInfo run;
    run.LoadAppInfoFromData(bytes);
  } else if (CFDictionaryRef info = QVUtilsCreateDictionaryFromXMLData(nullptr, bytes, 0, nullptr)) {
    if (which == 0) {
      CRunInfo run;
      run.Load(info);
      run.Load(info);
      CFDictionaryRef back = run.GetInfoCopy();
      CFRelease(back);
      (void)run.GetProductName();
    } else if (which == 2) {
      if (QVTileRef tile = QVTileCreateWithInfo(info)) QVTileRelease(tile);
    } else {
      if (QVDocRef doc = QVDocCreateWithInfo(info)) QVDocRelease(doc);
    }
    CFRelease(info);
  }
  CFRelease(bytes);
  return 0;
}
