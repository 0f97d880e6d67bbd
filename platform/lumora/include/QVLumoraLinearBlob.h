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

/* Layout, big-endian like the layered files that carry it ("oLii" proxy data).
   Version 1, 60 bytes:
     0  "QVLI"
     4  u32 version, 1
     8  9 x f32 matrix, row by row: camera RGB -> linear ProPhoto RGB
    44  3 x f32 white-balance gains, applied to the camera channels before the matrix
    56  u32 bit depth of the camera samples (1 to 16): their full scale is 2^depth - 1
   Version 2, 284 bytes: the same first 60 bytes with version 2, then what a camera-linear
   DNG's colour record holds beside colour matrix 1 and the neutral values, so that the file
   saved again keeps it:
    60  u32 calibration illuminant 1, an EXIF light-source code (0 to 255)
    64  u32 calibration illuminant 2, the same (0: none)
    68  5 x 9 x f32 colour matrix 2, camera calibrations 1 and 2, forward matrices 1 and 2,
        each row by row (the identity where the file has none)
   248  the private calibration values, in the camera record's order:
        u32 calibration, u32 calibration version, f32 brightness bias, f32 EV bias,
        f32 shadow bias, u32 corrected white balance, f32 red, green and blue coefficients
   A version 1 description stands for illuminant D50 (23), no second illuminant, identity
   matrices and zero private values; the encoder writes version 1 whenever the fields hold
   exactly these, so descriptions without camera data stay readable by builds that know only
   version 1. Any other size for the version, any other version, a bit depth outside 1 to 16,
   an illuminant above 255 or a number that is not finite is refused.

   A build that knows only version 1 refuses a version 2 description with 1006 and drops
   nothing: its layered-file reader keeps the "oLii" bytes untouched with the layer (they are
   decoded only to render), so a renderer-data read keeps the layer and a save writes the
   bytes back unchanged; rendering such a layer, a pixel read of the file and a DNG save of
   the layer fail with 1006 before anything is drawn or written. */
struct QVLumoraLinearCalibration {
  uint32_t calibration = 0;
  uint32_t version = 0;
  float brightnessBias = 0;
  float evBias = 0;
  float shadowBias = 0;
  uint32_t correctedWhiteBalance = 0;
  float coefficients[3] = {0, 0, 0}; /* red, green, blue */
};

/* What the decoder renders from. */
struct QVLumoraLinearBlob {
  float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  float gains[3] = {1, 1, 1};
  uint32_t bitDepth = 16;
};

/* What the description carries for a DNG save from version 2 on; its defaults are what a
   version 1 description stands for. */
struct QVLumoraLinearCamera {
  uint32_t illuminants[2] = {23, 0};
  float matrices[5][9] = {{1, 0, 0, 0, 1, 0, 0, 0, 1},
                          {1, 0, 0, 0, 1, 0, 0, 0, 1},
                          {1, 0, 0, 0, 1, 0, 0, 0, 1},
                          {1, 0, 0, 0, 1, 0, 0, 0, 1},
                          {1, 0, 0, 0, 1, 0, 0, 0, 1}};
  QVLumoraLinearCalibration calibration;
};

constexpr size_t kQVLumoraLinearBlobSize = 60;
constexpr size_t kQVLumoraLinearBlobSize2 = 284;
constexpr uint32_t kQVLumoraLinearBlobVersion = 1;
constexpr uint32_t kQVLumoraLinearBlobVersion2 = 2;
constexpr uint32_t kQVLumoraIlluminantMax = 255;

/* Whether the camera fields hold what a version 1 description stands for. */
inline bool QVLumoraLinearCameraIsPlain(const QVLumoraLinearCamera& camera) {
  const QVLumoraLinearCamera plain;
  return std::memcmp(camera.illuminants, plain.illuminants, sizeof plain.illuminants) == 0 &&
         std::memcmp(camera.matrices, plain.matrices, sizeof plain.matrices) == 0 &&
         std::memcmp(&camera.calibration, &plain.calibration, sizeof plain.calibration) == 0;
}

inline std::vector<uint8_t> QVLumoraLinearBlobEncode(const QVLumoraLinearBlob& blob,
                                                     const QVLumoraLinearCamera& camera = {}) {
  const bool first = QVLumoraLinearCameraIsPlain(camera);
  std::vector<uint8_t> bytes;
  bytes.reserve(first ? kQVLumoraLinearBlobSize : kQVLumoraLinearBlobSize2);
  auto put32 = [&](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
  };
  auto putFloat = [&](float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    put32(v);
  };
  bytes.insert(bytes.end(), {'Q', 'V', 'L', 'I'});
  put32(first ? kQVLumoraLinearBlobVersion : kQVLumoraLinearBlobVersion2);
  for (float f : blob.matrix) putFloat(f);
  for (float f : blob.gains) putFloat(f);
  put32(blob.bitDepth);
  if (first) return bytes;
  for (uint32_t illuminant : camera.illuminants) put32(illuminant);
  for (const auto& m : camera.matrices)
    for (float f : m) putFloat(f);
  const QVLumoraLinearCalibration& c = camera.calibration;
  put32(c.calibration);
  put32(c.version);
  for (float f : {c.brightnessBias, c.evBias, c.shadowBias}) putFloat(f);
  put32(c.correctedWhiteBalance);
  for (float f : c.coefficients) putFloat(f);
  return bytes;
}

/* False for a malformed description (above); *out and *camera are then unchanged. The camera
   fields go to *camera when one is given (a version 1 description gives its defaults). */
inline bool QVLumoraLinearBlobDecode(const uint8_t* bytes, size_t size, QVLumoraLinearBlob* out,
                                     QVLumoraLinearCamera* camera = nullptr) {
  if (!bytes || !out || size < 8 || std::memcmp(bytes, "QVLI", 4) != 0) return false;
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
  const uint32_t version = get32(4);
  if (!(version == kQVLumoraLinearBlobVersion && size == kQVLumoraLinearBlobSize) &&
      !(version == kQVLumoraLinearBlobVersion2 && size == kQVLumoraLinearBlobSize2))
    return false;
  QVLumoraLinearBlob blob;
  for (size_t i = 0; i < 9; ++i) blob.matrix[i] = getFloat(8 + 4 * i);
  for (size_t i = 0; i < 3; ++i) blob.gains[i] = getFloat(44 + 4 * i);
  blob.bitDepth = get32(56);
  if (blob.bitDepth < 1 || blob.bitDepth > 16) return false;
  for (float f : blob.matrix)
    if (!std::isfinite(f)) return false;
  for (float f : blob.gains)
    if (!std::isfinite(f)) return false;
  QVLumoraLinearCamera extra;
  if (version == kQVLumoraLinearBlobVersion2) {
    for (size_t i = 0; i < 2; ++i) {
      extra.illuminants[i] = get32(60 + 4 * i);
      if (extra.illuminants[i] > kQVLumoraIlluminantMax) return false;
    }
    for (size_t m = 0; m < 5; ++m)
      for (size_t i = 0; i < 9; ++i) extra.matrices[m][i] = getFloat(68 + 36 * m + 4 * i);
    QVLumoraLinearCalibration& c = extra.calibration;
    c.calibration = get32(248);
    c.version = get32(252);
    c.brightnessBias = getFloat(256);
    c.evBias = getFloat(260);
    c.shadowBias = getFloat(264);
    c.correctedWhiteBalance = get32(268);
    for (size_t i = 0; i < 3; ++i) c.coefficients[i] = getFloat(272 + 4 * i);
    for (const auto& m : extra.matrices)
      for (float f : m)
        if (!std::isfinite(f)) return false;
    for (float f : {c.brightnessBias, c.evBias, c.shadowBias, c.coefficients[0], c.coefficients[1], c.coefficients[2]})
      if (!std::isfinite(f)) return false;
  }
  *out = blob;
  if (camera) *camera = extra;
  return true;
}

#endif

#endif
