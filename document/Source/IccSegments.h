// ICC profiles in JPEG files: the APP2 "ICC_PROFILE" pieces joined by their sequence numbers,
// and a profile cut into the pieces a writer stores, each one segment's payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace IccSegments {

// "ICC_PROFILE", its zero byte, then the sequence number and the count: 14 bytes before a piece.
inline constexpr size_t kHeaderLength = 14;
// A piece holds at most 65501 - 11 (the name's length) bytes.
inline constexpr size_t kMaxPieceLength = 65501 - 11;

// True when an APP2 payload is named "ICC_PROFILE" and holds its sequence number and count.
bool IsIccPayload(std::span<const uint8_t> payload);

// Joins the payloads of the APP2 "ICC_PROFILE" segments (other payloads are skipped). The
// pieces must carry one count and the sequence numbers 1..count once each, in any order;
// they are joined by sequence number. 0 with the profile (empty when there is no piece), or
// 1027 with nothing when the pieces do not fit together.
int Join(const std::vector<std::span<const uint8_t>>& payloads, std::vector<uint8_t>* outProfile);

// The payloads of the segments that store the profile: name, zero byte, sequence number from
// 1, count, piece. None for an empty profile; 1039 when it needs more than 255 pieces.
int Split(std::span<const uint8_t> profile, std::vector<std::vector<uint8_t>>* outPayloads);

}  // namespace IccSegments
