// The single-photo view over the real catalogue, preview service and viewer: the ladder of a JPEG
// from the fit preview to 100 %, a grid thumbnail shown at the photo's shape, a photo loaded
// again, a file gone and one on the bad-file list, an orientation-6 JPEG upright at fit and at
// 100 %, a plain photo's high-quality thumbnail written once, stepping at 100 %, the preview
// modes and the cache, deactivation and an idle queue, and the service's workers finishing jobs
// while the main thread steps.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

#include "BRDetailViewCache.h"
#include "BRDetailViewController.h"
#include "BRDetailViewLoader.h"
#include "BrowseFixtures.h"
#include "DetailViewSupport.h"
#include "EventWaits.h"
#include "HMBadFileTracker.h"
#include "QVColorProfile.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVImageColorTransform.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"
#include "QVQtCF.h"
#include "render/QVCoreViewPictureWorker.h"

namespace {

using Type = BRDetailViewCache::ImageType;

class DetailView : public browsetest::DetailViewTest {
 protected:
  // Waits until the view shows the photo at least at the quality given.
  bool shows(const QVExploreKey& key, int type, int ms = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
      if (detail->currentKey() == key && detail->imageType() >= type) return true;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return false;
  }
  // A JPEG of the size given, turned by an EXIF orientation, catalogued in a folder of its own.
  QVExploreKey addPhoto(const QString& name, const QString& size, int orientation) {
    const QString folder = fRoot + "/extra";
    QDir().mkpath(folder);
    const QString file = folder + "/" + name;
    EXPECT_TRUE(browsetest::RunProgram("/usr/bin/convert", {"-size", size, "plasma:fractal", file}));
    if (orientation != 1)
      EXPECT_TRUE(browsetest::RunProgram(
          "exiftool", {"-q", "-n", "-overwrite_original", QStringLiteral("-Orientation=%1").arg(orientation), file}));
    QVExploreService::ExploreParams explore;
    explore.catalogTree = true;
    QVExploreKey folderKey;
    EXPECT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(folder, true), QVQtPathFilter(), explore, nullptr,
                                                          &folderKey),
              0);
    return keyOf(file);
  }
};

TEST_F(DetailView, AJpegClimbsFromItsFitPreviewToOneHundredPercent) {
  const QVExploreKey key = keyOf(jpeg(1));
  ASSERT_EQ(detail->load(key, false, false), 0);
  EXPECT_EQ(detail->photoCount(), 1);
  ASSERT_TRUE(shows(key, Type::kDownsizedComposite));
  EXPECT_EQ(detail->imageState(), BRDetailViewController::kStateFit);
  EXPECT_EQ(detail->docBounds(), QSize(640, 480));
  EXPECT_FALSE(detail->loadedActualPixels());
  // Loading the shown photo again without force changes and counts nothing.
  ASSERT_EQ(detail->load(key, false, false), 0);
  EXPECT_EQ(detail->photoCount(), 1);
  detail->zoomActualPixels();
  ASSERT_TRUE(shows(key, Type::kFullSize));
  EXPECT_TRUE(detail->loadedActualPixels());
  EXPECT_EQ(detail->imageState(), BRDetailViewController::kStateActualPixels);
  EXPECT_EQ(detail->shownImageSize(), QSize(640, 480));
  ASSERT_TRUE(apptest::WaitFor([&] { return std::abs(viewController->magnification() - 1.0f) < 1e-4f; }, 5000))
      << viewController->magnification();
  // Fit returns.
  detail->zoomFit();
  ASSERT_TRUE(apptest::WaitFor([&] { return std::abs(viewController->magnification()) < 1e-4f; }, 5000))
      << viewController->magnification();
}

// A plain photo's fit picture becomes its entry's high-quality thumbnail (copied off the main
// thread, on the view's picture thread): once, and not again when the photo is shown again.
TEST_F(DetailView, APlainPhotosHighQualityThumbnailIsWrittenOncePerEntry) {
  const QVExploreKey key = keyOf(jpeg(3)), other = keyOf(jpeg(4));
  ASSERT_EQ(detail->load(key, false, false), 0);
  ASSERT_TRUE(shows(key, Type::kDownsizedComposite));
  QVRef<QVPreviewSvcEntry> entry(QVPreviewSvc::sharedInstance()->checkCacheCopy(key));
  ASSERT_TRUE(entry);
  ASSERT_TRUE(apptest::WaitFor([&] { return entry->countThumbnailHQ() == 1; }, 10000));
  ASSERT_EQ(detail->load(other, false, false), 0);
  ASSERT_TRUE(shows(other, Type::kDownsizedComposite));
  QVRef<QVPreviewSvcEntry> otherEntry(QVPreviewSvc::sharedInstance()->checkCacheCopy(other));
  ASSERT_TRUE(otherEntry);
  ASSERT_TRUE(apptest::WaitFor([&] { return otherEntry->countThumbnailHQ() == 1; }, 10000));
  ASSERT_EQ(detail->load(key, false, false), 0);
  ASSERT_TRUE(shows(key, Type::kDownsizedComposite));
  // The copy is made as the picture is shown: any the return asked for has been made by now.
  EXPECT_EQ(entry->countThumbnailHQ(), 1);
  EXPECT_EQ(otherEntry->countThumbnailHQ(), 1);
}

// A layered PSD shows its composite (4) and ends at its full size (5) on "Actual Pixels".
TEST_F(DetailView, APsdClimbsFromItsCompositeToItsFullSize) {
  const struct {
    const char* what;
    QString file;
    int mode, fitType;
    QSize full;
  } rows[] = {{"a PSD in accurate mode", fRoot + "/raw/layers.psd", 2, Type::kDownsizedComposite, QSize(101, 55)},
              {"a PSD in fast mode", fRoot + "/raw/layers.psd", 1, Type::kDownsizedComposite, QSize(101, 55)}};
  for (const auto& r : rows) {
    detail->onPreviewModeChanged(r.mode);
    const QVExploreKey key = keyOf(r.file);
    ASSERT_EQ(detail->load(key, false, false), 0) << r.what;
    ASSERT_TRUE(shows(key, r.fitType)) << r.what << ": type " << detail->imageType();
    EXPECT_EQ(detail->imageState(), BRDetailViewController::kStateFit) << r.what;
    detail->zoomActualPixels();
    ASSERT_TRUE(shows(key, Type::kFullSize)) << r.what;
    EXPECT_EQ(detail->shownImageSize(), r.full) << r.what;
    detail->zoomFit();
  }
}

TEST_F(DetailView, ShutdownTwiceIsHarmless) {
  ASSERT_EQ(detail->load(keyOf(jpeg(10)), false, false), 0);
  detail->shutdown();
  detail->shutdown();
  EXPECT_EQ(detail->loader(), nullptr);
  EXPECT_EQ(detail->load(keyOf(jpeg(11)), false, false), 0) << "nothing to load with: no crash";
}

TEST_F(DetailView, SteppingAtOneHundredPercentAsksForTheNextPhotosFullRenderingAtOnce) {
  const QVExploreKey first = keyOf(jpeg(2)), second = keyOf(jpeg(3));
  ASSERT_EQ(detail->load(first, false, false), 0);
  ASSERT_TRUE(shows(first, Type::kDownsizedComposite));
  detail->zoomActualPixels();
  ASSERT_TRUE(shows(first, Type::kFullSize));
  // The second photo's decode is held, so its job is still the loader's when it is looked at.
  auto open = std::make_shared<std::atomic<bool>>(false);
  QVPreviewSvc::setDecoderHookForTesting([open, second](const QVPreviewSvcParams& p) {
    for (int i = 0; i < 4000 && p.fKey == second && !open->load(); ++i) QThread::msleep(5);
    return 0;
  });
  ASSERT_EQ(detail->load(second, false, false), 0);
  EXPECT_EQ(detail->imageType(), Type::kNone) << "no thumbnail before the full rendering";
  EXPECT_NE(detail->loader()->currentCompositeJob(), 0) << "the new photo's 100 % job is queued at once";
  open->store(true);
  ASSERT_TRUE(shows(second, Type::kFullSize));
  EXPECT_EQ(detail->imageState(), BRDetailViewController::kStateActualPixels);
  ASSERT_TRUE(apptest::WaitFor([&] { return std::abs(viewController->magnification() - 1.0f) < 1e-4f; }, 5000))
      << viewController->magnification();
}

TEST_F(DetailView, AGridThumbnailIsShownAtThePhotosShape) {
  // A 3:2 photo whose service entry holds only the grid's 160 x 120 thumbnail.
  const QVExploreKey key = addPhoto("wide.jpg", "600x400", 1);
  QVPreviewSvc::setDecoderHookForTesting([](const QVPreviewSvcParams&) { return 1007; });  // no better picture
  QVRef<QVPreviewSvcEntry> entry(
      QVPreviewSvc::sharedInstance()->makeCacheCopy(QVQtPath(fRoot + "/extra/wide.jpg"), key));
  ASSERT_TRUE(entry);
  QImage thumb(160, 120, QImage::Format_RGB888);
  thumb.fill(Qt::darkMagenta);
  entry->setPreview(thumb, QString(), QString(), 1);
  ASSERT_EQ(detail->load(key, false, false), 0);
  EXPECT_EQ(detail->imageState(), BRDetailViewController::kStateThumbnail);
  EXPECT_EQ(detail->imageType(), Type::kThumbnail);
  const QSize shown = detail->shownImageSize();
  EXPECT_NEAR(double(shown.width()) / shown.height(), 1.5, 0.015) << shown.width() << "x" << shown.height();
}

TEST_F(DetailView, AFileGoneOrOnTheBadFileListShowsTheUnavailablePicture) {
  const QVExploreKey gone = keyOf(jpeg(4));
  ASSERT_TRUE(QFile::remove(jpeg(4)));
  ASSERT_EQ(detail->load(gone, false, false), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return !detail->shownImageSize().isEmpty(); }, 5000));
  EXPECT_EQ(detail->currentKey(), gone);
  EXPECT_EQ(detail->imageType(), Type::kNone);
  // The picture is made when first shown and shown again as it is.
  const QSize unavailable = detail->docBounds();
  EXPECT_FALSE(unavailable.isEmpty());
  // A photo that crashed the application before is never opened.
  auto decodes = std::make_shared<std::atomic<int>>(0);
  QVPreviewSvc::setDecoderHookForTesting([decodes](const QVPreviewSvcParams&) {
    ++*decodes;
    return 0;
  });
  HMBadFileTracker::sharedInstance()->addBadFile(QVQtPath(jpeg(5)));
  const QVExploreKey bad = keyOf(jpeg(5));
  ASSERT_EQ(detail->load(bad, false, false), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return !detail->shownImageSize().isEmpty(); }, 5000));
  EXPECT_EQ(detail->imageType(), Type::kNone);
  EXPECT_EQ(detail->docBounds(), unavailable);
  QTest::qWait(300);  // any job would have started by now
  EXPECT_EQ(decodes->load(), 0);
}

TEST_F(DetailView, AnOrientationSixJpegIsUprightAtFitAndAtOneHundredPercent) {
  const QVExploreKey key = addPhoto("turned.jpg", "600x400", 6);
  ASSERT_EQ(detail->load(key, false, false), 0);
  ASSERT_TRUE(shows(key, Type::kDownsizedComposite));
  EXPECT_EQ(detail->docBounds(), QSize(400, 600));
  EXPECT_EQ(detail->shownImageSize(), QSize(400, 600));
  detail->zoomActualPixels();
  ASSERT_TRUE(shows(key, Type::kFullSize));
  EXPECT_EQ(detail->docBounds(), QSize(400, 600));
  EXPECT_EQ(viewController->photoSize(), QSizeF(400, 600));
}

TEST_F(DetailView, FastToAccurateEmptiesTheCacheAndAccurateToFastKeepsIt) {
  const QVExploreKey key = keyOf(jpeg(6));
  ASSERT_EQ(detail->load(key, false, false), 0);
  ASSERT_TRUE(shows(key, Type::kDownsizedComposite));
  BRDetailViewCache* cache = BRDetailViewCache::sharedInstance();
  ASSERT_TRUE(cache->contains(key));
  detail->onPreviewModeChanged(1);
  EXPECT_TRUE(cache->contains(key)) << "accurate to fast keeps what was cached";
  detail->onPreviewModeChanged(2);
  EXPECT_FALSE(cache->contains(key)) << "fast to accurate empties the cache";
  ASSERT_TRUE(apptest::WaitFor([&] { return cache->contains(key); }, 20000));  // and loads the photo again
}

// A photo found in the cache is shown from it on the next tick; an entry that gave way meanwhile
// (the cache made room for another photo's) has the photo loaded again, at the fit.
TEST_F(DetailView, APhotoWhoseCacheEntryGivesWayBeforeItIsShownIsLoadedAgain) {
  const struct {
    const char* what;
    bool fullSize;
  } rows[] = {{"a fit entry", false}, {"a 100 % entry", true}};
  BRDetailViewCache* cache = BRDetailViewCache::sharedInstance();
  int photo = 1;
  for (const auto& r : rows) {
    const QVExploreKey shown = keyOf(jpeg(photo++)), other = keyOf(jpeg(photo++));
    ASSERT_EQ(detail->load(shown, false, false), 0) << r.what;
    ASSERT_TRUE(shows(shown, Type::kDownsizedComposite)) << r.what;
    if (r.fullSize) {
      detail->zoomActualPixels();
      ASSERT_TRUE(shows(shown, Type::kFullSize)) << r.what;
      detail->zoomFit();
    }
    ASSERT_EQ(detail->load(other, false, false), 0) << r.what;
    ASSERT_TRUE(shows(other, Type::kDownsizedComposite)) << r.what;
    ASSERT_TRUE(cache->contains(shown)) << r.what;
    ASSERT_EQ(detail->load(shown, false, false), 0) << r.what;
    cache->remove(shown);  // before the tick that would show it
    EXPECT_TRUE(apptest::WaitFor(
        [&] {
          return detail->currentKey() == shown && detail->imageState() == BRDetailViewController::kStateFit &&
                 detail->imageType() >= Type::kDownsizedComposite;
        },
        20000))
        << r.what << ": state " << detail->imageState() << ", type " << detail->imageType();
  }
}

TEST_F(DetailView, DeactivationEmptiesTheQueueAndAnIdleViewRunsNoTimer) {
  const QVExploreKey key = keyOf(jpeg(7));
  ASSERT_EQ(detail->load(key, false, false), 0);
  ASSERT_TRUE(shows(key, Type::kDownsizedComposite));
  ASSERT_TRUE(apptest::WaitFor([&] { return !detail->commandTimerRunning(); }, 5000));
  EXPECT_EQ(detail->queuedCommandCount(), 0);
  // A decode under way at deactivation: the loader lets its job go (the service drops the view's
  // requests), so its picture is neither shown nor cached when the decode ends.
  auto started = std::make_shared<std::atomic<bool>>(false);
  auto open = std::make_shared<std::atomic<bool>>(false);
  auto ended = std::make_shared<std::atomic<bool>>(false);
  QVPreviewSvc::setDecoderHookForTesting([started, open, ended](const QVPreviewSvcParams&) {
    started->store(true);
    for (int i = 0; i < 4000 && !open->load(); ++i) QThread::msleep(5);
    ended->store(true);
    return 0;
  });
  const QVExploreKey next = keyOf(jpeg(8));
  ASSERT_EQ(detail->load(next, false, false), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return started->load(); }, 20000)) << "the next photo's decode began";
  ASSERT_EQ(detail->deactivate(), 0);
  open->store(true);
  ASSERT_TRUE(apptest::WaitFor([&] { return ended->load(); }, 20000));
  QTest::qWait(100);  // the service's report, had there been one, would have come by now
  EXPECT_FALSE(BRDetailViewCache::sharedInstance()->contains(next));
  EXPECT_EQ(detail->queuedCommandCount(), 0);
  EXPECT_FALSE(detail->currentKey().isValid());
  EXPECT_EQ(viewController->dataProvider(), nullptr);
}

TEST_F(DetailView, ACommandToAnIdleQueueRunsWithoutWaitingForTheTimer) {
  const QVExploreKey key = keyOf(jpeg(7));
  ASSERT_EQ(detail->load(key, false, false), 0);
  ASSERT_TRUE(shows(key, Type::kDownsizedComposite));
  ASSERT_TRUE(
      apptest::WaitFor([&] { return !detail->commandTimerRunning() && detail->queuedCommandCount() == 0; }, 5000));
  // From the service's side (another thread) and from the main thread: the command runs at the
  // event loop's next turn, before any timer could fire, and leaves no timer running.
  for (bool worker : {true, false}) {
    const QVExploreKey other = keyOf(jpeg(worker ? 8 : 9));  // not shown: the command changes nothing
    if (worker) {
      std::thread([&] { detail->queueCommand(BRDetailViewController::kCmdLoadThumbnail, other, true, false); }).join();
    } else {
      detail->queueCommand(BRDetailViewController::kCmdLoadThumbnail, other, true, false);
    }
    EXPECT_EQ(detail->queuedCommandCount(), 1) << worker;
    QCoreApplication::sendPostedEvents();  // posted events only: no timer's interval passes here
    EXPECT_EQ(detail->queuedCommandCount(), 0) << worker;
    EXPECT_FALSE(detail->commandTimerRunning()) << worker;
    EXPECT_EQ(detail->currentKey(), key) << worker;
  }
}

TEST_F(DetailView, ShrinkingNeverReloadsAndGrowingReloadsOnceAfterTheLastResize) {
  auto decodes = std::make_shared<std::atomic<int>>(0);
  QVPreviewSvc::setDecoderHookForTesting([decodes](const QVPreviewSvcParams& p) {
    if (p.fFlags & 0x4) ++*decodes;
    return 0;
  });
  detail->setResizeIntervalForTesting(100);
  const QVExploreKey key = keyOf(jpeg(9));
  ASSERT_EQ(detail->load(key, false, false), 0);
  ASSERT_TRUE(shows(key, Type::kDownsizedComposite));
  ASSERT_TRUE(apptest::WaitFor([&] { return detail->loader()->fitJobCount() == 0; }, 5000))
      << detail->loader()->fitJobCount();
  const int before = decodes->load();
  view->resize(700, 500);
  QTest::qWait(600);  // past the interval and the loader's delay: nothing may come
  EXPECT_EQ(decodes->load(), before) << "shrinking never reloads";
  for (int w = 720; w <= 1000; w += 70) {
    view->resize(w, 650);
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(apptest::WaitFor([&] { return decodes->load() > before; }, 10000));
  QTest::qWait(600);
  EXPECT_EQ(decodes->load(), before + 1) << "one reload after the last resize";
}

TEST_F(DetailView, WorkersFinishJobsWhileTheMainThreadSteps) {
  QList<QVExploreKey> keys;
  for (int i = 1; i <= browsetest::Fixtures::kJpegs; ++i) keys << keyOf(jpeg(i));
  for (int step = 0; step < 200; ++step) {
    ASSERT_EQ(detail->load(keys[step % keys.size()], false, false), 0);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
  }
  const QVExploreKey last = keys[199 % keys.size()];
  ASSERT_TRUE(shows(last, Type::kDownsizedComposite, 60000));
}

// With a display profile the photo is shown in the display's colours: its fit converted from the
// photo's own (sRGB) to that profile; without one as it is (a copy of the same file both times).
// A display of the picture's own colours takes the picture as it is; another display a converted
// copy. The display as the window names it when the screen has no profile ("sRGB IEC61966-2.1"),
// a registered wide display, and a photo in that wide profile shown on it.
TEST(DetailViewColours, APictureIsConvertedOnlyForADisplayOfOtherColours) {
  QVColorProfileRef wide = QVColorProfileCreateStandard(kQVColorProfileStandardAdobeRGB1998);
  ASSERT_TRUE(wide);
  const QString wideName = QStringLiteral("Test Wide Display Two");
  ASSERT_EQ(QVColorRegisterProfile(QVQtCF::Ref<CFStringRef>(QVQtCF::createString(wideName)).get(), wide), 0);
  const struct {
    QVColorProfileRef from;
    QString display;
    bool converted;
  } rows[] = {{nullptr, QStringLiteral("sRGB IEC61966-2.1"), false},
              {nullptr, wideName, true},
              {wide, wideName, false},
              {wide, QStringLiteral("sRGB IEC61966-2.1"), true}};
  for (const auto& r : rows) {
    QVImageRef image = nullptr;
    ASSERT_EQ(QVImageCreateWithParams2({0, 0, 8, 8}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image), 0);
    const float colour[3] = {0.08f, 0.55f, 0.35f};
    QVImageFillColor(image, colour, 0, 2);
    uint8_t before[3] = {}, after[3] = {};
    ASSERT_EQ(QVImageRead(image, {3, 3, 1, 1}, 0, 2, before, 3), 0);
    QVColorProfileRef display =
        QVColorProfileCreateDeviceNamed(QVQtCF::Ref<CFStringRef>(QVQtCF::createString(r.display)).get());
    ASSERT_TRUE(display) << r.display.toStdString();
    const QVImageRef original = image;
    EXPECT_EQ(BRDetailViewController::transformImage(r.from, display, image), 0);
    QVColorProfileRelease(display);
    ASSERT_EQ(QVImageRead(image, {3, 3, 1, 1}, 0, 2, after, 3), 0);
    EXPECT_EQ(image != original, r.converted) << r.display.toStdString();
    const int moved = std::abs(after[0] - before[0]) + std::abs(after[1] - before[1]) + std::abs(after[2] - before[2]);
    if (r.converted)
      EXPECT_GT(moved, 6) << r.display.toStdString();
    else
      EXPECT_EQ(moved, 0) << r.display.toStdString();
    QVImageRelease(image);
  }
  QVColorProfileRelease(wide);
}

TEST_F(DetailView, ThePhotoIsShownInTheDisplaysColours) {
  const QString name = QStringLiteral("Test Wide Display");
  QVColorProfileRef wide = QVColorProfileCreateStandard(kQVColorProfileStandardAdobeRGB1998);
  ASSERT_TRUE(wide);
  QVQtCF::Ref<CFStringRef> cfName(QVQtCF::createString(name));
  ASSERT_EQ(QVColorRegisterProfile(cfName.get(), wide), 0);
  // What the fixture's flat colour of p10.jpg is in that profile.
  const QColor flat(10 * 19 % 255, 90, 140);
  QImage expected(4, 4, QImage::Format_RGB888);
  expected.fill(flat);
  ASSERT_EQ(QVImageColorTransform::convert(nullptr, wide, &expected), 0);
  QVColorProfileRelease(wide);
  const QColor converted = expected.pixelColor(1, 1);
  ASSERT_GT(std::abs(converted.red() - flat.red()) + std::abs(converted.blue() - flat.blue()), 6)
      << "the profiles differ here";
  const struct {
    int photo;
    QString profile;
    QColor shown;
  } rows[] = {{10, QString(), flat}, {9, name, converted}};
  for (const auto& r : rows) {
    if (r.photo == 9) ASSERT_TRUE(QFile::remove(jpeg(9)) && QFile::copy(jpeg(10), jpeg(9)));
    detail->setDisplayProfile(r.profile);
    const QVExploreKey key = keyOf(jpeg(r.photo));
    ASSERT_EQ(detail->load(key, false, false), 0);
    ASSERT_TRUE(shows(key, Type::kDownsizedComposite)) << r.photo;
    QColor middle;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          const QImage shown = view->grab().toImage();
          middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
          return std::abs(middle.red() - r.shown.red()) <= 3 && std::abs(middle.green() - r.shown.green()) <= 3 &&
                 std::abs(middle.blue() - r.shown.blue()) <= 3;
        },
        10000))
        << r.photo << ": " << middle.name().toStdString() << " for " << r.shown.name().toStdString();
  }
  detail->setDisplayProfile(QString());
}

// A raw smaller than twice the view is fitted at more than half its size: its raw proxy is the
// whole frame, so the fit is reached sharp (a half-size proxy never would be). A DNG of sensor
// data (600 x 400) and no preview, in a view of 900 x 600.
TEST_F(DetailView, ASmallRawReachesItsFitSharp) {
  const QString folder = fRoot + "/sensor";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString file = folder + "/small.dng";
  ASSERT_TRUE(browsetest::RunProgram("/usr/bin/python3",
                                     {ZELK_SOURCE_DIR "/tests/fixtures/dnggen.py", "cfa", file, "--size", "600x400"}));
  QVExploreService::ExploreParams explore;
  explore.catalogTree = true;
  QVExploreKey folderKey;
  ASSERT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(folder, true), QVQtPathFilter(), explore, nullptr,
                                                        &folderKey),
            0);
  const QVExploreKey key = keyOf(file);
  ASSERT_EQ(detail->load(key, false, false), 0);
  ASSERT_TRUE(shows(key, Type::kRawProxy, 30000));
  EXPECT_EQ(detail->shownImageSize(), QSize(600, 400)) << "the whole frame, not a half";
  EXPECT_TRUE(QTest::qWaitFor([&] { return detail->fitReadyShown(); }, 10000)) << "sharp at the fit";
}

}  // namespace
