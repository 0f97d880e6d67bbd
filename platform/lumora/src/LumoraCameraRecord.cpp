// Camera records of the DNG reader and writer and the engine's linear description: a colour
// matrix and neutral values one way, a camera-to-ProPhoto matrix and gains the other, and the
// linearisation area of rendered images.
#include <CoreFoundation/CFData.h>

#include <array>
#include <cmath>
#include <cstring>

#include "LumoraWork.h"
#include "QVLumora.h"
#include "QVLumoraLinearBlob.h"
#include "QVLumoraLinearization.h"
#include "QVLumoraMatrix3.h"

namespace {
using Matrix3 = QVLumoraMatrix3;

// The standard colour-space codes of rendered images.
constexpr uint32_t kSpaceSRGB = 0x73726762;        // 'srgb'
constexpr uint32_t kSpaceAdobeRGB = 0x31393938;    // '1998'
constexpr uint32_t kSpaceProPhoto = 0x70726f70;    // 'prop'
constexpr uint32_t kSpaceProPhoto22 = 0x70703232;  // 'pp22'
// Linear ProPhoto RGB to XYZ (D50).
constexpr Matrix3 kProPhotoToXYZ = {0.7976749, 0.1351917, 0.0313534, 0.2880402, 0.7118741,
                                    0.0000857, 0.0,       0.0,       0.8252100};

Matrix3 Multiply(const Matrix3& a, const Matrix3& b) { return QVLumoraMatrix3Multiply(a, b); }
bool Invert(const Matrix3& m, Matrix3* out) { return QVLumoraMatrix3Invert(m, out); }

Matrix3 Diagonal(double a, double b, double c) { return {a, 0, 0, 0, b, 0, 0, 0, c}; }

// The private calibration values sit in the record as the description's calibration fields do.
static_assert(sizeof(QVLumoraLinearCalibration) == sizeof(_QVLumoraCameraData::privateCalibration));
static_assert(sizeof(_QVLumoraCameraData::matrices[1]) == sizeof(QVLumoraLinearCamera::matrices[0]));

bool AllFinite(const float* values, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

// The record's colour data beside colour matrix 1 and the neutral values, into the description:
// an illuminant that is no light-source code becomes 0 (unknown), a matrix with a number that is
// not finite the identity (none), such a private value 0, so that a file's odd tag never stops a read.
void CarryCameraExtras(const _QVLumoraCameraData& record, QVLumoraLinearCamera* out) {
  const uint32_t illuminants[2] = {record.calibrationIlluminant1, record.calibrationIlluminant2};
  for (int i = 0; i < 2; ++i) out->illuminants[i] = illuminants[i] <= kQVLumoraIlluminantMax ? illuminants[i] : 0;
  for (int m = 0; m < 5; ++m)
    if (AllFinite(record.matrices[m + 1], 9))
      std::memcpy(out->matrices[m], record.matrices[m + 1], sizeof out->matrices[m]);
  QVLumoraLinearCalibration c;
  std::memcpy(&c, record.privateCalibration, sizeof c);
  for (float* f :
       {&c.brightnessBias, &c.evBias, &c.shadowBias, &c.coefficients[0], &c.coefficients[1], &c.coefficients[2]})
    if (!std::isfinite(*f)) *f = 0;
  out->calibration = c;
}

// The bits needed for a white level (16 for none).
uint32_t DepthOfWhite(uint32_t white) {
  if (white == 0) return 16;
  uint32_t depth = 1;
  while (depth < 16 && (uint32_t{1} << depth) - 1 < white) ++depth;
  return depth;
}
}  // namespace

extern "C" {

// The record's colour matrix 1 maps XYZ to camera values, whose neutral is the white: so
// camera-to-ProPhoto times the gains is XYZ-to-ProPhoto after the inverse of that matrix.
// The ProPhoto factor cancels out: a description made from a record gives back that record's
// colour matrix 1 whatever its illuminant, so the illuminant carried beside it (D50 for a
// version 1 description) stays the one the matrix was calibrated for, and the other matrices
// are carried unchanged.
int QVLumoraPopulateCameraData(QVLinearImageInfoRef info, _QVLumoraCameraData* record) {
  if (!info || !record) return kQVResultBadParam;
  CFDataRef bytes = QVLinearImageInfoGetProxyData(info);
  QVLumoraLinearBlob blob;
  QVLumoraLinearCamera camera;
  if (!bytes || CFDataGetLength(bytes) < 0 ||
      !QVLumoraLinearBlobDecode(CFDataGetBytePtr(bytes), static_cast<size_t>(CFDataGetLength(bytes)), &blob, &camera))
    return kQVResultInconsistent;
  for (float g : blob.gains)
    if (!(g > 0)) return kQVResultInconsistent;
  Matrix3 m, toXYZ, colour;
  for (int i = 0; i < 9; ++i) m[i] = blob.matrix[i];
  toXYZ = Multiply(Multiply(kProPhotoToXYZ, m), Diagonal(blob.gains[0], blob.gains[1], blob.gains[2]));
  if (!Invert(toXYZ, &colour)) return kQVResultInconsistent;
  for (int i = 0; i < 9; ++i) record->matrices[0][i] = static_cast<float>(colour[i]);
  for (int c = 0; c < 3; ++c) record->neutral[c] = 1.0f / blob.gains[c];
  record->neutralCount = 3;
  record->calibrationIlluminant1 = camera.illuminants[0];
  record->calibrationIlluminant2 = camera.illuminants[1];
  for (int i = 0; i < 5; ++i) std::memcpy(record->matrices[i + 1], camera.matrices[i], sizeof camera.matrices[i]);
  std::memcpy(record->privateCalibration, &camera.calibration, sizeof camera.calibration);
  record->whiteLevel = (uint32_t{1} << blob.bitDepth) - 1;
  return 0;
}

int QVLumoraPopulateLinearImageInfo(const _QVLumoraCameraData* record, const _QVLumoraLensData*,
                                    QVLinearImageInfoRef info) {
  if (!record || !info) return kQVResultBadParam;
  if (record->neutralCount != 3) return kQVResultInconsistent;
  for (float n : record->neutral)
    if (!(n > 0) || !std::isfinite(n)) return kQVResultInconsistent;
  Matrix3 colour, toXYZ, xyzToProPhoto;
  for (int i = 0; i < 9; ++i) colour[i] = record->matrices[0][i];
  if (!Invert(colour, &toXYZ) || !Invert(kProPhotoToXYZ, &xyzToProPhoto)) return kQVResultInconsistent;
  const Matrix3 m =
      Multiply(Multiply(xyzToProPhoto, toXYZ), Diagonal(record->neutral[0], record->neutral[1], record->neutral[2]));
  QVLumoraLinearBlob blob;
  for (int i = 0; i < 9; ++i) {
    blob.matrix[i] = static_cast<float>(m[i]);
    if (!std::isfinite(blob.matrix[i])) return kQVResultInconsistent;
  }
  for (int c = 0; c < 3; ++c) blob.gains[c] = 1.0f / record->neutral[c];
  blob.bitDepth = DepthOfWhite(record->whiteLevel);
  QVLumoraLinearCamera camera;
  CarryCameraExtras(*record, &camera);
  const std::vector<uint8_t> bytes = QVLumoraLinearBlobEncode(blob, camera);
  CFDataRef data = CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()));
  if (!data) return kQVResultNotCreated;
  QVLinearImageInfoSetProxyData(info, data);
  CFRelease(data);
  return 0;
}

int QVLumoratCreateLinearizationTable(int32_t direction, uint32_t colorSpace, int32_t depth, void* area) {
  if (!area) return kQVResultBadParam;
  if (depth < 1 || depth > 16 || (direction != 0 && direction != 1)) return kQVResultBadParam;
  QVLumoraLinearization a{};
  std::memcpy(a.signature, "QVLT", 4);
  a.version = 1;
  switch (colorSpace) {
    case kSpaceSRGB:
      a.curve = kQVLumoraCurveSRGB;
      break;
    case kSpaceAdobeRGB:
      a.curve = kQVLumoraCurveGamma563;
      break;
    case kSpaceProPhoto:
      a.curve = kQVLumoraCurveGamma18;
      break;
    case kSpaceProPhoto22:
      a.curve = kQVLumoraCurveGamma22;
      break;
    default:
      return kQVResultUnsupported;
  }
  a.direction = static_cast<uint32_t>(direction);
  a.depth = static_cast<uint32_t>(depth);
  std::memcpy(area, &a, sizeof a);
  return 0;
}

}  // extern "C"
