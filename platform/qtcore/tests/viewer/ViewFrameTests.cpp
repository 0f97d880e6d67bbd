// A view's frame of an 8-bit RGB photo is the bilinear warp of the photo's rows to the frame's
// pixels, whichever road the frame is made by, and a layer's photo looks the same before and after
// its level's 32-bit picture comes in.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cmath>
#include <random>
#include <vector>

#include "QVCoreViewLayer.h"
#include "ViewerTestSupport.h"
#include "render/QVCoreViewFrame.h"

using namespace viewertest;

namespace {

// A photo of waves and noise: neighbouring pixels differ, so any other resampling shows.
QVImageRef TexturedImage(int width, int height) {
  QVImageRef image = nullptr;
  if (QVImageCreateWithParams2({0, 0, width, height}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image))
    return nullptr;
  std::mt19937 random{7};
  std::vector<uint8_t> row(size_t(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int noise = int(random() % 40);
      row[size_t(x) * 3] = uint8_t(std::lround(100 + 80 * std::sin(x / 9.0)) + noise / 2);
      row[size_t(x) * 3 + 1] = uint8_t(std::lround(120 + 60 * std::cos((x + y) / 13.0)) + noise / 3);
      row[size_t(x) * 3 + 2] = uint8_t(noise * 6);
    }
    QVImageWrite(image, {0, y, width, 1}, 0, 2, row.data(), int64_t(row.size()));
  }
  return image;
}

// The frame as the warp makes it into three-byte rows, then turned into 32-bit pixels.
QImage ReferenceFrame(QVImageRef photo, float mag, QRect region) {
  std::vector<uint8_t> rows(size_t(region.width()) * size_t(region.height()) * 3);
  QVImageRef target = nullptr;
  if (QVImageCreateMemory({0, 0, region.width(), region.height()}, 8, 3, kQVColorSpaceRGB, 0, rows.data(), &target))
    return QImage();
  const QVAffineTransform transform{mag, 0, 0, mag, -float(region.x()), -float(region.y())};
  const int err = QVImageTransformImageWithMethodReplicatingEdges(
      photo, target, {0, 0, region.width(), region.height()}, transform, 2);
  QVImageRelease(target);
  if (err) return QImage();
  return QImage(rows.data(), region.width(), region.height(), region.width() * 3, QImage::Format_RGB888)
      .convertToFormat(QImage::Format_RGB32);
}

TEST(ViewFrame, AnRGBPhotosFrameIsTheWarpOfItsRows) {
  QVImageRef photo = TexturedImage(1200, 800);
  ASSERT_NE(photo, nullptr);
  QVRef<QVCoreImage> image(new QVCoreImage(photo));
  const struct {
    float mag;
    QRect region;
  } cases[] = {
      {0.5f, QRect(0, 0, 600, 400)},       // the whole photo at the fit
      {0.37f, QRect(10, 7, 300, 250)},     // a part, reduced by an uneven factor
      {2.25f, QRect(901, 333, 640, 480)},  // enlarged, an odd origin
      {1.0f, QRect(0, 0, 700, 500)},       // one to one, the copy's road
  };
  for (const auto& c : cases) {
    QVCoreViewFrameJob job;
    job.image = image;
    job.mag = c.mag;
    job.region = c.region;
    QVCoreViewFrame frame;
    ASSERT_EQ(QVCoreViewFrame::prepare(job, frame), 0) << c.mag;
    const QImage expected = ReferenceFrame(photo, c.mag, c.region);
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(frame.image.format(), QImage::Format_RGB32);
    EXPECT_EQ(frame.image, expected) << "mag " << c.mag;
  }
  QVImageRelease(photo);
}

TEST(ViewImageLayerPictures, ALayerLooksTheSameBeforeAndAfterItsLevelsPictureArrives) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({600, 400}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(3000, 2000));
  QVRef<QVCoreViewLayer> layer(new QVCoreViewLayer);
  layer->setFrame(QRectF(0, 0, 600, 400));
  layer->setDataProvider(provider.get());
  rig.controller.addImageLayer(layer.get());
  // Magnifications that scale the level up and down, and one at 100 %; centred inside the photo,
  // and near a corner, so that the photo's edges lie inside the frame.
  const struct {
    float mag;
    QPointF center;
  } cases[] = {{0.13f, {0.41, 0.57}}, {0.6f, {0.41, 0.57}}, {1.0f, {0.41, 0.57}},
               {1.7f, {0.41, 0.57}},  {1.7f, {0.02, 0.97}}, {0.6f, {0.98, 0.01}}};
  for (const auto& c : cases) {
    const float mag = c.mag;
    // A provider set again lets the layer's pictures go: the first paint draws from the rows.
    layer->setDataProvider(nullptr);
    layer->setDataProvider(provider.get());
    ASSERT_FALSE(rig.view.layerPictureReady(layer.get()));
    layer->setMagnification(mag);
    layer->setCenterRI(c.center);
    const QImage first = rig.grab();  // drawn from the level's rows
    // The level's picture is made once, on a pool thread; the paints after it draw from it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.view.layerPictureReady(layer.get()); }, 10000)) << mag;
    const QImage later = rig.grab();
    int worst = 0;
    for (int y = 0; y < first.height(); ++y)
      for (int x = 0; x < first.width(); ++x) {
        const QRgb a = first.pixel(x, y), b = later.pixel(x, y);
        worst = std::max(
            {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
      }
    EXPECT_LE(worst, 1) << "mag " << mag << " centre " << c.center.x() << "," << c.center.y();
  }
}

// A zoom that changes the level draws the previous level's picture in the new one's place until
// the new picture is in: the photo stays where it is and as it looks (the same at a coarse grain:
// only the finer detail of the new level follows), and no paint scales 24-bit rows meanwhile.
TEST(ViewImageLayerPictures, AZoomThatChangesTheLevelDrawsThePreviousLevelUntilItsPictureIsIn) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({600, 400}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(3000, 2000));
  QVRef<QVCoreViewLayer> layer(new QVCoreViewLayer);
  layer->setFrame(QRectF(0, 0, 600, 400));
  layer->setDataProvider(provider.get());
  rig.controller.addImageLayer(layer.get());
  layer->setCenterRI(QPointF(0.41, 0.57));
  // Zooming in from a coarse level, and out from a fine one.
  const float steps[][2] = {{0.13f, 0.6f}, {1.0f, 0.3f}};
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << step[0] << " to " << step[1]);
    layer->setDataProvider(nullptr);
    layer->setDataProvider(provider.get());
    layer->setMagnification(step[0]);
    rig.grab();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.view.layerPictureReady(layer.get()); }, 10000));
    rig.grab();
    const QSize before = layer->lastLevelSize();
    layer->setMagnification(step[1]);
    const QImage during = rig.grab();
    EXPECT_FALSE(rig.view.layerPictureReady(layer.get()));
    // The level asked for is the new one (the compare view's ladder weighs it), drawn or not.
    EXPECT_NE(layer->lastLevelSize(), before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.view.layerPictureReady(layer.get()); }, 10000));
    const QImage after = rig.grab();
    // Meanwhile the previous level was drawn, not the new one's rows (which draw within a level
    // of its picture): its detail differs somewhere by more than that.
    int finest = 0;
    for (int y = 0; y < during.height(); ++y)
      for (int x = 0; x < during.width(); ++x)
        finest = std::max(finest, std::abs(qGreen(during.pixel(x, y)) - qGreen(after.pixel(x, y))));
    EXPECT_GT(finest, 1);
    // Blocks of 10 x 10 pixels, their mean per channel.
    int worst = 0;
    for (int by = 0; by + 10 <= during.height(); by += 10)
      for (int bx = 0; bx + 10 <= during.width(); bx += 10) {
        int sums[2][3] = {};
        for (int y = by; y < by + 10; ++y)
          for (int x = bx; x < bx + 10; ++x) {
            const QRgb a = during.pixel(x, y), b = after.pixel(x, y);
            sums[0][0] += qRed(a), sums[0][1] += qGreen(a), sums[0][2] += qBlue(a);
            sums[1][0] += qRed(b), sums[1][1] += qGreen(b), sums[1][2] += qBlue(b);
          }
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(sums[0][c] - sums[1][c]) / 100);
      }
    EXPECT_LE(worst, 12);
  }
}

}  // namespace
