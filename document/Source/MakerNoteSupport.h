// Shared helpers of the maker-note decoders: byte blocks read by length within the stream,
// little-endian words taken only when a block holds them, and text comparisons.
#pragma once

#include <CoreFoundation/CFString.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QVStream.h"
#include "TiffIFDEntry.h"

namespace makernote {

// The bytes of a binary entry (position and size as read), checked against the stream's
// length before anything is allocated: 0 with the bytes; 0 with none when the entry holds no
// binary value (*outHasValue false); 1029 when the block leaves the stream; stream errors.
int ReadBlock(QVStreamRef stream, const TiffIFDEntry* entry, std::vector<uint8_t>* outBytes,
              bool* outHasValue = nullptr);
// `size` bytes at `position`, checked the same way.
int ReadBytesAt(QVStreamRef stream, uint64_t position, uint64_t size, std::vector<uint8_t>* outBytes);

// The 16-bit little-endian word `index` (counted from 0) or the byte at `offset`: false when
// the block is too short to hold it.
bool WordLE(const std::vector<uint8_t>& block, size_t index, uint16_t* out);
bool ByteAt(const std::vector<uint8_t>& block, size_t offset, uint8_t* out);
bool Word16At(const std::vector<uint8_t>& block, size_t offset, uint16_t* out);  // little-endian

// Whether `text` contains `part`, compared without regard to (ASCII) case.
bool ContainsNoCase(const std::string& text, const char* part);
bool EqualsNoCase(const std::string& text, const char* other);

// UTF-8 of a string (empty for none), and a new string of UTF-8 text (null for empty text).
std::string Utf8(CFStringRef text);
CFStringRef CreateString(const std::string& text);

}  // namespace makernote
