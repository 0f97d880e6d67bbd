// The clipping and focus-peaking masks: what each marks, the worker that makes them from the
// picture drawn (a newer picture replacing the one in the making), and the mask on the screen.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPainter>

#include "QVCoreImage.h"
#include "ViewerTestSupport.h"
#include "masks/QVCoreFilterClippingMask.h"
#include "masks/QVCoreFilterFocusPeaking.h"
#include "masks/QVCoreViewMaskWorker.h"

using namespace viewertest;

namespace {

TEST(ViewMasks, ClippingMarksAChannelAtTheTopOrEveryChannelAtTheBottom) {
  const struct {
    uint32_t r, g, b;
    int bits, kind;
  } cases[] = {
      {254, 10, 10, 8, 1},   {253, 253, 253, 8, 0}, {10, 255, 10, 8, 1},  {1, 1, 1, 8, -1},        {0, 0, 2, 8, 0},
      {128, 128, 128, 8, 0}, {65278, 0, 0, 16, 1},  {65277, 0, 0, 16, 0}, {257, 257, 257, 16, -1}, {258, 0, 0, 16, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QVCoreFilterClippingMask::classify(c.r, c.g, c.b, c.bits), c.kind)
        << c.r << "," << c.g << "," << c.b << " at " << c.bits;
  QImage picture(4, 1, QImage::Format_RGB32);
  picture.setPixel(0, 0, qRgb(255, 0, 0));
  picture.setPixel(1, 0, qRgb(0, 0, 0));
  picture.setPixel(2, 0, qRgb(100, 100, 100));
  picture.setPixel(3, 0, qRgb(1, 1, 1));
  const QImage mask = QVCoreFilterClippingMask::compute(picture);
  EXPECT_EQ(mask.pixel(0, 0), QVCoreFilterClippingMask::kHighlight);
  EXPECT_EQ(mask.pixel(1, 0), QVCoreFilterClippingMask::kShadow);
  EXPECT_EQ(qAlpha(mask.pixel(2, 0)), 0);
  EXPECT_EQ(mask.pixel(3, 0), QVCoreFilterClippingMask::kShadow);
}

TEST(ViewMasks, FocusPeakingMarksASharpEdgeAndNotASoftRamp) {
  QImage picture(40, 20, QImage::Format_RGB32);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      // Left half: a hard step at x = 10; right half: a ramp of 4 levels a pixel.
      const int v = x < 20 ? (x < 10 ? 20 : 230) : 60 + (x - 20) * 4;
      picture.setPixel(x, y, qRgb(v, v, v));
    }
  const QImage mask = QVCoreFilterFocusPeaking::compute(picture);
  EXPECT_EQ(mask.pixel(10, 10), QVCoreFilterFocusPeaking::kMark);
  EXPECT_EQ(mask.pixel(9, 10), QVCoreFilterFocusPeaking::kMark);
  for (int x : {3, 15, 25, 33}) EXPECT_EQ(qAlpha(mask.pixel(x, 10)), 0) << x;
  EXPECT_TRUE(QVCoreFilterFocusPeaking::compute(QImage()).isNull());
}

// A receiver for the worker's ready call.
class Receiver : public QObject {
  Q_OBJECT
 public:
  int ready = 0;
  Q_INVOKABLE void maskReady() { ++ready; }
};

TEST(ViewMasks, TheWorkerKeepsTheNewestPictureAskedAndCachesItsMask) {
  Receiver receiver;
  QVCoreViewMaskWorker worker(&receiver);
  std::vector<QImage> pictures;
  for (int i = 0; i < 30; ++i) {
    QImage p(300, 200, QImage::Format_RGB32);
    p.fill(i % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    pictures.push_back(p);
  }
  // Asked one after another while the worker runs: the ones in between may never be made.
  for (const QImage& p : pictures) EXPECT_TRUE(worker.maskFor(p, QVCoreViewMaskWorker::Kind::kClipping).isNull());
  const QImage& last = pictures.back();  // white: every pixel a highlight
  QImage mask;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !(mask = worker.maskFor(last, QVCoreViewMaskWorker::Kind::kClipping)).isNull(); }, 10000));
  EXPECT_EQ(mask.pixel(150, 100), QVCoreFilterClippingMask::kHighlight);
  EXPECT_LE(worker.computed(), 30);
  const int made = worker.computed();
  // The same picture again is the cached mask; another kind is made anew.
  EXPECT_FALSE(worker.maskFor(last, QVCoreViewMaskWorker::Kind::kClipping).isNull());
  EXPECT_TRUE(worker.maskFor(last, QVCoreViewMaskWorker::Kind::kFocusPeaking).isNull());
  ASSERT_TRUE(QTest::qWaitFor([&] { return worker.computed() == made + 1; }, 10000));
  // The ready call is queued to the receiver's thread after the count rises.
  EXPECT_TRUE(QTest::qWaitFor([&] { return receiver.ready >= 1; }, 10000));
}

// A picture asked again while its mask is being made (a view asks on every paint) is made once.
TEST(ViewMasks, APictureAskedAgainWhileItsMaskIsMadeIsMadeOnce) {
  Receiver receiver;
  QVCoreViewMaskWorker worker(&receiver);
  QImage big(4000, 3000, QImage::Format_RGB32);
  big.fill(qRgb(255, 255, 255));
  // Asked over and over without a pause, so that asks fall while the mask is being made.
  QElapsedTimer waited;
  waited.start();
  while (worker.maskFor(big, QVCoreViewMaskWorker::Kind::kClipping).isNull()) ASSERT_LT(waited.elapsed(), 30000);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return !worker.maskFor(big, QVCoreViewMaskWorker::Kind::kFocusPeaking).isNull(); }, 30000));
  EXPECT_EQ(worker.computed(), 2) << "the clipping mask was made again after it was asked while being made";
}

TEST(ViewMasks, TheViewDrawsTheClippingMaskOfTheFrameItShows) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({300, 200}, 1));
  // A coordinate picture: red reaches 255 at x = 255, 511 ...; blue stays low there.
  QVRef<MipsProvider> provider(new MipsProvider(600, 400));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  rig.controller.zoomToMag(1.0f, QPointF(0.5, 0.5), false);
  ASSERT_TRUE(rig.settle());
  QImage plain = rig.grab();
  const QPoint clipped(255 - 150, 100);  // photo x 255 at view x 105
  ASSERT_EQ(CoordOf(plain.pixel(clipped)).x(), 255);
  rig.controller.setShowClipping(true);
  rig.view.update();
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.view.maskComputeCount() >= 1; }, 10000));
  QImage masked;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return (masked = rig.grab()).pixel(clipped) == QVCoreFilterClippingMask::kHighlight; }, 10000));
  // The pixel beside it is neither clipped nor covered.
  EXPECT_EQ(masked.pixel(clipped + QPoint(1, 0)), plain.pixel(clipped + QPoint(1, 0)));
  rig.controller.setShowClipping(false);
  EXPECT_EQ(rig.grab().pixel(clipped), plain.pixel(clipped));
}

}  // namespace

#include "ViewMaskTests.moc"
