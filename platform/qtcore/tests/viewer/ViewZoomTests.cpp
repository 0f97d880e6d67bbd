// Zooms of the view: the animated zoom's six equal factor steps, the gesture session, a provider
// swapped during a zoom, the photo's own pixels at 0.5 and 2, and the navigator's mark.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>

#include "ViewerTestSupport.h"

using namespace viewertest;

namespace {

// The zooms start without animation from a fixed magnification, then the event loop runs the
// animated one. A magnification of 0 stands for the fit, so a zoom to 0 is measured against
// calcFitMag().
TEST(ViewZoom, AnAnimatedZoomTakesSixEqualFactorStepsToItsTarget) {
  const struct {
    // The step factor is the sixth root of target over start: 0.25 to 1 grows by about 1.26 a
    // step, 0.5 to 4 by about 1.41. The last case ends at the fit, 600 / 3000 = 0.2, so each step
    // multiplies by about 0.68.
    float from, to;
  } cases[] = {{0.25f, 1.0f}, {1.0f, 0.25f}, {0.5f, 4.0f}, {2.0f, 0.0f}};
  for (const auto& c : cases) {
    ViewRig rig;
    ASSERT_TRUE(rig.show({600, 400}, 1));
    QVRef<MipsProvider> provider(new MipsProvider(3000, 2000));
    ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
    rig.controller.zoomToMag(c.from, false);
    std::vector<float> mags;
    // The spy and the collector are attached after the unanimated zoom, so they record the
    // animated one alone.
    QSignalSpy settled(&rig.controller, &QVCoreViewController::roiDidChange);
    QObject::connect(&rig.controller, &QVCoreViewController::zoomMagChangedSignal,
                     [&](float m) { mags.push_back(m); });
    rig.controller.zoomToMag(c.to, true);
    // These hold as soon as zoomToMag returns, before the event loop has run a step.
    EXPECT_TRUE(rig.controller.zoomAnimating());
    EXPECT_FALSE(rig.view.allowSleep());
    EXPECT_TRUE(rig.view.smoothZoomMark());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.controller.zoomAnimating(); }, 5000));
    const float target = c.to == 0.0f ? rig.controller.calcFitMag() : c.to;
    ASSERT_EQ(mags.size(), size_t(QVCoreViewController::kZoomSteps)) << c.from << " -> " << c.to;
    EXPECT_NEAR(mags.back(), target, 0.01f);
    // The controller keeps the 0 it was asked for, not the 0.2 the fit works out to; only the
    // reported steps carry the real value.
    EXPECT_EQ(rig.controller.magnification(), c.to);
    const double ratio = double(target) / c.from;
    double previous = c.from;
    for (float m : mags) {
      // Each step is compared with the one reported before it, so a single uneven step fails even
      // when the end value is right.
      EXPECT_NEAR(m / previous, std::pow(ratio, 1.0 / 6), 1e-3) << c.from << " -> " << c.to;
      previous = m;
    }
    // The region settles once, at the end; the view may rest again.
    EXPECT_EQ(settled.count(), 1);
    EXPECT_TRUE(rig.view.allowSleep());
    EXPECT_FALSE(rig.view.smoothZoomMark());
  }
}

TEST(ViewZoom, ASecondZoomDuringAnAnimationGoesStraightToItsTarget) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({600, 400}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(3000, 2000));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  rig.controller.zoomToMag(1.0f, true);
  // No event loop runs between the two calls, so the first zoom is still animating here. At 0.5
  // the view spans 0.4 of the photo each way, so this centre puts it exactly in the bottom left
  // corner and is still reachable.
  rig.controller.zoomToMag(0.5f, QPointF(0.2, 0.8), true);
  EXPECT_FALSE(rig.controller.zoomAnimating());
  EXPECT_EQ(rig.controller.magnification(), 0.5f);
  EXPECT_EQ(rig.controller.viewCenterRI(), QPointF(0.2, 0.8));
}

TEST(ViewZoom, AGestureScalesTheMagnificationItStartedFromWithinTheLimits) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({600, 400}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(3000, 2000));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  rig.controller.zoomToMag(0.5f, false);
  QSignalSpy settled(&rig.controller, &QVCoreViewController::roiDidChange);
  rig.controller.smoothZoomBegin(false);
  EXPECT_FALSE(rig.view.allowSleep());
  const struct {
    // Scales count from the 0.5 at the gesture's start, not from the step before: 1.5 gives 0.75,
    // then 2 gives 1. 100 would give 50 and stops at 4; 0.001 would give 0.0005 and stops at 0.01.
    // The last step shows that hitting a limit does not shift the starting point.
    float scale, mag;
  } steps[] = {{1.5f, 0.75f}, {2.0f, 1.0f}, {100.0f, 4.0f}, {0.001f, 0.01f}, {0.5f, 0.25f}};
  for (const auto& s : steps) {
    rig.controller.smoothZoomChangedScale(s.scale);
    EXPECT_FLOAT_EQ(rig.controller.magnification(), s.mag) << s.scale;
  }
  // The region is reported once for the whole session, by smoothZoomEnd, however many scales came
  // before.
  EXPECT_EQ(settled.count(), 0);
  rig.controller.smoothZoomEnd();
  EXPECT_EQ(settled.count(), 1);
  EXPECT_TRUE(rig.view.allowSleep());
  const QVCoreViewSmoothZoomParams params = rig.controller.smoothZoomParams(0.0f);
  EXPECT_EQ(params.dataProvider, provider.get());
  // The magnification the gesture ended at, 0.5 times 0.5.
  EXPECT_FLOAT_EQ(params.layerMag, 0.25f);
  EXPECT_FLOAT_EQ(params.fitMag, rig.controller.calcFitMag());
}

TEST(ViewZoom, AProviderSwappedDuringAZoomIsDrawnAloneAtItsOwnPlacement) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({600, 400}, 1));
  QVRef<MipsProvider> first(new MipsProvider(3000, 2000));
  // Another size and shape than the first, so a placement left over from the first photo would
  // show.
  QVRef<MipsProvider> second(new MipsProvider(1200, 900));
  ASSERT_EQ(rig.controller.setDataProvider(first.get()), 0);
  rig.controller.zoomToMag(1.0f, true);
  // Lets the event loop run so that the swap comes with the zoom under way.
  QTest::qWait(20);
  ASSERT_EQ(rig.controller.setDataProvider(second.get(), true), 0);
  EXPECT_FALSE(rig.controller.zoomAnimating());
  EXPECT_EQ(rig.controller.magnification(), 0.0f);
  QTest::qWait(150);  // longer than the animation would have run
  EXPECT_EQ(rig.controller.magnification(), 0.0f);
  ASSERT_TRUE(rig.settle());
  const QImage shot = rig.grab();
  // The fit of the second photo: 400 / 900 across the view's height, centred.
  const float fit = 400.0f / 900;
  EXPECT_FLOAT_EQ(rig.controller.effectiveMag(), fit);
  // The level has at least as many rows as the view, so it is not enlarged to fill it.
  EXPECT_EQ(rig.view.lastLevelSize().height() >= 400, true);
  const QPoint centre(shot.width() / 2, shot.height() / 2);
  // The middle of the second photo; the first one's middle would read 1500, 1000. One view pixel
  // covers 2.25 photo pixels here, hence the tolerance.
  EXPECT_LE((CoordOf(shot.pixel(centre)) - QPoint(600, 450)).manhattanLength(), 6);
}

TEST(ViewZoom, AtHalfAndTwiceThePhotosPixelsAreWhereTheMagnificationPutsThem) {
  for (float mag : {0.5f, 2.0f}) {
    ViewRig rig;
    ASSERT_TRUE(rig.show({600, 400}, 1));
    QVRef<MipsProvider> provider(new MipsProvider(3000, 2000));
    ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
    // At 0.5 the view reaches 0.2 of the photo to either side of its centre, so this one keeps the
    // view inside the photo at both magnifications.
    rig.controller.zoomToMag(mag, QPointF(0.3, 0.6), false);
    ASSERT_TRUE(rig.settle());
    const QImage shot = rig.grab();
    const QPoint centre(shot.width() / 2, shot.height() / 2);
    const QPointF at(0.3 * 3000, 0.6 * 2000);
    for (QPoint step : {QPoint(0, 0), QPoint(40, 0), QPoint(0, -30), QPoint(-120, 90)}) {
      const QPoint seen = CoordOf(shot.pixel(centre + step));
      // A view offset covers offset / mag photo pixels: from 900, 1200 the step 40, 0 lands on 980
      // at 0.5 and on 920 at 2.
      const QPointF expected = at + QPointF(step) / mag;
      // One level pixel of blending either way at 0.5, the photo pixel itself at 2.
      const double tolerance = mag < 1 ? 2.0 : 1.0;
      EXPECT_LE(std::fabs(seen.x() - expected.x()), tolerance) << mag << " " << step.x() << "," << step.y();
      EXPECT_LE(std::fabs(seen.y() - expected.y()), tolerance) << mag << " " << step.x() << "," << step.y();
    }
  }
}

TEST(ViewZoom, TheNavigatorsMarkFollowsAPanOfTheMainView) {
  ViewRig main;
  ASSERT_TRUE(main.show({600, 400}, 1));
  QVCoreView navView;
  // Declared after its view, so it is destroyed before it.
  QVCoreViewControllerNav nav;
  nav.setView(&navView);
  navView.resize(300, 200);
  navView.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&navView));
  QVRef<MipsProvider> provider(new MipsProvider(3000, 2000));
  ASSERT_EQ(main.controller.setDataProvider(provider.get()), 0);
  ASSERT_EQ(nav.setDataProvider(provider.get()), 0);
  // Connected before the zoom, so the navigator also hears of the region that the zoom sets.
  QObject::connect(&main.controller, &QVCoreViewController::roiChangedRI, &nav, &QVCoreViewControllerNav::onROIChangedRI);
  main.controller.zoomToMag(1.0f, QPointF(0.5, 0.5), false);
  // The pans add up, as the view is not put back between them. At 100 % it shows a fifth of the
  // photo each way, which leaves room for each of them without meeting an edge.
  for (QPointF pan : {QPointF(0, 0), QPointF(600, 300), QPointF(-900, -500)}) {
    main.controller.panBy(pan.x(), pan.y());
    const QRectF roi = main.controller.viewROI();
    EXPECT_EQ(nav.markedROI(), roi);
    ASSERT_TRUE(QTest::qWaitFor([&] { return navView.frameIsCurrent(); }, 10000));
    const QImage shot = navView.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The mark's left edge, at the photo's fit (0.1 of the photo per 30 view points).
    const QRectF photo = nav.photoRectInView();
    // The region is in fractions of the photo: centred at 100 % it starts at 0.4, which is x 120
    // in a photo drawn 300 wide. The row is the region's middle, away from the mark's corners.
    const int x = int(photo.x() + roi.x() * photo.width());
    const int y = int(photo.y() + roi.center().y() * photo.height());
    EXPECT_EQ(shot.pixel(x, y), qRgb(255, 255, 255)) << pan.x() << "," << pan.y();
  }
}

}  // namespace
