// libFuzzer target over the IPTC block reader, through the metadata interface: the input is
// parsed as a block into fields; a block that loads is written again from the fields over
// itself, and the block written must load and parse again.
#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <cstdlib>

#include "QVMetaData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFDataRef block = CFDataCreate(nullptr, data, CFIndex(size));
  QVMetaDataRef meta = QVMetaDataCreate();
  int result = QVMetaDataSetRawIptc(meta, block, 1);
  CFRelease(block);
  CFDataRef written = result == 0 && size > 0 ? QVMetaDataGetIptcCopy(meta, true) : nullptr;
  QVMetaDataRelease(meta);
  if (!written) return 0;
  QVMetaDataRef again = QVMetaDataCreate();
  if (QVMetaDataSetRawIptc(again, written, 1) == 1037) std::abort();
  QVMetaDataRelease(again);
  CFRelease(written);
  return 0;
}
