// A file's XMP packet replaced without touching its other bytes: a TIFF gets a new first
// directory naming the packet, a layered document a new image-resources section.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace XmpPacketSplice {

using Bytes = std::vector<uint8_t>;

// A piece of the new file: the source's bytes [from, to), or, when to is 0, the owned bytes.
struct Piece {
  size_t from = 0;
  size_t to = 0;
  Bytes owned;
};

// The new file is the pieces in order; packet is the XMP the file held (empty for none).
struct Plan {
  std::vector<Piece> pieces;
  Bytes oldPacket;
};

// Each answers 0 and the plan (when packet is empty, only oldPacket is filled), 1025 for a
// kind of file not taken (a BigTIFF), or 1083 for a file whose counts or offsets do not fit
// in it: a damaged file is refused before anything is written.
int PlanTiff(const Bytes& file, const Bytes& packet, Plan* out);
int PlanPsd(const Bytes& file, const Bytes& packet, Plan* out);

// The pieces' bytes (for tests and small files).
Bytes Join(const Bytes& file, const Plan& plan);

}  // namespace XmpPacketSplice
