// What the view draws: one photo pixel per device pixel at 100 %, the smallest level that is large
// enough, nothing new for an unchanged recipe, the background for an empty image, the display's
// colours, and the tool layers above the photo in the order they were added.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

#include <cstdint>
#include <cstring>

#include "QVCoreStackSoftProof.h"
#include "QVCoreViewLayer.h"
#include "QVCoreViewOverlayTool.h"
#include "QVImageColorTransform.h"
#include "QVImageLimits.h"
#include "ViewerTestSupport.h"
#include "render/QVCoreViewDisplayCube.h"

using namespace viewertest;

namespace {

// A provider of one image as it is (scale 1), with a profile tag, or an empty image.
class PlainProvider : public QVCoreViewDataProvider {
 public:
  PlainProvider(QVImageRef image, int width, int height) : fImage(image ? QVImageRetain(image) : nullptr) {
    fRect = {0, 0, float(width), float(height)};
  }
  int createImage(QVCoreStackCreateImageParams&, QVCoreImage*& out) override {
    auto* image = new QVCoreImage(fImage);
    image->setColorProfile(profile);
    out = image;
    return 0;
  }
  _QVRectF origImageRectAt100() override { return fRect; }
  _QVRectF filteredImageRectAt100() override { return fRect; }
  bool imageLoaded() override { return fImage != nullptr; }
  void invalidateCache() override {}
  QVColorProfileRef profile = nullptr;

 protected:
  ~PlainProvider() override {
    if (fImage) QVImageRelease(fImage);
  }

 private:
  QVImageRef fImage;
  _QVRectF fRect;
};

QVImageRef FlatImage(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  QVImageRef image = nullptr;
  QVImageCreateWithParams2({0, 0, width, height}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image);
  const float values[3] = {r / 255.0f, g / 255.0f, b / 255.0f};
  QVImageFillColor(image, values, 0, 2);
  return image;
}

class ViewPaint : public ::testing::TestWithParam<qreal> {};

TEST_P(ViewPaint, AtOneHundredPercentEachDevicePixelIsOnePhotoPixel) {
  ViewRig rig;
  if (!rig.show({600, 400}, GetParam())) GTEST_SKIP() << "no screen of device pixel ratio " << GetParam();
  QVRef<MipsProvider> provider(new MipsProvider(3000, 2000));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  rig.controller.zoomToMag(1.0f, false);
  ASSERT_TRUE(rig.settle());
  const QImage shot = rig.grab();
  const qreal dpr = GetParam();
  ASSERT_EQ(shot.size(), QSize(int(600 * dpr), int(400 * dpr)));
  const QPoint centre(shot.width() / 2, shot.height() / 2);
  EXPECT_EQ(CoordOf(shot.pixel(centre)), QPoint(1500, 1000));
  for (QPoint step : {QPoint(7, 0), QPoint(0, 5), QPoint(-100, 33), QPoint(250, -150)})
    EXPECT_EQ(CoordOf(shot.pixel(centre + step)), QPoint(1500, 1000) + step) << step.x() << "," << step.y();
  EXPECT_EQ(rig.view.lastLevelSize(), QSize(3000, 2000));
}

// The background's fill leaves out only the points the photo's frame covers: beside a fitted
// photo, and around one smaller than the view, the background shows; the photo's own pixels are
// the frame's, up to its edges.
TEST_P(ViewPaint, TheBackgroundShowsBesideThePhotoAndNowhereOnIt) {
  ViewRig rig;
  if (!rig.show({600, 600}, GetParam())) GTEST_SKIP() << "no screen of device pixel ratio " << GetParam();
  const qreal dpr = GetParam();
  QVRef<MipsProvider> provider(new MipsProvider(3000, 2000));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  const QRgb background = rig.view.backgroundColor().rgb();
  const struct {
    float mag;     // 0: the fit
    QSizeF shown;  // the photo on the view, in points
  } cases[] = {{0.0f, {600, 400}}, {0.1f, {300 / dpr, 200 / dpr}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mag " << c.mag);
    if (c.mag > 0) rig.controller.zoomToMag(c.mag, false);
    ASSERT_TRUE(rig.settle());
    const QImage shot = rig.grab();
    const QRectF photo(QPointF(300 - c.shown.width() / 2, 300 - c.shown.height() / 2), c.shown);
    auto at = [&](QPointF p) { return shot.pixel(int(p.x() * dpr), int(p.y() * dpr)); };
    // Just outside the photo on each side, where the view has room: the background.
    for (const QPointF p : {photo.topLeft() + QPointF(photo.width() / 2, -2), photo.bottomLeft() + QPointF(7, 2),
                            photo.topLeft() + QPointF(-2, 5), photo.topRight() + QPointF(2, 5)})
      if (QRectF(0, 0, 600, 600).contains(p)) EXPECT_EQ(at(p), background) << p.x() << "," << p.y();
    // Just inside it: the photo's pixels near its corners and its centre.
    const QPointF inside[] = {photo.topLeft() + QPointF(1, 1), photo.bottomRight() - QPointF(1, 1), photo.center()};
    const QPoint expected[] = {QPoint(0, 0), QPoint(2999, 1999), QPoint(1500, 1000)};
    const double perDevicePixel = 3000 / (c.shown.width() * dpr);  // photo pixels
    for (int i = 0; i < 3; ++i)
      EXPECT_LE((CoordOf(at(inside[i])) - expected[i]).manhattanLength(), 2 * (dpr + 1) * perDevicePixel) << i;
  }
}

TEST_P(ViewPaint, TheLevelDrawnIsTheSmallestThatIsLargeEnough) {
  ViewRig rig;
  const qreal dpr = GetParam();
  if (!rig.show({800, 600}, dpr)) GTEST_SKIP() << "no screen of device pixel ratio " << dpr;
  QVRef<MipsProvider> provider(new MipsProvider(4000, 3000));  // levels 4000, 2000, 1000, 500, 250
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  const struct {
    float mag;
    int dpr1, dpr2;  // the level's width
  } cases[] = {{0, 1000, 2000},  {0.5f, 2000, 2000}, {0.26f, 2000, 2000}, {0.25f, 1000, 1000},
               {0.1f, 500, 500}, {1.0f, 4000, 4000}, {2.0f, 4000, 4000}};
  for (const auto& c : cases) {
    rig.controller.zoomToMag(c.mag, false);
    ASSERT_TRUE(rig.settle()) << c.mag;
    rig.grab();
    EXPECT_EQ(rig.view.lastLevelSize().width(), dpr == 1 ? c.dpr1 : c.dpr2) << c.mag;
  }
}

// An overlay set from the layer's own callback (a slideshow's frame) is drawn by the paint that
// ran the callback, which asks for no other; one of the view's size in device pixels is drawn one
// image pixel per screen pixel (columns alternately black and white stay sharp). The same for an
// overlay given as a 32-bit picture; a picture of another format is not taken.
TEST_P(ViewPaint, AnOverlaySetByItsOwnCallbackIsDrawnByThatPaintAlone) {
  ViewRig rig;
  const qreal dpr = GetParam();
  if (!rig.show({300, 200}, dpr)) GTEST_SKIP() << "no screen of device pixel ratio " << dpr;
  QVRef<MipsProvider> provider(new MipsProvider(600, 400));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  ASSERT_TRUE(rig.settle());
  const int w = int(300 * dpr), h = int(200 * dpr);
  for (const bool asPicture : {false, true}) {
    QVRef<QVCoreViewLayer> layer(new QVCoreViewLayer());
    int calls = 0;
    layer->setUpdateOverlayImageCB([&](QVCoreImage*) {
      ++calls;
      if (asPicture) {
        QImage stripes(w, h, QImage::Format_RGB32);
        stripes.fill(Qt::black);
        for (int y = 0; y < h; ++y)
          for (int x = 1; x < w; x += 2) stripes.setPixel(x, y, qRgb(255, 255, 255));
        layer->setOverlayPicture(stripes);
        return;
      }
      QVImageRef stripes = FlatImage(w, h, 0, 0, 0);
      auto* rows = static_cast<uint8_t*>(QVImageLockBuffer(stripes));
      for (int y = 0; y < h; ++y)
        for (int x = 1; x < w; x += 2) std::memset(rows + int64_t(y) * QVImageGetRowBytes(stripes) + x * 3, 255, 3);
      QVImageUnlockBuffer(stripes);
      QVRef<QVCoreImage> frame(new QVCoreImage(stripes));
      QVImageRelease(stripes);
      layer->setOverlayImage(frame.get());
    });
    rig.controller.addToolLayer(layer.get(), "frames");
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    for (int frame = 0; frame < 3; ++frame) {
      const int paints = rig.view.paintCount(), before = calls;
      rig.view.repaint();
      EXPECT_EQ(rig.view.paintCount(), paints + 1) << asPicture << frame;
      EXPECT_EQ(calls, before + 1) << asPicture << frame;
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      EXPECT_EQ(rig.view.paintCount(), paints + 1) << asPicture << frame << ": no second paint";
    }
    EXPECT_EQ(layer->overlayPicture().isNull(), !asPicture);
    EXPECT_EQ(layer->overlayImage() == nullptr, asPicture) << "setting one clears the other";
    const QImage shot = rig.grab();
    ASSERT_EQ(shot.size(), QSize(w, h));
    for (int x : {0, 1, 2, 3, w / 2, w / 2 + 1, w - 2, w - 1})
      EXPECT_EQ(shot.pixel(x, h / 2), x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) << asPicture << " column " << x;
    rig.controller.removeToolLayer(layer.get());
  }
  QVRef<QVCoreViewLayer> other(new QVCoreViewLayer());
  other->setOverlayPicture(QImage(w, h, QImage::Format_RGB888));
  EXPECT_TRUE(other->overlayPicture().isNull()) << "24-bit rows are not drawn as they are";
}

INSTANTIATE_TEST_SUITE_P(Dpr, ViewPaint, ::testing::Values(1.0, 2.0));

TEST(ViewDraw, AnUnchangedRecipeRendersNothingNew) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({500, 400}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(1500, 1000));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  ASSERT_TRUE(rig.settle());
  const int renders = rig.view.renderCount(), asked = provider->calls;
  for (int i = 0; i < 5; ++i) {
    rig.view.setNeedsDisplay(true);
    rig.controller.repaint();
    QTest::qWait(0);
  }
  ASSERT_TRUE(rig.settle());
  EXPECT_GT(provider->calls, asked);  // asked again, cheaply
  EXPECT_EQ(rig.view.renderCount(), renders);
  // A newer image is prepared once; updateRender prepares the same one again.
  provider->generation = 2;
  rig.view.setNeedsDisplay(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.view.renderCount() == renders + 1 && rig.view.frameIsCurrent(); }));
  rig.grab();
  EXPECT_EQ(rig.view.paintedGeneration(), 2u);
  rig.view.updateRender();
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.view.renderCount() == renders + 2 && rig.view.frameIsCurrent(); }));
}

TEST(ViewDraw, AnEmptyImageDrawsTheBackgroundAndAnOversizedOneIsRefused) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({300, 200}, 1));
  rig.controller.setBackgroundColor(QColor(10, 20, 30));
  QVImageRef flat = FlatImage(300, 200, 200, 100, 50);
  QVRef<PlainProvider> shown(new PlainProvider(flat, 300, 200));
  ASSERT_EQ(rig.controller.setDataProvider(shown.get()), 0);
  ASSERT_TRUE(rig.settle());
  EXPECT_EQ(rig.grab().pixel(150, 100), qRgb(200, 100, 50));
  // Beyond the pixel limit: refused, the frame drawn stays.
  const int64_t limit = QVImageGetPixelLimit();
  QVImageSetPixelLimit(1000);
  rig.view.updateRender();
  QTest::qWait(0);
  QVImageSetPixelLimit(limit);
  EXPECT_EQ(rig.grab().pixel(150, 100), qRgb(200, 100, 50));
  // An empty image: the background.
  QVRef<PlainProvider> empty(new PlainProvider(nullptr, 300, 200));
  ASSERT_EQ(rig.controller.setDataProvider(empty.get()), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.grab().pixel(150, 100) == qRgb(10, 20, 30); }));
  QVImageRelease(flat);
}

TEST(ViewDraw, PicturesReachTheDisplayThroughOneCubePerProfiles) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({200, 100}, 1));
  QVImageRef flat = FlatImage(200, 100, 200, 100, 50);
  QVRef<PlainProvider> provider(new PlainProvider(flat, 200, 100));
  QVColorProfileRef prophoto = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  provider->profile = prophoto;
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  ASSERT_TRUE(rig.settle());
  // The same colour converted by the core's transform to the display profile (sRGB here).
  QImage expected(1, 1, QImage::Format_RGB888);
  expected.setPixel(0, 0, qRgb(200, 100, 50));
  QVColorProfileRef display = QVCoreViewDisplayCube::createDisplayProfile(QVCoreViewColor());
  ASSERT_EQ(QVImageColorTransform::convert(prophoto, display, &expected), 0);
  const QRgb want = expected.pixel(0, 0), got = rig.grab().pixel(100, 50);
  EXPECT_NE(got, qRgb(200, 100, 50));
  EXPECT_NEAR(qRed(got), qRed(want), 3);
  EXPECT_NEAR(qGreen(got), qGreen(want), 3);
  EXPECT_NEAR(qBlue(got), qBlue(want), 3);
  // A second view of the same profiles builds no second cube; a soft proof is another one.
  const int built = QVCoreViewDisplayCube::builtCount();
  ViewRig second;
  ASSERT_TRUE(second.show({200, 100}, 1));
  ASSERT_EQ(second.controller.setDataProvider(provider.get()), 0);
  ASSERT_TRUE(second.settle());
  EXPECT_EQ(QVCoreViewDisplayCube::builtCount(), built);
  const int renders = rig.view.renderCount();
  QVCoreStackSoftProof* proof = QVCoreStackSoftProof::create(QStringLiteral("sRGB IEC61966-2.1"),
                                                             kQVColorProfileRenderIntentPerceptual, true, false);
  rig.controller.setSoftProof(proof);
  proof->release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.view.renderCount() > renders && rig.view.frameIsCurrent(); }));
  EXPECT_EQ(QVCoreViewDisplayCube::builtCount(), built + 1);
  rig.controller.setSoftProof(nullptr);
  QVColorProfileRelease(display);
  QVColorProfileRelease(prophoto);
  QVImageRelease(flat);
}

TEST(ViewLayers, TheLayerAddedLastDrawsAboveAndTakesTheMouseFirst) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({300, 200}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(600, 400));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  ASSERT_TRUE(rig.settle());
  std::vector<std::string> order;
  bool topTakes = true;
  auto tool = [&](const char* name, QColor colour, QRectF square) {
    auto* layer = new QVCoreViewOverlayTool();
    layer->setDrawCB([colour, square](QVCoreViewOverlayTool*, QPainter& painter) { painter.fillRect(square, colour); });
    layer->setMouseCB([&order, &topTakes, name](QVCoreViewLayer*, QVCoreViewLayer::Mouse kind, QMouseEvent*) {
      if (kind != QVCoreViewLayer::Mouse::kPress) return false;
      order.push_back(name);
      return std::string(name) == "second" && topTakes;
    });
    return QVRef<QVCoreViewOverlayTool>(layer);
  };
  QVRef<QVCoreViewOverlayTool> first = tool("first", Qt::red, QRectF(50, 50, 100, 100));
  QVRef<QVCoreViewOverlayTool> second = tool("second", Qt::green, QRectF(100, 100, 100, 50));
  rig.controller.addToolLayer(first.get(), "first");
  rig.controller.addToolLayer(second.get(), "second");
  EXPECT_EQ(rig.controller.toolLayerName(second.get()), QStringLiteral("second"));
  EXPECT_EQ(first->RefCount(), 2);
  QImage shot = rig.grab();
  EXPECT_EQ(shot.pixel(75, 75), QColor(Qt::red).rgb());
  EXPECT_EQ(shot.pixel(125, 125), QColor(Qt::green).rgb());  // the second over the first

  QSignalSpy presses(&rig.controller, &QVCoreViewController::mousePressEventSignal);
  QTest::mousePress(&rig.view, Qt::LeftButton, {}, QPoint(120, 120));
  EXPECT_EQ(order, (std::vector<std::string>{"second"}));
  topTakes = false;
  QTest::mousePress(&rig.view, Qt::LeftButton, {}, QPoint(120, 120));
  EXPECT_EQ(order, (std::vector<std::string>{"second", "second", "first"}));
  EXPECT_EQ(presses.count(), 2);
  // A hidden layer is neither drawn nor handed input; a removed one is let go.
  second->setVisible(false);
  order.clear();
  QTest::mousePress(&rig.view, Qt::LeftButton, {}, QPoint(120, 120));
  EXPECT_EQ(order, (std::vector<std::string>{"first"}));
  EXPECT_EQ(rig.grab().pixel(125, 125), QColor(Qt::red).rgb());
  rig.controller.removeToolLayer(first.get());
  rig.controller.removeToolLayer(second.get());
  EXPECT_EQ(first->RefCount(), 1);
  EXPECT_EQ(second->RefCount(), 1);
  EXPECT_NE(rig.grab().pixel(75, 75), QColor(Qt::red).rgb());
}

TEST(ViewLayers, ALayerMapsThePointerToThePhotoAndIsHandedTheImageItIsDrawnOver) {
  ViewRig rig;
  if (!rig.show({300, 200}, 2)) GTEST_SKIP() << "no screen of device pixel ratio 2";
  QVRef<MipsProvider> provider(new MipsProvider(1200, 800));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  rig.controller.zoomToMag(1.0f, false);
  ASSERT_TRUE(rig.settle());
  QVRef<QVCoreViewLayer> layer(new QVCoreViewLayer());
  QVCoreImage* under = nullptr;
  layer->setUpdateOverlayImageCB([&](QVCoreImage* image) { under = image; });
  rig.controller.addToolLayer(layer.get(), "mapping");
  EXPECT_EQ(layer->view(), &rig.view);
  EXPECT_EQ(layer->pointToPix(QPointF(10, 20)), QPointF(20, 40));
  // The view's centre is the photo's centre at 100 %, one photo pixel per device pixel.
  EXPECT_EQ(layer->localToWorld100(QPointF(150, 100)), QPointF(600, 400));
  EXPECT_EQ(layer->localToWorld100(QPointF(151, 100)), QPointF(602, 400));
  rig.grab();
  ASSERT_NE(under, nullptr);
  EXPECT_EQ(under->width(), 1200);
  rig.controller.removeToolLayer(layer.get());
  EXPECT_EQ(layer->view(), nullptr);
}

}  // namespace
