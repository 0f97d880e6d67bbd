// Camera records and the linear description: each direction undoes the other, the white level
// follows the depth, malformed input is refused; the linearisation area's curves and checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "LumoraTestImages.h"
#include "QVLumora.h"
#include "QVLumoraLinearization.h"

namespace lumorarecord {

// Converts camera records into linear image infos and back, and checks that what went in comes out
// again. QVLumoraPopulateLinearImageInfo writes a record into an info as proxy bytes, and
// QVLumoraPopulateCameraData reads a record out of such bytes; the tests chain the two, or decode
// the bytes directly to see what was stored. Refusals are checked by return code. The last test
// stands apart: it writes a linearisation area for a colour space, reads it back and compares the
// curve and its table.
struct InfoHolder {
  QVLinearImageInfoRef info;
  // A holder owns one reference and releases it even when an ASSERT leaves the test early. Build
  // it in place and don't copy it, since each copy would release the same reference.
  ~InfoHolder() { QVLinearImageInfoRelease(info); }
};

// Decodes the stored bytes of an info, and the camera part too when a target is given. It uses
// EXPECT because ASSERT can't be used in a function that returns a value, so after a failure the
// caller still gets a blob. The && keeps a null data reference away from the CFData calls.
QVLumoraLinearBlob Described(QVLinearImageInfoRef info, QVLumoraLinearCamera* camera = nullptr) {
  CFDataRef data = QVLinearImageInfoGetProxyData(info);
  QVLumoraLinearBlob blob;
  EXPECT_TRUE(data && QVLumoraLinearBlobDecode(CFDataGetBytePtr(data), size_t(CFDataGetLength(data)), &blob, camera));
  return blob;
}

TEST(LumoraCameraRecord, DescriptionAndRecordUndoEachOther) {
  QVLumoraLinearBlob blob;
  // Each row adds up to 1 (1.6 - 0.4 - 0.2, for example), so equal channels stay equal through the
  // matrix.
  const float matrix[9] = {1.6f, -0.4f, -0.2f, -0.1f, 1.3f, -0.2f, 0.0f, -0.3f, 1.3f};
  std::memcpy(blob.matrix, matrix, sizeof matrix);
  blob.gains[0] = 2.0f;
  blob.gains[1] = 1.0f;
  blob.gains[2] = 1.25f;
  blob.bitDepth = 14;
  InfoHolder in{MakeLinearInfo(blob)};
  _QVLumoraCameraData record{};
  ASSERT_EQ(QVLumoraPopulateCameraData(in.info, &record), 0);
  EXPECT_EQ(record.neutralCount, 3u);
  // The neutral is the reciprocal of the gain: 1 / 2.0 = 0.5 for red and 1 / 1.25 = 0.8 for blue.
  EXPECT_FLOAT_EQ(record.neutral[0], 0.5f);
  EXPECT_FLOAT_EQ(record.neutral[2], 0.8f);
  // The white level is the largest value of the bit depth: 2^14 - 1 = 16383.
  EXPECT_EQ(record.whiteLevel, 16383u);
  EXPECT_EQ(record.calibrationIlluminant1, 23u);

  InfoHolder out{QVLinearImageInfoCreate()};
  ASSERT_EQ(QVLumoraPopulateLinearImageInfo(&record, nullptr, out.info), 0);
  const QVLumoraLinearBlob back = Described(out.info);
  // Matrix and gains are recomputed on each way, through an inverse and a reciprocal, so they are
  // compared within a tolerance and not bit for bit.
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(back.matrix[i], blob.matrix[i], 1e-5) << i;
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(back.gains[c], blob.gains[c], 1e-6) << c;
  EXPECT_EQ(back.bitDepth, 14u);
}

// A record as a camera-linear DNG gives it: two illuminants, six matrices, private values.
_QVLumoraCameraData CameraRecord() {
  _QVLumoraCameraData record{};
  record.calibrationIlluminant1 = 17;
  record.calibrationIlluminant2 = 21;
  const float colour[9] = {0.9f, -0.2f, -0.1f, -0.4f, 1.3f, 0.1f, -0.05f, 0.2f, 0.7f};
  std::memcpy(record.matrices[0], colour, sizeof colour);
  // Gives every element of the five further matrices its own value, so a swapped matrix or index
  // shows: matrix 1 has 0.11 at index 1, matrix 3 has 1.30 at index 0.
  for (int m = 1; m < 6; ++m)
    for (int i = 0; i < 9; ++i) record.matrices[m][i] = (i % 4 == 0 ? 1.0f : 0.0f) + 0.01f * float(m * 10 + i);
  record.neutral[0] = 0.45f;
  record.neutral[1] = 1.0f;
  record.neutral[2] = 0.7f;
  record.neutralCount = 3;
  record.whiteLevel = 0xFFFF;
  const QVLumoraLinearCalibration calibration{7, 2, 0.5f, -1.0f, 0.25f, 1, {1.25f, 1.0f, 0.75f}};
  std::memcpy(record.privateCalibration, &calibration, sizeof calibration);
  return record;
}

TEST(LumoraCameraRecord, IlluminantsMatricesAndPrivateValuesTravelThroughTheDescription) {
  const _QVLumoraCameraData record = CameraRecord();
  InfoHolder info{QVLinearImageInfoCreate()};
  ASSERT_EQ(QVLumoraPopulateLinearImageInfo(&record, nullptr, info.info), 0);
  EXPECT_EQ(CFDataGetLength(QVLinearImageInfoGetProxyData(info.info)), 284);
  _QVLumoraCameraData back{};
  ASSERT_EQ(QVLumoraPopulateCameraData(info.info, &back), 0);
  EXPECT_EQ(back.calibrationIlluminant1, 17u);
  EXPECT_EQ(back.calibrationIlluminant2, 21u);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(back.matrices[0][i], record.matrices[0][i], 1e-5) << i;
  // Matrices 1 to 5 and the private values are carried unchanged, so they must match to the bit;
  // only the first matrix and the neutral are derived and need a tolerance.
  EXPECT_EQ(std::memcmp(back.matrices[1], record.matrices[1], 5 * sizeof record.matrices[1]), 0);
  EXPECT_EQ(std::memcmp(back.privateCalibration, record.privateCalibration, sizeof record.privateCalibration), 0);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(back.neutral[c], record.neutral[c], 1e-6) << c;
  EXPECT_EQ(back.whiteLevel, 0xFFFFu);

  // A first-version description names D50, identity matrices and no private values, as before.
  InfoHolder plain{MakeLinearInfo(QVLumoraLinearBlob{})};
  // Starts from a filled record, so a field the call failed to overwrite would keep its old value
  // and fail the checks below.
  _QVLumoraCameraData old = CameraRecord();
  ASSERT_EQ(QVLumoraPopulateCameraData(plain.info, &old), 0);
  EXPECT_EQ(old.calibrationIlluminant1, 23u);
  EXPECT_EQ(old.calibrationIlluminant2, 0u);
  for (int m = 1; m < 6; ++m)
    for (int i = 0; i < 9; ++i) EXPECT_EQ(old.matrices[m][i], i % 4 == 0 ? 1.0f : 0.0f) << m << " " << i;
  const uint8_t zeros[36] = {};
  EXPECT_EQ(std::memcmp(old.privateCalibration, zeros, sizeof zeros), 0);
}

// What a file may hold but a description cannot is replaced by its "none" rather than stopping
// the read: an illuminant beyond the light-source codes, a matrix or a private value that is not finite.
TEST(LumoraCameraRecord, OddCameraValuesBecomeTheirNone) {
  _QVLumoraCameraData record = CameraRecord();
  record.calibrationIlluminant2 = 256;
  record.matrices[4][2] = INFINITY;
  float bias = NAN;
  // Byte 8 is the third four-byte value of the calibration, the brightness bias that CameraRecord
  // set to 0.5.
  std::memcpy(record.privateCalibration + 8, &bias, 4);
  InfoHolder info{QVLinearImageInfoCreate()};
  ASSERT_EQ(QVLumoraPopulateLinearImageInfo(&record, nullptr, info.info), 0);
  QVLumoraLinearCamera camera;
  Described(info.info, &camera);
  EXPECT_EQ(camera.illuminants[0], 17u);
  EXPECT_EQ(camera.illuminants[1], 0u);
  // The decoded camera leaves out the record's first matrix, so record matrix 4 is camera matrix
  // 3. One bad element replaces the whole matrix: index 0, which was 1.40, is now exactly 1.
  EXPECT_EQ(camera.matrices[3][2], 0.0f) << "the identity";
  EXPECT_EQ(camera.matrices[3][0], 1.0f);
  EXPECT_EQ(camera.matrices[2][0], record.matrices[3][0]) << "the other matrices stay";
  EXPECT_EQ(camera.calibration.brightnessBias, 0.0f);
  // Private values are replaced one by one, unlike a matrix: the bias next to the bad one keeps
  // its -1.
  EXPECT_EQ(camera.calibration.evBias, -1.0f);
}

TEST(LumoraCameraRecord, MalformedInputIsRefused) {
  _QVLumoraCameraData record{};
  InfoHolder garbage{MakeLinearInfo(std::vector<uint8_t>{'Q', 'V', 'L', 'I', 0})};
  EXPECT_EQ(QVLumoraPopulateCameraData(garbage.info, &record), kQVResultInconsistent);
  QVLumoraLinearBlob zeroGain;
  zeroGain.gains[1] = 0;
  InfoHolder zero{MakeLinearInfo(zeroGain)};
  EXPECT_EQ(QVLumoraPopulateCameraData(zero.info, &record), kQVResultInconsistent);

  InfoHolder out{QVLinearImageInfoCreate()};
  record.neutralCount = 2;
  EXPECT_EQ(QVLumoraPopulateLinearImageInfo(&record, nullptr, out.info), kQVResultInconsistent);
  record.neutralCount = 3;
  // Count and neutral are now acceptable, which leaves the zeroed matrix as the reason for the
  // refusal.
  record.neutral[0] = record.neutral[1] = record.neutral[2] = 1;
  EXPECT_EQ(QVLumoraPopulateLinearImageInfo(&record, nullptr, out.info), kQVResultInconsistent)
      << "a zero colour matrix has no inverse";
}

TEST(LumoraCameraRecord, LinearisationAreaNamesTheCurveOfTheColourSpace) {
  struct Case {
    uint32_t space;
    int result;
    uint32_t curve;
    double linearOfHalf;  // the linear value of the encoded 0.5
  } cases[] = {
      {0x73726762, 0, kQVLumoraCurveSRGB, 0.21404},      // 'srgb'
      {0x31393938, 0, kQVLumoraCurveGamma563, 0.21776},  // '1998'
      {0x70726f70, 0, kQVLumoraCurveGamma18, 0.28717},   // 'prop'
      {0x70703232, 0, kQVLumoraCurveGamma22, 0.21764},   // 'pp22'
      {0x47524159, kQVResultUnsupported, 0, 0},          // 'GRAY'
  };
  for (const Case& c : cases) {
    uint8_t area[36];
    // Fills the area with a non-zero pattern, so what is read back must have been written by the
    // call.
    std::memset(area, 0xAA, sizeof area);
    ASSERT_EQ(QVLumoratCreateLinearizationTable(0, c.space, 8, area), c.result) << c.space;
    if (c.result) continue;
    QVLumoraLinearization read;
    ASSERT_TRUE(QVLumoraLinearizationRead(area, &read));
    EXPECT_EQ(read.curve, c.curve);
    EXPECT_EQ(read.depth, 8u);
    EXPECT_EQ(read.direction, 0u);
    // Gamma 563/256 and gamma 2.2 differ by only 0.00012 at 0.5, less than the tolerance, so it is
    // the curve check above that tells these two apart.
    EXPECT_NEAR(QVLumoraLinearizationToLinear(read.curve, 0.5), c.linearOfHalf, 2e-4) << c.space;
    const std::vector<uint16_t> table = QVLumoraLinearizationTable(read);
    // A depth of 8 bits gives 2^8 = 256 entries, running over the full 16-bit range from 0 to
    // 65535.
    ASSERT_EQ(table.size(), 256u);
    EXPECT_EQ(table.front(), 0);
    EXPECT_EQ(table.back(), 65535);
  }
  uint8_t area[36];
  EXPECT_EQ(QVLumoratCreateLinearizationTable(2, 0x73726762, 8, area), kQVResultBadParam);
  EXPECT_EQ(QVLumoratCreateLinearizationTable(0, 0x73726762, 17, area), kQVResultBadParam);
}

}  // namespace lumorarecord
