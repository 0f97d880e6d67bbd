// Image layers: each draws its own provider's photo into its frame at its magnification and
// centre, hidden ones draw nothing, overlays come above the photos, and the fit is the frame's.
#include <gtest/gtest.h>

#include "QVCoreViewLayer.h"
#include "ViewerTestSupport.h"

using namespace viewertest;

namespace {

QVRef<QVCoreViewLayer> MakeLayer(QVCoreViewDataProvider* provider, QRectF frame) {
  QVRef<QVCoreViewLayer> layer(new QVCoreViewLayer);
  layer->setFrame(frame);
  layer->setDataProvider(provider);
  return layer;
}

TEST(ViewImageLayers, TwoPhotosSideBySideEachAtItsMagnificationAndCentre) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({800, 400}, 1));
  QVRef<MipsProvider> left(new MipsProvider(3000, 2000));
  QVRef<MipsProvider> right(new MipsProvider(1600, 1600));
  QVRef<QVCoreViewLayer> a = MakeLayer(left.get(), QRectF(0, 0, 400, 400));
  QVRef<QVCoreViewLayer> b = MakeLayer(right.get(), QRectF(400, 0, 400, 400));
  int tag = 7;
  b->setUserData(&tag);
  rig.controller.addImageLayer(a.get());
  rig.controller.addImageLayer(b.get());
  EXPECT_EQ(rig.controller.imageLayers().size(), 2);
  EXPECT_FLOAT_EQ(rig.controller.calcFitMagForLayer(a.get()), 400.0f / 3000);
  EXPECT_FLOAT_EQ(rig.controller.calcFitMagForLayer(b.get()), 0.25f);
  a->setMagnification(1.0f);
  a->setCenterRI(QPointF(0.25, 0.75));
  b->setMagnification(0.0f);  // the fit
  const QImage shot = rig.grab();
  // Left: at 100 % around (750, 1500), one photo pixel per view pixel.
  for (QPoint step : {QPoint(0, 0), QPoint(-150, 20), QPoint(190, -180)}) {
    EXPECT_EQ(CoordOf(shot.pixel(QPoint(200, 200) + step)), QPoint(750, 1500) + step) << step.x() << "," << step.y();
  }
  // Right: the whole square photo at a quarter, its centre on the frame's centre.
  EXPECT_LE((CoordOf(shot.pixel(600, 200)) - QPoint(800, 800)).manhattanLength(), 8);
  EXPECT_LE((CoordOf(shot.pixel(410, 10)) - QPoint(40, 40)).manhattanLength(), 8);
  EXPECT_EQ(b->lastLevelSize(), QSize(400, 400));
  EXPECT_EQ(*static_cast<int*>(b->userData()), 7);
  // The region of each layer, in its photo's coordinates.
  EXPECT_EQ(rig.controller.layerROI(b.get()), QRectF(0, 0, 1, 1));
  const QRectF roi = rig.controller.layerROI(a.get());
  EXPECT_NEAR(roi.width(), 400.0 / 3000, 1e-9);
  EXPECT_NEAR(roi.center().x(), 0.25, 1e-9);

  // Hidden, a layer leaves the background; removed, it is no longer drawn at all.
  b->setVisible(false);
  QImage hidden = rig.grab();
  EXPECT_EQ(hidden.pixel(600, 200), rig.view.backgroundColor().rgb());
  b->setVisible(true);
  rig.controller.removeImageLayer(b.get());
  EXPECT_EQ(b->controller(), nullptr);
  hidden = rig.grab();
  EXPECT_EQ(hidden.pixel(600, 200), rig.view.backgroundColor().rgb());
}

TEST(ViewImageLayers, ALayersOverlayIsDrawnOverItsPhotoAndItsCallbackSeesEachPaint) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({400, 400}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(800, 800));
  QVRef<QVCoreViewLayer> layer = MakeLayer(provider.get(), QRectF(0, 0, 400, 400));
  rig.controller.addImageLayer(layer.get());
  int calls = 0;
  layer->setUpdateOverlayImageCB([&](QVCoreImage*) { ++calls; });
  QVImageRef red = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 10, 10}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &red), 0);
  const float values[3] = {1, 0, 0};
  QVImageFillColor(red, values, 0, 2);
  QVRef<QVCoreImage> overlay(new QVCoreImage(red));
  QVImageRelease(red);
  layer->setOverlayImage(overlay.get());
  const QImage shot = rig.grab();
  EXPECT_EQ(shot.pixel(200, 200), qRgb(255, 0, 0));
  EXPECT_GE(calls, 1);
  layer->setOverlayImage(nullptr);
  EXPECT_NE(rig.grab().pixel(200, 200), qRgb(255, 0, 0));
}

// A photo's provider that can be made to answer nothing (a render that failed).
class FailingProvider : public MipsProvider {
 public:
  using MipsProvider::MipsProvider;
  int createImage(QVCoreStackCreateImageParams& params, QVCoreImage*& out) override {
    return fail ? kQVResultInvalidRequest : MipsProvider::createImage(params, out);
  }
  bool fail = false;

 protected:
  ~FailingProvider() override = default;
};

// The background's fill leaves out what the layers paint over: wherever a layer draws nothing
// after all (a failed render, a letterbox beside a fitted photo) the background still shows, and a
// layer over another one that draws nothing leaves the one below it visible.
TEST(ViewImageLayers, TheBackgroundShowsWhereverNoLayerDrewAPhoto) {
  for (const qreal dpr : {1.0, 2.0}) {
    SCOPED_TRACE(testing::Message() << "dpr " << dpr);
    ViewRig rig;
    if (!rig.show({800, 400}, dpr)) GTEST_SKIP() << "no screen of device pixel ratio " << dpr;
    QVRef<FailingProvider> wide(new FailingProvider(3000, 2000));
    QVRef<FailingProvider> right(new FailingProvider(1600, 1600));
    QVRef<FailingProvider> small(new FailingProvider(800, 800));
    QVRef<QVCoreViewLayer> a = MakeLayer(wide.get(), QRectF(0, 0, 400, 400));
    QVRef<QVCoreViewLayer> b = MakeLayer(right.get(), QRectF(400, 0, 400, 400));
    QVRef<QVCoreViewLayer> over = MakeLayer(small.get(), QRectF(500, 100, 100, 100));
    rig.controller.addImageLayer(a.get());
    rig.controller.addImageLayer(b.get());
    rig.controller.addImageLayer(over.get());
    const QRgb background = rig.view.backgroundColor().rgb();
    auto at = [&](const QImage& shot, int x, int y) { return shot.pixel(int(x * dpr), int(y * dpr)); };
    // The wide photo fitted leaves bands above and below it; the right-hand one fills its frame.
    const struct { bool failRight, failOver; } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "right fails " << c.failRight << ", the one over it fails " << c.failOver);
      right->fail = c.failRight;
      small->fail = c.failOver;
      b->setMagnification(0.0f);  // asks the provider again
      const QImage shot = rig.grab();
      EXPECT_EQ(at(shot, 200, 10), background);   // the band above the fitted photo
      EXPECT_EQ(at(shot, 200, 390), background);  // and below it
      EXPECT_LE((CoordOf(at(shot, 200, 200)) - QPoint(1500, 1000)).manhattanLength(), 8 * dpr);  // the photo
      // The right-hand photo, or the background where it drew nothing.
      if (c.failRight) {
        EXPECT_EQ(at(shot, 450, 50), background);
        EXPECT_EQ(at(shot, 700, 300), background);
      } else {
        EXPECT_LE((CoordOf(at(shot, 700, 300)) - QPoint(1200, 1200)).manhattanLength(), 8 * dpr);
      }
      // The small layer over it: its photo, or whatever lies below it.
      const QRgb middle = at(shot, 550, 150);
      if (!c.failOver) {
        EXPECT_LE((CoordOf(middle) - QPoint(400, 400)).manhattanLength(), 8 * dpr);
      } else if (c.failRight) {
        EXPECT_EQ(middle, background);
      } else {
        EXPECT_LE((CoordOf(middle) - QPoint(600, 600)).manhattanLength(), 8 * dpr);
      }
    }
  }
}

TEST(ViewImageLayers, MagnificationsAndCentresOfALayerAreClamped) {
  QVRef<QVCoreViewLayer> layer(new QVCoreViewLayer);
  const struct { float asked, kept; } mags[] = {{0.0f, 0.0f}, {0.001f, 0.01f}, {9.0f, 4.0f}, {0.5f, 0.5f}, {NAN, 0.5f}};
  for (const auto& m : mags) {
    layer->setMagnification(m.asked);
    EXPECT_EQ(layer->magnification(), m.kept) << m.asked;
  }
  layer->setCenterRI(QPointF(-3, 7));
  EXPECT_EQ(layer->centerRI(), QPointF(0, 1));
}

}  // namespace
