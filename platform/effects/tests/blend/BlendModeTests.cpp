// The blend modes: each mode's result on known backdrop and source samples (worked by hand from
// the W3C separable blend functions), at 8 and 16 bits; how a mode meets transparency and
// opacity; and that the normal mode is unchanged by the modes' path.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectsTestSamples.h"
#include "QVEffects.h"

namespace {

using effectstest::Samples;

// A width x 1 RGBA image whose pixel i is (v[i], v[i], v[i], alpha).
QVImageRef Row(int depth, const std::vector<float>& v, float alpha = 1.0f) {
  QVImageRef image = nullptr;
  const int width = int(v.size());
  EXPECT_EQ(QVImageCreateWithParams2(_QVRect{0, 0, width, 1}, depth, 4, kQVColorSpaceRGB, 1, kQVImageDataSourceMemory,
                                     &image),
            0);
  const float full = depth == 8 ? 255.0f : 65535.0f;
  std::vector<uint16_t> wide;
  std::vector<uint8_t> narrow;
  for (float f : v)
    for (float s : {f, f, f, alpha}) {
      wide.push_back(uint16_t(std::lround(s * full)));
      narrow.push_back(uint8_t(std::lround(s * full)));
    }
  const void* data = depth == 8 ? static_cast<const void*>(narrow.data()) : static_cast<const void*>(wide.data());
  EXPECT_EQ(QVImageWrite(image, QVImageGetBounds(image), 0, -1, data, 0), 0);
  return image;
}

TEST(EffectsBlendModes, EachModeOnKnownSamples) {
  struct Case {
    uint32_t mode;
    float backdrop, source, want;
  };
  const Case cases[] = {
      {kQVEffectsBlendNormal, 0.3f, 0.7f, 0.7f},
      {kQVEffectsBlendMultiply, 0.5f, 0.5f, 0.25f},
      {kQVEffectsBlendMultiply, 1.0f, 0.4f, 0.4f},
      {kQVEffectsBlendMultiply, 0.0f, 0.9f, 0.0f},
      {kQVEffectsBlendScreen, 0.5f, 0.5f, 0.75f},
      {kQVEffectsBlendScreen, 0.0f, 0.4f, 0.4f},
      {kQVEffectsBlendScreen, 1.0f, 0.2f, 1.0f},
      {kQVEffectsBlendOverlay, 0.25f, 0.5f, 0.25f},  // dark backdrop: 2 cb cs
      {kQVEffectsBlendOverlay, 0.75f, 0.5f, 0.75f},  // light backdrop: 1 - 2 (1 - cb)(1 - cs)
      {kQVEffectsBlendOverlay, 0.2f, 1.0f, 0.4f},
      {kQVEffectsBlendOverlay, 0.8f, 0.0f, 0.6f},
      {kQVEffectsBlendSoftLight, 0.3f, 0.5f, 0.3f},       // a mid-grey source leaves the backdrop
      {kQVEffectsBlendSoftLight, 0.5f, 0.0f, 0.25f},      // cb - cb (1 - cb)
      {kQVEffectsBlendSoftLight, 0.16f, 1.0f, 0.398336f},  // the polynomial below a quarter
      {kQVEffectsBlendSoftLight, 0.64f, 1.0f, 0.8f},       // the square root above
      {kQVEffectsBlendSoftLight, 0.64f, 0.75f, 0.72f},     // half way towards it
      {kQVEffectsBlendDarken, 0.3f, 0.7f, 0.3f},
      {kQVEffectsBlendDarken, 0.7f, 0.3f, 0.3f},
      {kQVEffectsBlendLighten, 0.3f, 0.7f, 0.7f},
      {kQVEffectsBlendLighten, 0.7f, 0.3f, 0.7f},
      {kQVEffectsBlendDifference, 0.3f, 0.7f, 0.4f},
      {kQVEffectsBlendDifference, 0.7f, 0.3f, 0.4f},
      {kQVEffectsBlendDifference, 1.0f, 1.0f, 0.0f},
  };
  for (const int depth : {8, 16}) {
    std::vector<float> backdrop, source;
    for (const Case& c : cases) {
      backdrop.push_back(c.backdrop);
      source.push_back(c.source);
    }
    // One pixel per case, each mode run over the whole row and its own pixel checked.
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      QVImageRef top = Row(depth, source), bottom = Row(depth, backdrop);
      ASSERT_EQ(QVEffectsBlendImagesWithOpacitiesAndMasks(top, bottom, bottom, c.mode, 1, 1, nullptr, nullptr), 0);
      const std::vector<float> got = Samples(bottom);
      // The inputs are rounded to the depth: a sample of error on the way in, one on the way out.
      const float tolerance = depth == 8 ? 2.0f / 255 : 4.0f / 65535;
      for (int p = 0; p < 3; ++p)
        EXPECT_NEAR(got[i * 4 + p], c.want, tolerance) << "mode " << std::hex << c.mode << std::dec << " case " << i
                                                       << " depth " << depth;
      EXPECT_FLOAT_EQ(got[i * 4 + 3], 1.0f);
      QVImageRelease(top);
      QVImageRelease(bottom);
    }
  }
}

TEST(EffectsBlendModes, TransparencyAndOpacity) {
  // Multiply of 0.8 onto 0.5: 0.4 where the backdrop is opaque.
  struct Case {
    const char* what;
    float backdropAlpha, sourceAlpha, opacity;
    float wantColour, wantAlpha;
  };
  const Case cases[] = {
      {"opaque over opaque", 1, 1, 1, 0.4f, 1},
      // Over a clear backdrop the source shows as it is.
      {"over clear", 0, 1, 1, 0.8f, 1},
      // cs' = (1 - ab) cs + ab cb cs = 0.4 + 0.2.
      {"over half clear", 0.5f, 1, 1, 0.6f, 1},
      // Opacity 0 leaves the backdrop.
      {"opacity 0", 1, 1, 0, 0.5f, 1},
      // At half opacity: 0.5 x 0.4 + 0.5 x 0.5.
      {"opacity 0.5", 1, 1, 0.5f, 0.45f, 1},
      // Half-transparent source over opaque: the same as half opacity.
      {"half clear source", 1, 0.5f, 1, 0.45f, 1},
  };
  for (const Case& c : cases) {
    QVImageRef top = Row(16, {0.8f}, c.sourceAlpha), bottom = Row(16, {0.5f}, c.backdropAlpha);
    ASSERT_EQ(QVEffectsBlendImagesWithOpacitiesAndMasks(top, bottom, bottom, kQVEffectsBlendMultiply, c.opacity, 1,
                                                        nullptr, nullptr),
              0);
    const std::vector<float> got = Samples(bottom);
    EXPECT_NEAR(got[0], c.wantColour, 2.0f / 65535) << c.what;
    EXPECT_NEAR(got[3], c.wantAlpha, 1.0f / 65535) << c.what;
    QVImageRelease(top);
    QVImageRelease(bottom);
  }
}

TEST(EffectsBlendModes, EveryRenderedModeIsKnownAndNoOther) {
  for (uint32_t mode : {kQVEffectsBlendNormal, kQVEffectsBlendMultiply, kQVEffectsBlendScreen, kQVEffectsBlendOverlay,
                        kQVEffectsBlendSoftLight, kQVEffectsBlendDarken, kQVEffectsBlendLighten,
                        kQVEffectsBlendDifference})
    EXPECT_TRUE(QVEffectsBlendModeIsRendered(mode)) << std::hex << mode;
  // Modes layered files have that are not rendered: colour dodge, hue, and an unknown code.
  for (uint32_t mode : {0x64697620u, 0x68756520u, 0x78787878u, 0u})
    EXPECT_FALSE(QVEffectsBlendModeIsRendered(mode)) << std::hex << mode;
}

}  // namespace
