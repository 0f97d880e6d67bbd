/* The engine's linear image description: the bytes a linear image info's proxy data holds,
   written and read only here so that every writer and the decoder agree on one layout. */
#ifndef QVLUMORA_QVLUMORALINEARBLOB_H
#define QVLUMORA_QVLUMORALINEARBLOB_H

#ifdef __cplusplus

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

/* Layout, big-endian like the layered files that carry it (60 bytes):
     0  "QVLI"
     4  u32 version, 1
     8  9 x f32 matrix, row by row: camera RGB -> linear ProPhoto RGB
    44  3 x f32 white-balance gains, applied to the camera channels before the matrix
    56  u32 bit depth of the camera samples (1 to 16): their full scale is 2^depth - 1
   Longer data is refused, as is any other version. */
struct QVLumoraLinearBlob {
  float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  float gains[3] = {1, 1, 1};
  uint32_t bitDepth = 16;
};

constexpr size_t kQVLumoraLinearBlobSize = 60;
constexpr uint32_t kQVLumoraLinearBlobVersion = 1;

inline std::vector<uint8_t> QVLumoraLinearBlobEncode(const QVLumoraLinearBlob& blob) {
  std::vector<uint8_t> bytes;
  bytes.reserve(kQVLumoraLinearBlobSize);
  auto put32 = [&](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
  };
  auto putFloat = [&](float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    put32(v);
  };
  bytes.insert(bytes.end(), {'Q', 'V', 'L', 'I'});
  put32(kQVLumoraLinearBlobVersion);
  for (float f : blob.matrix) putFloat(f);
  for (float f : blob.gains) putFloat(f);
  put32(blob.bitDepth);
  return bytes;
}

/* False for a wrong size, signature or version, a bit depth outside 1 to 16, or a number
   that is not finite; *out is then unchanged. */
inline bool QVLumoraLinearBlobDecode(const uint8_t* bytes, size_t size, QVLumoraLinearBlob* out) {
  if (!bytes || !out || size != kQVLumoraLinearBlobSize || std::memcmp(bytes, "QVLI", 4) != 0) return false;
  auto get32 = [&](size_t offset) {
    return uint32_t(bytes[offset]) << 24 | uint32_t(bytes[offset + 1]) << 16 | uint32_t(bytes[offset + 2]) << 8 |
           uint32_t(bytes[offset + 3]);
  };
  auto getFloat = [&](size_t offset) {
    uint32_t v = get32(offset);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  };
  if (get32(4) != kQVLumoraLinearBlobVersion) return false;
  QVLumoraLinearBlob blob;
  for (size_t i = 0; i < 9; ++i) blob.matrix[i] = getFloat(8 + 4 * i);
  for (size_t i = 0; i < 3; ++i) blob.gains[i] = getFloat(44 + 4 * i);
  blob.bitDepth = get32(56);
  if (blob.bitDepth < 1 || blob.bitDepth > 16) return false;
  for (float f : blob.matrix)
    if (!std::isfinite(f)) return false;
  for (float f : blob.gains)
    if (!std::isfinite(f)) return false;
  *out = blob;
  return true;
}

#endif

#endif
