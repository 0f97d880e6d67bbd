// New records from records (copy, crop, added plane), resizing in place, comparison and the
// raw dump.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "RecordTestSupport.h"

namespace {

// Pixel (x, y) holds y x w + x + 1, so an expected value tells which old pixel it came from. In
// the 4 x 4 images used here the values run from 1 to 16, so neither 0 nor 255 can be old content.
std::vector<uint8_t> Numbered(int w, int h) {
  std::vector<uint8_t> v(size_t(w) * h);
  for (size_t i = 0; i < v.size(); ++i) v[i] = uint8_t(i + 1);
  return v;
}

}  // namespace

TEST(RecordCopy, CopyHasTheSameKindPixelsAndType) {
  for (Kind kind : {Kind::kMemory, Kind::kPaged}) {
    QVRef<CImageRec> record = MakeRecord(kind, {-7, 3, 30, 20}, 16, 3, 2, 0);
    // Sets a type of its own so that the check below shows it was carried over with the pixels.
    record->SetType(42);
    const auto samples = Pattern<uint16_t>(30 * 20 * 3);
    WriteAll(record.get(), samples);
    CImageRec* copy = nullptr;
    ASSERT_EQ(record->CreateCopy(&copy), 0);
    QVRef<CImageRec> held(copy);
    EXPECT_EQ(copy->GetDataSourceType(), record->GetDataSourceType());
    EXPECT_EQ(copy->GetType(), 42);
    EXPECT_EQ(ReadAll<uint16_t>(copy), samples);
    // Equal covers the bounds too, so the copy must also keep the origin (-7, 3).
    EXPECT_TRUE(copy->Equal(record.get()));
  }
}

TEST(RecordCopy, CropPlacesTheVisiblePartAndFillsTheRest) {
  QVRef<CImageRec> record = MakeRecord(Kind::kMemory, {0, 0, 4, 3}, 8, 2);
  WriteAll(record.get(), Pattern<uint8_t>(4 * 3 * 2));
  const auto source = ReadAll<uint8_t>(record.get());
  CImageRec* crop = nullptr;
  // The crop spans columns -2 to 1 and rows 1 to 3. Only columns 0 to 1 of rows 1 to 2 lie in the
  // source, so 4 of the 12 pixels are copied and 8 are filled.
  ASSERT_EQ(record->CreateCrop({-2, 1, 4, 3}, &crop), 0);
  QVRef<CImageRec> held(crop);
  const auto out = ReadAll<uint8_t>(crop);
  // The crop keeps the size asked for; it is not cut down to the part that overlaps the source.
  ASSERT_EQ(crop->GetWidth(), 4);
  // Columns 0-1 lie left of the source: plane 0 full scale, plane 1 zero.
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[1], 0);
  // Crop (2, 0) is source (0, 1); crop (3, 1) is source (1, 2); row 2 is below the source.
  EXPECT_EQ(out[(0 * 4 + 2) * 2], source[(1 * 4 + 0) * 2]);
  EXPECT_EQ(out[(1 * 4 + 3) * 2 + 1], source[(2 * 4 + 1) * 2 + 1]);
  EXPECT_EQ(out[(2 * 4 + 3) * 2], 255);
}

TEST(RecordCopy, AddingOneChannelAppendsFullSamples) {
  QVRef<CImageRec> record = MakeRecord(Kind::kPaged, {0, 0, 2, 1}, 16, 3, 2, 0);
  WriteAll(record.get(), std::vector<uint16_t>{1, 2, 3, 4, 5, 6});
  CImageRec* copy = nullptr;
  ASSERT_EQ(record->CreateCopyAddingChannels(1, &copy), 0);
  QVRef<CImageRec> held(copy);
  // The new plane is interleaved, so each pixel grows from three samples to four and the old
  // samples move apart.
  EXPECT_EQ(copy->GetNumPlanes(), 4);
  EXPECT_EQ(ReadAll<uint16_t>(copy), (std::vector<uint16_t>{1, 2, 3, 0xFFFF, 4, 5, 6, 0xFFFF}));
  for (int32_t count : {0, 2, -1}) {
    // A marker that is never dereferenced. It shows that a refused call leaves the caller's
    // pointer as it was.
    CImageRec* other = reinterpret_cast<CImageRec*>(1);
    EXPECT_EQ(record->CreateCopyAddingChannels(count, &other), 1005);
    EXPECT_EQ(other, reinterpret_cast<CImageRec*>(1));
  }
}

TEST(RecordResize, CentreModeCentresLargerAndKeepsTheMiddleOfSmaller) {
  QVRef<CImageRec> record = MakeRecord(Kind::kMemory, {0, 0, 4, 4}, 8, 1, 1, 0);
  WriteAll(record.get(), Numbered(4, 4));
  // The offsets are half the differences in size: (8 - 4) / 2 = 2 columns and (6 - 4) / 2 = 1 row.
  ASSERT_EQ(record->Resize({0, 0, 8, 6}, kQVResizeCenter), 0);
  auto out = ReadAll<uint8_t>(record.get());
  // Old content at (2, 1); the rest transparent white (gray: 255).
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[1 * 8 + 2], 1);
  EXPECT_EQ(out[4 * 8 + 5], 16);
  // Starts from the 8 x 6 result above, not from the original 4 x 4 pixels, so the two offsets
  // have to undo each other correctly.
  ASSERT_EQ(record->Resize({0, 0, 2, 2}, kQVResizeCenter), 0);
  // Of 8 x 6 the middle 2 x 2 starts at (3, 2): old pixels (1, 1) (2, 1) / (1, 2) (2, 2).
  EXPECT_EQ(ReadAll<uint8_t>(record.get()), (std::vector<uint8_t>{6, 7, 10, 11}));
}

TEST(RecordResize, CentreModeWithOneAxisGrowingAndTheOtherShrinking) {
  QVRef<CImageRec> record = MakeRecord(Kind::kPaged, {0, 0, 4, 4}, 8, 1, 1, 0);
  WriteAll(record.get(), Numbered(4, 4));
  // Each axis is handled by itself. The width grows by 2, giving one column of white on either
  // side, and the height shrinks by 2, cutting one row at the top and one at the bottom.
  ASSERT_EQ(record->Resize({0, 0, 6, 2}, kQVResizeCenter), 0);
  // Columns centred (old x at 1..4), rows cut to the middle two (old rows 1 and 2).
  EXPECT_EQ(ReadAll<uint8_t>(record.get()), (std::vector<uint8_t>{255, 5, 6, 7, 8, 255, 255, 9, 10, 11, 12, 255}));
}

TEST(RecordResize, KeepModeLeavesContentAtItsCoordinatesAndDropModeDropsIt) {
  QVRef<CImageRec> record = MakeRecord(Kind::kPaged, {0, 0, 4, 4}, 8, 1, 1, 0);
  WriteAll(record.get(), Numbered(4, 4));
  ASSERT_EQ(record->Resize({0, 0, 2, 3}, kQVResizeKeep), 0);
  // The origin is unchanged, so the top left 2 x 3 pixels remain; centring would have moved the
  // content.
  EXPECT_EQ(ReadAll<uint8_t>(record.get()), (std::vector<uint8_t>{1, 2, 5, 6, 9, 10}));
  ASSERT_EQ(record->Resize({0, 0, 3, 1}, kQVResizeDrop), 0);
  // Dropped content leaves zeros, not the white that centre mode puts around the old pixels.
  EXPECT_EQ(ReadAll<uint8_t>(record.get()), (std::vector<uint8_t>{0, 0, 0}));
  // Mode 3 is refused although the size would not change.
  EXPECT_EQ(record->Resize({0, 0, 3, 1}, 3), 1005);
}

TEST(RecordCompare, EqualNeedsSameBoundsAndBytes) {
  QVRef<CImageRec> a = MakeRecord(Kind::kMemory, {0, 0, 5, 5}, 8, 3);
  // A paged record against one in memory: how the pixels are held must not matter to Equal.
  QVRef<CImageRec> b = MakeRecord(Kind::kPaged, {0, 0, 5, 5}, 8, 3);
  QVRef<CImageRec> moved = MakeRecord(Kind::kMemory, {1, 0, 5, 5}, 8, 3);
  const auto samples = Pattern<uint8_t>(75);
  WriteAll(a.get(), samples);
  WriteAll(b.get(), samples);
  WriteAll(moved.get(), samples);
  EXPECT_TRUE(a->Equal(b.get()));
  EXPECT_FALSE(a->Equal(moved.get()));
  auto changed = samples;
  // A single bit in the very last sample, so a comparison that stops early would miss it.
  changed[74] ^= 1;
  WriteAll(b.get(), changed);
  EXPECT_FALSE(a->Equal(b.get()));
  QVRef<CImageRec> gray = MakeRecord(Kind::kMemory, {0, 0, 5, 5}, 8, 1);
  EXPECT_FALSE(a->Equal(gray.get()));
}

TEST(RecordDump, RawFileOfThePartRightAndBelowZero) {
  // The bounds run from (-2, -1) to (3, 2). The part from zero on is 4 x 3 pixels, which gives the
  // name its size and the file 4 x 3 x 3 = 36 bytes.
  QVRef<CImageRec> record = MakeRecord(Kind::kPaged, {-2, -1, 6, 4}, 8, 3, 2, 0);
  WriteAll(record.get(), Pattern<uint8_t>(6 * 4 * 3));
  const auto all = ReadAll<uint8_t>(record.get());
  const std::string folder = zelktest::HomeEnvironment::Path();
  CFHolder<CFURLRef> url(zelktest::FileURL(folder, true));
  record->Dump(CFSTR("dump"), url.get());
  const std::string file = folder + "/dump-RGB4x3x8bit.raw";
  std::vector<uint8_t> bytes = zelktest::ReadFile<std::vector<uint8_t>>(file);
  ASSERT_EQ(bytes.size(), 4u * 3 * 3);
  // Pixel (0, 0) is two columns and one row into the record, so the file starts with the sample at
  // (1 x 6 + 2) x 3 = 24.
  EXPECT_EQ(bytes[0], all[(1 * 6 + 2) * 3]);
  EXPECT_EQ(bytes.back(), all.back());
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  // The dump may be read and written by its owner only.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The colour label: RGB with four or more planes is named CMYK; no colour space, no label.
  struct Case {
    QVColorSpaceType space;
    int32_t planes, depth;
    CFStringRef prefix;
    const char* file;
  };
  const Case cases[] = {{1, 1, 16, CFSTR("g"), "g-GRAY2x1x16bit.raw"},
                        {2, 4, 8, CFSTR("a"), "a-CMYK2x1x8bit.raw"},
                        {3, 5, 8, CFSTR("k"), "k-CMYK2x1x8bit.raw"},
                        {0, 2, 32, CFSTR("u"), "u-2x1x32bit.raw"},
                        {2, 3, 8, nullptr, "RGB2x1x8bit.raw"}};
  // The size check shows that no plane is left out: the five-plane case gives 2 x 5 = 10 bytes. A
  // null prefix drops the hyphen as well.
  for (const Case& c : cases) {
    QVRef<CImageRec> small = MakeRecord(Kind::kMemory, {0, 0, 2, 1}, c.depth, c.planes, c.space, 0);
    small->Dump(c.prefix, url.get());
    EXPECT_EQ(zelktest::ReadFile<std::vector<uint8_t>>(folder + "/" + c.file).size(),
              size_t(2 * c.planes * c.depth / 8))
        << c.file;
  }
}
