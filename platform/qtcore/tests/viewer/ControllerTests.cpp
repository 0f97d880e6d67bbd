// The view controller: the fit in device pixels, magnification 0 as the fit, clamping, the
// mappings, zoom stops, pans, the region's announcements and the providers it refuses.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <limits>

#include "ViewerTestSupport.h"

using namespace viewertest;

namespace {

// Each test shows a ViewRig at a chosen size and device pixel ratio, hands its controller a
// MipsProvider, and only then asks for magnifications, centres or mappings. The provider's photo
// size and the view's size together set the fit, so the expected numbers follow from those two.
// Centres are fractions of the photo from 0 to 1, while world coordinates are the photo's pixels
// times a magnification. Signal spies are attached after the set-up they should not count. The
// last test hands over providers that must be turned away without disturbing the one in use.
TEST(ViewController, TheFitIsInDevicePixelsAndNeverPastOne) {
  const struct {
    QSize view;
    QSize photo;
    qreal dpr;
    // The smaller of the two axis ratios, in device pixels and capped at 1. For an 800 x 600 view
    // at ratio 2 over 6000 x 4000, 1600 / 6000 = 0.267 across beats 1200 / 4000 = 0.3 down.
    float fit;
  } cases[] = {
      {{800, 600}, {1600, 1200}, 1, 0.5f},
      {{800, 600}, {1600, 1200}, 2, 1.0f},
      {{800, 600}, {6000, 4000}, 1, 800.0f / 6000},
      {{800, 600}, {6000, 4000}, 2, 1600.0f / 6000},
      {{800, 600}, {400, 300}, 1, 1.0f},
      {{800, 600}, {400, 300}, 2, 1.0f},
      {{1000, 400}, {3000, 3000}, 1, 400.0f / 3000},
      {{1000, 400}, {3000, 3000}, 2, 800.0f / 3000},
      {{500, 900}, {4000, 6000}, 1, 500.0f / 4000},
      {{500, 900}, {4000, 6000}, 2, 1000.0f / 4000},
  };
  for (const auto& c : cases) {
    ViewRig rig;
    // A ratio no screen offers ends the test as skipped, not failed, and the cases after it do not
    // run.
    if (!rig.show(c.view, c.dpr)) GTEST_SKIP() << "no screen of device pixel ratio " << c.dpr;
    // The pixels are a quarter of the photo's size each way, so a fit worked out from them and not
    // from the declared size would come out wrong: 400 x 300 pixels would give 1 where 1600 x 1200
    // gives 0.5.
    QVRef<MipsProvider> provider(new MipsProvider(c.photo.width() / 4, c.photo.height() / 4, QSizeF(c.photo)));
    ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
    EXPECT_NEAR(rig.controller.calcFitMag(), c.fit, 1e-6)
        << c.view.width() << "x" << c.view.height() << " dpr " << c.dpr;
    // The stored value stays 0 to mean the fit; effectiveMag() turns it into the number drawn.
    EXPECT_EQ(rig.controller.magnification(), 0.0f);
    EXPECT_NEAR(rig.controller.effectiveMag(), c.fit, 1e-6);
    // At the fit the whole photo is in view and centred.
    const QRectF photo = rig.controller.photoRectInView();
    EXPECT_NEAR(photo.left(), rig.view.width() - photo.right(), 1.0);
    EXPECT_NEAR(photo.top(), rig.view.height() - photo.bottom(), 1.0);
    EXPECT_EQ(rig.controller.viewROI(), QRectF(0, 0, 1, 1));
  }
}

TEST(ViewController, MagnificationZeroDrawsAtTheFit) {
  ViewRig rig;
  // The width decides the fit: 740 / 2000 = 0.37 against 600 / 1000 = 0.6. The photo is then 370
  // high and centred, covering rows 115 to 485, which is why row 300 is probed for photo and row
  // 100 for background.
  ASSERT_TRUE(rig.show({740, 600}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(2000, 1000));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  QSignalSpy mags(&rig.controller, &QVCoreViewController::zoomMagChangedSignal);
  // Going to 1 first makes the return to 0 a real change, so two announcements are due.
  rig.controller.zoomToMag(1.0f, false);
  rig.controller.zoomToMag(0.0f, false);
  EXPECT_FLOAT_EQ(rig.controller.effectiveMag(), 0.37f);
  EXPECT_FLOAT_EQ(rig.view.magnification(), 0.37f);
  ASSERT_GE(mags.count(), 2);
  // The signal carries the magnification drawn, not the stored 0.
  EXPECT_FLOAT_EQ(mags.last().at(0).toFloat(), 0.37f);
  ASSERT_TRUE(rig.settle());
  const QImage shot = rig.grab();
  const QRectF photo = rig.view.photoRect();
  EXPECT_EQ(photo.size(), QSizeF(740, 370));
  // The photo's last column lies at the view's right edge: drawn at 0.37.
  EXPECT_NE(shot.pixel(739, 300), QColor(38, 38, 38).rgb());
  EXPECT_EQ(shot.pixel(370, 100), QColor(38, 38, 38).rgb());  // above the photo: background
}

TEST(ViewController, MagnificationsAndCentresAreClamped) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({400, 300}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(1000, 800));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  // The range is 0.01 to 4. A negative request goes to the lower end and is not taken as the fit.
  // The last row leaves 2 in force, which the NaN check below relies on.
  const struct { float asked, drawn; } mags[] = {{10.0f, 4.0f}, {0.001f, 0.01f}, {-3.0f, 0.01f}, {2.0f, 2.0f}};
  for (const auto& m : mags) {
    rig.controller.setMagnification(m.asked);
    EXPECT_FLOAT_EQ(rig.controller.magnification(), m.drawn) << m.asked;
  }
  // NaN is ignored and the earlier magnification stays.
  rig.controller.setMagnification(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(rig.controller.magnification(), 2.0f);
  rig.controller.setViewCenterRI(QPointF(-1, 2));
  EXPECT_EQ(rig.controller.viewCenterRI(), QPointF(0, 1));
  // The axes are handled apart: NaN in x leaves x at 0 while y still moves to 0.25.
  rig.controller.setViewCenterRI(QPointF(std::nan(""), 0.25));
  EXPECT_EQ(rig.controller.viewCenterRI(), QPointF(0, 0.25));
}

TEST(ViewController, WorldAndNormalisedCoordinatesRoundTrip) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({640, 480}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(1200, 800, QSizeF(6000, 4000)));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  for (float mag : {0.1f, 0.25f, 0.37f, 1.0f, 2.0f, 4.0f}) {
    for (QPointF p : {QPointF(0, 0), QPointF(1, 1), QPointF(0.5, 0.5), QPointF(0.123, 0.987), QPointF(0.7, 0.01)}) {
      const QPointF world = rig.controller.riToWorld(p, mag);
      const QPointF back = rig.controller.worldToRI(world, mag);
      // The error is scaled to pixels at the magnification, so half a pixel allows a world
      // position rounded to whole pixels. At 0.1 the photo is 600 wide and 0.123 lies at 73.8.
      EXPECT_LE(std::fabs(back.x() - p.x()) * 6000 * mag, 0.5) << mag;
      EXPECT_LE(std::fabs(back.y() - p.y()) * 4000 * mag, 0.5) << mag;
    }
    // The local mappings take no magnification of their own, so the view must be at this one
    // before they are tried.
    rig.controller.zoomToMag(mag, false);
    // View points to the photo at the magnification and back.
    const QPointF local(123.5, 77.25);
    EXPECT_LE((rig.controller.worldToLocal(rig.controller.localToWorld(local)) - local).manhattanLength(), 1e-9);
  }
}

TEST(ViewController, AZoomAroundAPointKeepsThatPointWhereItIs) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({600, 400}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(3000, 2000));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  rig.controller.zoomToMag(0.5f, false);
  const QPointF cursor(450, 120);
  // Taken once in pixels at magnification 1, so it compares across zooms, and drift adding up over
  // the three steps would show.
  const QPointF under = rig.controller.localToWorld100(cursor);
  for (float mag : {1.0f, 2.0f, 0.6667f}) {
    rig.controller.smoothZoomToMagPoint(mag, cursor);
    EXPECT_FLOAT_EQ(rig.controller.magnification(), mag);
    const QPointF now = rig.controller.localToWorld100(cursor);
    // Multiplying by mag turns photo pixels into pixels on the view, where one is the most the
    // point may move.
    EXPECT_LE(std::fabs(now.x() - under.x()) * mag, 1.0) << mag;
    EXPECT_LE(std::fabs(now.y() - under.y()) * mag, 1.0) << mag;
  }
}

TEST(ViewController, ZoomInAndOutGoByTheStopsWithinTheCapAndTheFit) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({740, 600}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(2000, 1000));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);  // fit 0.37
  rig.controller.setMaxMagnification(1.0f);
  std::vector<float> seen;
  for (int i = 0; i < 5; ++i) {
    rig.controller.zoomIn(false);
    seen.push_back(rig.controller.effectiveMag());
  }
  // From the fit of 0.37 the next stop up is 0.5, and at the cap further steps change nothing. The
  // vectors compare exactly, so the stops must be these very floats.
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.6667f, 1.0f, 1.0f, 1.0f}));
  rig.controller.zoomOut(false);
  rig.controller.zoomOut(false);
  EXPECT_FLOAT_EQ(rig.controller.effectiveMag(), 0.5f);
  rig.controller.zoomOut(false);  // 0.3333 lies below the fit: the fit
  EXPECT_EQ(rig.controller.magnification(), 0.0f);
  // At the fit a further step out stays there.
  rig.controller.zoomOut(false);
  EXPECT_EQ(rig.controller.magnification(), 0.0f);
}

TEST(ViewController, PansMoveThePhotoAndTheRegionSettlesAtTheirEnd) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({600, 400}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(3000, 2000));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  rig.controller.zoomToMag(1.0f, false);
  QSignalSpy changed(&rig.controller, &QVCoreViewController::roiChangedRI);
  QSignalSpy settled(&rig.controller, &QVCoreViewController::roiDidChange);
  const QRectF before = rig.controller.photoRectInView();
  // Between panStarted() and panFinished() each panBy() announces a changed region, but the
  // settled signal is held back until the end.
  rig.controller.panStarted();
  for (int i = 0; i < 5; ++i) rig.controller.panBy(10, -4);
  EXPECT_EQ(changed.count(), 5);
  EXPECT_EQ(settled.count(), 0);
  rig.controller.panFinished();
  EXPECT_EQ(settled.count(), 1);
  const QRectF after = rig.controller.photoRectInView();
  // The photo moves with the pan: 5 x 10 = 50 to the right and 5 x -4 = -20, upwards.
  EXPECT_NEAR(after.left() - before.left(), 50, 1);
  EXPECT_NEAR(after.top() - before.top(), -20, 1);
  // Panned past the photo's corner, the centre stops at the photo's edge.
  rig.controller.panBy(1e6, 1e6);
  EXPECT_EQ(rig.controller.viewCenterRI(), QPointF(0, 0));
  // A centre on the photo in the photo's pixels at the magnification.
  rig.controller.panToWorld(QPointF(1500, 1000));
  // The magnification is still 1, so 1500 / 3000 and 1000 / 2000 give the middle.
  EXPECT_EQ(rig.controller.viewCenterRI(), QPointF(0.5, 0.5));
}

TEST(ViewController, ZoomToFitAfterAResizeKeepsThePhotoCentred) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({600, 400}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(3000, 2000));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  rig.controller.zoomToMag(2.0f, false);
  // An off-centre start gives the fit something to undo.
  rig.controller.setViewCenterRI(QPointF(0.1, 0.9));
  rig.controller.zoomToFit(false);
  QSignalSpy settled(&rig.controller, &QVCoreViewController::roiDidChange);
  // The side that limits the fit changes: 900 x 300 is bound by its height, the other two by their
  // width.
  for (QSize size : {QSize(900, 300), QSize(300, 700), QSize(1000, 1000)}) {
    rig.view.resize(size);
    // Runs the event loop so that the resize is handled before the photo's place is read.
    QTest::qWait(0);
    const QRectF photo = rig.controller.photoRectInView();
    EXPECT_NEAR(photo.left(), size.width() - photo.right(), 1.0) << size.width();
    EXPECT_NEAR(photo.top(), size.height() - photo.bottom(), 1.0) << size.width();
  }
  EXPECT_GE(settled.count(), 3);
}

TEST(ViewController, ProvidersThatCannotBeDrawnAreRefusedAndTheViewKeepsItsState) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({400, 300}, 1));
  QVRef<MipsProvider> good(new MipsProvider(800, 600));
  ASSERT_EQ(rig.controller.setDataProvider(good.get()), 0);
  // Read after the good provider is accepted, so that a refusal which moved it would show.
  const uint64_t epoch = rig.controller.providerEpoch();
  const struct {
    _QVRectF rect;
    int code;
  } cases[] = {{{0, 0, 0, 100}, 1005},
               {{0, 0, 100, 0}, 1005},
               {{0, 0, -5, 100}, 1005},
               {{0, 0, std::numeric_limits<float>::quiet_NaN(), 100}, 1005},
               {{0, 0, std::numeric_limits<float>::infinity(), 100}, 1005},
               {{0, 0, 1e6f, 1e6f}, 1002}};
  for (const auto& c : cases) {
    QVRef<MipsProvider> bad(new MipsProvider(64, 64));
    // The pixels are good in each case; only the extent is at fault. Empty, negative, NaN and
    // infinite sides give 1005, a finite but huge extent 1002.
    bad->fRect = c.rect;
    EXPECT_EQ(rig.controller.setDataProvider(bad.get()), c.code) << c.rect.width << "x" << c.rect.height;
    // Only the test's own reference is left: a refused provider is not kept.
    EXPECT_EQ(bad->RefCount(), 1);
    EXPECT_EQ(rig.controller.dataProvider(), good.get());
    EXPECT_EQ(rig.controller.photoSize(), QSizeF(800, 600));
    EXPECT_EQ(rig.controller.providerEpoch(), epoch);
  }
  // Null is refused like an empty extent; clearDataProvider() is what lets go of the current
  // provider, bringing its count back to 1.
  EXPECT_EQ(rig.controller.setDataProvider(nullptr), 1005);
  rig.controller.clearDataProvider();
  EXPECT_EQ(good->RefCount(), 1);
}

}  // namespace
