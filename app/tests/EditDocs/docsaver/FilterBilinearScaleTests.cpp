// The bilinear scale filter: the input rescaled by the factor with its extent, scale, name,
// generation and profile following, the input handed on at 1, and a factor it cannot use refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "QVCoreFilterBilinearScaleTransform.h"
#include "QVCoreImage.h"
#include "QVImage.h"

namespace {

// Checks the filter on flat grey images, where resampling leaves the value unchanged, so reading
// one pixel is enough. Each image comes back with a reference that the test releases once its
// wrappers are done. Every case sets up a filter of its own, because an output is made once and
// then kept. Input and factor go in before the output is asked for, and the status tells how it
// went.
QVImageRef Flat(int width, int height, float grey) {
  QVImageRef image = nullptr;
  EXPECT_EQ(
      QVImageCreateWithParams2({0, 0, width, height}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image), 0);
  const float values[3] = {grey, grey, grey};
  QVImageFillColor(image, values, 0, 2);
  return image;
}

TEST(FilterBilinearScale, TheOutputIsTheInputScaledWithItsRecordsFollowing) {
  QVImageRef pixels = Flat(400, 300, 0.5f);
  // The extent starts away from zero so that scaling the position shows: at 0.5 the origin 40, 30
  // becomes 20, 15.
  QVRef<QVCoreImage> input(new QVCoreImage(pixels, {40, 30, 400, 300}, QStringLiteral("static_image")));
  input->setScale(0.25f);
  input->setGeneration(7);
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  input->setColorProfile(srgb);
  const struct {
    float factor;
    int width, height;
  } cases[] = {{0.5f, 200, 150}, {0.25f, 100, 75}, {2.0f, 800, 600}, {1.0f, 400, 300}};
  for (const auto& c : cases) {
    QVRef<QVCoreFilterBilinearScaleTransform> filter(new QVCoreFilterBilinearScaleTransform());
    filter->setInputImage(input.get());
    filter->setScale(c.factor);
    QVCoreImage* output = filter->outputImage();
    ASSERT_NE(output, nullptr) << c.factor;
    EXPECT_EQ(filter->status(), 0);
    EXPECT_EQ(output->width(), c.width) << c.factor;
    EXPECT_EQ(output->height(), c.height) << c.factor;
    EXPECT_FLOAT_EQ(output->extent().x, 40 * c.factor);
    EXPECT_FLOAT_EQ(output->extent().y, 30 * c.factor);
    // The factor multiplies the scale already recorded: 0.25 at factor 0.5 gives 0.125.
    EXPECT_FLOAT_EQ(output->scale(), 0.25f * c.factor);
    EXPECT_EQ(output->generation(), 7u);
    EXPECT_EQ(output->name(), QStringLiteral("static_image"));
    EXPECT_EQ(output->colorProfile(), srgb);
    uint8_t rgb[3] = {};
    ASSERT_EQ(QVImageRead(output->image(), {0, 0, 1, 1}, 0, 2, rgb, 3), 0);
    // Half of 255 is 127.5, so rounding either way is accepted.
    EXPECT_NEAR(rgb[0], 128, 1);
    EXPECT_EQ(filter->outputImage(), output);  // made once
  }
  // With the filters gone, no reference to the input may remain, even after factor 1 handed it on.
  EXPECT_EQ(input->RefCount(), 1);
  QVColorProfileRelease(srgb);
  QVImageRelease(pixels);
}

TEST(FilterBilinearScale, WithoutAnInputOrAUsableFactorThereIsNoOutput) {
  QVImageRef pixels = Flat(16, 16, 0.2f);
  QVRef<QVCoreImage> input(new QVCoreImage(pixels));
  // NaN fails every comparison and infinity is above zero, so a plain check for zero or less would
  // let both through.
  for (float factor : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    QVRef<QVCoreFilterBilinearScaleTransform> filter(new QVCoreFilterBilinearScaleTransform());
    filter->setInputImage(input.get());
    filter->setScale(factor);
    EXPECT_EQ(filter->outputImage(), nullptr) << factor;
    EXPECT_EQ(filter->status(), 1005);
  }
  // Here the factor is usable, so the missing input alone causes the same code.
  QVRef<QVCoreFilterBilinearScaleTransform> empty(new QVCoreFilterBilinearScaleTransform());
  empty->setScale(0.5f);
  EXPECT_EQ(empty->outputImage(), nullptr);
  EXPECT_EQ(empty->status(), 1005);
  QVImageRelease(pixels);
}

}  // namespace
