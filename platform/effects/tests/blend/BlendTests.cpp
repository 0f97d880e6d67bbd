// The normal-mode blend: straight-alpha "over" of two same-size images at 8 and 16 bits, the
// opacities, and the refused cases (unknown modes, masks, unlike images, a forced result).
#include <gtest/gtest.h>

#include <vector>

#include "QVEffects.h"
#include "QVStandInResults.h"

namespace {

// A 2 x 1 RGBA image of the given depth whose two pixels are both px (samples 0 to 1).
QVImageRef Make(int depth, std::vector<float> px, bool alpha = true) {
  QVImageRef image = nullptr;
  int planes = alpha ? 4 : 3;
  EXPECT_EQ(QVImageCreateWithParams2(_QVRect{0, 0, 2, 1}, depth, planes, 2, alpha ? 1 : 0, 1, &image), 0);
  // Fits the list to the plane count: a longer one loses its tail, a shorter one is padded with 0,
  // which with alpha would make the pixel clear.
  px.resize(planes);
  std::vector<uint8_t> bytes(2 * planes * (depth / 8));
  // The index wraps at planes, so the second pixel repeats the first. Adding 0.5 before the cast
  // rounds to the nearest level: 0.5 is stored as 128 at 8 bits and 32768 at 16.
  for (int i = 0; i < 2 * planes; ++i) {
    float v = px[i % planes];
    if (depth == 8)
      bytes[i] = uint8_t(v * 255 + 0.5f);
    else
      reinterpret_cast<uint16_t*>(bytes.data())[i] = uint16_t(v * 65535 + 0.5f);
  }
  EXPECT_EQ(QVImageWrite(image, QVImageGetBounds(image), 0, -1, bytes.data(), 0), 0);
  // The caller owns the reference and has to release it.
  return image;
}

// The first pixel's samples, 0 to 1.
std::vector<float> First(QVImageRef image) {
  int depth = QVImageGetDepth(image), planes = QVImageGetNumPlanes(image);
  // Sized for both pixels, since the read below covers the whole bounds even though only the first
  // pixel is returned.
  std::vector<uint8_t> bytes(2 * planes * (depth / 8));
  EXPECT_EQ(QVImageRead(image, QVImageGetBounds(image), 0, -1, bytes.data(), 0), 0);
  std::vector<float> out;
  for (int i = 0; i < planes; ++i)
    out.push_back(depth == 8 ? bytes[i] / 255.0f : reinterpret_cast<uint16_t*>(bytes.data())[i] / 65535.0f);
  return out;
}

TEST(EffectsBlend, NormalOverWithOpacities) {
  struct Row {
    int depth;
    std::vector<float> top, bottom;
    float topOpacity, bottomOpacity;
    std::vector<float> want;
  };
  // Colours are straight, not multiplied by alpha. In the fifth row both alphas are 0.5, so the
  // result's alpha is 0.5 + 0.5 x 0.5 = 0.75, red is 0.5 / 0.75 = 2/3 and green 0.25 / 0.75 = 1/3.
  // With both images clear the wanted colour is 0, where that division would be 0 / 0. In the last
  // row the opaque top leaves the bottom no weight, whatever its alpha and opacity.
  const Row rows[] = {
      {8, {1, 0, 0, 1}, {0, 0, 1, 1}, 1, 1, {1, 0, 0, 1}},           // opaque top covers
      {8, {1, 0, 0, 0}, {0, 0, 1, 1}, 1, 1, {0, 0, 1, 1}},           // clear top shows the bottom
      {8, {1, 0, 0, 0.5f}, {0, 0, 1, 1}, 1, 1, {0.5f, 0, 0.5f, 1}},  // half way
      {8, {1, 0, 0, 1}, {0, 0, 1, 1}, 0.25f, 1, {0.25f, 0, 0.75f, 1}},
      {8, {1, 0, 0, 0.5f}, {0, 1, 0, 0.5f}, 1, 1, {2 / 3.0f, 1 / 3.0f, 0, 0.75f}},
      {8, {0, 0, 0, 0}, {0, 0, 0, 0}, 1, 1, {0, 0, 0, 0}},
      {16, {1, 0.5f, 0, 0.5f}, {0, 0.5f, 1, 1}, 1, 1, {0.5f, 0.5f, 0.5f, 1}},
      {16, {0.2f, 0.4f, 0.6f, 1}, {1, 1, 1, 0.3f}, 1, 0.5f, {0.2f, 0.4f, 0.6f, 1}},  // opaque over partial
  };
  for (const Row& row : rows) {
    QVImageRef top = Make(row.depth, row.top), bottom = Make(row.depth, row.bottom);
    // The result goes into top, one of the inputs, so this also covers blending in place; the mask
    // test below writes into bottom instead.
    ASSERT_EQ(QVEffectsBlendImagesWithOpacitiesAndMasks(top, bottom, top, kQVEffectsBlendNormal, row.topOpacity,
                                                        row.bottomOpacity, nullptr, nullptr),
              0);
    std::vector<float> got = First(top);
    // One level at the depth, because inputs such as 0.5 are already rounded when stored.
    float tolerance = row.depth == 8 ? 1.0f / 255 : 1.0f / 65535;
    for (size_t i = 0; i < row.want.size(); ++i)
      EXPECT_NEAR(got[i], row.want[i], tolerance) << "depth " << row.depth << " sample " << i;
    QVImageRelease(top);
    QVImageRelease(bottom);
  }
}

TEST(EffectsBlend, TheTopMaskScalesTheTopsAlpha) {
  const struct {
    int maskDepth;
    uint32_t sample;
    // The mask sample as a fraction of its own depth's full level, so a 16-bit mask can weigh
    // 8-bit images: 32768 / 65535 is about 0.5.
    float want;  // red of opaque red over opaque blue
  } rows[] = {{8, 255, 1.0f}, {8, 0, 0.0f}, {8, 128, 128 / 255.0f}, {16, 32768, 32768 / 65535.0f}};
  for (const auto& row : rows) {
    QVImageRef top = Make(8, {1, 0, 0, 1}), bottom = Make(8, {0, 0, 1, 1});
    QVImageRef mask = nullptr;
    ASSERT_EQ(QVImageCreateWithParams2(QVImageGetBounds(top), row.maskDepth, 1, kQVColorSpaceGray, 0,
                                       kQVImageDataSourceMemory, &mask),
              0);
    // The fill takes a fraction, so the sample is divided by the full level of the mask's depth.
    const float value = float(row.sample) / (row.maskDepth == 8 ? 255.0f : 65535.0f);
    ASSERT_EQ(QVImageFillColor(mask, &value, QVImageGetLoPlane(mask), -1), 0);
    ASSERT_EQ(QVEffectsBlendImagesWithOpacitiesAndMasks(top, bottom, bottom, kQVEffectsBlendNormal, 1, 1, mask, nullptr),
              0);
    const std::vector<float> got = First(bottom);
    EXPECT_NEAR(got[0], row.want, 1.5f / 255) << row.maskDepth << " " << row.sample;
    // The opaque blue bottom fills what the mask takes from the red top: at sample 128, red is
    // about 0.502 and blue 0.498.
    EXPECT_NEAR(got[2], 1 - row.want, 1.5f / 255);
    for (QVImageRef image : {top, bottom, mask}) QVImageRelease(image);
  }
}

TEST(EffectsBlend, OpaqueImagesWithoutTransparencyPlane) {
  // With no alpha plane both images count as opaque, so only the top opacity of 0.5 mixes them:
  // red is 0.5 x 0.2 + 0.5 x 1 = 0.6 and blue 0.5 x 0.6 + 0.5 x 1 = 0.8.
  QVImageRef top = Make(8, {0.2f, 0.4f, 0.6f}, false), bottom = Make(8, {1, 1, 1}, false);
  ASSERT_EQ(
      QVEffectsBlendImagesWithOpacitiesAndMasks(top, bottom, bottom, kQVEffectsBlendNormal, 0.5f, 1, nullptr, nullptr),
      0);
  std::vector<float> got = First(bottom);
  EXPECT_NEAR(got[0], 0.6f, 1 / 255.0f);
  EXPECT_NEAR(got[2], 0.8f, 1 / 255.0f);
  QVImageRelease(top);
  QVImageRelease(bottom);
}

TEST(EffectsBlend, RefusedCases) {
  // Despite its name, grey16 is an opaque black RGBA image; it differs from a in depth, which is
  // what its row below needs.
  QVImageRef a = Make(8, {1, 0, 0, 1}), b = Make(8, {0, 1, 0, 1}), grey16 = Make(16, {0, 0, 0, 1});
  QVImageRef wide = nullptr;
  // Same depth and planes as a, but three pixels wide, so only the size is unlike.
  ASSERT_EQ(QVImageCreateWithParams2(_QVRect{0, 0, 3, 1}, 8, 4, 2, 1, 1, &wide), 0);
  const uint32_t unknown = 0x78787878;  // 'xxxx': not a rendered mode
  struct Row {
    QVImageRef top, bottom;
    uint32_t mode;
    float opacity;
    QVImageRef mask;
    int want;
  };
  // Each row breaks one condition and keeps the rest valid, so its code can be traced to a single
  // cause: 1025 for the mode, 1005 for the images, mask or opacity.
  const Row rows[] = {
      {a, b, unknown, 1, nullptr, 1025},
      {a, b, kQVEffectsBlendNormal, 1, b, 1005},  // a top mask of four planes
      {a, wide, kQVEffectsBlendNormal, 1, nullptr, 1005},
      {a, grey16, kQVEffectsBlendNormal, 1, nullptr, 1005},
      {a, nullptr, kQVEffectsBlendNormal, 1, nullptr, 1005},
      {a, b, kQVEffectsBlendNormal, 1.5f, nullptr, 1005},
  };
  for (const Row& row : rows)
    EXPECT_EQ(QVEffectsBlendImagesWithOpacitiesAndMasks(row.top, row.bottom, row.top, row.mode, row.opacity, 1,
                                                        row.mask, nullptr),
              row.want);
  EXPECT_EQ(First(a)[0], 1.0f);  // nothing was written

  // The same arguments would blend normally, so the 1025 here can come only from the forced
  // result.
  QVStandInResults::force("QVEffectsBlendImagesWithOpacitiesAndMasks", 1025);
  EXPECT_EQ(QVEffectsBlendImagesWithOpacitiesAndMasks(a, b, a, kQVEffectsBlendNormal, 1, 1, nullptr, nullptr), 1025);
  // Forced results outlive the call, so they are cleared before later tests blend; the check above
  // is an EXPECT, which lets a failure still reach this line.
  QVStandInResults::clear();
  for (QVImageRef image : {a, b, grey16, wide}) QVImageRelease(image);
}

}  // namespace
