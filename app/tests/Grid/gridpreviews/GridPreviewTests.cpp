// The main grid's preview results and preflight over the real catalogue, preview service and
// kit: finished jobs for visible photos (with followers), invisible photos, preflight jobs that
// come after the thumbnail, pending better previews, the cache's size, the preview mode, the
// preflight range, the folder whose picture went missing, and a folder of JPEGs, raws and a PSD
// filling the grid with every decode off the main thread.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTest>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "BRFilmstripLeader.h"
#include "BRGridController.h"
#include "BRModelAdapterPreviewThread.h"
#include "BRModelAdaptor.h"
#include "BRPreflightWorker.h"
#include "BrowseGridSupport.h"
#include "IFilmstripFollower.h"
#include "QVExploreService.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcParams.h"
#include "QVStandInResults.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserModelItemFile.h"
#include "ZarvoBrowserSerialModel.h"

namespace {

// Records the resizes the grid queues (which settings uuid, which render context), then queues them.
class RecordingGrid : public browsetest::TestGrid {
 public:
  using TestGrid::TestGrid;
  struct Queued {
    QVExploreKey key;
    std::string settingsUuid;
    ZarvoBrowserRenderContext* context;
  };
  void queuePreviewForResize(QVPreviewSvcEntry* entry, const QVExploreKey& key, const std::string& settingsUuid,
                             const QString& displayProfile, ZarvoBrowserRenderContext* context,
                             const QString& guid) override {
    {
      std::lock_guard<std::mutex> hold(lock);
      queued.push_back({key, settingsUuid, context});
    }
    TestGrid::queuePreviewForResize(entry, key, settingsUuid, displayProfile, context, guid);
  }
  std::vector<Queued> takeQueued() {
    std::lock_guard<std::mutex> hold(lock);
    std::vector<Queued> out;
    out.swap(queued);
    return out;
  }
  std::mutex lock;
  std::vector<Queued> queued;
};

// The filmstrip attached to the grid's leader: counts the new pictures it is told about.
class CountingFilmstrip : public IFilmstripFollower {
 public:
  void datasetChanged() override {}
  void newImageAvailable(const QVExploreKey&) override { ++newImages; }
  void itemChanged(const QVExploreKey&) override { ++changed; }
  void itemMetadataChanged(const QVExploreKey&) override {}
  void rekey(const QVExploreKey&, const QVExploreKey&) override {}
  std::atomic<int> newImages{0};
  std::atomic<int> changed{0};
};

class GridPreviews : public browsetest::GridTest<RecordingGrid> {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    fGrid->filmstripLeader()->setFollower(&fFilmstrip);
  }
  void TearDown() override {
    fGrid->filmstripLeader()->setFollower(nullptr);
    GridTest::TearDown();
  }
  // A finished job's report as the service gives it, for key with the job's settings uuid.
  struct Report {
    QVRef<QVPreviewSvcParams> params;
    QVRef<QVPreviewSvcEntry> entry;
    QVPreviewSvcInfo info;
  };
  Report FinishedJob(const QString& file, const QString& client, const QString& uuid = QStringLiteral("uuid-1")) {
    Report report;
    const QVExploreKey key = keyOf(file);
    report.params = QVRef<QVPreviewSvcParams>(new QVPreviewSvcParams(QVQtPath(file)));
    report.params->fKey = key;
    report.params->fClientName = client;
    report.params->fSettingsUuid = uuid;
    report.params->fKinds = QVPreviewSvcParams::kKindMedium;
    report.entry = QVRef<QVPreviewSvcEntry>(QVPreviewSvc::sharedInstance()->makeCacheCopy(QVQtPath(file), key));
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    report.entry->setPreview(picture, uuid, QString(), 1, fAdaptor->serial(key));
    report.info.key = key;
    report.info.path = QVQtPath(file);
    report.info.clientName = client;
    report.info.params = report.params.get();
    report.info.entry = report.entry.get();
    report.info.jobNumber = 1;
    report.info.state = QVPreviewSvcEntry::kStateDone;
    return report;
  }
  // On a thread of its own, as the service's listeners are called.
  void OnServiceThread(const std::function<void()>& f) { std::thread(f).join(); }
  void Open() {
    ASSERT_EQ(fGrid->openContainer(Request(fRootKey)), 0);
    fGrid->updateVisibleKeyCache();
  }
  CountingFilmstrip fFilmstrip;
};

TEST_F(GridPreviews, FinishedJobForAVisiblePhotoQueuesOneResizePerGridWithOneSettingsUuid) {
  Open();
  // Two follower grids with views and render contexts of their own.
  ZarvoGraphicsView view1, view2;
  BRModelAdaptor adaptor1, adaptor2;
  browsetest::TestGrid follower1(&fController, 0, &view1, &adaptor1), follower2(&fController, 0, &view2, &adaptor2);
  fGrid->addFollower(&follower1);
  fGrid->addFollower(&follower2);
  fAdaptor->setContextCacheEntry(fGrid->renderContext(), QSize(150, 100), QString(), false);
  const QString file = jpeg(1);
  ASSERT_TRUE(fGrid->isKeyVisible(keyOf(file)));
  Report report = FinishedJob(file, QStringLiteral("BrowseGridView.queuePreviewImpl"));
  OnServiceThread([&] { fGrid->onNewImageReady(report.info); });
  const auto queued = fGrid->takeQueued();
  ASSERT_EQ(queued.size(), 3u);
  EXPECT_EQ(queued[0].context, fGrid->renderContext());
  EXPECT_EQ(queued[1].context, follower1.renderContext());
  EXPECT_EQ(queued[2].context, follower2.renderContext());
  for (const auto& q : queued) EXPECT_EQ(q.settingsUuid, "uuid-1");
  EXPECT_EQ(fFilmstrip.newImages.load(), 1);
  fGrid->removeFollower(&follower1);
  fGrid->removeFollower(&follower2);
  adaptor1.shutdown();
  adaptor2.shutdown();
}

TEST_F(GridPreviews, AFinishedJobNamingItsPhotoIsResizedUnderThePhotosSerialWithoutACatalogueRead) {
  Open();
  const QString file = jpeg(2);
  const QVExploreKey key = keyOf(file);
  const QString guid = fAdaptor->getObjectGuidByID(key);
  ASSERT_FALSE(guid.isEmpty());
  // The photo changed twice since its first picture: its serial is above any a lookup that
  // finds no photo gives.
  fAdaptor->serialModel()->makeSerial(guid);
  const int serial = fAdaptor->serialModel()->makeSerial(guid);
  ASSERT_GT(serial, fAdaptor->serial(QString()));
  const QSize box(150, 100);
  fAdaptor->setContextCacheEntry(fGrid->renderContext(), box, QString(), false);
  Report report = FinishedJob(file, QStringLiteral("BrowseGridView.queuePreviewImpl"));
  report.params->fGuid = guid;
  report.params->fSerial = serial;
  report.entry->setPreview(QImage(320, 240, QImage::Format_RGB32), QStringLiteral("uuid-1"), QString(), 1, serial);
  // The catalogue cannot answer while the job is announced: its writer is busy on a large folder.
  fGrid->cache()->setQueueHeld(true);
  QVStandInResults::force(QStringLiteral("QVExploreService::guidForKey"), 1063);
  OnServiceThread([&] { fGrid->onNewImageReady(report.info); });
  QVStandInResults::force(QStringLiteral("QVExploreService::guidForKey"), 0);
  EXPECT_TRUE(fGrid->cache()->waiting(key, box, serial, fGrid->renderContext(), QString()));
  fGrid->cache()->setQueueHeld(false);
}

TEST_F(GridPreviews, FinishedJobForAnInvisiblePhotoOnlyMarksItsThumbnailStale) {
  Open();
  const QString file = jpeg(12);
  const QVExploreKey key = keyOf(file);
  // Out of every grid: one row of cells left on screen.
  fView->resize(150, 100);
  fGrid->setCellSize(QSize(150, 100));
  QTest::qWait(50);
  fGrid->updateVisibleKeyCache();
  ASSERT_FALSE(fGrid->isKeyVisible(key));
  QImage thumb(150, 100, QImage::Format_RGB32);
  thumb.fill(Qt::red);
  ASSERT_TRUE(fGrid->cache()->storePicture(key, thumb, QSize(150, 100), fAdaptor->serial(key), QString(),
                                           fGrid->renderContext()));
  Report report = FinishedJob(file, QStringLiteral("BrowseGridView.queuePreviewImpl"));
  OnServiceThread([&] { fGrid->onNewImageReady(report.info); });
  EXPECT_TRUE(fGrid->takeQueued().empty());
  EXPECT_EQ(fGrid->pendingPreviewUpdates(), 0);
  int seen = -1;
  bool stale = false;
  EXPECT_FALSE(fGrid->cache()->get(key, QSize(150, 100), fGrid->renderContext(), seen, stale).isNull());
  EXPECT_TRUE(stale);
}

TEST_F(GridPreviews, PreflightJobAfterTheThumbnailExistsChangesNothing) {
  Open();
  const QString file = jpeg(2);
  const QVExploreKey key = keyOf(file);
  fAdaptor->setContextCacheEntry(fGrid->renderContext(), QSize(150, 100), QString(), false);
  QImage thumb(150, 100, QImage::Format_RGB32);
  thumb.fill(Qt::blue);
  ASSERT_TRUE(fGrid->cache()->storePicture(key, thumb, QSize(150, 100), fAdaptor->serial(key), QString(),
                                           fGrid->renderContext()));
  Report report = FinishedJob(file, QStringLiteral("Preflight"));
  OnServiceThread([&] { fGrid->onNewImageReady(report.info); });
  EXPECT_TRUE(fGrid->takeQueued().empty());
  EXPECT_EQ(fFilmstrip.newImages.load(), 0) << "not even the filmstrip is told";
  // The same report under another client name is a picture the grid takes.
  Report ordinary = FinishedJob(file, QStringLiteral("preflight"));
  OnServiceThread([&] { fGrid->onNewImageReady(ordinary.info); });
  EXPECT_EQ(fGrid->takeQueued().size(), 1u);
}

TEST_F(GridPreviews, FinishedJobsBeforeAnyExactCellSizeWaitAsPendingBetterPreviews) {
  Open();
  fAdaptor->removeExactPreviewSize({fGrid->renderContext()});
  ASSERT_TRUE(fAdaptor->exactPreviewSizeContexts().empty());
  Report first = FinishedJob(jpeg(3), QStringLiteral("BrowseGridView.queuePreviewImpl"));
  Report second = FinishedJob(jpeg(3), QStringLiteral("BrowseGridView.queuePreviewImpl"));
  OnServiceThread([&] {
    fGrid->onNewImageReady(first.info);
    fGrid->onNewImageReady(second.info);
  });
  EXPECT_EQ(fGrid->pendingPreviewUpdates(), 2);
  EXPECT_TRUE(fGrid->takeQueued().empty());
}

TEST_F(GridPreviews, ReportsWithoutKeyOrEntryAreIgnored) {
  Open();
  fAdaptor->setContextCacheEntry(fGrid->renderContext(), QSize(150, 100), QString(), false);
  Report keyless = FinishedJob(jpeg(1), QStringLiteral("x"));
  keyless.info.key = QVExploreKey();
  Report entryless = FinishedJob(jpeg(1), QStringLiteral("x"));
  entryless.info.entry = nullptr;
  OnServiceThread([&] {
    fGrid->onNewImageReady(keyless.info);
    fGrid->onNewImageReady(entryless.info);
  });
  EXPECT_TRUE(fGrid->takeQueued().empty());
  EXPECT_EQ(fFilmstrip.newImages.load(), 0);
}

TEST_F(GridPreviews, CacheCapacityFollowsTheVisibleCells) {
  struct Row {
    int columns;
    int rows;
    int keys;
    int capacity;
  };
  // 4 x 12 visible: six screens' worth; 6 columns with 8 cells: three, below the floor of 30.
  const Row rows[] = {{4, 3, 40, 72}, {6, 2, 8, 30}};
  for (const Row& r : rows) {
    auto* scene = new ZarvoBrowserControllerScene();
    for (int i = 0; i < r.keys; ++i) {
      auto* item = new ZarvoBrowserModelItemFile();
      item->setKey(QVExploreKey(1, 700000 + i));
      scene->push_back(item);
      item->Release();
    }
    fView->resize(r.columns * 100, r.rows * 100);
    fGrid->setCellSize(QSize(100, 100));
    fGrid->setScene(scene, true);
    scene->Release();
    QTest::qWait(50);
    ASSERT_EQ(fGrid->numColumns(), r.columns) << fView->viewport()->width() << " x " << fView->viewport()->height();
    fGrid->setCacheSize();
    EXPECT_EQ(fGrid->cache()->capacity(), r.capacity) << r.columns << " columns";
  }
}

TEST_F(GridPreviews, OnlyFastToAccuratePreviewModeEmptiesTheThumbnailCache) {
  const QVExploreKey key = keyOf(jpeg(4));
  QImage thumb(150, 100, QImage::Format_RGB32);
  thumb.fill(Qt::green);
  auto store = [&] {
    ASSERT_TRUE(fGrid->cache()->storePicture(key, thumb, QSize(150, 100), fAdaptor->serial(key) + 100, QString(),
                                             fGrid->renderContext()));
  };
  struct Row {
    int from;
    int to;
    bool emptied;
  };
  const Row rows[] = {{1, 2, true}, {2, 1, false}, {2, 2, false}, {1, 1, false}};
  for (const Row& r : rows) {
    fGrid->onPreviewModeChanged(r.from);
    store();
    fGrid->addPreviewUpdateAvailable(key, std::string());
    ASSERT_GT(fGrid->cache()->count(), 0);
    fGrid->onPreviewModeChanged(r.to);
    EXPECT_EQ(fGrid->previewMode(), r.to);
    EXPECT_EQ(fGrid->cache()->count() == 0, r.emptied) << r.from << " -> " << r.to;
    EXPECT_EQ(fGrid->pendingPreviewUpdates() == 0, r.emptied);
    fGrid->clearCache();
  }
}

TEST_F(GridPreviews, PreflightCoversTheWindowAroundTheLastVisibleCellMinusContainers) {
  // One column of 100 cells, 20 on screen: cells 21 to 40 after scrolling.
  auto* scene = new ZarvoBrowserControllerScene();
  QList<QVExploreKey> keys;
  for (int i = 0; i < 100; ++i) {
    keys << QVExploreKey(1, 800000 + i);
    auto* item = new ZarvoBrowserModelItemFile();
    item->setKey(keys.last());
    scene->push_back(item);
    item->Release();
  }
  for (int i : {45, 50, 70}) fAdaptor->setContainer(keys[i], true);
  fView->resize(100, 20 * 50);
  fGrid->setCellSize(QSize(100, 50));
  fGrid->setScene(scene, true);
  scene->Release();
  QTest::qWait(50);
  fGrid->scrollToIndex(40);
  QTest::qWait(50);
  fView->verticalScrollBar()->setValue(21 * 50);
  QTest::qWait(50);
  ASSERT_EQ(fGrid->numColumns(), 1);
  auto expected = [&](int from, int to) {
    std::vector<QVExploreKey> out;
    for (int i = from; i < to; ++i)
      if (i != 45 && i != 50 && i != 70) out.push_back(keys[i]);
    return out;
  };
  fGrid->preflightPreviewsNow(0, fGrid->count());
  EXPECT_EQ(fGrid->lastPreflightKeysForTesting(), expected(40, 100));
  fGrid->preflightPreviewsNow(5, 0);
  EXPECT_EQ(fGrid->lastPreflightKeysForTesting(), expected(35, 60));
  fGrid->cancelAllPreflightWorkers();
}

TEST_F(GridPreviews, MissingPictureOfAFolderEmptiesTheFirstFolderUsingItOnly) {
  Open();
  QList<QVExploreKey> children;
  ASSERT_EQ(QVExploreService::sharedInstance()->getChildren(fRootKey, &children), 0);
  QList<QVExploreKey> folders;
  for (const QVExploreKey& child : children)
    if (fAdaptor->getTypeByID(child) == kExploreItemFolder) folders << child;
  ASSERT_GE(folders.size(), 2);
  const QString file = fRoot + "/sub/s1.jpg";
  const QVExploreKey picture = keyOf(file);
  fAdaptor->setContainerPreviewKey(folders[0], picture);
  fAdaptor->setContainerPreviewKey(folders[1], picture);
  // A failure that is not a missing picture repairs nothing.
  Report unreadable = FinishedJob(file, QStringLiteral("x"));
  unreadable.info.result = 1003;
  unreadable.info.state = QVPreviewSvcEntry::kStateError;
  OnServiceThread([&] { fGrid->onPreviewError(unreadable.info); });
  EXPECT_EQ(fAdaptor->containerPreviewKey(folders[0]), picture);
  // The picture's file is gone (status 2): the first folder using it lets it go, the second keeps it.
  ASSERT_TRUE(QFile::remove(file));
  Report missing = FinishedJob(file, QStringLiteral("x"));
  missing.info.result = 1016;
  missing.info.state = QVPreviewSvcEntry::kStateError;
  OnServiceThread([&] { fGrid->onPreviewError(missing.info); });
  EXPECT_FALSE(fAdaptor->containerPreviewKey(folders[0]).isValid());
  EXPECT_EQ(fAdaptor->containerPreviewKey(folders[1]), picture);
  EXPECT_EQ(fFilmstrip.changed.load(), 2);
}

// A catalogued folder of 12 JPEGs, 4 raws and a PSD: every visible cell reaches its photo's
// serial through the service's reports and the preflight, and nothing decodes on the main thread.
TEST_F(GridPreviews, MixedFolderFillsTheGridWithNoDecodeOnTheMainThread) {
  const QString mixed = fRoot + "/mixed";
  ASSERT_TRUE(QDir().mkpath(mixed));
  for (int i = 1; i <= browsetest::Fixtures::kJpegs; ++i)
    ASSERT_TRUE(QFile::copy(jpeg(i), mixed + QStringLiteral("/m%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
  // The fixture's raw folder holds the 4 raws and the layered PSD.
  for (const QString& raw : QDir(fRoot + "/raw").entryList(QDir::Files))
    ASSERT_TRUE(QFile::copy(fRoot + "/raw/" + raw, mixed + "/" + raw));
  std::atomic<int> decodes{0}, onMain{0};
  QVPreviewSvc::setDecoderHookForTesting([&](const QVPreviewSvcParams&) {
    ++decodes;
    if (QThread::currentThread() == qApp->thread()) ++onMain;
    return 0;
  });
  QVExploreKey folder;
  QVExploreService::ExploreParams explore;
  ASSERT_EQ(
      QVExploreService::sharedInstance()->explore(QVQtPath(mixed, true), QVQtPathFilter(), explore, nullptr, &folder),
      0);
  fController.folder = folder;
  fView->resize(1000, 800);
  ASSERT_EQ(fGrid->openContainer(Request(folder)), 0);
  ASSERT_EQ(fGrid->count(), 17);
  fGrid->preflightPreviews();
  EXPECT_TRUE(WaitFirstScreen());
  fGrid->cancelAllPreflightWorkers();
  EXPECT_GT(decodes.load(), 0);
  EXPECT_EQ(onMain.load(), 0);
  EXPECT_GT(fForwarder.ready.load(), 0) << "the service's reports reached the grid";
  EXPECT_EQ(fForwarder.onMain.load(), 0);
  EXPECT_EQ(fForwarder.errors.load(), 0) << "last error " << fForwarder.lastError.load();
}

}  // namespace

namespace {

// A corrupt JPEG among good ones: its cell shows the unavailable picture, the others fill, and
// repainting does not ask the service for it again and again.
TEST_F(GridPreviews, CorruptPhotoShowsTheUnavailablePictureWithoutEndlessRequests) {
  const QString folderPath = fRoot + "/broken";
  ASSERT_TRUE(QDir().mkpath(folderPath));
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(QFile::copy(jpeg(i), folderPath + QStringLiteral("/g%1.jpg").arg(i)));
  {
    QFile bad(folderPath + "/bad.jpg");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray::fromHex("ffd8ffe0") + QByteArray("not a picture") + QByteArray(4096, 'x'));
  }
  QVExploreKey folder;
  ASSERT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(folderPath, true), QVQtPathFilter(),
                                                        QVExploreService::ExploreParams(), nullptr, &folder),
            0);
  fController.folder = folder;
  ASSERT_EQ(fGrid->openContainer(Request(folder)), 0);
  const QVExploreKey bad = keyOf(folderPath + "/bad.jpg");
  ASSERT_EQ(fAdaptor->getTypeByID(bad), kExploreItemPhoto);
  EXPECT_TRUE(WaitFirstScreen(60000, {bad}));
  EXPECT_TRUE(browsetest::WaitFor([&] { return fForwarder.errorsFor(bad) > 0; }, 10000));
  // The paints before the first failure came back may each have asked once: those requests are
  // let finish (no job for the photo left, none waiting on the adaptor's thread, the count still
  // for 200 ms) before the repaints below, which must ask nothing again.
  int failures = -1;
  EXPECT_TRUE(browsetest::WaitFor(
      [&] {
        const int before = fForwarder.errorsFor(bad);
        if (QVPreviewSvc::sharedInstance()->getJobCountForKey(bad) != 0 ||
            fAdaptor->previewThread()->pendingCountForTesting() != 0)
          return false;
        QTest::qWait(200);
        if (fForwarder.errorsFor(bad) != before || QVPreviewSvc::sharedInstance()->getJobCountForKey(bad) != 0)
          return false;
        failures = before;
        return true;
      },
      20000));
  for (int i = 0; i < 30; ++i) {
    fView->viewport()->repaint();
    QTest::qWait(20);
  }
  EXPECT_LE(fForwarder.errorsFor(bad), failures + 1);
  fAdaptor->imageForItem(bad, fGrid->renderContext(), fGrid->cellSize(), false);
  EXPECT_EQ(fAdaptor->lastPictureKindForTesting(), BRModelAdaptor::kPictureUnavailable);
}

}  // namespace

namespace {

// Reprocessing asks again under a new serial and runs its step on the worker; a photo whose file
// is gone makes neither a serial nor a request.
TEST_F(GridPreviews, ReprocessingMakesANewSerialAndRunsItsStepOffTheMainThread) {
  const QVExploreKey key = keyOf(jpeg(6));
  QVExploreBaseItem* item = nullptr;
  ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(key, 0, &item), 0);
  QVRef<QVExploreBaseItem> held(item);
  const int before = fAdaptor->serial(key);
  std::atomic<int> steps{0}, onMain{0};
  ASSERT_EQ(fAdaptor->processPreview(item, {},
                                     [&](QVPreviewSvcRunnable*) {
                                       ++steps;
                                       if (QThread::currentThread() == qApp->thread()) ++onMain;
                                     }),
            0);
  EXPECT_EQ(fAdaptor->serial(key), before + 1);
  EXPECT_TRUE(browsetest::WaitFor([&] { return steps.load() == 1; }, 20000));
  EXPECT_EQ(onMain.load(), 0);
  EXPECT_TRUE(browsetest::WaitFor([&] { return fForwarder.ready.load() > 0; }, 20000));

  const QVExploreKey goneKey = keyOf(jpeg(7));
  QVExploreBaseItem* gone = nullptr;
  ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(goneKey, 0, &gone), 0);
  QVRef<QVExploreBaseItem> goneHeld(gone);
  ASSERT_TRUE(QFile::remove(jpeg(7)));
  const int goneSerial = fAdaptor->serial(goneKey);
  EXPECT_EQ(fAdaptor->processPreview(gone, {}, nullptr), 0);
  EXPECT_EQ(fAdaptor->serial(goneKey), goneSerial);
  EXPECT_EQ(QVPreviewSvc::sharedInstance()->getJobCountForKey(goneKey), 0);
}

// The reprocessed picture serves every view of the photo: made for the one display profile they
// share, untransformed when they differ (a grid without a profile beside a strip with one), so
// that each view finds a picture of the new serial for itself.
TEST_F(GridPreviews, AReprocessedPictureServesEveryViewsDisplayProfile) {
  const QString srgb = QStringLiteral("sRGB IEC61966-2.1");
  const struct {
    const char* name;
    QSet<QString> views;
    QString made;
  } rows[] = {
      {"no profile given", {}, QString()},
      {"one profile for all", {srgb}, srgb},
      {"a view without one beside a view with one", {srgb, QString()}, QString()},
  };
  int photo = 2;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const QVExploreKey key = keyOf(jpeg(photo++));
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(key, 0, &item), 0);
    QVRef<QVExploreBaseItem> held(item);
    std::atomic<bool> done{false};
    ASSERT_EQ(fAdaptor->processPreview(item, row.views, [&](QVPreviewSvcRunnable*) { done.store(true); }), 0);
    ASSERT_TRUE(browsetest::WaitFor([&] { return done.load(); }, 20000));
    QVRef<QVPreviewSvcEntry> entry(QVPreviewSvc::sharedInstance()->checkCacheCopy(key));
    ASSERT_TRUE(entry);
    const int serial = fAdaptor->serial(key);
    ASSERT_TRUE(browsetest::WaitFor(
        [&] { return entry->state() == QVPreviewSvcEntry::kStateDone && entry->requestSerial() >= serial; }, 20000));
    EXPECT_EQ(entry->displayProfile(), row.made);
    for (const QString& view : row.views.isEmpty() ? QSet<QString>{QString()} : row.views) {
      QImage image;
      QVColorProfileRef profile = nullptr;
      // As the grid asks: for its profile, then for an untransformed picture.
      const bool found = entry->getPreviewCopyBySN(image, QString(), view, serial, profile) ||
                         entry->getPreviewCopyBySN(image, QString(), QString(), serial, profile);
      if (profile) QVColorProfileRelease(profile);
      EXPECT_TRUE(found) << "no picture for the view of profile \"" << view.toStdString() << '"';
    }
  }
}

}  // namespace

namespace {

// The photo a folder cell shows: its finished job, reported on the service's thread, is resized
// at the container size under the folder's name.
TEST_F(GridPreviews, FinishedJobOfAFolderCellsPhotoIsResizedUnderTheFoldersName) {
  Open();
  const QVExploreKey sub = fAdaptor->getObjectIDByPath(QVQtPath(fRoot + "/sub", true));
  ASSERT_TRUE(fGrid->visibleKeys().contains(sub));
  const QString file = fRoot + "/sub/s1.jpg";
  const QVExploreKey photo = keyOf(file);
  fAdaptor->setAdditionalVisibleKeys(sub, photo);
  fAdaptor->setContextCacheEntry(fGrid->renderContext(), QSize(150, 100), QString(), false);
  fAdaptor->setContextCacheEntry(fGrid->renderContext(), QSize(120, 80), QString(), true);
  ASSERT_TRUE(fGrid->isKeyVisible(photo));  // main thread: the visible-key cache takes it in
  Report report = FinishedJob(file, QStringLiteral("BrowseGridView.queuePreviewImpl"));
  OnServiceThread([&] { fGrid->onNewImageReady(report.info); });
  ASSERT_EQ(fGrid->takeQueued().size(), 1u);
  const QString label = fAdaptor->labelForItem(sub, 3);
  ASSERT_FALSE(label.isEmpty());
  EXPECT_TRUE(browsetest::WaitFor(
      [&] {
        int seen = -1;
        return !fGrid->cache()->getByRef(photo, label, seen).isNull();
      },
      10000));
}

}  // namespace

namespace {

// A preview another part of the application pushes: resized for the grid's cell when the photo is
// in the grid or the push is forced; ignored otherwise.
TEST_F(GridPreviews, PushedPreviewReachesTheCellOnlyForItsGridOrWhenForced) {
  Open();
  fForwarder.grid = nullptr;  // only the pushes reach the grid's filmstrip
  Report inGrid = FinishedJob(jpeg(8), QStringLiteral("x"), QString());
  Report outside = FinishedJob(fRoot + "/sub/s2.jpg", QStringLiteral("x"), QString());
  const QVExploreKey key = inGrid.info.key, other = outside.info.key;
  ASSERT_TRUE(fGrid->gridKeysContains(key));
  ASSERT_FALSE(fGrid->gridKeysContains(other));
  // The cell's picture area as the painted grid recorded it (a size of our own before any paint).
  auto box = [&] {
    QSize size(150, 100);
    fAdaptor->getExactPreviewSize(fGrid->renderContext(), false, size);
    return size;
  };
  fAdaptor->setContextCacheEntry(fGrid->renderContext(), box(), QString(), false);
  const int told = fFilmstrip.newImages.load();
  fGrid->updateFromPreviewSvc(outside.entry.get(), "medium", false);
  EXPECT_EQ(fFilmstrip.newImages.load(), told);
  fGrid->updateFromPreviewSvc(inGrid.entry.get(), "medium", false);
  EXPECT_EQ(fFilmstrip.newImages.load(), told + 1);
  EXPECT_TRUE(browsetest::WaitFor([&] { return fGrid->cache()->exists(key, box(), fGrid->renderContext()); }, 10000));
  EXPECT_FALSE(fGrid->cache()->exists(other, box(), fGrid->renderContext()));
  // Forced: a resize for the cell's size is queued although the photo is outside the grid. The
  // queue is held while it is looked at: once made, the picture of a photo the grid does not show
  // is the first the full cache gives up.
  fGrid->cache()->setQueueHeld(true);
  fGrid->updateFromPreviewSvc(outside.entry.get(), "medium", true);
  EXPECT_TRUE(fGrid->cache()->waiting(other, box(), 0, fGrid->renderContext(), QString()));
  fGrid->cache()->setQueueHeld(false);
  EXPECT_EQ(fFilmstrip.newImages.load(), told + 1) << "a forced push for a photo outside the grid tells no filmstrip";
}

}  // namespace
