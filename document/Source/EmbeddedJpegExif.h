// The EXIF block inside an embedded JPEG (its first APP1 "Exif" segment) and the thumbnail that
// block names, found within the bytes given; used by the extractors of RAF and RW2 files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace jpegexif {

// The bytes at a JPEG's start that hold its APP1 segments (one segment is at most 64 KiB).
inline constexpr uint64_t kExifSearchBytes = uint64_t(128) << 10;

// Start and length of the TIFF structure of the first APP1 "Exif\0\0" segment before the image
// data; false when the JPEG has none or a segment runs past the bytes.
bool FindExifBlock(const uint8_t* jpeg, size_t length, size_t* outStart, size_t* outLength);
// Offset (from the block's start) and length of the JPEG thumbnail of IFD1 (tags 513 and 514);
// false when there is none or it does not lie inside the block.
bool FindExifThumbnail(const uint8_t* tiff, size_t length, uint64_t* outOffset, uint64_t* outLength);

}  // namespace jpegexif
