// The sun flare's centre from a point the centring tool gives on the photo shown: a share of the
// layer's frame, or of the canvas when the flare is fitted to it, whether the view shows the
// layer, a lone layer's canvas of its own, or the bottom layer of a layered document under a
// layer moved on the canvas; held to the frame.
#include <gtest/gtest.h>

#include "PCStackCtrlr.h"
#include "QVCoreFilterSunFlare.h"
#include "QVCoreStackLayer.h"
#include "StackLayersTestSupport.h"

using namespace stacklayerstest;

namespace {

TEST(SunFlareCenter, AShownPointBecomesAShareOfTheFrameTheFlareIsLaidOver) {
  QVDocRef oneFile = MakeFileDoc({{1, 0, 0, 0x6e6f726d, 255, true}});
  QVDocRef twoFile = MakeFileDoc({{1, 0, 0, 0x6e6f726d, 255, true}, {0, 1, 0, 0x6e6f726d, 255, true}});
  QVRef<PCStackDocCtrlr> one = ModelOf(oneFile), two = ModelOf(twoFile);
  QVDocRelease(oneFile);
  QVDocRelease(twoFile);
  ASSERT_EQ(two->numLayers(), 2);
  // The upper layer lies 16 and 8 pixels into the canvas.
  two->localImageStackCtrlr(1)->layer()->setOrigin(_QVPointF{16, 8});
  const _QVRectF own{0, 0, float(kW), float(kH)}, larger{-10, -6, 116, 76};
  const struct {
    const char* what;
    PCStackDocCtrlr* doc;
    int layer;
    _QVRectF canvas;
    _QVPointF shown;
    _QVPointF layerShare, canvasShare;  // fit off, fit on
  } cases[] = {
      {"the photo's own canvas", one.get(), 0, own, {0.25f, 0.75f}, {0.25f, 0.75f}, {0.25f, 0.75f}},
      {"a canvas of its own, shown", one.get(), 0, larger, {0.25f, 0.75f}, {19.0f / 96, 51.0f / 64}, {0.25f, 0.75f}},
      {"past the photo on that canvas", one.get(), 0, larger, {0.02f, 0.98f}, {0.0f, 1.0f}, {0.02f, 0.98f}},
      {"the bottom layer", two.get(), 0, own, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
      {"the moved upper layer", two.get(), 1, own, {0.5f, 0.5f}, {32.0f / 96, 24.0f / 64}, {0.5f, 0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.doc->setCanvasRect100(c.canvas);
    PCStackCtrlr* stack = c.doc->localImageStackCtrlr(c.layer);
    ASSERT_NE(stack, nullptr);
    const _QVPointF off = QVCoreFilterSunFlare::uncroppedCenterToCroppedCenter(*stack, c.shown, false);
    const _QVPointF on = QVCoreFilterSunFlare::uncroppedCenterToCroppedCenter(*stack, c.shown, true);
    EXPECT_NEAR(off.x, c.layerShare.x, 1e-5);
    EXPECT_NEAR(off.y, c.layerShare.y, 1e-5);
    EXPECT_NEAR(on.x, c.canvasShare.x, 1e-5);
    EXPECT_NEAR(on.y, c.canvasShare.y, 1e-5);
  }
  // A point that is not a number stands in the middle.
  const _QVPointF odd = QVCoreFilterSunFlare::uncroppedCenterToCroppedCenter(
      *one->localImageStackCtrlr(0), _QVPointF{std::nanf(""), 0.5f}, false);
  EXPECT_FLOAT_EQ(odd.x, 0.5f);
}

}  // namespace
