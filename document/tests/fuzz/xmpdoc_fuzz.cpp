// libFuzzer target over the XMP parse path, through the metadata interface: the input (after
// a first byte that says whether existing fields are kept) is parsed as a packet into fields;
// a packet that parses is produced again over itself, and the packet produced must parse.
#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <cstdlib>

#include "QVMetaData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint32_t flags = kQVMetaDataXMPParse | (data[0] & 1 ? kQVMetaDataXMPNoOverwrite : 0);
  CFDataRef packet = CFDataCreate(nullptr, data + 1, CFIndex(size - 1));
  QVMetaDataRef meta = QVMetaDataCreate();
  int result = QVMetaDataSetRawXMP(meta, packet, flags);
  CFRelease(packet);
  CFDataRef written = nullptr;
  if (result == 0 && size > 1) QVMetaDataGetXMP(meta, &written, 0);
  QVMetaDataRelease(meta);
  if (!written) return 0;
  QVMetaDataRef again = QVMetaDataCreate();
  if (QVMetaDataSetRawXMP(again, written, kQVMetaDataXMPParse) != 0) std::abort();
  QVMetaDataRelease(again);
  CFRelease(written);
  return 0;
}
