// Joining and cutting the APP2 pieces of an embedded ICC profile.
#include "IccSegments.h"
#include "DocResultCodes.h"

#include <cstring>

namespace IccSegments {
namespace {
constexpr char kName[] = "ICC_PROFILE";  // with its terminating zero: 12 bytes
constexpr int kNotParsed = 1027;
}  // namespace

// The size test comes first, so the comparison of 12 bytes, terminating zero included, and the
// later reads of bytes 12 and 13 stay inside the payload.
bool IsIccPayload(std::span<const uint8_t> payload) {
  return payload.size() >= kHeaderLength && std::memcmp(payload.data(), kName, sizeof kName) == 0;
}

int Join(const std::vector<std::span<const uint8_t>>& payloads, std::vector<uint8_t>* outProfile) {
  outProfile->clear();
  std::vector<std::span<const uint8_t>> pieces;  // by sequence number - 1
  int count = 0;
  size_t total = 0;
  for (std::span<const uint8_t> payload : payloads) {
    if (!IsIccPayload(payload)) continue;
    int sequence = payload[12], pieceCount = payload[13];
    if (count == 0) {
      if (pieceCount == 0) return kNotParsed;
      count = pieceCount;
      // The first ICC piece fixes the count, and with it one slot per sequence number; one byte
      // holds it, so there are at most 255 slots.
      pieces.assign(static_cast<size_t>(count), {});
    }
    if (pieceCount != count || sequence < 1 || sequence > count) return kNotParsed;
    std::span<const uint8_t>& slot = pieces[static_cast<size_t>(sequence - 1)];
    // A slot counts as filled by its pointer, not its size: a payload of exactly 14 bytes leaves
    // an empty piece with a non-null pointer, which still counts as present.
    if (slot.data()) return kNotParsed;  // the same sequence number twice
    slot = payload.subspan(kHeaderLength);
    total += slot.size();
  }
  if (count == 0) return 0;
  for (const auto& piece : pieces)
    if (!piece.data()) return kNotParsed;  // a piece is missing
  outProfile->reserve(total);
  for (const auto& piece : pieces) outProfile->insert(outProfile->end(), piece.begin(), piece.end());
  return 0;
}

int Split(std::span<const uint8_t> profile, std::vector<std::vector<uint8_t>>* outPayloads) {
  outPayloads->clear();
  if (profile.empty()) return 0;
  // Rounds up: 65490 bytes make one piece, 65491 make two.
  size_t count = (profile.size() + kMaxPieceLength - 1) / kMaxPieceLength;
  // Sequence number and count are stored in one byte each, so a larger count would be cut off by
  // the casts below.
  if (count > 255) return kTooLarge;
  for (size_t i = 0; i < count; ++i) {
    // Runs to the end of the profile first; the next line shortens all but a last piece that
    // already fits.
    std::span<const uint8_t> piece = profile.subspan(i * kMaxPieceLength);
    if (piece.size() > kMaxPieceLength) piece = piece.first(kMaxPieceLength);
    std::vector<uint8_t> payload(kName, kName + sizeof kName);
    payload.push_back(static_cast<uint8_t>(i + 1));
    payload.push_back(static_cast<uint8_t>(count));
    payload.insert(payload.end(), piece.begin(), piece.end());
    outPayloads->push_back(std::move(payload));
  }
  return 0;
}

}  // namespace IccSegments
