// PackBits run-length coding: literal packets (control 0..127, n + 1 bytes follow)
// and repeat packets (control -1..-127, one byte repeated 1 - n times).
#include <cstring>

#include "QVLog.h"
#include "QVUtilsValues.h"

namespace {

constexpr int kMaxPacket = 128;

class PackBitsWriter {
 public:
  explicit PackBitsWriter(uint8_t* out) : fOut(out) {}

  void Literal(const uint8_t* bytes, int count) {
    *fOut++ = uint8_t(count - 1);
    std::memcpy(fOut, bytes, size_t(count));
    fOut += count;
    fWritten += count + 1;
  }

  void Repeat(uint8_t byte, int count) {
    *fOut++ = uint8_t(int8_t(1 - count));
    *fOut++ = byte;
    fWritten += 2;
  }

  int32_t Written() const { return fWritten; }

 private:
  uint8_t* fOut;
  int32_t fWritten = 0;
};

}  // namespace

extern "C" {

int32_t QVUtilsRLECompress(const void* source, void* destination, int32_t sourceLength) {
  if (sourceLength < 1) return 0;
  if (!source || !destination) {
    QV_LOG_EVENT(kQVResultBadParam);
    return 0;
  }
  const uint8_t* src = static_cast<const uint8_t*>(source);
  PackBitsWriter out(static_cast<uint8_t*>(destination));

  // Pending bytes: a literal stretch, possibly ending in a stretch of equal bytes
  // that starts at mark. When inRun is set the whole buffer is one run.
  uint8_t buffer[kMaxPacket + 1];
  int count = 1, mark = 0;
  bool inRun = false;
  buffer[0] = src[0];

  for (int32_t i = 1; i < sourceLength; ++i) {
    const uint8_t c = src[i], p = src[i - 1];
    if (inRun) {
      if (c != p || count + 1 > kMaxPacket) {
        out.Repeat(p, count);
        buffer[0] = c;
        count = 1;
        mark = 0;
        inRun = false;
      } else {
        buffer[count++] = c;
      }
      continue;
    }
    if (count == kMaxPacket) {
      out.Literal(buffer, count);
      buffer[0] = c;
      count = 1;
      mark = 0;
      continue;
    }
    buffer[count++] = c;
    if (c != p) {
      mark = count - 1;
      continue;
    }
    const int equal = count - mark;
    if (equal < 3) {
      // Two equal bytes at the start of the buffer already form a run; inside a
      // literal stretch a run needs three.
      if (mark == 0) inRun = true;
    } else {
      if (mark > 0) out.Literal(buffer, mark);
      std::memmove(buffer, buffer + mark, size_t(equal));
      count = equal;
      mark = 0;
      inRun = true;
    }
  }
  if (inRun)
    out.Repeat(buffer[0], count);
  else
    out.Literal(buffer, count);
  return out.Written();
}

void QVUtilsRLEDecompress(const void* source, int32_t sourceLength, void* destination, int32_t destinationSize) {
  if (sourceLength <= 0 || destinationSize <= 0) return;
  if (!source || !destination) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  const uint8_t* src = static_cast<const uint8_t*>(source);
  uint8_t* dst = static_cast<uint8_t*>(destination);
  int64_t in = 0, written = 0;
  while (in < sourceLength) {
    const int8_t n = int8_t(src[in]);
    if (n == -128) {  // no data
      ++in;
      continue;
    }
    if (n >= 0) {
      const int64_t length = int64_t(n) + 1;
      if (in + 1 + length > sourceLength || written + length > destinationSize) return;
      std::memcpy(dst + written, src + in + 1, size_t(length));
      in += 1 + length;
      written += length;
    } else {
      const int64_t length = 1 - int64_t(n);
      if (in + 2 > sourceLength || written + length > destinationSize) return;
      std::memset(dst + written, src[in + 1], size_t(length));
      in += 2;
      written += length;
    }
  }
}

}  // extern "C"
