// libFuzzer target over the channel-data decoders: PackBits decoding into a buffer of
// an input-chosen size, zlib inflating from a memory stream, and the PackBits round
// trip of the input itself (which must give the input back within the output bound).
#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "QVStream.h"
#include "QVUtilsValues.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t destinationSize = (size_t(data[0]) << 8 | data[1]) % 4096;
  const uint8_t* body = data + 2;
  const size_t bodySize = size - 2;

  // Exactly sized heap buffers, so any access outside them is reported.
  std::vector<uint8_t> source(body, body + bodySize);
  std::vector<uint8_t> destination(destinationSize);
  QVUtilsRLEDecompress(source.data(), int32_t(source.size()), destination.data(), int32_t(destination.size()));

  CFDataRef bytes = CFDataCreate(kCFAllocatorDefault, body, CFIndex(bodySize));
  if (bytes) {
    QVStreamRef s = QVStreamCreateForData(bytes);
    if (s && QVStreamOpen(s) == 0) {
      QVStreamSetReadOnly(s, true);
      QVUtilsLZWDecompress(s, bodySize + data[0] % 3, destination.data(), destination.size());
    }
    if (s) QVStreamRelease(s);
    CFRelease(bytes);
  }

  if (bodySize > 0 && bodySize < 65536) {
    std::vector<uint8_t> packed(bodySize + (bodySize + 127) / 128);
    const int32_t n = QVUtilsRLECompress(body, packed.data(), int32_t(bodySize));
    if (n <= 0 || size_t(n) > packed.size()) std::abort();
    std::vector<uint8_t> back(bodySize);
    QVUtilsRLEDecompress(packed.data(), n, back.data(), int32_t(back.size()));
    if (std::memcmp(back.data(), body, bodySize) != 0) std::abort();
  }
  return 0;
}
