// Text decoding and encoding of TIFF string values and EXIF user comments: UTF-8 checks,
// UTF-16 in either byte order, EUC-JP, and the character-code prefix of comments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tifftext {

// UTF-8 text of a TIFF string value: a leading byte-order mark is dropped and the text ends at
// its first NUL (padding NULs are not text); none when those bytes are not valid UTF-8.
std::optional<std::string> DecodeString(const uint8_t* bytes, size_t size);
// UTF-16 code units in the given byte order, up to the first U+0000; none when malformed.
std::optional<std::string> DecodeUTF16(const uint8_t* bytes, size_t size, bool bigEndian);
// The text of an EXIF user comment (character code and text), or none.
std::optional<std::string> DecodeUserComment(const uint8_t* bytes, size_t size, bool bigEndian);
// The bytes of a user comment: "ASCII" with the text when it is all ASCII, else "UNICODE"
// with UTF-16 in the byte order; none when the text is not valid UTF-8.
std::optional<std::vector<uint8_t>> EncodeUserComment(const std::string& text, bool bigEndian);

}  // namespace tifftext
