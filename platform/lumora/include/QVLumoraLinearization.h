/* The 36-byte linearisation area of a DNG metadata record: which tone curve a rendered image
   was encoded with, so that the DNG writer can store the table that undoes it. */
#ifndef QVLUMORA_QVLUMORALINEARIZATION_H
#define QVLUMORA_QVLUMORALINEARIZATION_H

#ifdef __cplusplus

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

/* Layout, in memory order (the area never leaves the process):
     0  "QVLT"
     4  u32 version, 1
     8  u32 curve (below)
    12  u32 direction: 0 the samples are encoded, 1 they are camera-linear data
    16  u32 bit depth of the encoded samples, 1 to 16
    20  16 bytes, zero */
struct QVLumoraLinearization {
  char signature[4];
  uint32_t version;
  uint32_t curve;
  uint32_t direction;
  uint32_t depth;
  uint8_t reserved[16];
};
static_assert(sizeof(QVLumoraLinearization) == 36, "the record's area is 36 bytes");

enum : uint32_t {
  kQVLumoraCurveSRGB = 1,     /* the sRGB curve */
  kQVLumoraCurveGamma563 = 2, /* gamma 563/256, Adobe RGB (1998) */
  kQVLumoraCurveGamma18 = 3,  /* gamma 1.8, ProPhoto */
  kQVLumoraCurveGamma22 = 4   /* gamma 2.2, ProPhoto 2.2 */
};

/* False for a wrong signature, version, curve or depth; *out is then unchanged. */
inline bool QVLumoraLinearizationRead(const void* area, QVLumoraLinearization* out) {
  QVLumoraLinearization a;
  std::memcpy(&a, area, sizeof a);
  if (std::memcmp(a.signature, "QVLT", 4) != 0 || a.version != 1) return false;
  if (a.curve < kQVLumoraCurveSRGB || a.curve > kQVLumoraCurveGamma22 || a.depth < 1 || a.depth > 16) return false;
  *out = a;
  return true;
}

/* An encoded value in [0, 1] made linear. */
inline double QVLumoraLinearizationToLinear(uint32_t curve, double v) {
  switch (curve) {
    case kQVLumoraCurveSRGB:
      return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    case kQVLumoraCurveGamma563:
      return std::pow(v, 563.0 / 256.0);
    case kQVLumoraCurveGamma18:
      return std::pow(v, 1.8);
    default:
      return std::pow(v, 2.2);
  }
}

/* The table that makes the area's encoded samples linear: 2^depth entries over 0 to 65535. */
inline std::vector<uint16_t> QVLumoraLinearizationTable(const QVLumoraLinearization& a) {
  const size_t count = size_t{1} << a.depth;
  std::vector<uint16_t> table(count);
  for (size_t i = 0; i < count; ++i)
    table[i] = static_cast<uint16_t>(
        std::lround(65535.0 * QVLumoraLinearizationToLinear(a.curve, count > 1 ? double(i) / double(count - 1) : 0.0)));
  return table;
}

#endif

#endif
