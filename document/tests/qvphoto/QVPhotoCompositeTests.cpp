// The layered photo document's reduced forms: even sides kept even when scaling, scaled
// images, and the half-size JPEG composite at quality 80.
#include <gtest/gtest.h>

#include <vector>

#include "BigEndianBytes.h"
#include "CImageDoc.h"
#include "LumoraTestImages.h"
#include "QVImageFormat.h"
#include "QVPhotoComposite.h"

namespace {

TEST(QVPhotoScaling, EvenSidesStayEven) {
  struct Case {
    _QVRect rect;
    float scale;
    int32_t width, height;
  } cases[] = {
      {{0, 0, 102, 102}, 0.5f, 50, 50},         // 51 from an even side becomes 50
      {{0, 0, 101, 101}, 51.0f / 101, 51, 51},  // 51 from an odd side stays
      {{0, 0, 4, 4}, 0.25f, 1, 1},              // a side of 1 stays 1
      {{0, 0, 102, 101}, 51.0f / 101, 50, 51},  // width and height each by their own rule
      {{0, 0, 3000, 2000}, 0.5f, 1500, 1000},
  };
  for (const Case& c : cases) {
    _QVRect r = QVPhotoCreateScaledREven(c.rect, c.scale);
    EXPECT_EQ(r.width, c.width) << c.rect.width << " x " << c.scale;
    EXPECT_EQ(r.height, c.height) << c.rect.height << " x " << c.scale;
  }
}

TEST(QVPhotoScaling, ScaledImageIsTheImageItselfAtItsOwnSize) {
  ImageHolder source{
      MakeImage16({0, 0, 102, 40}, 3, kQVColorSpaceRGB, false, std::vector<uint16_t>(102 * 40 * 3, 30000))};
  ImageHolder same, half;
  ASSERT_EQ(QVPhotoCreateScaledImage(source.image, 2, kQVBlitModeBilinear2, &same.image, 1.0f), 0);
  EXPECT_EQ(same.image, source.image);
  ASSERT_EQ(QVPhotoCreateScaledImage(source.image, 2, kQVBlitModeBilinear2, &half.image, 0.5f), 0);
  EXPECT_EQ(QVImageGetWidth(half.image), 50);
  EXPECT_EQ(QVImageGetHeight(half.image), 20);
  for (uint16_t sample : Samples16(half.image)) ASSERT_NEAR(sample, 30000, 1);
}

// The first luminance quantiser value of a JPEG file's first DQT segment, -1 without one.
int FirstQuantiser(const std::vector<uint8_t>& jpeg) {
  for (size_t i = 2; i + 5 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDB) return jpeg[i + 5];
  return -1;
}

TEST(QVPhotoComposite, HalfSizeJPEGAtQuality80) {
  QVRef<CImageDoc> doc(new CImageDoc);
  doc->SetImageBounds({0, 0, 3000, 2000});
  doc->SetImageMode(kQVColorSpaceRGB, 8);
  doc->fPlanes = 3;
  doc->fDensityUnit = 1;
  doc->fDensityX = doc->fDensityY = 300.0;
  ImageHolder composite;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 3000, 2000}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory,
                                     &composite.image),
            0);
  const float grey[3] = {0.5f, 0.5f, 0.5f};
  QVImageFillColor(composite.image, grey, 0, -1);

  CFDataRef jpeg = nullptr;
  ASSERT_EQ(QVPhotoCreateCompositeJPEG(doc.get(), composite.image, 4, &jpeg), 0);
  std::vector<uint8_t> bytes = BytesOf(jpeg);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  // Quality 80 scales the standard luminance table by 0.4: its first value 16 becomes 6.
  EXPECT_EQ(FirstQuantiser(bytes), 6);
  ImageHolder decoded;
  ASSERT_EQ(QVImageFormatCreateImageFromJPEGData(jpeg, _QVSize{0, 0}, nullptr, &decoded.image), 0);
  EXPECT_EQ(QVImageGetWidth(decoded.image), 1500);
  EXPECT_EQ(QVImageGetHeight(decoded.image), 1000);
  CFRelease(jpeg);
}

}  // namespace
