// The bounds the image readers put on what a file may make them do: the codec library's own
// working memory, the scans of a progressive JPEG, and how far compressed data can expand.
#pragma once

#include <cstdint>

// libjpeg's working memory beyond its row buffers (the coefficients of a progressive or
// multi-scan file, held whole): a file that needs more is refused with 1002. 1 GiB holds a
// progressive file of about 350 megapixels at 4:2:0 (175 at 4:4:4).
inline constexpr uint64_t kJpegLibraryMemoryLimit = uint64_t{1} << 30;

// The scans of one JPEG file the decoder reads; the rest of a file with more is dropped and the
// document is marked damaged. Real progressive files have 6 to about 20.
inline constexpr int kJpegMaxScans = 500;

// The most bytes one byte of compressed data can unpack to, by coding: deflate (PNG, TIFF ZIP)
// 258 bytes for two bits, PackBits 128 bytes for two, LZW at most 4096 bytes for a 9-bit code.
// A file whose compressed data could not reach its header's pixels even at these ratios is
// refused before any pixel is allocated.
inline constexpr uint64_t kDeflateMaxExpansion = 1032;
inline constexpr uint64_t kPackBitsMaxExpansion = 64;
inline constexpr uint64_t kLzwMaxExpansion = 4096;
