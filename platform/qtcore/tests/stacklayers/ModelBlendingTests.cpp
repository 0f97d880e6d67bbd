// The curves bundle's "blending_options" item and mask record as the model holds them reaching
// the render: defaults the same bytes as the curves alone, opacity 0 the bytes without them,
// another mode another render, protect highlights keeping the bright end; the mask record's
// defaults leaving a mask as it is and its values in the effects' units; the overall-settings
// bundle's master opacity over the effects as a whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVBezierCurve.h"
#include "QVCoreImage.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleCurvesData.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackMaskGroup.h"
#include "QVEffects.h"
#include "QVQtCF.h"
#include "StackLayersTestSupport.h"

namespace {

using stacklayerstest::kH;
using stacklayerstest::kW;

CFStringRef Key(const char* key) { return __CFStringMakeConstantString(key); }

class ModelBlending : public ::testing::Test {
 protected:
  void SetUp() override {
    file = stacklayerstest::MakeFileDoc({{1, 1, 1, kQVEffectsBlendNormal, 255, true}});
    doc = stacklayerstest::ModelOf(file);
    ASSERT_EQ(doc->numLayers(), 1);
    stack = doc->localImageStackCtrlr(0);
    none = Render();
    QVCoreStackGroup* effects = nullptr;
    ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
    ASSERT_EQ(stack->createBundleInstance("curves", curves), 0);
    ASSERT_EQ(stack->insertBundleAtIndex(effects, curves, -1), 0);
    curves->Release();
    // A strong S on the composite curve: it moves every level but the ends.
    auto* curve = new QVBezierCurve(0, 210, 11);
    curve->reset();
    curve->setControlPoints({{0, 1},
                             {0.3f, 0.85f},
                             {0.7f, 0.15f},
                             {1, 0},
                             {-1, -1},
                             {-1, -1},
                             {-1, -1},
                             {-1, -1},
                             {-1, -1},
                             {-1, -1},
                             {-1, -1}});
    curve->calculateCurve();
    ASSERT_EQ(curves->curvesData()->setCurve(0, curve), 0);
    blending = curves->stackItemWithClassID("blending_options");
    ASSERT_NE(blending, nullptr);
    curved = Render();
    ASSERT_NE(curved, none);
  }
  void TearDown() override { QVDocRelease(file); }

  std::vector<int> Render() {
    QVCoreStackCreateImageParams params(QStringLiteral("blending test"), 1.0f);
    params.outputDepth = 8;
    QVCoreImage* image = nullptr;
    EXPECT_EQ(doc->createImage(params, image), 0);
    if (!image) return {};
    const _QVRect r = QVImageGetBounds(image->image());
    std::vector<uint8_t> bytes(size_t(r.width) * r.height * QVImageGetNumPlanes(image->image()));
    EXPECT_EQ(QVImageRead(image->image(), r, 0, -1, bytes.data(), 0), 0);
    image->Release();
    return std::vector<int>(bytes.begin(), bytes.end());
  }

  QVDocRef file = nullptr;
  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackBundle* curves = nullptr;
  QVCoreStackItem* blending = nullptr;
  std::vector<int> none, curved;
};

TEST_F(ModelBlending, TheItemsValuesReachTheRender) {
  // "All" at full opacity, normal: the curves alone, byte for byte.
  ASSERT_EQ(blending->paramInt(Key("BlendingOptionsApplyType")), 0);
  EXPECT_EQ(Render(), curved);
  // Opacity 0: the render without the curves.
  blending->setParamFloat(Key("BlendingOptionsOpacity"), 0.0f);
  EXPECT_EQ(Render(), none);
  // Half: every sample between the two, within a step.
  blending->setParamFloat(Key("BlendingOptionsOpacity"), 0.5f);
  const std::vector<int> half = Render();
  ASSERT_EQ(half.size(), curved.size());
  for (size_t i = 0; i < half.size(); ++i) {
    EXPECT_LE(half[i], std::max(none[i], curved[i]) + 1) << i;
    EXPECT_GE(half[i], std::min(none[i], curved[i]) - 1) << i;
  }
  // Multiply ('mul ' as the item stores it): another render than the normal mode's.
  blending->setParamFloat(Key("BlendingOptionsOpacity"), 1.0f);
  blending->setParamInt(Key("BlendingOptionsBlendMode"), int(kQVEffectsBlendMultiply));
  const std::vector<int> multiplied = Render();
  EXPECT_NE(multiplied, curved);
  EXPECT_NE(multiplied, none);
  // Protect highlights 100 in the normal mode: the bright end of the ramp keeps its bytes
  // without the curves, within a step, while the middle still takes them.
  blending->setParamInt(Key("BlendingOptionsBlendMode"), int(kQVEffectsBlendNormal));
  blending->setParamInt(Key("BlendingOptionsProtectHighlights"), 100);
  const std::vector<int> protectedHighlights = Render();
  const int planes = int(protectedHighlights.size() / (size_t(kW) * kH));
  for (int y = 0; y < kH; y += 9) {
    const size_t bright = (size_t(y) * kW + (kW - 1)) * planes, middle = (size_t(y) * kW + kW / 3) * planes;
    EXPECT_NEAR(protectedHighlights[bright], none[bright], 1) << y;
    EXPECT_NEAR(protectedHighlights[middle], curved[middle], 3) << y;
  }
}

// The overall-settings bundle's opacity is the effects' master opacity: the curves' result mixed
// over their input once more, after the curves' own blending.
TEST_F(ModelBlending, TheOverallOpacityMixesTheEffectsOverTheirInput) {
  QVCoreStackBundle* overall = nullptr;
  ASSERT_EQ(stack->makeOverallSettingsBundle(overall), 0);
  ASSERT_NE(overall, nullptr);
  EXPECT_EQ(stack->overallSettingsBundle(), overall);
  QVCoreStackItem* master = overall->stackItemWithClassID("blending_options");
  ASSERT_NE(master, nullptr);
  // At its defaults the bundle changes no byte.
  EXPECT_EQ(Render(), curved);
  const auto near = [](const std::vector<int>& a, const std::vector<int>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::abs(a[i] - b[i]) > 1) return false;
    return true;
  };
  // The curves' own opacity that each (own, master) pair renders as.
  struct Row {
    float own, master, product;
  };
  const Row rows[] = {{1.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.25f}, {0.8f, 0.25f, 0.2f}};
  for (const Row& row : rows) {
    master->setParamFloat(Key("BlendingOptionsOpacity"), 1.0f);
    blending->setParamFloat(Key("BlendingOptionsOpacity"), row.product);
    const std::vector<int> expected = Render();
    blending->setParamFloat(Key("BlendingOptionsOpacity"), row.own);
    master->setParamFloat(Key("BlendingOptionsOpacity"), row.master);
    EXPECT_TRUE(near(Render(), expected)) << row.own << " x " << row.master;
  }
  blending->setParamFloat(Key("BlendingOptionsOpacity"), 1.0f);
  master->setParamFloat(Key("BlendingOptionsOpacity"), 0.0f);
  EXPECT_EQ(Render(), none);
  // With no effect that renders there is nothing to mix: the develop alone, whatever the opacity.
  curves->setEnabled(false);
  EXPECT_EQ(Render(), none);
  master->setParamFloat(Key("BlendingOptionsOpacity"), 1.0f);
  master->setParamInt(Key("BlendingOptionsBlendMode"), int(kQVEffectsBlendMultiply));
  EXPECT_EQ(Render(), none);
}

TEST_F(ModelBlending, TheMaskRecordInTheEffectsUnits) {
  QVCoreStackMaskGroup* mask = curves->maskGroup();
  ASSERT_NE(mask, nullptr);
  EXPECT_TRUE(QVEffectsMaskSettingsAreIdentity(mask->effectsSettings(1.0f, true)));
  EXPECT_TRUE(QVEffectsMaskSettingsAreIdentity(mask->effectsSettings(0.25f, false)));
  mask->setDensity(40);
  mask->setFeather(12);
  mask->setLevels(20, 75, 80);
  mask->setWindow(10, 60);
  mask->setInvert(true);
  const QVEffectsMaskSettings at100 = mask->effectsSettings(1.0f, true),
                              atQuarter = mask->effectsSettings(0.25f, false);
  EXPECT_FLOAT_EQ(at100.density, 0.4f);
  EXPECT_FLOAT_EQ(at100.featherRadius, 12.0f);
  EXPECT_FLOAT_EQ(atQuarter.featherRadius, 3.0f);  // scaled with the view
  EXPECT_FLOAT_EQ(at100.levelsLow, 0.2f);
  EXPECT_FLOAT_EQ(at100.levelsMid, 0.75f);
  EXPECT_FLOAT_EQ(at100.levelsHigh, 0.8f);
  EXPECT_FLOAT_EQ(at100.windowLow, 0.1f);
  EXPECT_FLOAT_EQ(at100.windowHigh, 0.6f);
  EXPECT_TRUE(at100.invert);
  // Without a mask colour or a luminosity mask the window does not apply.
  EXPECT_FLOAT_EQ(atQuarter.windowLow, 0.0f);
  EXPECT_FLOAT_EQ(atQuarter.windowHigh, 1.0f);
}

// The mask record limits the curves where it holds: inverted (a mask hiding all) the render
// without them, its density bringing them back, the colour range keeping them to the colours near
// its colour; the feather, and the window without a colour range, leave the bytes as they are.
TEST_F(ModelBlending, TheMaskRecordLimitsTheCurves) {
  QVCoreStackMaskGroup* mask = curves->maskGroup();
  ASSERT_NE(mask, nullptr);
  const int planes = int(curved.size() / (size_t(kW) * kH));
  auto at = [&](const std::vector<int>& image, int x) { return image[(size_t(kH / 2) * kW + size_t(x)) * planes]; };
  struct Step {
    const char* what;
    std::function<void()> set;
    const char* expect;  // "curved", "none", "between" or "colour"
  };
  const Step steps[] = {
      {"a feather alone", [&] { mask->setFeather(30); }, "curved"},
      {"a window without a colour range", [&] { mask->setWindow(0, 40); }, "curved"},
      {"inverted", [&] { mask->setInvert(true); }, "none"},
      {"inverted at half density", [&] { mask->setDensity(50); }, "between"},
      {"inverted at no density", [&] { mask->setDensity(0); }, "curved"},
      {"the colour range of a dark grey",
       [&] {
         mask->setDensity(100);
         mask->setInvert(false);
         mask->setWindow(0, 100);
         mask->setColorRangeTolerance(20);
         mask->setColorRangeColor(30, 30, 30, 255);
       },
       "colour"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.set();
    const std::vector<int> image = Render();
    ASSERT_EQ(image.size(), curved.size());
    const std::string expect = step.expect;
    if (expect == "none") {
      EXPECT_EQ(image, none);
    } else if (expect == "curved") {
      for (size_t i = 0; i < image.size(); ++i) ASSERT_NEAR(image[i], curved[i], 1) << i;
    } else if (expect == "between") {
      // Half way, where the curves move a level by more than a few steps.
      const int x = kW / 3;
      ASSERT_GT(std::abs(at(curved, x) - at(none, x)), 8);
      EXPECT_NEAR(at(image, x), (at(curved, x) + at(none, x)) / 2, 3);
    } else {
      // The dark end near the colour takes the curves, the bright end keeps its input.
      const int dark = 11, bright = kW - 4;
      ASSERT_GT(std::abs(at(curved, dark) - at(none, dark)), 4);
      EXPECT_NEAR(at(image, dark), at(curved, dark), 2);
      EXPECT_EQ(at(image, bright), at(none, bright));
      EXPECT_EQ(at(image, kW / 2), at(none, kW / 2));
    }
  }
  // Back at the record's defaults: the curves alone, byte for byte.
  mask->setColorRangeColor(0, 0, 0, QVCoreStackMaskGroup::kNoColorAlpha);
  mask->setColorRangeTolerance(40);
  mask->setFeather(0);
  EXPECT_EQ(Render(), curved);
}

}  // namespace
