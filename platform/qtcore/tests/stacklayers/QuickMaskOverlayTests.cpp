// The quick mask's overlay bundle: its marks tinted over on-screen previews only, in its keep and
// drop colours at its opacity; every other render, and a preview without marks, the photo alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreStackBundleQuickMaskOverlay.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStatics.h"
#include "QVEffects.h"
#include "StackLayersTestSupport.h"

namespace {

using stacklayerstest::kH;
using stacklayerstest::kW;

class QuickMaskOverlay : public ::testing::Test {
 protected:
  void SetUp() override {
    file = stacklayerstest::MakeFileDoc({{1, 1, 1, kQVEffectsBlendNormal, 255, true}});
    doc = stacklayerstest::ModelOf(file);
    ASSERT_EQ(doc->numLayers(), 1);
    stack = doc->localImageStackCtrlr(0);
    plain = Render("view 1");
    ASSERT_FALSE(plain.empty());
    QVCoreStackGroup* group = nullptr;
    ASSERT_EQ(stack->makeGroup(PCModel::groupClassID(PCModel::kGroupOverallSettings), group), 0);
    QVCoreStackBundle* made = nullptr;
    ASSERT_EQ(stack->createBundleInstance(PCModel::kBundleQuickMaskOverlay, made), 0);
    ASSERT_EQ(stack->insertBundleAtIndex(group, made, -1), 0);
    made->Release();
    overlay = dynamic_cast<QVCoreStackBundleQuickMaskOverlay*>(made);
    ASSERT_NE(overlay, nullptr);
    // The left third kept, the middle unmarked, the right third dropped.
    marks.assign(size_t(kW) * kH, QVCoreStackBundleQuickMaskOverlay::kUnmarked);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (x < kW / 3)
          marks[size_t(y) * kW + x] = QVCoreStackBundleQuickMaskOverlay::kKeep;
        else if (x >= 2 * kW / 3)
          marks[size_t(y) * kW + x] = QVCoreStackBundleQuickMaskOverlay::kDrop;
    overlay->setColors({0, 1, 0}, {1, 0, 0}, 0.5f);
  }
  void TearDown() override { QVDocRelease(file); }

  // The render's RGB samples (the planes past the third dropped).
  std::vector<int> Render(const char* name) {
    QVCoreStackCreateImageParams params(QString::fromLatin1(name), 1.0f);
    params.outputDepth = 8;
    QVCoreImage* image = nullptr;
    EXPECT_EQ(doc->createImage(params, image), 0);
    if (!image) return {};
    const _QVRect r = QVImageGetBounds(image->image());
    planes = QVImageGetNumPlanes(image->image());
    std::vector<uint8_t> bytes(size_t(r.width) * r.height * planes);
    EXPECT_EQ(QVImageRead(image->image(), r, 0, -1, bytes.data(), 0), 0);
    image->Release();
    return std::vector<int>(bytes.begin(), bytes.end());
  }
  // The sample of channel c at the pixel (x, y).
  int At(const std::vector<int>& image, int x, int y, int c) const { return image[(size_t(y) * kW + x) * planes + c]; }

  QVDocRef file = nullptr;
  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackBundleQuickMaskOverlay* overlay = nullptr;
  std::vector<uint8_t> marks;
  std::vector<int> plain;
  int planes = 3;
};

TEST_F(QuickMaskOverlay, APreviewTintsTheMarksAndOtherRendersStayThePhoto) {
  // Without marks the bundle changes nothing.
  EXPECT_EQ(Render("view 1"), plain);
  ASSERT_TRUE(overlay->setQuickMaskPixels(marks.data(), kW, kH));
  const std::vector<int> tinted = Render("view 1");
  ASSERT_EQ(tinted.size(), plain.size());
  // At full opacity the marked parts are their colours, one colour each over the ramp below.
  overlay->setColors({0, 1, 0}, {1, 0, 0}, 1.0f);
  const std::vector<int> full = Render("view 1");
  overlay->setColors({0, 1, 0}, {1, 0, 0}, 0.5f);
  const int y = kH / 2, kept = kW / 6, unmarked = kW / 2, dropped = 5 * kW / 6;
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(At(full, 1, y, c), At(full, kW / 3 - 2, y, c), 1) << c;
    EXPECT_NEAR(At(full, 2 * kW / 3 + 1, y, c), At(full, kW - 2, y, c), 1) << c;
  }
  EXPECT_GT(std::abs(At(full, kept, y, 1) - At(full, dropped, y, 1)), 40) << "the two colours differ";
  // At half opacity each sample lies half way between the photo and the colour in linear light
  // (the output's encoding is the gamma 2.2 of ProPhoto); unmarked, the photo.
  const auto linear = [](int v) { return std::pow(v / 255.0, 2.2); };
  for (int x : {kept, dropped})
    for (int c = 0; c < 3; ++c) {
      const double mid = 255.0 * std::pow((linear(At(plain, x, y, c)) + linear(At(full, x, y, c))) / 2.0, 1.0 / 2.2);
      EXPECT_NEAR(At(tinted, x, y, c), mid, 3) << x << " " << c;
    }
  EXPECT_GT(std::abs(At(tinted, kept, y, 1) - At(plain, kept, y, 1)), 10);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(At(tinted, unmarked, y, c), At(plain, unmarked, y, c)) << c;
  // The previewers' renders are previews too; an export, a thumbnail or a cache render is not.
  EXPECT_EQ(Render("Previewer main"), tinted);
  for (const char* other : {"export", "thumbnail", "createCachePixels"}) EXPECT_EQ(Render(other), plain) << other;
}

TEST_F(QuickMaskOverlay, TheOpacityScalesTheTintAndNoMarksRemoveIt) {
  ASSERT_TRUE(overlay->setQuickMaskPixels(marks.data(), kW, kH));
  const std::vector<int> half = Render("view 1");
  overlay->setColors({0, 1, 0}, {1, 0, 0}, 0.25f);
  EXPECT_FLOAT_EQ(overlay->opacity(), 0.25f);
  const std::vector<int> quarter = Render("view 1");
  const int x = kW / 6, y = kH / 2;
  const int full = At(half, x, y, 1) - At(plain, x, y, 1), less = At(quarter, x, y, 1) - At(plain, x, y, 1);
  EXPECT_GT(less, 0);
  EXPECT_LT(less, full);
  // The marks dropped: the next preview is the photo again.
  ASSERT_TRUE(overlay->setQuickMaskPixels(nullptr, 0, 0));
  EXPECT_EQ(Render("view 1"), plain);
  // A size past the pixel limit is refused before anything is made.
  EXPECT_FALSE(overlay->setQuickMaskPixels(marks.data(), 1 << 20, 1 << 20));
}

}  // namespace
