// Byte-level pieces of the layered-file layout on a big-endian stream: version-dependent
// values, Pascal and Unicode strings, rectangles, colour modes, compression and prediction.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstddef>
#include <cstdint>

#include "QVCoreTypes.h"
#include "QVLog.h"
#include "QVStream.h"

// A four-character code with the first character in the most significant byte.
constexpr uint32_t PSDKey(const char (&key)[5]) {
  return (uint32_t(uint8_t(key[0])) << 24) | (uint32_t(uint8_t(key[1])) << 16) | (uint32_t(uint8_t(key[2])) << 8) |
         uint32_t(uint8_t(key[3]));
}

// Limits of the layout: channels per layer or file, and the longest side of version 1 and 2.
inline constexpr int32_t kPSDMaxChannels = 56;
inline constexpr int64_t kPSDMaxSideV1 = 30000;
inline constexpr int64_t kPSDMaxSideV2 = 300000;
// The longest Unicode string read (UTF-16 units); a longer count is refused with 1003.
inline constexpr uint32_t kPSDMaxUnicodeUnits = 1024;

// Channel compression codes.
enum : int16_t {
  kPSDCompressionRaw = 0,
  kPSDCompressionRLE = 1,
  kPSDCompressionZip = 2,
  kPSDCompressionZipPrediction = 3,
  kPSDCompressionJPEG = 201,
  kPSDCompressionJPEG2000 = 202
};

// A layout error (-1) of a layered file, logged where it is found.
#define PSD_LAYOUT_ERROR (QVLogEvent(kQVResultGeneric, __FILE__, __LINE__), kQVResultGeneric)

// The bytes left from the stream's position to end (0 when the position lies beyond it).
uint64_t PSDBytesLeft(QVStreamRef stream, uint64_t end);

// A "PSD value": u32 in version 1, u64 in version 2.
int ReadPSDValue(QVStreamRef stream, int32_t version, uint64_t* value);
int WritePSDValue(QVStreamRef stream, int32_t version, uint64_t value);
constexpr int32_t GetPSDValueLength(int32_t version) { return version == 2 ? 8 : 4; }
// Writes the value at pos and goes back to where the stream was.
int UpdatePSDValue(QVStreamRef stream, int32_t version, uint64_t pos, uint64_t value);

// A row byte count of RLE data: u16 in version 1, u32 in version 2.
int ReadPSDRowByteCount(QVStreamRef stream, int32_t version, uint32_t* value);
int WritePSDRowByteCount(QVStreamRef stream, int32_t version, uint32_t value);
constexpr int32_t GetPSDRowByteCountLength(int32_t version) { return version == 2 ? 4 : 2; }

// Pascal string: length byte, text, zeros so that length byte and text are a multiple of the
// modulus (0: no padding). Text is ASCII; at most 255 bytes are written; a string that cannot
// be converted to ASCII is written empty.
int ReadPascalStringCopy(QVStreamRef stream, CFStringRef* outString, int32_t modulus);
int WritePascalString(QVStreamRef stream, CFStringRef string, int32_t modulus);

// Unicode string: u32 count of UTF-16 units, then the units; the padded form adds a zero unit
// for an odd count. Reading drops one trailing zero unit and refuses a count above 1024 with
// 1003, and one beyond the bytes left with 1006. Writing always uses the padded form.
int ReadUnicodeStringCopy(QVStreamRef stream, bool padded, CFStringRef* outString);
int WriteUnicodeString(QVStreamRef stream, CFStringRef string);

// Rectangle as x, y, width, height (four signed 32-bit values).
int ReadQVRect(QVStreamRef stream, _QVRect* rect);
int WriteQVRect(QVStreamRef stream, _QVRect rect);

// Colour mode of the header to the document's colour space type and back (grey 1, CMYK 4,
// Lab 9, everything else RGB 3).
int32_t PSDColorModeToQVColorSpace(int32_t mode);
int32_t QVColorSpaceToPSDColorMode(int32_t colorSpace);
// The colour planes of a colour space type (gray 1, RGB and Lab 3, CMYK 4; 0 for others).
int32_t PSDColorPlanes(int32_t colorSpace);

int ReadCompression(QVStreamRef stream, int16_t* code);

// Delta coding of each row of samplesPerRow samples (8 or 16 bits, 16-bit big-endian) for
// ZIP with prediction; sums and differences wrap around. byteSize covers whole rows.
void AddPrediction(uint8_t* data, size_t byteSize, size_t samplesPerRow, int32_t bitsPerSample);
void RemovePrediction(uint8_t* data, size_t byteSize, size_t samplesPerRow, int32_t bitsPerSample);
