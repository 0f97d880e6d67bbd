// PackBits packing and unpacking of one row.
#include "PackBits.h"

#include <cstring>

// Packs a row greedily into repeat and literal packets, and unpacks it by copying or filling one
// packet at a time. Both keep separate input and output offsets and no state between calls, so
// rows are independent.
size_t QVUtilsRLECompress(const uint8_t* source, uint8_t* destination, size_t count) {
  size_t in = 0, out = 0;
  while (in < count) {
    if (in + 1 < count && source[in] == source[in + 1]) {
      size_t run = 2;
      while (in + run < count && run < 128 && source[in + run] == source[in]) ++run;
      // A run of 3 gives header 254, which unpacking turns back into 257 - 254 = 3.
      destination[out++] = static_cast<uint8_t>(257 - run);  // signed 1 - run
      destination[out++] = source[in];
      in += run;
      continue;
    }
    size_t start = in;
    while (in < count && in - start < 128) {
      // A pair inside a literal stays there, since a repeat packet of its own would save nothing.
      if (in + 2 < count && source[in] == source[in + 1] && source[in + 1] == source[in + 2]) break;
      ++in;
    }
    size_t literal = in - start;
    destination[out++] = static_cast<uint8_t>(literal - 1);
    std::memcpy(destination + out, source + start, literal);
    out += literal;
  }
  return out;
}

size_t QVUtilsRLEDecompress(const uint8_t* packed, size_t packedLength, uint8_t* destination, size_t destinationSize) {
  size_t in = 0, out = 0;
  while (in < packedLength) {
    uint8_t header = packed[in];
    if (header == 128) {
      ++in;
      continue;
    }
    if (header < 128) {
      size_t n = size_t(header) + 1;
      // Both checks subtract from what remains, so they cannot overflow, and a packet that does
      // not fit is dropped whole.
      if (packedLength - in - 1 < n || destinationSize - out < n) break;
      std::memcpy(destination + out, packed + in + 1, n);
      in += 1 + n;
      out += n;
    } else {
      size_t n = 257 - size_t(header);
      if (packedLength - in < 2 || destinationSize - out < n) break;
      std::memset(destination + out, packed[in + 1], n);
      in += 2;
      out += n;
    }
  }
  return out;
}
