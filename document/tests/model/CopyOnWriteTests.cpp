// Copy-on-write of pixels: a shallow copy of a group holding a 100 MB image adds no pixel
// memory until one side asks for private pixels.
#include <gtest/gtest.h>

#include <fstream>

#include "CImageAlpha.h"

namespace {

// Resident memory of this process in bytes.
int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * 4096;
}

TEST(CopyOnWrite, ShallowCopyOfAHundredMegabyteGroupAddsNoPixelMemory) {
  constexpr int32_t kSide = 5000;  // 5000 x 5000 x 4 planes x 1 byte = 100 MB
  constexpr int64_t kImageBytes = int64_t{kSide} * kSide * 4;
  QVRef<CImageAlpha> source(CImageAlpha::CreateWithParams({0, 0, kSide, kSide}, 8, 4));
  QVImageRef image = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, kSide, kSide}, 8, 4, 0, 0, kQVImageDataSourceMemory, &image), 0);
  ASSERT_EQ(QVImageFill(image, 0x5A), 0);  // every page touched
  source->SetImage(image);
  QVImageRelease(image);

  int64_t before = ResidentBytes();
  CImageAlpha* raw = nullptr;
  ASSERT_EQ(source->CreateCopy(&raw, true), 0);
  QVRef<CImageAlpha> copy(raw);
  int64_t afterCopy = ResidentBytes();
  EXPECT_LT(afterCopy - before, kImageBytes / 20) << "the copy shares the pixels";
  EXPECT_EQ(copy->GetImage(), source->GetImage());

  ASSERT_EQ(copy->MakeMutable(), 0);
  EXPECT_NE(copy->GetImage(), source->GetImage());
  EXPECT_GT(ResidentBytes() - afterCopy, kImageBytes / 2) << "private pixels are a copy of their own";
  uint8_t sample = 0;
  ASSERT_EQ(QVImageRead2(copy->GetImage(), {4999, 4999, 1, 1}, 3, 3, &sample, 1, 0), 0);
  EXPECT_EQ(sample, 0x5A);
}

}  // namespace
