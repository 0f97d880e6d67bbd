// The quick slideshow over a started browse with a real viewer, catalogue and previews, its time
// taken from a test clock: when a timed slide advances, pausing, wrapping over a selection and
// staying on the last photo of a whole view, the slide records' rule for a better preview, the
// fade's ten frames, its wait for the incoming photo, and the detail view's hooks.
#include <gtest/gtest.h>

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "BRController.h"
#include "BRDetailViewController.h"
#include "BRDetailViewIterator.h"
#include "BRFullscreenPreviewController.h"
#include "BRGridController.h"
#include "BrowseFixtures.h"
#include "EventWaits.h"
#include "HMSettings.h"
#include "QVCoreImage.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewLayer.h"
#include "QVImage.h"

namespace {

int64_t gNow = 1'000'000;

// A host whose previewer is a real viewer.
class ViewerHost : public browsetest::FooterHost {
 public:
  ViewerHost() {
    view.resize(900, 600);
    view.show();
    viewController.setView(&view);
  }
  QVCoreViewController* coreViewController() override { return &viewController; }
  QVCoreView view;
  QVCoreViewController viewController;
};

class ViewerBrowse : public browsetest::HostHolder<ViewerHost>, public browsetest::StartedBrowse {
 public:
  ViewerBrowse() : StartedBrowse(&host) {}
};

class Slideshow : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    HMSettings::sharedInstance()->setBrowseSortType(4);
    HMSettings::sharedInstance()->setBrowseSortAscending(true);
    BRFullscreenPreviewController::setClockForTesting([] { return gNow; });
    browse = std::make_unique<ViewerBrowse>();
    ASSERT_EQ(controller().openPath(QVQtPath(fRoot, true)), 0);
    photos = browsetest::PhotoKeys(controller());
    ASSERT_GE(photos.size(), 5);
  }
  void TearDown() override {
    fullscreen()->stopSlideshow();
    browse.reset();
    BRFullscreenPreviewController::setClockForTesting({});
    ServicesTest::TearDown();
  }
  BRController& controller() { return *browse->controller; }
  BRDetailViewController* detail() { return controller().detailViewController(); }
  static BRFullscreenPreviewController* fullscreen() { return BRFullscreenPreviewController::sharedInstance(); }
  void settings(int seconds, int transition) {
    HMSettings::sharedInstance()->setSlideshowDurationInSeconds(seconds);
    HMSettings::sharedInstance()->setSlideshowTransition(transition);
  }
  // The detail view shows key at the fit and is idle.
  bool showsAtFit(const QVExploreKey& key) {
    return apptest::WaitFor(
        [&] {
          return detail()->currentKey() == key && detail()->imageState() >= BRDetailViewController::kStateFit &&
                 !detail()->isLoadingPreview() && detail()->queuedCommandCount() == 0;
        },
        20000);
  }
  // Opens the detail view over the selection given on its first photo in grid order; the order
  // the slideshow steps in (the iterator's).
  void open(const QList<QVExploreKey>& selection) {
    controller().setSelection(selection, true);
    ASSERT_EQ(controller().openDetailView(), 0);
    BRDetailViewIterator* iterator = controller().detailViewIterator();
    order = iterator->keys();
    ASSERT_FALSE(order.isEmpty());
    ASSERT_TRUE(apptest::WaitFor([&] { return detail()->currentKey() == iterator->current(); }, 20000));
    // Over several photos the iterator wraps: it is stepped to the first; one photo is shown as it is.
    if (selection.size() > 1)
      for (int i = 0; i < order.size() && iterator->current() != order.first(); ++i) iterator->next(true);
    ASSERT_TRUE(showsAtFit(selection.size() > 1 ? order.first() : selection.first()));
  }
  QList<QVExploreKey> order;
  // One tick at the clock's time.
  void tick(int64_t at) {
    gNow = at;
    fullscreen()->nextSlideInSlideshowAutoAdvance();
  }
  // One tick of a fade, ms after the one before; while the fade waits for its incoming photo the
  // clock stands. That photo loads in real time: ticks that moved the clock meanwhile would run
  // out the fade's three-second wait in a few real milliseconds on a busy machine, and the
  // slideshow would go on to the next slide without a fade.
  void fadeTick(int64_t ms) {
    const bool waiting = fullscreen()->getSlideshowRunningTransitionEffectState() == kTransitionWaitingToRun;
    tick(waiting ? gNow : gNow + ms);
  }
  std::unique_ptr<ViewerBrowse> browse;
  QList<QVExploreKey> photos;
};

TEST_F(Slideshow, ATimedSlideAdvancesOnTheFirstTickPastItsDuration) {
  settings(3, 0);
  open({photos[1], photos[2], photos[3]});
  fullscreen()->startSlideshow();
  ASSERT_TRUE(fullscreen()->slideshowRunning());
  QTimer* timer = fullscreen()->timer();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->objectName(), QStringLiteral("QuickSlideshowTimer"));
  EXPECT_EQ(timer->interval(), 50);
  EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(fullscreen()->slideDuration(), 3000);
  const int64_t start = gNow;
  BRDetailViewIterator* iterator = controller().detailViewIterator();
  ASSERT_EQ(order.size(), 3);
  tick(start + 3000);
  EXPECT_EQ(iterator->current(), order[0]) << "3000 ms is not past the duration";
  tick(start + 3001);
  EXPECT_EQ(iterator->current(), order[1]);
  ASSERT_TRUE(showsAtFit(order[1]));
  // Over a selection the photo after the last is the first.
  int64_t slideStart = start + 3001;
  for (const QVExploreKey& expected : {order[2], order[0]}) {
    tick(slideStart + 3001);
    EXPECT_EQ(iterator->current(), expected);
    ASSERT_TRUE(showsAtFit(expected));
    slideStart += 3001;
  }
  // Starting again while it runs restarts it with a new timer.
  fullscreen()->startSlideshow();
  EXPECT_TRUE(fullscreen()->slideshowRunning());
  ASSERT_NE(fullscreen()->timer(), nullptr);
  EXPECT_TRUE(fullscreen()->timer()->isActive());
  fullscreen()->stopSlideshow();
  EXPECT_FALSE(fullscreen()->slideshowRunning());
  EXPECT_EQ(fullscreen()->timer(), nullptr);
}

TEST_F(Slideshow, APausedSlideshowWaitsAndResumesFromTheOldSlideStart) {
  settings(3, 1);
  open({photos[0], photos[1]});
  fullscreen()->startSlideshow();
  const int64_t start = gNow;
  BRDetailViewIterator* iterator = controller().detailViewIterator();
  fullscreen()->pauseUnpauseSlideshow();
  ASSERT_TRUE(fullscreen()->isSlideshowPaused());
  tick(start + 10000);
  EXPECT_EQ(iterator->current(), order[0]) << "paused: no advance";
  EXPECT_EQ(fullscreen()->getSlideshowRunningTransitionEffectState(), kTransitionIdle) << "paused: no fade step";
  fullscreen()->pauseUnpauseSlideshow();
  tick(start + 10050);
  EXPECT_EQ(iterator->current(), order[1]) << "the duration counted from the old start has passed";
  // The fade runs on the ticks while the loads run in real time: the ticks go on until the photo
  // arrives sharp and the fade is over.
  EXPECT_TRUE(apptest::WaitFor(
      [&] {
        if (detail()->currentKey() == order[1] && detail()->imageState() >= BRDetailViewController::kStateFit &&
            detail()->queuedCommandCount() == 0 &&
            fullscreen()->getSlideshowRunningTransitionEffectState() == kTransitionIdle)
          return true;
        fadeTick(51);
        return false;
      },
      20000));
  EXPECT_TRUE(showsAtFit(order[1]));
  EXPECT_EQ(fullscreen()->getSlideshowRunningTransitionEffectState(), kTransitionIdle);
}

TEST_F(Slideshow, OverAWholeViewTheLastPhotoStays) {
  settings(3, 0);
  const QVExploreKey last = photos.last();
  open({last});
  fullscreen()->startSlideshow();
  BRDetailViewIterator* iterator = controller().detailViewIterator();
  tick(gNow + 3001);
  EXPECT_EQ(iterator->current(), last);
  ASSERT_TRUE(showsAtFit(last));
  tick(gNow + 3001);
  EXPECT_EQ(iterator->current(), last);
  EXPECT_TRUE(fullscreen()->slideshowRunning()) << "the slideshow has no end of its own";
  EXPECT_TRUE(showsAtFit(last));
}

// A preview reaches a slide when it is the slide's photo and the first or a larger one.
TEST_F(Slideshow, ASlideTakesOnlyABetterPreviewOfItsOwnPhoto) {
  auto image = [](int w, int h) {
    QVImageRef pixels = nullptr;
    EXPECT_EQ(
        QVImageCreateWithParams2(_QVRect{0, 0, w, h}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &pixels), 0);
    auto* made = new QVCoreImage(pixels);
    QVImageRelease(pixels);
    return made;
  };
  QVCoreImage* held = image(100, 80);
  QVCoreImage* offered = image(120, 80);
  const struct {
    const char* what;
    QVExploreKey key;
    bool slideHasImage;
    _QVSize size;
    bool taken;
  } rows[] = {
      {"the first preview", photos[0], false, {100, 80}, true},
      {"the same size", photos[0], true, {100, 80}, false},
      {"wider only", photos[0], true, {101, 80}, true},
      {"taller only", photos[0], true, {100, 81}, true},
      {"smaller", photos[0], true, {50, 40}, false},
      {"another photo", photos[1], true, {400, 300}, false},
      {"no key", QVExploreKey(), false, {400, 300}, false},
  };
  for (const auto& r : rows) {
    BRSlideshowSlideData slide(photos[0], r.slideHasImage ? held : nullptr, _QVSize{100, 80});
    EXPECT_EQ(BRFullscreenPreviewController::updateSlideData(slide, r.key, offered, r.size), r.taken) << r.what;
    EXPECT_EQ(slide.image() == offered, r.taken) << r.what;
  }
  held->Release();
  offered->Release();
}

// The fade of a timed slideshow: the photo left held at once, ten mixed frames 0.1 ... 1.0 as
// the viewer draws them (never a second request while one is pending), the layer taken down.
TEST_F(Slideshow, TheFadeDrawsTenFramesAndComesDown) {
  settings(1, 1);
  open({photos[0], photos[1]});
  fullscreen()->startSlideshow();
  // The test's ticks alone drive it.
  fullscreen()->timer()->stop();
  EXPECT_EQ(fullscreen()->transitionType(), kSlideshowTransitionFade);
  tick(gNow + 1001);
  EXPECT_EQ(controller().detailViewIterator()->current(), order[1]);
  EXPECT_EQ(fullscreen()->getSlideshowRunningTransitionEffectState(), kTransitionWaitingToRun);
  EXPECT_TRUE(fullscreen()->isLayerInstalled()) << "the photo left holds the screen";
  // Each frame's mix amount, read as the frame count grows.
  QList<float> amounts;
  bool doubleAsk = false;
  // The ticks go on while the incoming photo loads in real time (20 s at most).
  QElapsedTimer clock;
  clock.start();
  while (fullscreen()->getSlideshowRunningTransitionEffectState() != kTransitionIdle && clock.elapsed() < 20000) {
    const bool pendingBefore = fullscreen()->isFramePending();
    const int framesBefore = fullscreen()->fadeFrameCount();
    fadeTick(51);
    if (pendingBefore && fullscreen()->fadeFrameCount() != framesBefore) doubleAsk = true;
    apptest::WaitFor([&] { return !fullscreen()->isFramePending(); }, 2000);
    if (fullscreen()->fadeFrameCount() == framesBefore + 1) amounts.append(fullscreen()->transitionProgress());
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  EXPECT_FALSE(doubleAsk) << "a tick while a frame is pending asks for none";
  EXPECT_EQ(fullscreen()->fadeFrameCount(), 10) << "ten mixed frames";
  ASSERT_EQ(amounts.size(), 10) << ::testing::PrintToString(std::vector<float>(amounts.begin(), amounts.end()));
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(amounts[i], 0.1f * float(i + 1), 0.001f) << i;
  EXPECT_EQ(fullscreen()->getSlideshowRunningTransitionEffectState(), kTransitionIdle);
  EXPECT_FALSE(fullscreen()->isLayerInstalled());
  EXPECT_FALSE(browse->host.viewController.toolLayers().contains(fullscreen()->crossDissolveLayer()));
  fullscreen()->stopSlideshow();
  EXPECT_TRUE(fullscreen()->crossDissolveLayer()->overlayPicture().isNull())
      << "the last frame goes with the slideshow";
}

// While a fade waits for its photo or runs, the timer ticks at the fade's step interval (its
// frames a display frame or two apart); between slides at the slow tick again.
TEST_F(Slideshow, TheTimerTicksAtTheFadesPaceOnlyWhileAFadeRuns) {
  settings(1, 1);
  open({photos[0], photos[1]});
  fullscreen()->startSlideshow();
  QTimer* timer = fullscreen()->timer();
  timer->stop();
  EXPECT_EQ(timer->interval(), BRFullscreenPreviewController::kTimerIntervalMs);
  tick(gNow + 1001);
  ASSERT_EQ(fullscreen()->getSlideshowRunningTransitionEffectState(), kTransitionWaitingToRun);
  EXPECT_EQ(timer->interval(), BRFullscreenPreviewController::kTransitionStepIntervalMs);
  EXPECT_LE(BRFullscreenPreviewController::kTransitionStepIntervalMs, 33) << "two display frames at 60 Hz";
  EXPECT_FALSE(timer->isActive()) << "a new interval does not start a stopped timer";
  QElapsedTimer clock;
  clock.start();
  while (fullscreen()->getSlideshowRunningTransitionEffectState() != kTransitionIdle && clock.elapsed() < 20000) {
    fadeTick(BRFullscreenPreviewController::kTransitionStepIntervalMs);
    apptest::WaitFor([&] { return !fullscreen()->isFramePending(); }, 2000);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  ASSERT_EQ(fullscreen()->fadeFrameCount(), 10);
  tick(gNow + BRFullscreenPreviewController::kTransitionStepIntervalMs);
  EXPECT_EQ(timer->interval(), BRFullscreenPreviewController::kTimerIntervalMs);
}

// A pixel of the cross-fade's overlay picture (red, green, blue; -1 without one or outside it).
std::array<int, 3> OverlayAt(QVCoreViewLayer* layer, int x, int y) {
  const QImage overlay = layer ? layer->overlayPicture() : QImage();
  if (overlay.isNull() || !overlay.valid(x, y)) return {-1, -1, -1};
  const QRgb p = overlay.pixel(x, y);
  return {qRed(p), qGreen(p), qBlue(p)};
}

// The centre pixel of the cross-fade's overlay.
std::array<int, 3> OverlayCentre(QVCoreViewLayer* layer) {
  const QImage overlay = layer ? layer->overlayPicture() : QImage();
  return OverlayAt(layer, overlay.width() / 2, overlay.height() / 2);
}

// A due tick draws its frame before it returns (a paint left for later would come after the next
// tick); a tick is due a fifth of the interval after the step before, as Qt's timer may tick a
// little early. A frame mixed ahead is mixed again when a sharper incoming picture arrives.
TEST_F(Slideshow, ADueTickDrawsItsFrameBeforeItReturns) {
  settings(1, 1);
  // A background far from the photos' colours and from the red below: a frame's weights show.
  HMSettings::sharedInstance()->setPreviewBackgroundColor(QColor(0, 0, 255));
  open({photos[0], photos[1]});
  fullscreen()->startSlideshow();
  fullscreen()->timer()->stop();
  tick(gNow + 1001);
  ASSERT_EQ(fullscreen()->getSlideshowRunningTransitionEffectState(), kTransitionWaitingToRun);
  // The photo left as the fade starts from it (its frame at amount 0).
  const std::array<int, 3> left = OverlayCentre(fullscreen()->crossDissolveLayer());
  ASSERT_GE(left[0], 0) << "the photo left is held";
  // Ticks until the incoming photo is in and the first frame drawn (loads run in real time).
  ASSERT_TRUE(apptest::WaitFor(
      [&] {
        fadeTick(50);
        return fullscreen()->fadeFrameCount() == 1;
      },
      20000));
  int64_t last = gNow;
  constexpr int64_t least = BRFullscreenPreviewController::kTransitionMinStepSpacingMs;
  constexpr int64_t interval = BRFullscreenPreviewController::kTransitionStepIntervalMs;
  const struct {
    int64_t spacing;
    bool draws;
  } rows[] = {{least - 1, false}, {least, true}, {2 * least, true}, {interval - 1, true}, {interval, true}};
  for (const auto& r : rows) {
    const int before = fullscreen()->fadeFrameCount();
    tick(last + r.spacing);
    EXPECT_EQ(fullscreen()->fadeFrameCount(), before + (r.draws ? 1 : 0)) << r.spacing << " ms after the step before";
    EXPECT_FALSE(fullscreen()->isFramePending()) << r.spacing;
    if (r.draws) last = gNow;
  }
  ASSERT_EQ(fullscreen()->fadeFrameCount(), 5);
  // A sharper picture of the incoming photo (pure red) after frame 5: frame 6 is mixed from it.
  QVImageRef pixels = nullptr;
  ASSERT_EQ(
      QVImageCreateWithParams2(_QVRect{0, 0, 60, 40}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &pixels), 0);
  const float red[3] = {1.0f, 0.0f, 0.0f};
  QVImageFillColor(pixels, red, 0, 2);
  auto* sharper = new QVCoreImage(pixels);
  QVImageRelease(pixels);
  fullscreen()->onNewPreviewLoadedFromDetailView(order[1], sharper, _QVSize{100000, 100000});
  ASSERT_EQ(fullscreen()->incomingSlide().image(), sharper);
  tick(last + 50);
  ASSERT_EQ(fullscreen()->fadeFrameCount(), 6);
  // Frame 6 is 0.4 of the photo left and 0.6 of the red, none of the background: the old incoming
  // photo mixed ahead would give a red near the photos' own (19 and 38), a frame dipping towards
  // the background a blue near 0.16 of the photo's and 0.24 of 255.
  const std::array<int, 3> mixed = OverlayCentre(fullscreen()->crossDissolveLayer());
  const int want[3] = {int(std::lround(0.4 * left[0] + 0.6 * 255)), int(std::lround(0.4 * left[1])),
                       int(std::lround(0.4 * left[2]))};
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(mixed[c], want[c], 1) << "channel " << c;
  sharper->Release();
}

// The incoming photo's picture is fitted to the view and the first frame mixed from it when the
// picture arrives (off the main thread), while the photo left is held: the first step's paint
// draws that frame.
TEST_F(Slideshow, TheFirstFrameIsMixedWhenTheIncomingPictureArrives) {
  settings(1, 1);
  open({photos[0], photos[1]});
  fullscreen()->startSlideshow();
  fullscreen()->timer()->stop();
  tick(gNow + 1001);
  ASSERT_EQ(fullscreen()->getSlideshowRunningTransitionEffectState(), kTransitionWaitingToRun);
  EXPECT_TRUE(fullscreen()->frameMixedAhead().isNull()) << "no incoming picture yet";
  // No tick meanwhile: the fade waits to run while the detail view loads the photo.
  ASSERT_TRUE(apptest::WaitFor([&] { return fullscreen()->incomingSlide().image() != nullptr; }, 20000));
  // A pool thread mixes it; the main thread only collects it.
  ASSERT_TRUE(apptest::WaitFor([&] { return !fullscreen()->frameMixedAhead().isNull(); }, 5000))
      << "the first frame is mixed as the picture arrives";
  EXPECT_EQ(fullscreen()->getSlideshowRunningTransitionEffectState(), kTransitionWaitingToRun);
  const QImage ahead = fullscreen()->frameMixedAhead();
  EXPECT_NEAR(fullscreen()->frameMixedAheadAmount(), 0.1f, 0.001f);
  ASSERT_TRUE(apptest::WaitFor(
      [&] {
        fadeTick(50);
        return fullscreen()->fadeFrameCount() == 1;
      },
      20000));
  EXPECT_EQ(fullscreen()->crossDissolveLayer()->overlayPicture().cacheKey(), ahead.cacheKey())
      << "the step drew the frame mixed before it";
}

// The fade shows each photo where the viewer draws it: the photo left where it was (a 640 x 480
// photo in a 900 x 600 view at 100 %, not enlarged to the view), the incoming one where the viewer
// shows it once the layer comes down (a portrait one, fitted), so that neither jumps.
TEST_F(Slideshow, TheFadesPhotosLieWhereTheViewerDrawsThem) {
  settings(1, 1);
  const std::array<int, 3> blue{0, 0, 255};
  HMSettings::sharedInstance()->setPreviewBackgroundColor(QColor(blue[0], blue[1], blue[2]));
  // p07 (landscape) to p08 (portrait).
  ASSERT_GE(photos.size(), 8);
  open({photos[6], photos[7]});
  fullscreen()->startSlideshow();
  fullscreen()->timer()->stop();
  QVCoreViewLayer* layer = fullscreen()->crossDissolveLayer();
  // Just inside and just outside the left and top edges of the photo's place, on its middle lines.
  auto checkEdges = [&](const QVCoreViewController::Placement& p, const char* what) {
    const QRect r = QRectF(p.origin, p.size).toRect();
    ASSERT_GE(r.left(), 3) << what << ": a photo narrower than the view";
    const struct {
      QPoint at;
      bool photo;
    } points[] = {{{r.left() + 2, r.center().y()}, true},
                  {{r.left() - 3, r.center().y()}, false},
                  {{r.center().x(), r.top() + 2}, true},
                  {{r.center().x(), r.top() - 3}, false}};
    for (const auto& q : points) {
      if (q.at.y() < 0) continue;  // the photo fills the view's height
      const std::array<int, 3> got = OverlayAt(layer, q.at.x(), q.at.y());
      ASSERT_GE(got[0], 0) << what;
      const bool background =
          std::abs(got[0] - blue[0]) <= 1 && std::abs(got[1] - blue[1]) <= 1 && std::abs(got[2] - blue[2]) <= 1;
      EXPECT_EQ(!background, q.photo) << what << " at " << q.at.x() << ", " << q.at.y();
    }
  };
  const QVCoreViewController::Placement left = browse->host.viewController.placement();
  ASSERT_EQ(left.size.toSize(), QSize(640, 480)) << "the photo left at 100 %";
  tick(gNow + 1001);
  ASSERT_EQ(fullscreen()->getSlideshowRunningTransitionEffectState(), kTransitionWaitingToRun);
  checkEdges(left, "the photo left, held");
  ASSERT_TRUE(apptest::WaitFor(
      [&] {
        fadeTick(50);
        return fullscreen()->fadeFrameCount() == 10;
      },
      20000));
  // The fade into p08, not one of a later slide.
  ASSERT_EQ(controller().detailViewIterator()->current(), order[1]);
  ASSERT_EQ(fullscreen()->incomingSlide().key(), order[1]);
  const QVCoreViewController::Placement incoming = browse->host.viewController.placement();
  EXPECT_LT(incoming.size.width(), incoming.size.height()) << "a portrait photo comes in";
  checkEdges(incoming, "the last frame");
}

// Waiting for the incoming photo: its picture at 2000 ms starts the fade, none by 3100 ms gives
// this slide no fade; the detail view holds its other loads only while the picture is there.
TEST_F(Slideshow, TheFadeWaitsAtMostThreeSecondsForTheIncomingPhoto) {
  settings(-1, 1);
  open({photos[0], photos[1], photos[2]});
  fullscreen()->startSlideshow();
  EXPECT_EQ(fullscreen()->slideDuration(), -1);
  const int64_t t0 = gNow;
  fullscreen()->onDetailViewImageChanging(photos[1]);
  EXPECT_EQ(fullscreen()->getSlideshowRunningTransitionEffectState(), kTransitionWaitingToRun);
  EXPECT_TRUE(fullscreen()->doLoadOtherPreviews()) << "no incoming picture yet";
  gNow = t0 + 3100;
  EXPECT_FALSE(fullscreen()->checkAndSetIfTransitionEffectIsReady());
  EXPECT_NE(fullscreen()->getSlideshowRunningTransitionEffectState(), kTransitionWaitingToRun) << "no fade";
  EXPECT_NE(fullscreen()->getSlideshowRunningTransitionEffectState(), kTransitionRunning);
  ASSERT_TRUE(apptest::WaitFor(
      [&] { return fullscreen()->getSlideshowRunningTransitionEffectState() == kTransitionIdle; }, 5000));

  // The next manual step: the incoming picture reported at 2000 ms.
  gNow = t0 + 10000;
  fullscreen()->onDetailViewImageChanging(photos[2]);
  QVImageRef pixels = nullptr;
  ASSERT_EQ(
      QVImageCreateWithParams2(_QVRect{0, 0, 60, 40}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &pixels), 0);
  auto* picture = new QVCoreImage(pixels);
  QVImageRelease(pixels);
  fullscreen()->onNewPreviewLoadedFromDetailView(photos[2], picture, _QVSize{60, 40});
  EXPECT_EQ(fullscreen()->incomingSlide().image(), picture);
  EXPECT_FALSE(fullscreen()->doLoadOtherPreviews()) << "the fade is prepared: other loads wait";
  // A late preview of the photo just left goes to the outgoing slide, never the incoming one.
  fullscreen()->onNewPreviewLoadedFromDetailView(photos[1], picture, _QVSize{60, 40});
  EXPECT_EQ(fullscreen()->incomingSlide().key(), photos[2]);
  // Its first frame is mixed on a pool thread (no test time passes meanwhile).
  ASSERT_TRUE(apptest::WaitFor([&] { return !fullscreen()->frameMixedAhead().isNull(); }, 5000));
  gNow = t0 + 12000;
  EXPECT_TRUE(fullscreen()->checkAndSetIfTransitionEffectIsReady());
  EXPECT_EQ(fullscreen()->getSlideshowRunningTransitionEffectState(), kTransitionRunning);
  EXPECT_TRUE(fullscreen()->isLayerInstalled());
  picture->Release();
}

// A slideshow stopped (Escape's stop) in the middle of a fade gives the
// single-photo view back loading as before: the photo after the incoming one reaches its fit, and
// so does the one after that, each from the view's own loads; a slideshow started later starts
// from slides of its own.
TEST_F(Slideshow, LeftInTheMiddleOfAFadeTheSinglePhotoViewLoadsOn) {
  settings(1, 1);
  ASSERT_GE(photos.size(), 5);
  open({photos[2], photos[3], photos[4]});
  fullscreen()->startSlideshow();
  fullscreen()->timer()->stop();
  tick(gNow + 1001);
  ASSERT_EQ(controller().detailViewIterator()->current(), order[1]);
  ASSERT_TRUE(apptest::WaitFor(
      [&] {
        fadeTick(50);
        return fullscreen()->fadeFrameCount() >= 3;
      },
      20000));
  ASSERT_EQ(fullscreen()->getSlideshowRunningTransitionEffectState(), kTransitionRunning);
  // The stop Escape makes (this host has no main window to leave).
  fullscreen()->stopSlideshow();
  EXPECT_FALSE(fullscreen()->slideshowRunning());
  EXPECT_TRUE(fullscreen()->doLoadOtherPreviews());
  ASSERT_TRUE(showsAtFit(order[1])) << "the incoming photo, shown by the single-photo view";
  for (const QVExploreKey& next : {order[2], order[0]}) {
    controller().handleRightArrow();
    ASSERT_EQ(controller().detailViewIterator()->current(), next);
    EXPECT_TRUE(showsAtFit(next));
    EXPECT_FALSE(browse->host.viewController.toolLayers().contains(fullscreen()->crossDissolveLayer()));
  }
  // Nothing of the stopped slideshow's slides is left over: a new one's slide of the photo the
  // stopped one had left takes its own preview (a record of the old slide would take it instead,
  // and the fade would wait for a picture that never comes).
  settings(-1, 1);
  fullscreen()->startSlideshow();
  fullscreen()->onDetailViewImageChanging(order[0]);
  QVImageRef pixels = nullptr;
  ASSERT_EQ(
      QVImageCreateWithParams2(_QVRect{0, 0, 60, 40}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &pixels), 0);
  auto* picture = new QVCoreImage(pixels);
  QVImageRelease(pixels);
  fullscreen()->onNewPreviewLoadedFromDetailView(order[0], picture, _QVSize{100000, 100000});
  EXPECT_EQ(fullscreen()->incomingSlide().image(), picture);
  EXPECT_EQ(fullscreen()->outgoingSlide().image(), nullptr);
  EXPECT_FALSE(fullscreen()->doLoadOtherPreviews()) << "the new slide's fade is prepared";
  fullscreen()->stopSlideshow();
  picture->Release();
}

// Without a transition no layer is put up and the detail view switches photos itself.
TEST_F(Slideshow, WithoutATransitionNoLayerIsUsed) {
  settings(1, 0);
  open({photos[0], photos[1]});
  fullscreen()->startSlideshow();
  EXPECT_FALSE(fullscreen()->loadImageForSlideshow());
  tick(gNow + 1001);
  ASSERT_TRUE(showsAtFit(order[1]));
  EXPECT_FALSE(fullscreen()->isLayerInstalled());
  EXPECT_TRUE(fullscreen()->doLoadOtherPreviews());
  EXPECT_FALSE(browse->host.viewController.toolLayers().contains(fullscreen()->crossDissolveLayer()));
}

}  // namespace
