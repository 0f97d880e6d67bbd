// libFuzzer target over the photo-settings block reader: the first byte picks the byte
// order, the rest is the block; whatever is read must write again without failing.
#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <cstdlib>

#include "QVDocRawData.h"
#include "QVStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  CFDataRef bytes = CFDataCreate(kCFAllocatorDefault, data + 1, static_cast<CFIndex>(size - 1));
  QVStreamRef in = QVStreamCreateForData(bytes);
  QVStreamOpen(in);
  QVStreamSetReadOnly(in, true);
  QVStreamSetByteOrder(in, (data[0] & 1) ? kQVStreamByteOrderBigEndian : kQVStreamByteOrderLittleEndian);
  QVDocPhotoSettingsRef settings = QVDocPhotoSettingsCreate();
  if (QVDocPhotoSettingsRead(settings, in) == 0) {
    QVStreamRef out = QVStreamCreateForData(nullptr);
    QVStreamOpen(out);
    if (QVDocPhotoSettingsWrite(settings, out) != 0) std::abort();
    QVStreamRelease(out);
  }
  QVDocPhotoSettingsRelease(settings);
  QVStreamRelease(in);
  CFRelease(bytes);
  return 0;
}
