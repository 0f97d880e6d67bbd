// Camera records and the linear description: each direction undoes the other, the white level
// follows the depth, malformed input is refused; the linearisation area's curves and checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "LumoraTestImages.h"
#include "QVLumora.h"
#include "QVLumoraLinearization.h"

namespace lumorarecord {

struct InfoHolder {
  QVLinearImageInfoRef info;
  ~InfoHolder() { QVLinearImageInfoRelease(info); }
};

QVLumoraLinearBlob Described(QVLinearImageInfoRef info) {
  CFDataRef data = QVLinearImageInfoGetProxyData(info);
  QVLumoraLinearBlob blob;
  EXPECT_TRUE(data && QVLumoraLinearBlobDecode(CFDataGetBytePtr(data), size_t(CFDataGetLength(data)), &blob));
  return blob;
}

TEST(LumoraCameraRecord, DescriptionAndRecordUndoEachOther) {
  QVLumoraLinearBlob blob;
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
  EXPECT_FLOAT_EQ(record.neutral[0], 0.5f);
  EXPECT_FLOAT_EQ(record.neutral[2], 0.8f);
  EXPECT_EQ(record.whiteLevel, 16383u);
  EXPECT_EQ(record.calibrationIlluminant1, 23u);

  InfoHolder out{QVLinearImageInfoCreate()};
  ASSERT_EQ(QVLumoraPopulateLinearImageInfo(&record, nullptr, out.info), 0);
  const QVLumoraLinearBlob back = Described(out.info);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(back.matrix[i], blob.matrix[i], 1e-5) << i;
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(back.gains[c], blob.gains[c], 1e-6) << c;
  EXPECT_EQ(back.bitDepth, 14u);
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
    std::memset(area, 0xAA, sizeof area);
    ASSERT_EQ(QVLumoratCreateLinearizationTable(0, c.space, 8, area), c.result) << c.space;
    if (c.result) continue;
    QVLumoraLinearization read;
    ASSERT_TRUE(QVLumoraLinearizationRead(area, &read));
    EXPECT_EQ(read.curve, c.curve);
    EXPECT_EQ(read.depth, 8u);
    EXPECT_EQ(read.direction, 0u);
    EXPECT_NEAR(QVLumoraLinearizationToLinear(read.curve, 0.5), c.linearOfHalf, 2e-4) << c.space;
    const std::vector<uint16_t> table = QVLumoraLinearizationTable(read);
    ASSERT_EQ(table.size(), 256u);
    EXPECT_EQ(table.front(), 0);
    EXPECT_EQ(table.back(), 65535);
  }
  uint8_t area[36];
  EXPECT_EQ(QVLumoratCreateLinearizationTable(2, 0x73726762, 8, area), kQVResultBadParam);
  EXPECT_EQ(QVLumoratCreateLinearizationTable(0, 0x73726762, 17, area), kQVResultBadParam);
}

}  // namespace lumorarecord
