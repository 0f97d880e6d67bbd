// The mip-mapped image data source: level sizes and reuse, tags, flushing, piecewise repair
// after a local edit (the core's own reduction is the oracle), blocks, bytes, image kinds and
// the callback face; and the tree node's shared answers.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include <cstring>
#include <vector>

#include "HMTreeItem.h"
#include "LayeredDocTestSupport.h"
#include "QVImageDataSource.h"

using namespace layereddoc;

namespace {

// Builds a source whose level 0 is the given image. A failed initialize is reported with EXPECT
// rather than ASSERT, because gtest's fatal assertions return without a value and cannot be used
// in a function that returns one. The caller still owns its reference to the image and releases it
// itself.
QVRef<QVImageDataSource> MakeSource(QVImageRef image, HMDataSourceType type = kHMDataSourceTypeLayer) {
  QVRef<QVImageDataSource> source(new QVImageDataSource());
  EXPECT_EQ(0, source->initialize(type, nullptr, image));
  return source;
}

// Asks without flags, so a level that is absent gets built and kept as a side effect. The result
// is borrowed: no caller releases it. A return code of 0 does not promise an image, since a level
// outside the table also answers 0 with null.
QVImageRef Level(QVImageDataSource* source, int32_t level) {
  QVImageRef image = nullptr;
  EXPECT_EQ(0, source->GetImageAtLevel(level, kQVDatasourceFlagNone, image));
  return image;
}

TEST(DataSourceTest, LevelSizesFollowTheCoreReduction) {
  // The expected sizes show that halves round up: 1001 x 667 at level 1 is 500.5 x 333.5 and
  // becomes 501 x 334. At level 10 the divisor is 1024, larger than both sides, and each side
  // stays at 1 instead of reaching 0.
  struct Row {
    int32_t w, h, level, ew, eh;
  } rows[] = {{1000, 600, 3, 125, 75}, {1001, 667, 1, 501, 334}, {1001, 667, 10, 1, 1}, {1000, 600, 0, 1000, 600}};
  for (const Row& r : rows) {
    QVImageRef image = MakeImage(r.w, r.h);
    auto source = MakeSource(image);
    QVImageRef level = Level(source.get(), r.level);
    // Fatal, because the size and tag reads below need an image.
    ASSERT_NE(nullptr, level);
    EXPECT_EQ(r.ew, QVImageGetWidth(level)) << r.w << " level " << r.level;
    EXPECT_EQ(r.eh, QVImageGetHeight(level)) << r.h << " level " << r.level;
    // The source type and the level are tags on the image itself. The last row asks for level 0,
    // so the image handed in by the caller carries them too.
    EXPECT_EQ(kHMDataSourceTypeLayer, QVImageGetRefCon2(level));
    EXPECT_EQ(r.level, QVImageGetMipLevel(level));
    QVImageRelease(image);
  }
}

TEST(DataSourceTest, ALevelIsBuiltOnceFromLevelZeroAndReused) {
  QVImageRef image = MakeImage(1000, 600);
  // A painted pattern makes the comparison with the oracle meaningful; on a flat image, sampling
  // the wrong pixels would give the same result.
  PaintPattern(image, QVImageGetBounds(image), 3);
  auto source = MakeSource(image, kHMDataSourceTypeMask);
  EXPECT_FALSE(source->IsLevelBuilt(3));
  QVImageRef first = Level(source.get(), 3);
  EXPECT_TRUE(source->IsLevelBuilt(3));
  EXPECT_FALSE(source->IsLevelBuilt(2));  // made from level 0, not from the level above
  // Pointer equality: the second request must return the same image, not a freshly built one with
  // equal pixels.
  EXPECT_EQ(first, Level(source.get(), 3));
  EXPECT_EQ(kHMDataSourceTypeMask, QVImageGetRefCon2(first));
  QVImageRef oracle = nullptr;
  // The oracle reduces the same image straight to level 3, the route the source is expected to
  // take.
  ASSERT_EQ(0, QVImageCreateOneMip(image, 3, &oracle));
  EXPECT_TRUE(QVImageEqual(oracle, first));
  QVImageRelease(oracle);
  QVImageRelease(image);
}

TEST(DataSourceTest, LevelsOutsideTheTableAnswerNothing) {
  QVImageRef image = MakeImage(64, 64);
  auto source = MakeSource(image);
  // Levels run from 0 to 19, so these are one below the table, one past it and one far past it.
  for (int32_t level : {-1, 20, 1000}) {
    QVImageRef out = nullptr;
    // The two entrances report a bad level differently: the method succeeds with a null image,
    // while the callback returns -1. Code that uses the method has to test the image, not the
    // return code.
    EXPECT_EQ(0, source->GetImageAtLevel(level, kQVDatasourceFlagNone, out));
    EXPECT_EQ(nullptr, out);
    // Set to a real image first, so that the null check below proves the callback clears its
    // output when it refuses.
    out = image;
    EXPECT_EQ(-1, QVImageDataSource::GetQVImageAtMipLevelCB(source.get(), level, &out));
    EXPECT_EQ(nullptr, out);
  }
  QVImageRef out = nullptr;
  // Level 19 is the last valid one. 64 pixels divided by 2 to the power of 19 is far below one
  // pixel, yet an image still comes back.
  EXPECT_EQ(0, QVImageDataSource::GetQVImageAtMipLevelCB(source.get(), 19, &out));
  EXPECT_NE(nullptr, out);
  QVImageRelease(image);
}

TEST(DataSourceTest, UpdateFlushesTheLevelsAndMarkingKeepsLevelZero) {
  QVImageRef image = MakeImage(200, 100);
  auto source = MakeSource(image);
  Level(source.get(), 1);
  Level(source.get(), 2);
  // Only the reduced levels are dropped. Level 0 is what they are rebuilt from, so it has to
  // survive, and as the same image.
  source->MarkAllMipsForRebuild();
  EXPECT_TRUE(source->IsLevelBuilt(0));
  EXPECT_EQ(image, Level(source.get(), 0));
  EXPECT_FALSE(source->IsLevelBuilt(1));
  EXPECT_FALSE(source->IsLevelBuilt(2));

  // Builds level 2 again, so that updateImage has a reduced level to flush.
  Level(source.get(), 2);
  QVImageRef replacement = MakeImage(400, 100);
  source->updateImage(replacement);
  EXPECT_FALSE(source->IsLevelBuilt(2));
  EXPECT_EQ(replacement, Level(source.get(), 0));
  // 400 / 4 is 100, whereas the earlier image would give 200 / 4 = 50, so the width proves that
  // the level was rebuilt from the replacement.
  EXPECT_EQ(100, QVImageGetWidth(Level(source.get(), 2)));
  QVImageRelease(replacement);
  QVImageRelease(image);
}

TEST(DataSourceTest, LoadedLevelsAreAdoptedAndTheFirstElementIgnored) {
  QVImageRef image = MakeImage(64, 64);
  QVImageRef stored = MakeImage(32, 32);
  auto source = MakeSource(image);
  // Null callbacks mean that the array neither retains nor releases its elements. The test's own
  // reference keeps the stored image alive, and releasing the array leaves its count alone.
  CFMutableArrayRef one = CFArrayCreateMutable(kCFAllocatorDefault, 0, nullptr);
  CFArrayAppendValue(one, stored);
  // The array index is the level. With one element there is only index 0, which is ignored, so
  // nothing is adopted.
  source->loadMips(one);
  EXPECT_FALSE(source->IsLevelBuilt(1));
  // The second append puts the same image at index 1, where it becomes level 1; its 32 x 32 pixels
  // are the size that level has for a 64 x 64 image.
  CFArrayAppendValue(one, stored);
  source->loadMips(one);
  EXPECT_EQ(stored, Level(source.get(), 1));
  // Adoption tags the stored image with its level, so an image passed to loadMips is modified.
  EXPECT_EQ(1, QVImageGetMipLevel(stored));
  EXPECT_EQ(image, Level(source.get(), 0));
  CFRelease(one);
  QVImageRelease(stored);
  QVImageRelease(image);
}

TEST(DataSourceTest, ABlankLevelIsBuiltWithoutComputingAndKept) {
  QVImageRef image = MakeImage(100, 60);
  // With level 0 filled with 200, a computed level could not contain 0; reading 0 below shows that
  // no reduction ran.
  QVImageFill(image, 200);
  auto source = MakeSource(image);
  QVImageRef blank = nullptr;
  ASSERT_EQ(0, source->GetImageAtLevel(1, kQVDatasourceFlagBlank, blank));
  ASSERT_NE(nullptr, blank);
  EXPECT_EQ(50, QVImageGetWidth(blank));
  EXPECT_EQ(0, ReadRect(blank, QVRectMake(0, 0, 1, 1))[0]);
  // A blank level counts as built, and a later request without the flag gets the same blank image.
  // Whoever asks for one has to supply its pixels.
  EXPECT_EQ(blank, Level(source.get(), 1));
  QVImageRelease(image);
}

TEST(DataSourceTest, ImageKindsThatCannotBeServedAreRefused) {
  // The first three rows are refused with 1020: a depth of 32, two planes in RGB without
  // transparency, and a colour space value of 7. The other four are accepted, among them grey with
  // a transparency plane and 16-bit RGB.
  struct Row {
    int32_t depth, planes, space, transparency, code;
  } rows[] = {{32, 4, kQVColorSpaceRGB, 1, 1020}, {8, 2, kQVColorSpaceRGB, 0, 1020}, {8, 1, 7, 0, 1020},
              {8, 1, kQVColorSpaceGray, 0, 0},    {16, 2, kQVColorSpaceGray, 1, 0},  {16, 3, kQVColorSpaceRGB, 0, 0},
              {8, 4, kQVColorSpaceCMYK, 0, 0}};
  for (const Row& r : rows) {
    QVImageRef image = MakeImage(8, 8, r.depth, r.planes, r.space, r.transparency);
    ASSERT_NE(nullptr, image);
    QVRef<QVImageDataSource> source(new QVImageDataSource());
    EXPECT_EQ(r.code, source->initialize(kHMDataSourceTypeLayer, nullptr, image)) << r.depth << "/" << r.planes;
    QVImageRelease(image);
  }
  // A source that was never initialized answers -1, unlike an initialized one asked for a level
  // outside the table, which answers 0.
  QVRef<QVImageDataSource> empty(new QVImageDataSource());
  QVImageRef out = nullptr;
  EXPECT_EQ(-1, empty->GetImageAtLevel(1, kQVDatasourceFlagNone, out));
}

TEST(DataSourceTest, ARepairPatchesEveryBuiltLevelInsideTheRectangleOnly) {
  QVImageRef image = MakeImage(1024, 768);
  PaintPattern(image, QVImageGetBounds(image), 1);
  auto source = MakeSource(image);
  // Levels 1 and 3 are built before the edit and level 2 is skipped, so the repair meets both
  // built and unbuilt levels.
  QVImageRef l1 = Level(source.get(), 1);
  QVImageRef l3 = Level(source.get(), 3);
  const std::vector<uint8_t> l1Before = ReadRect(l1, QVImageGetBounds(l1));

  // A stroke whose edges fall inside pixels of the reduced levels.
  const _QVRect stroke = QVRectMake(101, 203, 37, 50);
  PaintPattern(image, stroke, 99);
  // The repair reads level 0, so the stroke has to be painted before this call; in the other order
  // the old pixels would be reduced again.
  source->RebuildRectInMips(stroke, QVOrientationIdentity());

  EXPECT_FALSE(source->IsLevelBuilt(2));  // unbuilt levels stay unbuilt
  for (int32_t level : {1, 3}) {
    // These pointers were taken before the edit, so the new pixels must appear in the existing
    // images and not in replacements.
    QVImageRef built = level == 1 ? l1 : l3;
    QVImageRef oracle = nullptr;
    ASSERT_EQ(0, QVImageCreateOneMip(image, level, &oracle));
    // The pixels the stroke covers and the ring around them, which the filter also reaches.
    const int32_t k = 1 << level;
    // At level 3 the stroke's columns 101 to 137 fall in reduced columns 12 to 17. The formula
    // gives x = 101 / 8 - 1 = 11 and width = 145 / 8 - 12 + 2 = 8, that is columns 11 to 18: the
    // stroke plus one pixel on each side.
    const _QVRect cover =
        QVRectMake(stroke.x / k - 1, stroke.y / k - 1, (stroke.x + stroke.width + k - 1) / k - stroke.x / k + 2,
                   (stroke.y + stroke.height + k - 1) / k - stroke.y / k + 2);
    EXPECT_EQ(ReadRect(oracle, cover), ReadRect(built, cover)) << "level " << level;
    QVImageRelease(oracle);
  }
  // Outside the covered rectangle level 1 keeps its pixels.
  const std::vector<uint8_t> l1After = ReadRect(l1, QVImageGetBounds(l1));
  const size_t rowBytes = 512 * 4;
  // The stroke starts at row 203, which is row 101 of level 1, and the ring takes in row 100. Rows
  // 0 to 99 lie wholly above it and must match byte for byte.
  EXPECT_EQ(0, std::memcmp(l1Before.data(), l1After.data(), rowBytes * 100));
  QVImageRelease(image);
}

TEST(DataSourceTest, BlocksCopyTheTileAndZeroWhatLiesPastTheEdge) {
  QVImageRef image = MakeImage(1000, 600, 8, 1, kQVColorSpaceGray, 0);
  QVImageFill(image, 7);
  auto source = MakeSource(image);
  // Prefilled with 0xAA, so that zeros past the edge must have been written by the call.
  std::vector<uint8_t> block(512 * 512, 0xAA);
  // The arguments start with the block row, then the block column. Column 1 begins at pixel 512,
  // and 1000 - 512 leaves 488 image pixels in each row: index 487 is the last one and 488 the
  // first that is zeroed.
  ASSERT_EQ(0, source->GetImageBlock(0, 1, 512, 0, block.data()));
  for (int32_t row : {0, 300, 511}) {
    EXPECT_EQ(7, block[row * 512 + 487]) << row;
    EXPECT_EQ(0, block[row * 512 + 488]) << row;
    EXPECT_EQ(0, block[row * 512 + 511]) << row;
  }
  std::vector<uint8_t> paint(512 * 512, 42);
  // Block row 1 covers rows 512 to 1023, but the image ends at row 599, so only the first 88 rows
  // of the tile are used. Row 511 belongs to the block above and keeps its 7.
  ASSERT_EQ(0, source->SetImageBlock(1, 0, 512, 0, paint.data()));
  EXPECT_EQ(42, ReadRect(image, QVRectMake(0, 599, 1, 1))[0]);
  EXPECT_EQ(7, ReadRect(image, QVRectMake(0, 511, 1, 1))[0]);

  uint8_t bytes[4] = {};
  EXPECT_EQ(-1, source->GetByteSequence(0, 4, 0, bytes));  // paged: no contiguous buffer
  EXPECT_EQ(-1, source->SetByteSequence(0, 4, 0, bytes));
  QVImageRelease(image);
}

TEST(DataSourceTest, BytesComeOnlyFromInsideAContiguousLevel) {
  QVImageRef image = nullptr;
  // Created with the memory data source to get one contiguous buffer, which the byte calls need.
  ASSERT_EQ(0, QVImageCreateWithParams2(QVRectMake(0, 0, 100, 60), 8, 1, kQVColorSpaceGray, 0, kQVImageDataSourceMemory,
                                        &image));
  QVImageFill(image, 7);
  auto source = MakeSource(image);
  uint8_t bytes[4] = {};
  // The level holds 100 x 60 = 6000 bytes. Offset 5996 with length 4 ends exactly at the end and
  // is allowed; offset 5998 would end at 6002 and is refused whole, not shortened.
  EXPECT_EQ(0, source->GetByteSequence(100 * 60 - 4, 4, 0, bytes));
  EXPECT_EQ(7, bytes[3]);
  EXPECT_EQ(-1, source->GetByteSequence(100 * 60 - 2, 4, 0, bytes));
  EXPECT_EQ(-1, source->GetByteSequence(-1, 2, 0, bytes));
  QVImageRelease(image);
}

TEST(DataSourceTest, TheEntryCountsBlocksOfTheBlockSize) {
  QVImageMipMapEntry entry;
  // 1000 columns need two blocks of 512. 513 rows also need two, the second holding a single row,
  // so the count rounds up.
  QVImageRef image = MakeImage(1000, 513);
  entry.SetImage(image);
  entry.CalcBlocks(512);
  EXPECT_EQ(2, entry.columns());
  EXPECT_EQ(2, entry.rows());
  entry.SetBlockState(1, 1, true);
  EXPECT_TRUE(entry.GetBlockState(1, 1));
  EXPECT_FALSE(entry.GetBlockState(1, 0));
  // A block outside the 2 x 2 grid reads as not set, so callers may ask without checking the
  // range.
  EXPECT_FALSE(entry.GetBlockState(5, 5));
  entry.ClearAll();
  EXPECT_FALSE(entry.GetBlockState(1, 1));
  // ClearAll resets the block flags, while Flush also lets go of the image and empties the flag
  // table. The test's own reference remains and is released below.
  entry.Flush();
  EXPECT_EQ(nullptr, entry.image());
  EXPECT_EQ(0u, entry.blockStateCount());
  QVImageRelease(image);
}

// The smallest concrete tree item: a fixed name, a fixed badge answer and no children, which
// leaves the base class's shared logic as the thing under test.
class TestNode : public HMTreeItem {
 public:
  TestNode(QString name, bool badge) : HMTreeItem(kTypeLayer), fName(std::move(name)), fBadge(badge) {}
  int childCount() const override { return 0; }
  HMTreeItem* childAtIndex(int) const override { return nullptr; }
  QString displayName() const override { return fName; }
  bool shouldDisplayBadge() const override { return fBadge; }

 private:
  QString fName;
  bool fBadge;
};

TEST(TreeItemTest, TooltipsAndChildLookups) {
  TestNode smart("Sky", true), plain("Ground", false);
  EXPECT_EQ("Sky - Smart Layer", smart.tooltipName());
  EXPECT_EQ("Ground", plain.tooltipName());
  EXPECT_EQ(HMTreeItem::kTypeLayer, plain.type());
  // Starts as true, so that the false below must have been written by the lookup.
  bool found = true;
  EXPECT_EQ(-1, plain.indexOfChild(&smart, &found));
  EXPECT_FALSE(found);

  // The same node is stored twice; the lookup returns the first match, index 1. The array is
  // created with null callbacks and holds plain pointers to these stack objects.
  const void* values[] = {&plain, &smart, &smart};
  CFArrayRef array = CFArrayCreate(kCFAllocatorDefault, values, 3, nullptr);
  EXPECT_EQ(1, HMTreeItem::indexOfChildInCFArray(array, &smart, &found));
  EXPECT_TRUE(found);
  TestNode absent("x", false);
  EXPECT_EQ(-1, HMTreeItem::indexOfChildInCFArray(array, &absent, &found));
  EXPECT_FALSE(found);
  CFArrayRef empty = CFArrayCreate(kCFAllocatorDefault, nullptr, 0, nullptr);
  // The found pointer is optional: null is accepted, and -1 alone then reports the miss.
  EXPECT_EQ(-1, HMTreeItem::indexOfChildInCFArray(empty, &absent, nullptr));
  CFRelease(empty);
  CFRelease(array);
}

}  // namespace
