// The process-wide pixel bound: images of every storage kind beyond it are refused with 1002
// before storage is asked for, growing bounds is held to it too, and memory that cannot be had
// is answered with -108 instead of ending the process.
#include "ImageTestSupport.h"
#include "QVImageLimits.h"

// Huge requests must come back as a null pointer here, as they do from the system allocator.
// (The second option is every program's of this tree: cmake/AsanDefaultOptions.cpp says why.)
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:intercept_tls_get_addr=0"; }

namespace {

// Sets a bound for one test and puts the previous one back.
class PixelLimit {
 public:
  explicit PixelLimit(int64_t pixels) : fSaved(QVImageGetPixelLimit()) { EXPECT_EQ(QVImageSetPixelLimit(pixels), 0); }
  ~PixelLimit() { QVImageSetPixelLimit(fSaved); }

 private:
  int64_t fSaved;
};

TEST(ImagePixelLimit, EveryStorageKindIsHeldToTheBound) {
  PixelLimit limit(5000);
  struct Case {
    int32_t width, height;
    int result;
  };
  const Case cases[] = {{50, 100, 0}, {5000, 1, 0}, {71, 71, 1002}, {5001, 1, 1002}, {1, 1 << 30, 1002}};
  for (QVImageDataSourceType kind : {0, 1, 2, 3}) {
    for (const Case& c : cases) {
      QVImageRef image = reinterpret_cast<QVImageRef>(uintptr_t(1));
      EXPECT_EQ(QVImageCreateWithParams2({0, 0, c.width, c.height}, 8, 3, 2, 0, kind, &image), c.result)
          << kind << " " << c.width << "x" << c.height;
      EXPECT_EQ(image != nullptr, c.result == 0);
      if (image) QVImageRelease(image);
    }
  }
  Image image = MakeImage({0, 0, 50, 50}, 8, 1);
  EXPECT_EQ(QVImageAdjustBounds(image, {0, 0, 80, 80}, 0, 0), 1002);
  EXPECT_EQ(QVImageGetWidth(image), 50);
  EXPECT_EQ(QVImageAdjustBounds(image, {0, 0, 50, 100}, 0, 0), 0);
}

TEST(ImagePixelLimit, DefaultRefusesHugeSizesAndBadBoundsAreRefused) {
  EXPECT_EQ(QVImageGetPixelLimit(), kQVImageDefaultPixelLimit);
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2({0, 0, 1 << 20, 1 << 20}, 8, 3, 2, 0, 1, &image), 1002);
  EXPECT_EQ(QVImageCreateWithParams2({0, 0, 100000, 100000}, 8, 3, 2, 0, 0, &image), 1002);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(QVImageSetPixelLimit(0), 1005);
  EXPECT_EQ(QVImageSetPixelLimit(-5), 1005);
  EXPECT_EQ(QVImageGetPixelLimit(), kQVImageDefaultPixelLimit);
}

TEST(ImagePixelLimit, MemoryThatCannotBeHadIsAnsweredWithoutEndingTheProcess) {
  PixelLimit limit(INT64_MAX);
  const int32_t big = INT32_MAX;
  const struct {
    int32_t width, height, depth, planes;
  } cases[] = {{1 << 21, 1 << 20, 8, 1}, {big, big, 32, 0xFFFF}};  // 2 TiB; beyond 64-bit sizes
  for (const auto& c : cases) {
    QVImageRef image = nullptr;
    EXPECT_EQ(QVImageCreateWithParams2({0, 0, c.width, c.height}, c.depth, c.planes, 2, 0, 1, &image), -108)
        << c.width << "x" << c.height;
    EXPECT_EQ(image, nullptr);
  }
}

}  // namespace
