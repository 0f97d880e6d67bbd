// Helpers of the image handle, access and warp tests: the binary's temporary ZELK_HOME (paged
// images keep their scratch store under it) with the blitters started, images made through
// the handle interface and read back whole.
#pragma once

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "QVAccelerate.h"
#include "QVImage.h"
#include "ZelkTestSupport.h"

// The binary's temporary home, with the blitters started.
class ImageTestEnvironment : public zelktest::HomeEnvironment {
 public:
  ImageTestEnvironment() : HomeEnvironment("zelk-images") {}
  void SetUp() override {
    HomeEnvironment::SetUp();
    QVAccelerateInit();
  }
  void TearDown() override {
    QVImageShutdown();
    HomeEnvironment::TearDown();
  }
};

// Deterministic samples are the shared ones.
using zelktest::Pattern;

// Owns one image reference.
class Image {
 public:
  Image() = default;
  explicit Image(QVImageRef adopt) : fImage(adopt) {}
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  Image(Image&& o) noexcept : fImage(o.fImage) { o.fImage = nullptr; }
  ~Image() {
    if (fImage) QVImageRelease(fImage);
  }
  QVImageRef get() const { return fImage; }
  QVImageRef* out() { return &fImage; }
  operator QVImageRef() const { return fImage; }

 private:
  QVImageRef fImage = nullptr;
};

inline Image MakeImage(_QVRect bounds, int32_t depth, int32_t planes, QVImageDataSourceType kind = 1,
                       QVColorSpaceType colorSpace = 0, int32_t transparency = 0) {
  Image image;
  EXPECT_EQ(QVImageCreateWithParams2(bounds, depth, planes, colorSpace, transparency, kind, image.out()), 0);
  return image;
}

// All channels of the whole image, packed, as samples of type T.
template <class T>
std::vector<T> ReadAll(QVImageRef image) {
  const _QVRect b = QVImageGetBounds(image);
  std::vector<T> out(size_t(b.width) * b.height * QVImageGetNumPlanes(image));
  EXPECT_EQ(QVImageRead2(image, b, QVImageGetLoPlane(image), -1, out.data(), 0, 0), 0);
  return out;
}

template <class T>
void WriteAll(QVImageRef image, const std::vector<T>& samples) {
  EXPECT_EQ(QVImageWrite2(image, QVImageGetBounds(image), QVImageGetLoPlane(image), -1, samples.data(), 0, 0), 0);
}

// An image of the kind holding the samples.
template <class T>
Image ImageWith(_QVRect bounds, int32_t planes, const std::vector<T>& samples, QVImageDataSourceType kind = 1,
                int32_t transparency = 0) {
  const int32_t depth = std::is_same_v<T, float> ? 32 : int32_t(sizeof(T) * 8);
  Image image = MakeImage(bounds, depth, planes, kind, planes >= 3 ? 2 : 1, transparency);
  WriteAll(image, samples);
  return image;
}
