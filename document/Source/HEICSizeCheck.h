// Checks a HEIF container's coded pictures before anything is decoded: the picture size each HEVC
// parameter set announces (which the decoder allocates by) must fit the item's stored size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace heicsize {

// Reads `size` bytes at `offset` of the file into `buffer`; false when they are not all there.
using ReadAt = bool (*)(void* context, uint64_t offset, void* buffer, size_t size);

struct Source {
  ReadAt read = nullptr;
  void* context = nullptr;
  uint64_t length = 0;
};

// How far a parameter set's picture may pass the stored size on each side: the coded picture is
// whole coding blocks (at most 64 samples), cropped to the stored size by its conformance window.
constexpr uint32_t kCodingMargin = 64;

// pic_width_in_luma_samples and pic_height_in_luma_samples of one sequence parameter set NAL unit
// (its two-byte header first, emulation-prevention bytes as stored). False when the unit is not a
// parameter set, ends before the sizes, or holds values a decoder refuses.
bool ReadSpsSize(const uint8_t* nal, size_t size, uint32_t* width, uint32_t* height);

enum class Verdict {
  kFits,
  kOverPixelLimit,  // a stored size, or a picture or canvas without one, beyond the limit
  kMalformed,       // a picture or canvas larger than its stored size, or tables that cannot be read
};

struct Finding {
  Verdict verdict = Verdict::kFits;
  std::string why;  // for the log
};

// Walks every "meta" box of the file. Each item's stored size ("ispe") must be within the pixel
// limit; each HEVC-coded item's parameter sets (in its "hvcC" property and among the NAL units of
// its data) and each grid's or overlay's canvas must fit that stored size (or, without one, the
// limit). Malformed boxes, lengths, counts or offsets are refused; nothing is read past them.
Finding CheckCodedSizes(const Source& file, int64_t pixelLimit);

}  // namespace heicsize
