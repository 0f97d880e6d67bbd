// libFuzzer target over the stream readers: the input is a read-only memory stream whose
// own bytes choose each next read (integers, lines, blocks, UTF-16 strings, property lists,
// data copies, sub-streams, skips) in either byte order.
#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <cstdlib>

#include "QVStream.h"

namespace {

// Each run wraps the input in one stream and loops: a byte is read as an opcode, its top bit sets
// the byte order, and its low four bits choose the reader that consumes what follows. Opcodes and
// operands share one stream position, so where a reader stops decides which byte becomes the next
// opcode. Most reader results are ignored, and a failed read just leads on to the next opcode. The
// loop ends after this many steps or when no further opcode can be read.
constexpr int kMaxSteps = 512;

// CFRelease must not be given null, and a reader that fails may leave its out reference at the
// null it started with.
void Release(CFTypeRef cf) {
  if (cf) CFRelease(cf);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFDataRef bytes = CFDataCreate(kCFAllocatorDefault, data, static_cast<CFIndex>(size));
  if (!bytes) return 0;
  QVStreamRef s = QVStreamCreateForData(bytes);
  QVStreamOpen(s);
  QVStreamSetReadOnly(s, true);

  for (int step = 0; step < kMaxSteps; ++step) {
    uint8_t op = 0;
    uint64_t got = 0;
    if (QVStreamRead(s, &op, 1, &got) != 0 || got != 1) break;
    QVStreamSetByteOrder(s, (op & 0x80) ? kQVStreamByteOrderBigEndian : kQVStreamByteOrderHost);
    // Bits 4 to 6 play no part: 0x93 selects case 3 in big-endian order, and low values 8 to 15
    // share the float read.
    switch (op & 0x0F) {
      case 0: {
        uint64_t v;
        QVStreamReadUInt64(s, &v);
        break;
      }
      case 1: {
        // The line buffer must come from malloc, since pointer and capacity go in by address and
        // free takes whatever pointer is there afterwards.
        size_t capacity = 4;
        char* line = static_cast<char*>(std::malloc(capacity));
        QVStreamReadLine(s, &line, &capacity);
        std::free(line);
        break;
      }
      case 2: {
        CFMutableDataRef block = nullptr;
        QVStreamReadBlockCopy(s, &block);
        Release(block);
        break;
      }
      case 3: {
        CFStringRef text = nullptr;
        QVStreamReadUnicodeStringWithLenCopy(s, &text);
        Release(text);
        break;
      }
      case 4: {
        CFPropertyListRef list = nullptr;
        QVStreamReadPropertyListCopy(s, kCFPropertyListMutableContainersAndLeaves, &list);
        Release(list);
        break;
      }
      case 5: {
        // Starting at zero keeps the count defined when the read fails near the end of the input.
        uint32_t count = 0;
        QVStreamReadUInt32(s, &count);
        CFMutableDataRef copy = nullptr;
        QVStreamReadDataCopy(s, count, &copy);
        Release(copy);
        break;
      }
      case 6: {
        uint32_t offset = 0, length = 0;
        QVStreamReadUInt32(s, &offset);
        QVStreamReadUInt32(s, &length);
        QVStreamRef sub = nullptr;
        if (QVStreamCreateSubStream(s, offset, length, &sub) == 0) {
          int16_t v;
          QVStreamReadInt16(sub, &v);
          QVStreamRelease(sub);
        }
        break;
      }
      case 7: {
        uint16_t skip = 0;
        QVStreamReadUInt16(s, &skip);
        QVStreamSkip(s, skip);
        break;
      }
      default: {
        float f;
        QVStreamReadFloat32(s, &f);
        break;
      }
    }
  }
  QVStreamRelease(s);
  CFRelease(bytes);
  return 0;
}
