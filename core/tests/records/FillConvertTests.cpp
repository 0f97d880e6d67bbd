// Record fills and in-place conversions: colour fills (clamped), transparent white,
// checkerboard cells from the record's corner, premultiplied alpha onto white, masks and
// the 16-bit scale changes.
#include <gtest/gtest.h>

#include "RecordTestSupport.h"

TEST(RecordFill, FillColorScalesAndClampsPerDepth) {
  const float values[3] = {0.5f, 1.2f, -0.3f};
  QVRef<CImageRec> r8 = MakeRecord(Kind::kPaged, {0, 0, 3, 2}, 8, 3);
  ASSERT_EQ(r8->FillColor(values, 0, -1), 0);
  // Fills round to the nearest value: 0.5 x 255 = 127.5 becomes 128, whereas the buffer conversion
  // from floats cuts the same value to 127.
  EXPECT_EQ(ReadAll<uint8_t>(r8.get())[0], 128);
  EXPECT_EQ(ReadAll<uint8_t>(r8.get())[1], 255);  // 1.2 is full scale, not wrapped
  EXPECT_EQ(ReadAll<uint8_t>(r8.get())[2], 0);
  QVRef<CImageRec> r16 = MakeRecord(Kind::kMemory, {0, 0, 3, 2}, 16, 3);
  // A last plane of 2 names the same three planes as the -1 above. Index 3 below is the first
  // sample of the second pixel.
  ASSERT_EQ(r16->FillColor(values, 0, 2), 0);
  EXPECT_EQ(ReadAll<uint16_t>(r16.get())[3], 32768);
  EXPECT_EQ(ReadAll<uint16_t>(r16.get())[4], 65535);
  QVRef<CImageRec> rf = MakeRecord(Kind::kMemory, {0, 0, 3, 2}, 32, 3);
  // The values are counted from the first plane chosen, so 1.2 goes to plane 1 and not to plane 0.
  // Float records keep it unclamped, and plane 0 stays zero.
  ASSERT_EQ(rf->FillColor(values + 1, 1, 2), 0);
  EXPECT_FLOAT_EQ(ReadAll<float>(rf.get())[4], 1.2f);
  EXPECT_FLOAT_EQ(ReadAll<float>(rf.get())[3], 0.0f);
}

TEST(RecordFill, FillTransparentIsWhiteWithAClearAlpha) {
  const struct {
    int32_t planes;
    QVColorSpaceType space;
    std::vector<uint8_t> pixel;
  } cases[] = {{4, 2, {255, 255, 255, 0}}, {5, 3, {255, 255, 255, 255, 0}}, {1, 1, {255}}, {3, 2, {255, 255, 255}}};
  for (const auto& c : cases) {
    // Each case asks for transparency, yet the one-plane gray and three-plane RGB pixels come out
    // wholly white. Only the cases with a plane beyond their colours get a final 0.
    QVRef<CImageRec> record = MakeRecord(Kind::kPaged, {0, 0, 3, 3}, 8, c.planes, c.space, 1);
    ASSERT_EQ(record->FillTransparent(), 0);
    const auto all = ReadAll<uint8_t>(record.get());
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(std::equal(c.pixel.begin(), c.pixel.end(), all.begin() + i * c.planes));
  }
}

TEST(RecordFill, CheckerboardCellsCountFromTheRecordCorner) {
  // Neither 100 nor 50 is a multiple of the cell size 8, so cells counted from the coordinate
  // origin would put their edges elsewhere.
  QVRef<CImageRec> record = MakeRecord(Kind::kMemory, {100, 50, 32, 20}, 8, 4, 2, 1);
  ASSERT_EQ(record->FillCheckerboard(8, 1.0f, 0.0f, 0.5f), 0);
  const auto all = ReadAll<uint8_t>(record.get());
  // Takes coordinates relative to the record's corner and returns the four samples of that pixel.
  auto at = [&](int x, int y) {
    return std::vector<uint8_t>(all.begin() + (y * 32 + x) * 4, all.begin() + (y * 32 + x) * 4 + 4);
  };
  const std::vector<uint8_t> full{255, 255, 255, 255}, colour{255, 0, 128, 255};
  // Cells whose column and row numbers add up to an even number are white, the others take the
  // colour. (8, 0) is in cell (1, 0) and coloured; (8, 8) is in cell (1, 1) and white.
  EXPECT_EQ(at(0, 0), full);
  EXPECT_EQ(at(7, 7), full);
  EXPECT_EQ(at(8, 0), colour);
  EXPECT_EQ(at(15, 7), colour);
  EXPECT_EQ(at(0, 8), colour);
  EXPECT_EQ(at(8, 8), full);
  EXPECT_EQ(record->FillCheckerboard(0, 1, 1, 1), 1005);
}

TEST(RecordConvert, PremultipliedAlphaFlattensOntoWhite) {
  QVRef<CImageRec> record = MakeRecord(Kind::kPaged, {0, 0, 3, 1}, 8, 4, 2, 1);
  // One pixel each with alpha 0, 255 and 128. The first turns white, the second keeps its colour,
  // and in the third 100 becomes 0.502 x -155 + 255 = 177.2, stored as 177.
  WriteAll(record.get(), std::vector<uint8_t>{100, 0, 0, 0, 100, 0, 0, 255, 100, 50, 0, 128});
  ASSERT_EQ(record->ConvertToPremultipliedAlpha(), 0);
  // (128 / 255) x (v - 255) + 255, truncated.
  EXPECT_EQ(ReadAll<uint8_t>(record.get()),
            (std::vector<uint8_t>{255, 255, 255, 255, 100, 0, 0, 255, 177, 152, 127, 255}));
  QVRef<CImageRec> opaque = MakeRecord(Kind::kPaged, {0, 0, 1, 1}, 8, 4, 2, 0);
  WriteAll(opaque.get(), std::vector<uint8_t>{100, 0, 0, 0});
  ASSERT_EQ(opaque->ConvertToPremultipliedAlpha(), 0);
  // Without transparency the fourth sample is not taken as alpha, so its 0 doesn't turn the pixel
  // white.
  EXPECT_EQ(ReadAll<uint8_t>(opaque.get()), (std::vector<uint8_t>{100, 0, 0, 0}));
}

TEST(RecordConvert, MaskNeedsFourSixteenBitPlanes) {
  QVRef<CImageRec> record = MakeRecord(Kind::kMemory, {0, 0, 2, 1}, 16, 4);
  WriteAll(record.get(), std::vector<uint16_t>{7, 1, 2, 3, 9, 1, 2, 3});
  ASSERT_EQ(record->ConvertToMask(), 0);
  // The first plane is spread over the first three and the fourth becomes full scale; what planes
  // 1 and 2 held is lost.
  EXPECT_EQ(ReadAll<uint16_t>(record.get()), (std::vector<uint16_t>{7, 7, 7, 0xFFFF, 9, 9, 9, 0xFFFF}));
  QVRef<CImageRec> rgb = MakeRecord(Kind::kMemory, {0, 0, 2, 1}, 16, 3);
  EXPECT_EQ(rgb->ConvertToMask(), 1006);
}

TEST(RecordConvert, SixteenBitScales) {
  QVRef<CImageRec> record = MakeRecord(Kind::kPaged, {0, 0, 4, 1}, 16, 1);
  WriteAll(record.get(), std::vector<uint16_t>{0xFFFF, 2, 0, 0x8000});
  ASSERT_EQ(record->ConvertFFFFto8000(), 0);
  EXPECT_EQ(ReadAll<uint16_t>(record.get()), (std::vector<uint16_t>{0x8000, 1, 0, 0x4000}));
  ASSERT_EQ(record->Convert8000toFFFF(), 0);
  // The round trip is not exact because both directions truncate: 2 went to 1 and stays 1, and
  // 0x8000 comes back as 0x7FFF.
  EXPECT_EQ(ReadAll<uint16_t>(record.get()), (std::vector<uint16_t>{0xFFFF, 1, 0, 0x7FFF}));
  WriteAll(record.get(), std::vector<uint16_t>{0x8001, 0xFFFF, 0, 0});
  ASSERT_EQ(record->Convert8000toFFFF(), 0);
  // Uncapped, 0x8001 would scale to 65536, which wraps to 0 in 16 bits.
  EXPECT_EQ(ReadAll<uint16_t>(record.get())[0], 0xFFFF);  // out of the half range: capped
  QVRef<CImageRec> bytes = MakeRecord(Kind::kMemory, {0, 0, 2, 1}, 8, 1);
  WriteAll(bytes.get(), std::vector<uint8_t>{200, 3});
  // For 8-bit records the scale change succeeds and does nothing.
  EXPECT_EQ(bytes->Convert8000toFFFF(), 0);
  EXPECT_EQ(ReadAll<uint8_t>(bytes.get()), (std::vector<uint8_t>{200, 3}));
}

TEST(RecordFill, ByteFillSetsEveryByte) {
  for (Kind kind : {Kind::kMemory, Kind::kPaged}) {
    QVRef<CImageRec> record = MakeRecord(kind, {0, 0, 600, 3}, 16, 2);
    ASSERT_EQ(record->Fill(0xAB), 0);
    // The fill works on bytes, not samples, so a 16-bit sample holds the value twice.
    for (uint16_t v : ReadAll<uint16_t>(record.get())) ASSERT_EQ(v, 0xABAB);
  }
}
