// Image pools: topping up, re-parameterising, handing out pooled and fresh images.
#include "CImagePool.h"
#include "CImageRec.h"
#include "ImageTestSupport.h"
#include "QVImagePool.h"

namespace {

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(QVImagePoolCreate(&fPool), 0); }
  void TearDown() override { QVImagePoolRelease(fPool); }
  int32_t Count() const { return PoolOf(fPool)->Count(); }
  QVImagePoolRef fPool = nullptr;
};

TEST_F(PoolTest, UpdateMakesWhatIsMissingAndStartsOverOnNewParameters) {
  const _QVRect r = {0, 0, 300, 200};
  ASSERT_EQ(QVImagePoolUpdate(fPool, 3, r, 8, 4, 2, 1), 0);
  EXPECT_EQ(Count(), 3);
  Image first;
  ASSERT_EQ(QVImagePoolAcquire(fPool, first.out()), 0);
  ASSERT_EQ(QVImagePoolUpdate(fPool, 3, r, 8, 4, 2, 1), 0);  // tops up the one handed out
  EXPECT_EQ(Count(), 3);
  ASSERT_EQ(QVImagePoolUpdate(fPool, 2, r, 8, 4, 2, 1), 0);  // never shrinks
  EXPECT_EQ(Count(), 3);
  ASSERT_EQ(QVImagePoolUpdate(fPool, 3, r, 16, 4, 2, 1), 0);
  EXPECT_EQ(Count(), 3);
  Image deep;
  ASSERT_EQ(QVImagePoolAcquire(fPool, deep.out()), 0);
  EXPECT_EQ(QVImageGetDepth(deep), 16);
  EXPECT_EQ(QVImagePoolUpdate(fPool, 1, {0, 0, 0, 0}, 8, 4, 2, 1), 1005);
  EXPECT_EQ(Count(), 0);
}

TEST_F(PoolTest, AcquireHandsOutFilledImagesThenFreshOnes) {
  ASSERT_EQ(QVImagePoolUpdate(fPool, 3, {0, 0, 600, 520}, 8, 3, 2, 0), 0);
  for (int i = 0; i < 3; ++i) {
    Image image;
    ASSERT_EQ(QVImagePoolAcquire(fPool, image.out()), 0);
    EXPECT_EQ(QVImageGetDataSourceType(image), 2);
    EXPECT_EQ(ImageOf(image)->GetKeepResident(), 0);
    const std::vector<uint8_t> all = ReadAll<uint8_t>(image);
    EXPECT_EQ(std::count(all.begin(), all.end(), 0xFF), ptrdiff_t(all.size()));
    // An image out of the pool takes part in purging again.
    EXPECT_EQ(QVImagePurge(image), 0);
    EXPECT_FALSE(QVImageGetTileLoaded(image, 1, 1));
  }
  EXPECT_EQ(Count(), 0);
  Image fresh;
  ASSERT_EQ(QVImagePoolAcquire(fPool, fresh.out()), 0);
  EXPECT_EQ(ImageOf(fresh)->GetKeepResident(), 0);
  const std::vector<uint8_t> all = ReadAll<uint8_t>(fresh);
  EXPECT_EQ(std::count(all.begin(), all.end(), 0), ptrdiff_t(all.size()));
  EXPECT_EQ(QVImagePoolAcquire(fPool, nullptr), 1005);
}

TEST_F(PoolTest, PooledImagesAreKeptResident) {
  ASSERT_EQ(QVImagePoolUpdate(fPool, 1, {0, 0, 1024, 1024}, 8, 1, 1, 0), 0);
  Image image;
  ASSERT_EQ(QVImagePoolAcquire(fPool, image.out()), 0);
  // Handed out, the keep-resident mark is gone; while pooled every tile was loaded.
  EXPECT_TRUE(QVImageGetTileLoaded(image, 1, 1));
}

}  // namespace
