// Single colours between profiles: 8-bit and float conversions equal to Little CMS, the
// intent mapping (1 perceptual, every other value relative colorimetric), clamping, the
// same-standard shortcut, and soft-proofed colours.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Colour2TestSupport.h"

TEST(ColourConvert, EightBitColoursEqualLittleCMS) {
  Profile srgb(Standard(kSRGB)), adobe(Standard(kAdobe)), prophoto(Standard(kProPhoto));
  const std::vector<uint8_t> colours = {255, 0, 0, 0, 255, 0, 12, 34, 56, 200, 190, 180, 0, 0, 0, 255, 255, 255};
  for (QVColorProfileRef target : {adobe.get(), prophoto.get()}) {
    const Profile* t = target == adobe.get() ? &adobe : &prophoto;
    const auto want = Reference(srgb.native(), TYPE_RGB_8, t->native(), TYPE_RGB_8, 1, colours, 6, 3);
    for (size_t i = 0; i < 6; ++i) {
      uint8_t r = colours[i * 3], g = colours[i * 3 + 1], b = colours[i * 3 + 2];
      ASSERT_EQ(0, QVColorProfileConvertColor(srgb, target, &r, &g, &b, 2));
      EXPECT_EQ(want[i * 3], r);
      EXPECT_EQ(want[i * 3 + 1], g);
      EXPECT_EQ(want[i * 3 + 2], b);
    }
  }
  // The same standard profile on both sides changes nothing.
  uint8_t r = 255, g = 0, b = 0;
  EXPECT_EQ(0, QVColorProfileConvertColor(srgb, srgb, &r, &g, &b, 1));
  EXPECT_EQ(255, r);
  EXPECT_EQ(0, g);
  EXPECT_EQ(0, b);
  Profile empty(QVColorProfileCreate());
  EXPECT_EQ(1003, QVColorProfileConvertColor(srgb, empty, &r, &g, &b, 1));
  EXPECT_EQ(1005, QVColorProfileConvertColor(srgb, adobe, &r, nullptr, &b, 1));
}

// With a table-based profile whose perceptual tables differ from the colorimetric ones, intent
// 1 converts perceptually and 0, 2 and any other value relative colorimetrically.
TEST(ColourConvert, IntentMapping) {
  Profile srgb(Standard(kSRGB)), tables(FromBytes(IntentSensitiveProfileBytes()));
  const std::vector<uint8_t> colour = {180, 120, 60};
  const auto perceptual = Reference(srgb.native(), TYPE_RGB_8, tables.native(), TYPE_RGB_8, 0, colour, 1, 3);
  const auto relative = Reference(srgb.native(), TYPE_RGB_8, tables.native(), TYPE_RGB_8, 1, colour, 1, 3);
  ASSERT_NE(perceptual, relative);
  struct Case {
    QVColorProfileRenderIntent intent;
    const std::vector<uint8_t>* want;
  };
  for (const Case& c :
       {Case{1, &perceptual}, Case{2, &relative}, Case{0, &relative}, Case{3, &relative}, Case{-1, &relative}}) {
    uint8_t r = colour[0], g = colour[1], b = colour[2];
    ASSERT_EQ(0, QVColorProfileConvertColor(srgb, tables, &r, &g, &b, c.intent));
    EXPECT_EQ(*c.want, (std::vector<uint8_t>{r, g, b})) << "intent " << c.intent;
  }
  // Images follow the same mapping.
  Image image = ImageWith<uint8_t>({0, 0, 1, 1}, 3, colour);
  ASSERT_EQ(0, QVColorProfileConvertProfile(srgb, tables, image, image, {0, 0, 1, 1}, 1));
  EXPECT_EQ(perceptual, ReadAll<uint8_t>(image));
}

TEST(ColourConvert, FloatColoursAreClamped) {
  Profile prophoto(Standard(kProPhoto)), srgb(Standard(kSRGB));
  // ProPhoto green lies outside sRGB: the unclamped result leaves 0..1.
  const std::vector<float> green = {0, 1, 0};
  const auto raw = Reference(prophoto.native(), TYPE_RGB_FLT, srgb.native(), TYPE_RGB_FLT, 1, green, 1, 3);
  ASSERT_TRUE(raw[0] < 0 || raw[1] > 1 || raw[2] < 0);
  _QVVec3F c = {0, 1, 0};
  ASSERT_EQ(0, QVColorProfileConvertColorQVVec3F(prophoto, srgb, &c, 2));
  for (float v : {c.x, c.y, c.z}) {
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
  }
  EXPECT_EQ(std::clamp(raw[1], 0.0f, 1.0f), c.y);
  _QVVec3F nan = {std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.5f};
  ASSERT_EQ(0, QVColorProfileConvertColorQVVec3F(prophoto, srgb, &nan, 2));
  EXPECT_FALSE(std::isnan(nan.x));
  _QVVec3F same = {0.25f, 0.5f, 2.0f};
  ASSERT_EQ(0, QVColorProfileConvertColorQVVec3F(srgb, srgb, &same, 2));
  EXPECT_EQ(2.0f, same.z);  // the shortcut leaves the colour as it is
}

TEST(ColourConvert, SoftProofedColours) {
  Profile prophoto(Standard(kProPhoto)), srgb(Standard(kSRGB)), adobe(Standard(kAdobe)), empty(QVColorProfileCreate());
  // Printing ProPhoto green through sRGB and showing it on an Adobe RGB display equals the
  // proofing transform of Little CMS; without paper simulation the proof chain.
  const float green[3] = {0, 1, 0};
  cmsHTRANSFORM proof = cmsCreateProofingTransform(prophoto.native(), TYPE_RGB_FLT, adobe.native(), TYPE_RGB_FLT,
                                                   srgb.native(), 1, 3, 0x6000);
  float want[3];
  cmsDoTransform(proof, green, want, 1);
  cmsDeleteTransform(proof);
  _QVVec3F c = {0, 1, 0};
  ASSERT_EQ(0, QVColorProfileConvertColorSoftProofQVVec3F(prophoto, srgb, 2, adobe, true, &c));
  EXPECT_FLOAT_EQ(want[0], c.x);
  EXPECT_FLOAT_EQ(want[1], c.y);
  EXPECT_FLOAT_EQ(want[2], c.z);

  cmsHPROFILE chain[4] = {prophoto.native(), srgb.native(), srgb.native(), adobe.native()};
  cmsBool bpc[4] = {1, 1, 1, 1};
  cmsUInt32Number intents[4] = {0, 0, 1, 1};
  cmsFloat64Number adaptation[4] = {1, 1, 1, 1};
  cmsHTRANSFORM chained = cmsCreateExtendedTransform(nullptr, 4, chain, bpc, intents, adaptation, nullptr, 0,
                                                     TYPE_RGB_FLT, TYPE_RGB_FLT, 0);
  cmsDoTransform(chained, green, want, 1);
  cmsDeleteTransform(chained);
  c = {0, 1, 0};
  ASSERT_EQ(0, QVColorProfileConvertColorSoftProofQVVec3F(prophoto, srgb, 1, adobe, false, &c));
  EXPECT_FLOAT_EQ(want[0], c.x);
  EXPECT_FLOAT_EQ(want[1], c.y);
  EXPECT_FLOAT_EQ(want[2], c.z);

  // The display profile of the process (the built-in sRGB's bytes) is used when none is
  // given: an sRGB colour inside the proof's gamut comes back as it was.
  _QVVec3F near = {0.1f, 0.2f, 0.3f};
  ASSERT_EQ(0, QVColorProfileConvertColorSoftProofQVVec3F(srgb, adobe, 2, nullptr, false, &near));
  EXPECT_NEAR(0.1f, near.x, 0.01);
  EXPECT_NEAR(0.2f, near.y, 0.01);
  EXPECT_NEAR(0.3f, near.z, 0.01);
  // A display of the same standard colour space shows the colour unchanged.
  _QVVec3F same = {0.1f, 0.2f, 0.3f};
  ASSERT_EQ(0, QVColorProfileConvertColorSoftProofQVVec3F(adobe, srgb, 2, adobe, false, &same));
  EXPECT_EQ(0.2f, same.y);
  EXPECT_EQ(1003, QVColorProfileConvertColorSoftProofQVVec3F(prophoto, empty, 2, adobe, false, &c));
  EXPECT_EQ(1005, QVColorProfileConvertColorSoftProofQVVec3F(prophoto, nullptr, 2, adobe, false, &c));
  EXPECT_EQ(1005, QVColorProfileConvertColorSoftProofQVVec3F(prophoto, srgb, 2, adobe, false, nullptr));
}
