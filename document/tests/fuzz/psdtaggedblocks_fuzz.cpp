// libFuzzer target over the tagged-block run reader and the layer record: the first byte picks
// the version (PSD or PSB); the rest is read as a run of tagged blocks whose callback reads part
// of each block, then as one layer record.
#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>

#include "PSDLayerRec.h"
#include "PSDSupport.h"
#include "PSDTaggedBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int32_t version = (data[0] & 1) ? 2 : 1;
  CFDataRef bytes = CFDataCreate(nullptr, data + 1, CFIndex(size - 1));
  QVStreamRef stream = QVStreamCreateForData(bytes);
  QVStreamOpen(stream);
  QVStreamSetByteOrder(stream, kQVStreamByteOrderBigEndian);
  ReadTagBlocks(
      stream, version,
      [](QVStreamRef s, uint32_t key, uint64_t length) {
        if (key == PSDKey("luni")) {
          CFStringRef name = nullptr;
          if (ReadUnicodeStringCopy(s, false, &name) == 0) CFRelease(name);
        } else if (length >= 4) {
          uint32_t value = 0;
          QVStreamReadUInt32(s, &value);
        }
        return 0;
      },
      size - 1);
  QVStreamSetPos(stream, 0);
  QVRef<PSDLayerRec> record(new PSDLayerRec());
  record->fVersion = version;
  record->Read(stream, size - 1);
  QVStreamRelease(stream);
  CFRelease(bytes);
  return 0;
}
