// The single-photo view of photos whose edit settings are stored beside them: shown through an
// edit-stack controller built on the load command's thread (brighter than the photo as shot
// for an exposure of +1), that controller cached and reused, a reload building it again, the
// high-quality thumbnail saved once, the neighbours built in the background under their own
// keys without holding up the main thread, a nested tick during a build, and a quit while a
// build never ends.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

#include "BRDetailViewCache.h"
#include "BRDetailViewController.h"
#include "BRDetailViewLoadCmd.h"
#include "BRDetailViewLoadThread.h"
#include "BrowseFixtures.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMEmitter.h"
#include "HMPanZoomToolCtrlr.h"
#include "HMSettings.h"
#include "HMSlideshowImageDataProvider.h"
#include "HMToolManager.h"
#include "HMUtils.h"
#include "PCDocItem.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVDoc.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"
#include "QVQtCF.h"

namespace {

using Type = BRDetailViewCache::ImageType;

// What the fake builder saw: the keys and whether it ran off the main thread.
struct Journal {
  std::mutex lock;
  QList<QVExploreKey> keys;
  bool onMainThread = false;
  void add(const QVExploreKey& key) {
    std::lock_guard<std::mutex> hold(lock);
    keys << key;
    if (QThread::currentThread() == qApp->thread()) onMainThread = true;
  }
  int count() {
    std::lock_guard<std::mutex> hold(lock);
    return int(keys.size());
  }
};

double MeanGrey(const QImage& image) {
  double sum = 0;
  int n = 0;
  for (int y = image.height() / 4; y < image.height() * 3 / 4; y += 4)
    for (int x = image.width() / 4; x < image.width() * 3 / 4; x += 4, ++n) sum += qGray(image.pixel(x, y));
  return n ? sum / n : 0;
}

// A document as the preview service leaves one: an sRGB picture of the size given (one reference).
QVDocRef PictureDoc(QSize size) {
  QImage picture(size, QImage::Format_RGB888);
  picture.fill(QColor(90, 90, 90));
  QVImageRef image = PCDocItem::createImageFromPicture(picture);
  QVDocRef doc = QVDocCreateWithParams(_QVRect{0, 0, size.width(), size.height()}, kQVColorSpaceRGB, 8, 3, 1, 72.0, 72.0);
  QVDocSetCompositeImage(doc, image);
  QVImageRelease(image);
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  QVDocSetColorProfile(doc, srgb);
  QVColorProfileRelease(srgb);
  return doc;
}

class DetailViewEdited : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    browsetest::ServicesTest::SetUp();
    HMConstants::setCurrentNDESettingsKey(QStringLiteral("test.settings"));
    BRDetailViewCache::sharedInstance()->setLimit(2048ll * 1048576);
    BRDetailViewCache::sharedInstance()->clear();
    view = new QVCoreView();
    view->resize(600, 450);
    view->show();
    viewController = new QVCoreViewController();
    viewController->setView(view);
    nav = new QVCoreViewControllerNav();
    detail = new BRDetailViewController(nullptr, nullptr, view, viewController, nav);
    ASSERT_EQ(detail->activate(), 0);
  }
  void TearDown() override {
    QVPreviewSvc::setDecoderHookForTesting(nullptr);
    delete detail;
    BRDetailViewLoadThread::setBuilderForTesting(nullptr);
    delete nav;
    delete viewController;
    delete view;
    BRDetailViewCache::sharedInstance()->clear();
    QVNDService::clearStoredSettingsForTesting();
    HMConstants::setCurrentNDESettingsKey(QString());
    browsetest::ServicesTest::TearDown();
  }
  // Stores an exposure as the photo's edit settings, as an edit session leaves them.
  void storeExposure(const QVExploreKey& key, const QString& file, float exposure) {
    QVCoreStackDocBuilder builder;
    ASSERT_EQ(builder.loadDoc(file), 0);
    PCStackDocCtrlr* made = nullptr;
    ASSERT_EQ(builder.createDocCtrlr(made), 0);
    QVRef<PCStackDocCtrlr> ctrlr(made);
    ctrlr->targetStackCtrlr()->colorToneBundle()->setExposure(exposure);
    CFDataRef archive = nullptr;
    ASSERT_EQ(ctrlr->createArchive(archive), 0);
    QVQtCF::Ref<CFDataRef> held(archive);
    QString guid;
    ASSERT_EQ(QVExploreService::sharedInstance()->guidForKey(key, &guid), 0);
    ASSERT_FALSE(guid.isEmpty());
    ASSERT_GT(CFDataGetLength(archive), 0);
    QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(QVQtCF::toByteArray(archive), guid));
    record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
    ASSERT_EQ(QVNDService::sharedInstance()->setSettingForPhoto(guid, HMConstants::currentNDESettingsKey(), record.get(),
                                                                false, false, QString()),
              0);
    QString writer;
    CFDataRef stored = nullptr;
    ASSERT_EQ(HMUtils::getPhotoSettings(key, writer, stored), 0);
    ASSERT_TRUE(stored) << "the settings are found where the view looks";
    CFRelease(stored);
  }
  bool waitFor(const std::function<bool()>& condition, int ms = 30000) { return QTest::qWaitFor(condition, ms); }
  // The viewer's picture once its draws have settled on the photo.
  double shownGrey(const QVExploreKey& key) {
    double grey = -1;
    waitFor([&] {
      if (detail->currentKey() != key || detail->imageType() < Type::kEmbeddedJpeg) return false;
      const double now = MeanGrey(view->grab().toImage());
      const bool settled = grey >= 0 && std::abs(now - grey) < 0.5;
      grey = now;
      return settled;
    });
    return grey;
  }
  // What the viewer draws: its provider, or the one the slideshow's wrapper draws through (the
  // full-screen controller wraps plain pictures for its fades).
  QVCoreViewDataProvider* shownProvider() const {
    QVCoreViewDataProvider* shown = viewController->dataProvider();
    if (auto* wrapper = dynamic_cast<HMSlideshowImageDataProvider*>(shown)) return wrapper->baseImageProvider();
    return shown;
  }
  QVCoreView* view = nullptr;
  QVCoreViewController* viewController = nullptr;
  QVCoreViewControllerNav* nav = nullptr;
  BRDetailViewController* detail = nullptr;
};

TEST_F(DetailViewEdited, APhotoWithAnExposureOfPlusOneIsShownBrighterThanAsShot) {
  const QVExploreKey plain = keyOf(jpeg(3));
  ASSERT_EQ(detail->load(plain, false, false), 0);
  const double asShot = shownGrey(plain);
  EXPECT_EQ(detail->docCtrlr(), nullptr) << "a photo without settings is shown as a plain picture";
  EXPECT_EQ(nav->dataProvider(), shownProvider()) << "the navigator shows what the viewer shows";
  // Copies of the same pixels under other names, with settings of no change and of +1.
  const struct {
    int photo;
    float exposure;
    double low, high;
  } rows[] = {{5, 0.0f, asShot - 3, asShot + 3}, {6, 1.0f, asShot + 15, 255}};
  for (const auto& r : rows) {
    const QVExploreKey edited = keyOf(jpeg(r.photo));
    ASSERT_TRUE(QFile::remove(jpeg(r.photo)));
    ASSERT_TRUE(QFile::copy(jpeg(3), jpeg(r.photo)));
    storeExposure(edited, jpeg(r.photo), r.exposure);
    ASSERT_EQ(detail->load(edited, false, false), 0);
    ASSERT_TRUE(waitFor([&] { return detail->docCtrlr() != nullptr; })) << "exposure " << r.exposure;
    EXPECT_EQ(shownProvider(), static_cast<QVCoreViewDataProvider*>(detail->docCtrlr()));
    EXPECT_EQ(nav->dataProvider(), shownProvider());
    EXPECT_EQ(detail->imageState(), BRDetailViewController::kStateFit);
    // The controller's render reaches the screen a moment after it was installed.
    double shown = 0;
    EXPECT_TRUE(waitFor([&] {
      shown = MeanGrey(view->grab().toImage());
      return shown >= r.low && shown <= r.high;
    }, 20000)) << "as shot " << asShot << ", exposure " << r.exposure << ": " << shown;
    std::printf("as shot %.1f, exposure %+.1f: %.1f\n", asShot, r.exposure, shown);
    // The controller built is cached with the photo's document.
    QVDocRef doc = nullptr;
    bool burned = true, full = false;
    int serial = 0;
    PCStackDocCtrlr* cached = nullptr;
    BRDetailViewCache::sharedInstance()->get(edited, doc, burned, serial, cached, full);
    EXPECT_TRUE(doc);
    EXPECT_EQ(cached, detail->docCtrlr());
    EXPECT_FALSE(burned);
    if (doc) QVDocRelease(doc);
    if (cached) cached->Release();
  }
  // Leaving the view clears both.
  ASSERT_EQ(detail->deactivate(), 0);
  EXPECT_EQ(viewController->dataProvider(), nullptr);
  EXPECT_EQ(nav->dataProvider(), nullptr);
  EXPECT_EQ(detail->docCtrlr(), nullptr);
}

// Each shown photo has its document with the pan-and-zoom tool over the viewer: at rest at the
// fit, current at 100 %, gone with the photo.
TEST_F(DetailViewEdited, TheShownPhotosPanAndZoomToolFollowsTheZoom) {
  const QVExploreKey key = keyOf(jpeg(2));
  ASSERT_EQ(detail->load(key, false, false), 0);
  ASSERT_TRUE(waitFor([&] { return detail->imageState() == BRDetailViewController::kStateFit; }));
  ASSERT_TRUE(detail->doc());
  HMPanZoomToolCtrlr* tool = detail->panZoomTool();
  ASSERT_TRUE(tool);
  EXPECT_TRUE(tool->enabled());
  EXPECT_EQ(tool->zoomPanState(), 0);
  EXPECT_EQ(detail->doc()->toolManager()->currentTool(), KTZPreviewerToolName(HMFourCC("PTun")));
  EXPECT_EQ(tool->viewController(), viewController);
  detail->zoomActualPixels();
  ASSERT_TRUE(waitFor([&] { return detail->imageType() == Type::kFullSize; }));
  // The full-size picture can come while the zoom still eases in from the fit: the tool follows
  // the magnification to 100 %.
  EXPECT_TRUE(waitFor([&] { return tool->zoomPanState() == HMPanZoomToolCtrlr::kPanZoom100OrMore; }))
      << "state " << tool->zoomPanState();
  EXPECT_EQ(detail->doc()->toolManager()->currentTool(), KTZPreviewerToolName(HMFourCC("PTpz")));
  ASSERT_EQ(detail->deactivate(), 0);
  EXPECT_EQ(detail->doc(), nullptr);
  EXPECT_EQ(detail->panZoomTool(), nullptr);
}

TEST_F(DetailViewEdited, ACachedControllerIsReusedAndAReloadBuildsItAgainWithTheThumbnailSavedOnce) {
  auto journal = std::make_shared<Journal>();
  BRDetailViewLoadThread::setBuilderForTesting([journal](const BRDetailViewLoadThread::LoadParams& p, PCStackDocCtrlr*& out) {
    journal->add(p.key);
    return BRDetailViewLoadThread::buildWithStackBuilder(p, out);
  });
  const QVExploreKey edited = keyOf(jpeg(6)), other = keyOf(jpeg(7));
  storeExposure(edited, jpeg(6), 0.5f);
  ASSERT_EQ(detail->load(edited, false, false), 0);
  ASSERT_TRUE(waitFor([&] { return detail->docCtrlr() != nullptr; }));
  EXPECT_EQ(journal->count(), 1);
  EXPECT_FALSE(journal->onMainThread) << "the build runs on the load command's thread";
  QVRef<QVPreviewSvcEntry> entry(QVPreviewSvc::sharedInstance()->checkCacheCopy(edited));
  ASSERT_TRUE(entry);
  ASSERT_TRUE(waitFor([&] { return entry->countThumbnailHQ() == 1; })) << "the thumbnail rendered with the settings";
  // Away and back: the cached controller is shown again without a build.
  ASSERT_EQ(detail->load(other, false, false), 0);
  ASSERT_TRUE(waitFor([&] { return detail->currentKey() == other && detail->imageType() >= Type::kDownsizedComposite; }));
  ASSERT_EQ(detail->load(edited, false, false), 0);
  ASSERT_TRUE(waitFor([&] { return detail->docCtrlr() != nullptr; }));
  EXPECT_EQ(journal->count(), 1);
  // A reload asks for a new build.
  PCStackDocCtrlr* before = detail->docCtrlr();
  detail->queueCommand(BRDetailViewController::kCmdLoadPreview, edited, false, true);
  ASSERT_TRUE(waitFor([&] { return journal->count() == 2 && detail->docCtrlr() && detail->docCtrlr() != before; }));
  QTest::qWait(200);
  EXPECT_EQ(entry->countThumbnailHQ(), 1) << "written once per entry";
  EXPECT_EQ(journal->keys.value(1), edited);
}

TEST_F(DetailViewEdited, ANestedTickDuringABuildWaitsAndItsCommandsRunAfterIt) {
  auto journal = std::make_shared<Journal>();
  auto queued = std::make_shared<std::atomic<bool>>(false);
  BRDetailViewController* target = detail;
  const QVExploreKey edited = keyOf(jpeg(9));
  BRDetailViewLoadThread::setBuilderForTesting(
      [journal, queued, target, edited](const BRDetailViewLoadThread::LoadParams& p, PCStackDocCtrlr*& out) {
        journal->add(p.key);
        // While the build is held the progress window's loop turns: a command for the shown photo
        // arrives and waits for the build instead of starting a second one.
        if (!queued->exchange(true)) target->queueCommand(BRDetailViewController::kCmdLoadPreview, edited, false, false);
        QThread::msleep(300);
        return BRDetailViewLoadThread::buildWithStackBuilder(p, out);
      });
  storeExposure(edited, jpeg(9), 0.7f);
  int ticks = 0;
  QTimer counter;
  QObject::connect(&counter, &QTimer::timeout, [&] { ++ticks; });
  counter.start(5);
  ASSERT_EQ(detail->load(edited, false, false), 0);
  ASSERT_TRUE(waitFor([&] { return detail->docCtrlr() != nullptr && detail->queuedCommandCount() == 0; }));
  EXPECT_GE(ticks, 30) << "the event loop turned during the build";
  EXPECT_EQ(journal->count(), 1) << "the waiting command found the build in the cache";
  EXPECT_EQ(detail->currentKey(), edited);
}

TEST_F(DetailViewEdited, NeighboursAreBuiltInTheBackgroundUnderTheirOwnKeys) {
  auto journal = std::make_shared<Journal>();
  BRDetailViewLoadThread::setBuilderForTesting([journal](const BRDetailViewLoadThread::LoadParams& p, PCStackDocCtrlr*& out) {
    journal->add(p.key);
    QThread::msleep(200);
    return BRDetailViewLoadThread::buildWithStackBuilder(p, out);
  });
  const QVExploreKey shown = keyOf(jpeg(1));
  ASSERT_EQ(detail->load(shown, false, false), 0);
  ASSERT_TRUE(waitFor([&] { return detail->imageType() >= Type::kDownsizedComposite; }));
  // Three neighbours' documents wait in the cache (as their previews left them).
  QList<QVExploreKey> neighbours;
  for (int i : {2, 3, 4}) {
    const QVExploreKey key = keyOf(jpeg(i));
    QVDocRef doc = PictureDoc(QSize(320, 240));
    BRDetailViewCache::sharedInstance()->store(key, doc, false, Type::kEmbeddedJpeg, 1, nullptr, false, false);
    QVDocRelease(doc);
    neighbours << key;
  }
  QElapsedTimer clock, gap;
  qint64 longest = 0;
  QTimer beat;
  gap.start();
  QObject::connect(&beat, &QTimer::timeout, [&] {
    longest = std::max(longest, gap.restart());
  });
  beat.start(5);
  clock.start();
  for (const QVExploreKey& key : neighbours) detail->queueCommand(BRDetailViewController::kCmdPreparePreviewForGPU, key, false, false);
  const auto allBuilt = [&] {
    for (const QVExploreKey& key : neighbours) {
      QVDocRef doc = nullptr;
      bool burned = false, full = false;
      int serial = 0;
      PCStackDocCtrlr* ctrlr = nullptr;
      BRDetailViewCache::sharedInstance()->get(key, doc, burned, serial, ctrlr, full);
      if (doc) QVDocRelease(doc);
      if (!ctrlr) return false;
      ctrlr->Release();
    }
    return true;
  };
  ASSERT_TRUE(waitFor(allBuilt));
  beat.stop();
  EXPECT_GE(clock.elapsed(), 600) << "three builds of 200 ms ran";
  // A wait for one of the 200 ms builds would leave a gap of about 200 ms; a busy machine may delay
  // a beat by tens of milliseconds.
  EXPECT_LE(longest, 150) << "the main thread never waited for a build";
  std::lock_guard<std::mutex> hold(journal->lock);
  // A neighbour that found the command busy is prepared on a later tick: any order.
  QList<QVExploreKey> built = journal->keys;
  std::sort(built.begin(), built.end());
  std::sort(neighbours.begin(), neighbours.end());
  EXPECT_EQ(built, neighbours) << "each neighbour built once, under its own key";
  EXPECT_FALSE(journal->onMainThread);
}

TEST_F(DetailViewEdited, QuittingWhileABuildNeverEndsTakesAtMostTheBoundedWait) {
  auto release = std::make_shared<std::atomic<bool>>(false);
  auto started = std::make_shared<std::atomic<bool>>(false);
  BRDetailViewLoadThread::setBuilderForTesting([release, started](const BRDetailViewLoadThread::LoadParams&, PCStackDocCtrlr*& out) {
    out = nullptr;
    started->store(true);
    while (!release->load()) QThread::msleep(5);
    return 1007;
  });
  const QVExploreKey key = keyOf(jpeg(2));
  QVDocRef doc = PictureDoc(QSize(64, 48));
  BRDetailViewCache::sharedInstance()->store(key, doc, false, Type::kEmbeddedJpeg, 1, nullptr, false, false);
  QVDocRelease(doc);
  ASSERT_EQ(detail->load(keyOf(jpeg(1)), false, false), 0);
  detail->queueCommand(BRDetailViewController::kCmdPreparePreviewForGPU, key, false, false);
  ASSERT_TRUE(waitFor([&] { return started->load(); }, 10000));
  QElapsedTimer clock;
  clock.start();
  detail->shutdown();
  EXPECT_LT(clock.elapsed(), 2500);
  EXPECT_GE(clock.elapsed(), BRDetailViewLoadCmd::kShutdownWaitMs - 100);
  // The thread left behind ends once its build does.
  release->store(true);
  QTest::qWait(50);
}

// The build of an edited photo is given the lens it was taken with, from the catalogue's
// metadata, while lens correction is on; none when it is off or the photo names no lens.
TEST_F(DetailViewEdited, TheBuildIsGivenThePhotosLens) {
  struct Seen {
    std::mutex lock;
    bool any = false;
    QString camera, lens;
    float fNumber = 0, focal = 0;
  };
  auto seen = std::make_shared<Seen>();
  BRDetailViewLoadThread::setBuilderForTesting([seen](const BRDetailViewLoadThread::LoadParams& p, PCStackDocCtrlr*& out) {
    {
      std::lock_guard<std::mutex> hold(seen->lock);
      seen->any = p.lensData != nullptr;
      if (p.lensData) {
        CFStringRef model = nullptr, lens = nullptr;
        EXPECT_EQ(QVImageFormatGetLensCorrectionData2(p.lensData, nullptr, &model, nullptr, &lens, &seen->fNumber,
                                                      &seen->focal, nullptr),
                  0);
        seen->camera = QVQtCF::toQString(model);
        seen->lens = QVQtCF::toQString(lens);
      }
    }
    return BRDetailViewLoadThread::buildWithStackBuilder(p, out);
  });
  const struct {
    const char* name;
    bool withLens, correction;
  } rows[] = {{"lens-on.jpg", true, true}, {"lens-off.jpg", true, false}, {"nolens.jpg", false, true}};
  for (const auto& r : rows) {
    const QString file = fRoot + "/" + r.name;
    ASSERT_TRUE(QFile::copy(jpeg(3), file));
    QStringList tags{"-q", "-overwrite_original", "-Make=Testcam", "-Model=T1"};
    if (r.withLens) tags << "-LensModel=Test 50mm F1.8" << "-FNumber=2.8" << "-FocalLength=50";
    ASSERT_TRUE(browsetest::RunProgram("exiftool", tags << file));
    QVExploreKey key;
    ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(file), &key), 0);
    storeExposure(key, file, 0.3f);
    HMSettings::sharedInstance()->setApplyLensCorrectionToRaw(r.correction);
    ASSERT_EQ(detail->load(key, false, false), 0);
    ASSERT_TRUE(waitFor([&] { return detail->currentKey() == key && detail->docCtrlr() != nullptr; })) << r.name;
    std::lock_guard<std::mutex> hold(seen->lock);
    EXPECT_EQ(seen->any, r.withLens && r.correction) << r.name;
    if (r.withLens && r.correction) {
      EXPECT_EQ(seen->camera, QStringLiteral("T1"));
      EXPECT_EQ(seen->lens, QStringLiteral("Test 50mm F1.8"));
      EXPECT_FLOAT_EQ(seen->fNumber, 2.8f);
      EXPECT_FLOAT_EQ(seen->focal, 50.0f);
    }
  }
  HMSettings::sharedInstance()->setApplyLensCorrectionToRaw(true);
}

// Each shown photo's document is closed through the document manager when the photo goes: the
// manager's own current document comes back unannounced; one it lists leaves its list.
TEST_F(DetailViewEdited, TheShownPhotosDocumentIsClosedThroughTheDocumentManager) {
  HMDocMgr* manager = HMDocMgr::sharedInstance();
  QVRef<HMDoc> a(new HMDoc()), b(new HMDoc());
  ASSERT_EQ(manager->insertDoc(a.get(), -1), 0);
  ASSERT_EQ(manager->insertDoc(b.get(), -1), 0);
  manager->setCurrent(b.get(), false);
  int announced = 0;
  QObject::connect(HMEmitter::getSharedInstance(), &HMEmitter::targetDocumentChanged, view, [&](HMDoc*) { ++announced; });
  const QList<QVExploreKey> keys{keyOf(jpeg(2)), keyOf(jpeg(3)), keyOf(jpeg(4))};
  ASSERT_EQ(detail->load(keys[0], false, false), 0);
  ASSERT_TRUE(waitFor([&] { return detail->doc() != nullptr; }));
  ASSERT_EQ(detail->load(keys[1], false, false), 0);
  ASSERT_TRUE(waitFor([&] { return detail->currentKey() == keys[1] && detail->doc() != nullptr; }));
  EXPECT_EQ(manager->current(), b.get()) << "the manager's current document is back";
  EXPECT_EQ(manager->count(), 2);
  EXPECT_EQ(announced, 0) << "no other document was made current on the way";
  // A shown photo's document the manager lists is closed by it and leaves the list.
  QVRef<HMDoc> listed = QVRef<HMDoc>::Retain(detail->doc());
  ASSERT_EQ(manager->insertDoc(listed.get(), -1), 0);
  manager->setCurrent(a.get(), false);
  ASSERT_EQ(detail->load(keys[2], false, false), 0);
  ASSERT_TRUE(waitFor([&] { return detail->currentKey() == keys[2] && detail->doc() != nullptr; }));
  EXPECT_EQ(manager->indexForDoc(listed.get()), -1);
  EXPECT_EQ(manager->current(), a.get());
  EXPECT_NE(manager->current(), detail->doc());
  manager->removeAllDocs();
}

}  // namespace
