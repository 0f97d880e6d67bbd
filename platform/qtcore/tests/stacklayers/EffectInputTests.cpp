// What an effect is given: a copy of the stack without the effect and the effects above it renders
// the colours the black and white effect turns grey, and leaves the stack as it was; the automatic
// responses spread a photo's colours apart in grey and the automatic tone brings a dim photo up.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "PCStackCtrlr.h"
#include "QVColorProfile.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "StackLayersTestSupport.h"

using namespace stacklayerstest;

namespace {

// A one-layer document whose left half is `left` and right half `right` (8-bit sRGB levels).
QVDocRef TwoColours(std::array<int, 3> left, std::array<int, 3> right) {
  QVDocRef doc = QVDocCreateWithParams(QVRectMake(0, 0, kW, kH), kQVColorSpaceRGB, 8, 4, 0, 72.0, 72.0);
  QVLayerRef layer = QVLayerCreateWithParams(CFSTR("halves"), kQVColorSpaceRGB, 8, QVRectMake(0, 0, kW, kH), 1, 0);
  if (!QVLayerGetImage(layer)) EXPECT_EQ(QVLayerCreateImage(layer), 0);
  std::vector<uint8_t> bytes;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const std::array<int, 3>& c = x < kW / 2 ? left : right;
      for (int v : {c[0], c[1], c[2], 255}) bytes.push_back(uint8_t(v));
    }
  EXPECT_EQ(QVImageWrite(QVLayerGetImage(layer), QVRectMake(0, 0, kW, kH), 0, -1, bytes.data(), 0), 0);
  QVDocAddLayer(doc, layer, 0, 0);
  QVLayerRelease(layer);
  return doc;
}

// The sRGB mean (0..1) of a 3 x 3 spot of the stack's render about (x, y).
std::array<float, 3> Spot(QVCoreStackCtrlr* stack, int x, int y) {
  QVCoreStackCreateImageParams params(QStringLiteral("spot"), 1.0f);
  params.region = {x - 1, y - 1, 3, 3};
  params.outputDepth = 16;
  QVColorProfileRef srgb = nullptr;
  EXPECT_EQ(QVColorProfileCreateWithName(kQVColorProfileDisplayNameSRGB, &srgb), 0);
  params.setOutputProfile(srgb);
  QVColorProfileRelease(srgb);
  QVCoreImage* image = nullptr;
  EXPECT_EQ(stack->createImage(params, image), 0);
  QVRef<QVCoreImage> held(image);
  std::array<float, 3> mean{};
  if (!image) return mean;
  const _QVRect b = QVImageGetBounds(image->image());
  const int planes = QVImageGetNumPlanes(image->image());
  std::vector<uint16_t> samples(size_t(b.width) * size_t(b.height) * size_t(planes));
  EXPECT_EQ(QVImageRead(image->image(), b, 0, -1, samples.data(), 0), 0);
  const size_t n = size_t(b.width) * size_t(b.height);
  for (size_t i = 0; i < n; ++i)
    for (size_t c = 0; c < 3; ++c) mean[c] += samples[i * size_t(planes) + c] / 65535.0f / float(n);
  return mean;
}

class EffectInput : public ::testing::Test {
 protected:
  void open(std::array<int, 3> left, std::array<int, 3> right) {
    bw = nullptr;
    QVDocRef file = TwoColours(left, right);
    doc = ModelOf(file);
    QVDocRelease(file);
    stack = doc->targetStackCtrlr();
    ASSERT_NE(stack, nullptr);
    ASSERT_TRUE(stack->hasPixels());
    QVCoreStackGroup* effects = nullptr;
    ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
    for (const char* kind : {"effects_black_and_white", "vignette"}) {
      QVCoreStackBundle* made = nullptr;
      ASSERT_EQ(stack->createBundleInstance(QString::fromLatin1(kind), made), 0);
      ASSERT_EQ(stack->insertBundleAtIndex(effects, made, -1), 0);
      made->Release();
      if (!bw) bw = made;
    }
  }
  QVCoreStackItem* item(const char* id) const { return bw->stackItemWithClassID(QString::fromLatin1(id)); }

  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackBundle* bw = nullptr;
};

TEST_F(EffectInput, TheCopyBelowAnEffectRendersItsColoursAndTheStackStaysAsItWas) {
  open({200, 30, 30}, {30, 60, 200});
  const std::array<float, 3> grey = Spot(stack, kW / 4, kH / 2);
  EXPECT_NEAR(grey[0], grey[1], 0.01f) << "the black and white effect turns the red half grey";
  EXPECT_NEAR(grey[2], grey[1], 0.01f);
  QVCoreStackCtrlr* copy = nullptr;
  ASSERT_EQ(stack->createCopyBelow(bw, copy), 0);
  QVRef<QVCoreStackCtrlr> held(copy);
  const std::array<float, 3> red = Spot(copy, kW / 4, kH / 2);
  EXPECT_NEAR(red[0], 200 / 255.0f, 0.02f) << "the effect's input is the photo's red";
  EXPECT_NEAR(red[1], 30 / 255.0f, 0.02f);
  const std::array<float, 3> blue = Spot(copy, 3 * kW / 4, kH / 2);
  EXPECT_NEAR(blue[2], 200 / 255.0f, 0.02f);
  // The effect and the one above it are off in the copy only.
  QVCoreStackGroup* copied = copy->groupWithClassID(bw->group()->classID());
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->numBundles(), 2);
  EXPECT_FALSE(copied->bundleAtIndex(0)->enabled());
  EXPECT_FALSE(copied->bundleAtIndex(1)->enabled());
  EXPECT_TRUE(bw->enabled());
  EXPECT_TRUE(bw->group()->bundleAtIndex(1)->enabled());
  const std::array<float, 3> again = Spot(stack, kW / 4, kH / 2);
  EXPECT_NEAR(again[0], again[2], 0.01f) << "the stack itself still renders grey";
  // A bundle of no stack is refused.
  QVCoreStackBundle* loose = nullptr;
  ASSERT_EQ(stack->createBundleInstance(QStringLiteral("effects_black_and_white"), loose), 0);
  QVRef<QVCoreStackBundle> keep(loose);
  QVCoreStackCtrlr* none = nullptr;
  EXPECT_EQ(stack->createCopyBelow(loose, none), 1005);
  EXPECT_EQ(none, nullptr);
}

// Red and blue of about the same grey: the automatic responses pull their greys apart, keeping
// which of them is the lighter; a photo without colour asks for nothing.
TEST_F(EffectInput, TheAutomaticResponsesSpreadThePhotosColoursApartInGrey) {
  open({190, 40, 40}, {40, 90, 230});
  const auto halves = [&] { return std::abs(Spot(stack, kW / 4, kH / 2)[1] - Spot(stack, 3 * kW / 4, kH / 2)[1]); };
  const float before = halves();
  const bool redLighter = Spot(stack, kW / 4, kH / 2)[1] > Spot(stack, 3 * kW / 4, kH / 2)[1];
  std::array<float, 6> responses{};
  ASSERT_EQ(stack->computeAutoColorResponse(bw, responses), 0);
  EXPECT_NE(responses[0], 0.0f) << "red is one of the photo's colours";
  EXPECT_NE(responses[4], 0.0f) << "blue is one too";
  EXPECT_EQ(responses[2], 0.0f) << "no green in the photo";
  for (float r : responses) EXPECT_LE(std::abs(r), 0.5f);
  static const char* const keys[6] = {"BlackAndWhiteColorResponseRed",  "BlackAndWhiteColorResponseYellow",
                                      "BlackAndWhiteColorResponseGreen", "BlackAndWhiteColorResponseAqua",
                                      "BlackAndWhiteColorResponseBlue",  "BlackAndWhiteColorResponseMagenta"};
  QVCoreStackItem* response = item("QVCoreFilterBlackAndWhiteColorResponse");
  for (size_t b = 0; b < 6; ++b) response->setParamFloat(__CFStringMakeConstantString(keys[b]), responses[b]);
  stack->stackChanged(false);
  EXPECT_GT(halves(), before + 0.05f) << "the two colours' greys lie further apart";
  EXPECT_EQ(Spot(stack, kW / 4, kH / 2)[1] > Spot(stack, 3 * kW / 4, kH / 2)[1], redLighter);

  open({128, 128, 128}, {60, 60, 60});
  ASSERT_EQ(stack->computeAutoColorResponse(bw, responses), 0);
  for (float r : responses) EXPECT_EQ(r, 0.0f);
}

// A dim photo: the automatic tone brightens it and leaves contrast alone; the rendered grey of the
// lighter half then lies nearer the middle.
TEST_F(EffectInput, TheAutomaticToneBringsADimPhotoUp) {
  open({20, 18, 16}, {40, 38, 36});
  std::array<float, 6> tone{};
  ASSERT_EQ(stack->computeAutoBlackAndWhiteTone(bw, tone), 0);
  EXPECT_GT(tone[0], 0.5f) << "brightness";
  EXPECT_EQ(tone[1], 0.0f) << "contrast";
  const float dim = Spot(stack, 3 * kW / 4, kH / 2)[1];
  static const char* const keys[6] = {"BlackAndWhiteBrightness", "BlackAndWhiteContrast", "BlackAndWhiteHilites",
                                      "BlackAndWhiteShadows",    "BlackAndWhiteWhites",   "BlackAndWhiteBlacks"};
  QVCoreStackItem* values = item("QVCoreFilterBlackAndWhite");
  for (size_t k = 0; k < 6; ++k) values->setParamFloat(__CFStringMakeConstantString(keys[k]), tone[k]);
  stack->stackChanged(false);
  EXPECT_GT(Spot(stack, 3 * kW / 4, kH / 2)[1], dim + 0.05f);
  // Only a black and white bundle is asked.
  QVCoreStackBundle* vignette = bw->group()->bundleAtIndex(1);
  EXPECT_EQ(stack->computeAutoBlackAndWhiteTone(vignette, tone), 1005);
}

}  // namespace
