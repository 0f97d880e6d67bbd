// Version-dependent values, strings, rectangles, colour modes and prediction of the
// layered-file layout.
#include "PSDSupport.h"

#include <algorithm>
#include <vector>

#include "QVLog.h"

// Reads and writes the small pieces of the layout on a stream, in read and write pairs that must
// be given the same version or modulus to match. Nothing is kept between calls except the stream's
// position, which reads and writes move forward and UpdatePSDValue puts back. Results are codes
// with 0 for success. The prediction functions use no stream and work in place on rows in memory.
// PSDBytesLeft answers 0 also when the position cannot be read, so a failure looks like a used-up
// range.
uint64_t PSDBytesLeft(QVStreamRef stream, uint64_t end) {
  uint64_t pos = 0;
  if (QVStreamGetPos(stream, &pos) || pos >= end) return 0;
  return end - pos;
}

int ReadPSDValue(QVStreamRef stream, int32_t version, uint64_t* value) {
  if (version == 2) return QVStreamReadUInt64(stream, value);
  // The 4-byte form is read into a local and widened, so *value keeps its old content when the
  // read fails.
  uint32_t small = 0;
  int err = QVStreamReadUInt32(stream, &small);
  if (err == 0) *value = small;
  return err;
}

int WritePSDValue(QVStreamRef stream, int32_t version, uint64_t value) {
  if (version == 2) return QVStreamWriteUInt64(stream, value);
  // A value above 4294967295 has no 4-byte form; refusing it before anything is written keeps a
  // truncated length out of the file.
  if (value > UINT32_MAX) return kQVResultInconsistent;
  return QVStreamWriteUInt32(stream, uint32_t(value));
}

int UpdatePSDValue(QVStreamRef stream, int32_t version, uint64_t pos, uint64_t value) {
  uint64_t here = 0;
  int err = QVStreamGetPos(stream, &here);
  if (err == 0) err = QVStreamSetPos(stream, pos);
  if (err == 0) err = WritePSDValue(stream, version, value);
  // The way back is tried even after a failed write, so the caller can go on from its old
  // position; the earlier error is the one answered.
  int back = QVStreamSetPos(stream, here);
  return err ? err : back;
}

int ReadPSDRowByteCount(QVStreamRef stream, int32_t version, uint32_t* value) {
  if (version == 2) return QVStreamReadUInt32(stream, value);
  uint16_t small = 0;
  int err = QVStreamReadUInt16(stream, &small);
  if (err == 0) *value = small;
  return err;
}

int WritePSDRowByteCount(QVStreamRef stream, int32_t version, uint32_t value) {
  if (version == 2) return QVStreamWriteUInt32(stream, value);
  // The 2-byte form ends at 65535, so a longer packed row is refused rather than cut.
  if (value > UINT16_MAX) return kQVResultInconsistent;
  return QVStreamWriteUInt16(stream, uint16_t(value));
}

int ReadPascalStringCopy(QVStreamRef stream, CFStringRef* outString, int32_t modulus) {
  *outString = nullptr;
  uint8_t length = 0;
  uint64_t got = 0;
  int err = QVStreamRead(stream, &length, 1, &got);
  // A read that delivers fewer bytes than asked counts as a failure even when its code is 0.
  if (err == 0 && got != 1) err = -1;
  if (err) return err;
  char text[256];
  if (length > 0) {
    err = QVStreamRead(stream, text, length, &got);
    if (err == 0 && got != length) err = -1;
    if (err) return err;
  }
  if (modulus > 0) {
    uint64_t used = uint64_t(length) + 1;
    // The length byte counts towards the padding: 5 characters with modulus 4 use 6 bytes, so pad
    // is (4 - 2) % 4 = 2. The outer remainder gives 0 instead of a whole modulus when the text
    // already ends on the boundary.
    uint64_t pad = (modulus - used % modulus) % modulus;
    if (pad && (err = QVStreamSkip(stream, pad))) return err;
  }
  // Latin-1 takes any byte; the text is meant to be ASCII.
  *outString = CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(text), length,
                                       kCFStringEncodingISOLatin1, false);
  return *outString ? 0 : kQVResultNoMemory;
}

int WritePascalString(QVStreamRef stream, CFStringRef string, int32_t modulus) {
  char text[256] = {};
  uint8_t length = 0;
  if (string) {
    // Longer names are cut at 255 characters; a name that is not ASCII is written empty.
    CFIndex count = std::min<CFIndex>(CFStringGetLength(string), 255);
    CFIndex used = 0;
    CFIndex converted = CFStringGetBytes(string, CFRangeMake(0, count), kCFStringEncodingASCII, 0, false,
                                         reinterpret_cast<UInt8*>(text), 255, &used);
    // With a loss byte of 0 the conversion stops at the first character that has no ASCII form;
    // converted then falls short of count and length stays 0.
    if (converted == count) length = uint8_t(used);
  }
  int err = QVStreamWrite(stream, &length, 1);
  if (err == 0 && length) err = QVStreamWrite(stream, text, length);
  if (err == 0 && modulus > 0) {
    uint64_t used = uint64_t(length) + 1;
    uint64_t pad = (modulus - used % modulus) % modulus;
    if (pad) err = QVStreamWritePad(stream, pad);
  }
  return err;
}

int ReadUnicodeStringCopy(QVStreamRef stream, bool padded, CFStringRef* outString) {
  *outString = nullptr;
  uint32_t count = 0;
  int err = QVStreamReadUInt32(stream, &count);
  if (err) return err;
  if (count > kPSDMaxUnicodeUnits) return 1003;
  uint64_t pos = 0, length = 0;
  if ((err = QVStreamGetPos(stream, &pos)) || (err = QVStreamGetLength(stream, &length))) return err;
  // Testing pos first keeps length - pos from wrapping, and the 64-bit product cannot overflow.
  // The buffer is allocated after both limits have passed.
  if (pos > length || uint64_t(count) * 2 > length - pos) return kQVResultGeneric;
  std::vector<UniChar> units(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t unit = 0;
    if ((err = QVStreamReadUInt16(stream, &unit))) return err;
    units[i] = unit;
  }
  uint32_t kept = count;
  if (kept > 0 && units[kept - 1] == 0) --kept;
  // Three counted units with no trailing zero are followed by an uncounted pad unit, skipped here.
  // Four counted units ending in zero also keep three, but their pad has already been read.
  if (padded && (kept & 1)) {
    // The padded form ends on a 4-byte boundary: skip the pad unit when it was not counted.
    if (kept == count && (err = QVStreamSkip(stream, 2))) return err;
  }
  *outString = CFStringCreateWithCharacters(kCFAllocatorDefault, units.data(), kept);
  return *outString ? 0 : kQVResultNoMemory;
}

int WriteUnicodeString(QVStreamRef stream, CFStringRef string) {
  CFIndex count = string ? CFStringGetLength(string) : 0;
  if (count > CFIndex(UINT32_MAX / 2)) return kQVResultInconsistent;
  // The extra unit keeps the buffer from being empty for a null or empty string, which is written
  // as a bare count of 0.
  std::vector<UniChar> units(size_t(count) + 1, 0);
  if (count) CFStringGetCharacters(string, CFRangeMake(0, count), units.data());
  int err = QVStreamWriteUInt32(stream, uint32_t(count));
  for (CFIndex i = 0; err == 0 && i < count; ++i) err = QVStreamWriteUInt16(stream, units[size_t(i)]);
  // The pad unit is not part of the count written above: 3 units give 4 + 6 + 2 = 12 bytes. Such a
  // string has to be read back with padded set, or the stream stops 2 bytes early.
  if (err == 0 && (count & 1)) err = QVStreamWriteUInt16(stream, 0);
  return err;
}

int ReadQVRect(QVStreamRef stream, _QVRect* rect) {
  // The four values are collected first, so *rect is untouched when one of them cannot be read.
  // Cancelling is passed on without a log entry.
  int32_t v[4] = {};
  int err = 0;
  for (int32_t& value : v)
    if ((err = QVStreamReadInt32(stream, &value))) break;
  if (err) {
    if (err != kQVResultCancelled) QV_LOG_EVENT(err);
    return err;
  }
  *rect = {v[0], v[1], v[2], v[3]};
  return 0;
}

int WriteQVRect(QVStreamRef stream, _QVRect rect) {
  // All four writes are attempted, and the combined code is 0 only if each of them answered 0.
  int err = QVStreamWriteInt32(stream, rect.x);
  err |= QVStreamWriteInt32(stream, rect.y);
  err |= QVStreamWriteInt32(stream, rect.width);
  err |= QVStreamWriteInt32(stream, rect.height);
  if (err && err != kQVResultCancelled) QV_LOG_EVENT(err);
  return err;
}

int32_t PSDColorModeToQVColorSpace(int32_t mode) {
  // Indexed by the file's mode: 1, 3, 4 and 9 become 1, 2, 3 and 8, which
  // QVColorSpaceToPSDColorMode turns back into the same modes. Other modes do not survive the
  // round trip; mode 0 becomes 4 and is written as 3.
  static constexpr int32_t kTable[] = {4, 1, 5, 2, 3, 0, 0, 6, 7, 8};
  return mode >= 0 && mode <= 9 ? kTable[mode] : 0;
}

int32_t QVColorSpaceToPSDColorMode(int32_t colorSpace) {
  // Grey and Lab keep their own modes: written as RGB, a one- or two-plane file would be
  // one that no reader takes for what it is.
  switch (colorSpace) {
    case 1:
      return 1;
    case 3:
      return 4;
    case 8:
      return 9;
    default:
      return 3;
  }
}

int32_t PSDColorPlanes(int32_t colorSpace) {
  switch (colorSpace) {
    case 1:
      return 1;
    case 2:
    case 8:
      return 3;
    case 3:
      return 4;
    default:
      return 0;
  }
}

int ReadCompression(QVStreamRef stream, int16_t* code) { return QVStreamReadInt16(stream, code); }

namespace {

template <bool kAdd>
void Predict(uint8_t* data, size_t byteSize, size_t samplesPerRow, int32_t bitsPerSample) {
  // A row of no samples would make rowBytes 0, and the loop below would never advance.
  if (samplesPerRow == 0) return;
  size_t sampleBytes = bitsPerSample == 16 ? 2 : 1;
  size_t rowBytes = samplesPerRow * sampleBytes;
  for (size_t row = 0; row + rowBytes <= byteSize; row += rowBytes) {
    uint8_t* p = data + row;
    if (sampleBytes == 1) {
      if (kAdd) {
        // Differences are taken from right to left so that the left neighbour is still the
        // original sample: 10, 12, 11 becomes 10, 2, 255. The first sample stays as it is and
        // anchors the row.
        for (size_t i = samplesPerRow - 1; i > 0; --i) p[i] = uint8_t(p[i] - p[i - 1]);
      } else {
        // Sums run from left to right because each needs its left neighbour already restored: 10,
        // 2, 255 gives 10, 12, and then 267, which wraps to 11.
        for (size_t i = 1; i < samplesPerRow; ++i) p[i] = uint8_t(p[i] + p[i - 1]);
      }
    } else {
      // Samples are put together byte by byte, so the big-endian order holds on any machine and
      // the data needs no alignment.
      auto get = [p](size_t i) { return uint16_t((p[2 * i] << 8) | p[2 * i + 1]); };
      auto put = [p](size_t i, uint16_t v) {
        p[2 * i] = uint8_t(v >> 8);
        p[2 * i + 1] = uint8_t(v);
      };
      if (kAdd) {
        for (size_t i = samplesPerRow - 1; i > 0; --i) put(i, uint16_t(get(i) - get(i - 1)));
      } else {
        for (size_t i = 1; i < samplesPerRow; ++i) put(i, uint16_t(get(i) + get(i - 1)));
      }
    }
  }
}

}  // namespace

// The true form subtracts neighbours and the false form adds them up; the two undo each other when
// given the same row length and depth.
void AddPrediction(uint8_t* data, size_t byteSize, size_t samplesPerRow, int32_t bitsPerSample) {
  Predict<true>(data, byteSize, samplesPerRow, bitsPerSample);
}

void RemovePrediction(uint8_t* data, size_t byteSize, size_t samplesPerRow, int32_t bitsPerSample) {
  Predict<false>(data, byteSize, samplesPerRow, bitsPerSample);
}
