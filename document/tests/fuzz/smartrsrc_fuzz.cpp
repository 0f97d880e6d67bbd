// libFuzzer target over the legacy smart-resource loader: whatever loads must save again.
#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <cstdlib>

#include "QVSmartRSRC.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFDataRef bytes = CFDataCreate(kCFAllocatorDefault, data, static_cast<CFIndex>(size));
  QVStreamRef in = QVStreamCreateForData(bytes);
  QVStreamOpen(in);
  QVStreamSetReadOnly(in, true);
  // Both streams get big-endian order before use, so the save works under the same order as the
  // load.
  QVStreamSetByteOrder(in, kQVStreamByteOrderBigEndian);
  QVSmartRSRCRef resource = QVSmartRSRCCreate();
  if (QVSmartRSRCLoad(resource, in) == 0) {
    QVStreamRef out = QVStreamCreateForData(nullptr);
    QVStreamOpen(out);
    QVStreamSetByteOrder(out, kQVStreamByteOrderBigEndian);
    // A failed load is an ordinary outcome and goes straight to the releases; a failed save after
    // a good load aborts, which libFuzzer reports as a crash.
    if (QVSmartRSRCSave(resource, out) != 0) std::abort();
    QVStreamRelease(out);
  }
  QVSmartRSRCRelease(resource);
  QVStreamRelease(in);
  CFRelease(bytes);
  return 0;
}
