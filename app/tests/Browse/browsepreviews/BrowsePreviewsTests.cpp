// The browse controller as the preview service's partner, over the real catalogue, preview
// service (two workers, a decoder hook) and disk caches in the test's home: which clients'
// previews reach the grid, the photo-settings lookup kept in step, catalogue preview
// priorities, the caches a job may use, cached images for others, invalidation, and a second
// visit of a folder served from the fast-browse cache without decoding.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>

#include "BRController.h"
#include "BRGridController.h"
#include "BRGridView.h"
#include "BRModelAdapterPreviewThread.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "BrowseFixtures.h"
#include "HMPhotoBuilder.h"
#include "HMPhotoSettingsLookup.h"
#include "HMSettings.h"
#include "QVExploreItemLocker.h"
#include "BRComputeQueue.h"
#include "QVExploreMediaItem.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVImageCache.h"
#include "QVImageCacheCollection.h"
#include "QVImageCacheMgr.h"
#include "QVImageCacheParams.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcInfo.h"
#include "QVPreviewSvcParams.h"
#include "QVStandInResults.h"
#include "SettingsTestSupport.h"
#include "ZarvoBrowserCache.h"

namespace {

using browsetest::VisibleCellsCurrent;
using browsetest::WaitFor;

constexpr qint64 kDayMs = 86400000;

QImage Picture(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB888);
  picture.fill(QColor(200, 60, 30));
  return picture;
}

// A started browse that can wait for its first screen.
class Browse : public browsetest::StartedBrowse {
 public:
  bool FirstScreen(QList<QVExploreKey>* photos = nullptr) {
    return VisibleCellsCurrent(controller->gridController(), controller->browseModel(), &view, 60000, photos);
  }
};

// Decodes counted by key; every decode on a worker thread, never the main one.
class DecoderHook {
 public:
  DecoderHook() {
    QVPreviewSvc::setDecoderHookForTesting([this](const QVPreviewSvcParams& params) {
      EXPECT_NE(QThread::currentThread(), qApp->thread()) << "a decode on the main thread";
      std::lock_guard<std::mutex> hold(fLock);
      fDecoded << params.fKey;
      return 0;
    });
  }
  ~DecoderHook() { QVPreviewSvc::setDecoderHookForTesting(nullptr); }
  QList<QVExploreKey> decoded() {
    std::lock_guard<std::mutex> hold(fLock);
    return fDecoded;
  }

 private:
  std::mutex fLock;
  QList<QVExploreKey> fDecoded;
};

class BrowsePreviews : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    HMSettings* settings = HMSettings::sharedInstance();
    settings->setBrowseDiskCacheLocation(HMSettings::DefaultBrowseCachePath());
    settings->setDiskCacheSize(5000);
    settings->setBrowseDiskCacheEnabled(true);
    browsetest::ServicesTest::SetUp();
  }
  void TearDown() override {
    QVStandInResults::clear();
    QVImageCache::failReadsForTesting(0);
    HMPhotoSettingsLookup::sharedInstance()->clear();
    browsetest::ServicesTest::TearDown();
    QVImageCacheMgr::sharedInstance()->closeAll();
  }
  // Sets the photo's capture date in the catalogue (invalid: none).
  void SetCapture(const QVExploreKey& key, const QDateTime& when) {
    CBaseCore* read = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->readPhotoCopy(key, &read), 0);
    ASSERT_NE(read, nullptr);
    QVRef<CBaseCore> owned(read);
    auto* photo = dynamic_cast<QVExploreMediaItem*>(read);
    ASSERT_NE(photo, nullptr);
    {
      QVExploreItemLocker lock(photo);
      // The catalogue keeps the wall clock as it was read.
      photo->setCaptureDate(when.isValid() ? QDateTime(when.date(), when.time(), Qt::UTC) : QDateTime());
    }
    ASSERT_EQ(QVExploreService::sharedInstance()->update(read, 0, "test"), 0);
  }
  // What the preview generation recorded of the photo: its corrupt state, errors and when it was
  // last processed (the file's own modification time when sameAsFile).
  void SetProcessing(const QVExploreKey& key, int corrupt, int errors, bool sameAsFile) {
    QVRef<QVExplorePhoto> photo(Photo(key));
    ASSERT_TRUE(photo);
    {
      QVExploreItemLocker lock(photo.get());
      photo->setCorruptState(corrupt);
      photo->setProcessingErrors(errors);
      photo->setLastProcessedTime(sameAsFile ? photo->modifiedTime() : photo->modifiedTime() - 3600);
    }
    ASSERT_EQ(QVExploreService::sharedInstance()->update(photo.get(), 0, "test"), 0);
  }
  // The photo as the catalogue has it now (one reference), or null.
  QVExplorePhoto* Photo(const QVExploreKey& key) {
    CBaseCore* read = nullptr;
    EXPECT_EQ(QVExploreService::sharedInstance()->readPhotoCopy(key, &read), 0);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    if (!photo && read) read->Release();
    return photo;
  }
  QString Guid(const QVExploreKey& key) {
    QString guid;
    EXPECT_EQ(QVExploreService::sharedInstance()->guidForKey(key, &guid), 0);
    return guid;
  }
};

// Grid clients' previews go on to the grid; "BrowseDetailPreview" and unknown names stop at the
// settings lookup, never seen in the thumbnail cache's resize queue (held while each row runs).
TEST_F(BrowsePreviews, OnlyTheGridsClientsReachTheGrid) {
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  QList<QVExploreKey> photos;
  ASSERT_TRUE(browse.FirstScreen(&photos));
  ZarvoBrowserCache* cache = controller.gridController()->cache();
  // The grid's own requests settled first: only the rows below queue resizes.
  ASSERT_TRUE(WaitFor(
      [&] {
        return QVPreviewSvc::sharedInstance()->queuedJobCount() == 0 &&
               controller.browseModel()->previewThread()->pendingCountForTesting() == 0;
      },
      10000));
  struct Row {
    const char* client;
    bool toGrid;
  } rows[] = {{"Preflight", true},          {"BrowseGridView.queuePreviewImpl", true},
              {"BrowseGridViewFollower", true}, {"FSM", true},
              {"BrowseDetailPreview", false},   {"RecentFilmstrip", false},
              {"browsegridview", false},        {"", false}};
  const QVExploreKey key = photos.first();
  for (const Row& row : rows) {
    cache->setQueueHeld(true);
    cache->remove({key});
    QVPreviewSvcInfo info;
    info.key = key;
    info.clientName = QString::fromLatin1(row.client);
    EXPECT_EQ(BRController::isGridPreviewClient(info.clientName), row.toGrid) << row.client;
    // Counted around the call: a late picture of the first screen, handed over by the grid's
    // preview thread under load, may queue a resize of its own meanwhile.
    const int queuedBefore = cache->queued();
    controller.previewReady(info);
    // A report the grid takes queues nothing without the service's picture; one it must not
    // take never reaches it (the grid's own path is the first screen's).
    if (!row.toGrid) { EXPECT_EQ(cache->queued(), queuedBefore) << row.client; }
    cache->clearQueue(false);
    cache->setQueueHeld(false);
  }
}

// The lookup takes the first settings record that is the photo's own (no plug-in identifiers,
// an empty one, or one naming "process"); without one it is cleared, for every client; the cells'
// edit badges follow it.
TEST_F(BrowsePreviews, TheSettingsLookupFollowsEachPreview) {
  BRController controller(nullptr);
  QVStandInResults::force("QVNDService::stackSettingsToBitfield", int(HMPhotoSettingsLookup::kNoiseReductionBit));
  const QVExploreKey key = keyOf(jpeg(3));
  using Setting = QVPreviewSvcParams::PhotoSetting;
  struct Row {
    const char* what;
    QList<Setting> settings;
    uint32_t bits;
  } rows[] = {
      {"an effects record, then one without identifiers",
       {Setting{{"com.tesquali.effects"}, "e", "g"}, Setting{{}, "s", "g"}},
       HMPhotoSettingsLookup::kNoiseReductionBit},
      {"none of the photo's own", {Setting{{"com.tesquali.effects"}, "e", "g"}}, 0},
      {"an identifier naming process", {Setting{{"com.tesquali.ktz.processing"}, "s", "g"}},
       HMPhotoSettingsLookup::kNoiseReductionBit},
      {"no records", {}, 0},
      {"an empty identifier among others", {Setting{{"com.tesquali.effects", ""}, "s", "g"}},
       HMPhotoSettingsLookup::kNoiseReductionBit},
      {"\"Process\" is not \"process\"", {Setting{{"Process"}, "s", "g"}}, 0},
  };
  const char* const clients[] = {"BrowseDetailPreview", "Preflight"};
  for (const char* client : clients) {
    for (const Row& row : rows) {
      QVRef<QVPreviewSvcParams> params(new QVPreviewSvcParams());
      params->fPhotoSettings = row.settings;
      QVPreviewSvcInfo info;
      info.key = key;
      info.clientName = QString::fromLatin1(client);
      info.params = params.get();
      controller.previewReady(info);
      EXPECT_EQ(HMPhotoSettingsLookup::sharedInstance()->lookupPhotoSettings(key), row.bits)
          << client << ": " << row.what;
      // The grid's edit badges ask the controller, which answers from the lookup.
      EXPECT_EQ(controller.photoHasSettings(key), row.bits != 0) << client << ": " << row.what;
      EXPECT_EQ(controller.photoHasStelvoSettings(key), row.bits != 0) << client << ": " << row.what;
    }
  }
}

TEST_F(BrowsePreviews, CatalogPreviewPriorityRule) {
  const QDateTime now = QDateTime::currentDateTime();
  struct Row {
    const char* what;
    QDateTime capture;
    int visible;
    int hidden;
  } rows[] = {
      {"exactly 14 days ago", now.addMSecs(-14 * kDayMs), 10, 0},
      {"one millisecond less", now.addMSecs(-14 * kDayMs + 1), 15, 5},
      {"13 days ago", now.addMSecs(-13 * kDayMs), 15, 5},
      {"in the future", now.addMSecs(3 * kDayMs), 15, 5},
      {"a year ago", now.addMSecs(-365 * kDayMs), 10, 0},
      {"no capture date", QDateTime(), 10, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(BRController::catalogPreviewPriority(true, row.capture, now), row.visible) << row.what;
    EXPECT_EQ(BRController::catalogPreviewPriority(false, row.capture, now), row.hidden) << row.what;
  }
}

// The same rule through the catalogue's photos: visible in the open grid or not, recent or not.
TEST_F(BrowsePreviews, CatalogPreviewPriorityOfCataloguedPhotos) {
  const QVExploreKey recent = keyOf(jpeg(1));
  const QVExploreKey old = keyOf(jpeg(2));
  const QVExploreKey none = keyOf(jpeg(4));
  const QVExploreKey hidden = keyOf(fRoot + "/sub/s1.jpg");
  const QDateTime now = QDateTime::currentDateTime();
  SetCapture(recent, now.addMSecs(-13 * kDayMs));
  SetCapture(old, now.addMSecs(-15 * kDayMs));
  SetCapture(none, QDateTime());
  SetCapture(hidden, now.addMSecs(-13 * kDayMs));
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  ASSERT_TRUE(browse.FirstScreen());
  ASSERT_TRUE(controller.gridController()->isKeyVisible(recent));
  ASSERT_TRUE(controller.gridController()->isKeyVisible(old));
  ASSERT_TRUE(controller.gridController()->isKeyVisible(none));
  EXPECT_EQ(controller.getCatalogPreviewPriority(recent), 15);
  EXPECT_EQ(controller.getCatalogPreviewPriority(old), 10);
  EXPECT_EQ(controller.getCatalogPreviewPriority(none), 10);
  EXPECT_EQ(controller.getCatalogPreviewPriority(hidden), 5) << "a photo of another folder, captured recently";
}

// The caches a job may use: the watched-content cache first for a catalogued photo, then the
// fast-browse cache; the import browser's jobs only read them.
TEST_F(BrowsePreviews, TheCachesAJobMayUse) {
  BRController controller(nullptr);
  const QVExploreKey key = keyOf(jpeg(5));
  struct Row {
    const char* client;
    bool writeBack;
  } rows[] = {{"BrowseGridView.queuePreviewImpl", true}, {"Preflight", true}, {"BRImportVolumeController", false}};
  for (const Row& row : rows) {
    QVImageCacheCollection* collection = nullptr;
    bool writeBack = false;
    ASSERT_TRUE(controller.createCacheCollection(key, QString::fromLatin1(row.client), collection, writeBack))
        << row.client;
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(writeBack, row.writeBack) << row.client;
    ASSERT_EQ(collection->count(), 2);
    EXPECT_EQ(collection->cacheAt(0), controller.watchedCache());
    EXPECT_EQ(collection->cacheAt(1), controller.browseCache());
    EXPECT_EQ(collection->kindMask(), 8 | 4);
    collection->Release();
  }
  // With the fast-browse cache off the watched-content cache alone.
  controller.setDiskCacheEnabled(false);
  QVImageCacheCollection* collection = controller.createCacheCollectionForPhoto(key, nullptr);
  ASSERT_NE(collection, nullptr);
  EXPECT_EQ(collection->count(), 1);
  EXPECT_EQ(collection->cacheAt(0), controller.watchedCache());
  collection->Release();
}

// The photo builder's caches are the browse module's: none while the module has no controller.
TEST_F(BrowsePreviews, ThePhotoBuildersCachesAreTheBrowseModules) {
  const QVExploreKey key = keyOf(jpeg(5));
  BRPlugin browse;
  BRPlugin::sTestInstance = &browse;
  HMPhotoBuilder builder;
  QVImageCacheCollection* collection = nullptr;
  EXPECT_EQ(builder.createCacheCollectionForPhoto(key, collection), 1003);
  EXPECT_EQ(collection, nullptr);
  BRController controller(nullptr);
  browse.testController = &controller;
  EXPECT_EQ(builder.createCacheCollectionForPhoto(key, collection), 0);
  BRPlugin::sTestInstance = nullptr;
  ASSERT_NE(collection, nullptr);
  ASSERT_EQ(collection->count(), 2);
  EXPECT_EQ(collection->cacheAt(0), controller.watchedCache());
  EXPECT_EQ(collection->cacheAt(1), controller.browseCache());
  collection->Release();
}

// getCachedImage: the fast-browse picture only when it is of the kind asked for (else the
// watched-content cache's); a fast-browse read error is returned without asking the other.
TEST_F(BrowsePreviews, CachedImagesForOthers) {
  BRController controller(nullptr);
  const QVExploreKey key = keyOf(jpeg(6));
  const QString diskKey = QVPreviewSvcParams::makeDiskCachePKFromExploreKey(key);
  controller.browseCache()->write(diskKey, 8, Picture(160, 120), QString());
  controller.watchedCache()->write(diskKey, 4, Picture(400, 300), QString());
  controller.browseCache()->sync();
  controller.watchedCache()->sync();
  struct Row {
    const char* what;
    int32_t kinds;
    int32_t wanted;
    int failedReads;
    int rc;
    QSize size;
  } rows[] = {
      {"the thumbnail from fast browse", 8 | 4, 8, 0, 0, QSize(160, 120)},
      {"fast browse has only another kind: watched content answers", 8 | 4, 4, 0, 0, QSize(400, 300)},
      {"a fast-browse read error is returned", 8 | 4, 4, 1, 1003, QSize()},
      {"neither holds the kind", 2, 2, 0, 0, QSize()},
  };
  for (const Row& row : rows) {
    QVImageCache::failReadsForTesting(row.failedReads);
    QImage image = Picture(1, 1);
    EXPECT_EQ(controller.getCachedImage(key, row.kinds, row.wanted, QString(), image), row.rc) << row.what;
    EXPECT_EQ(image.isNull() ? QSize() : image.size(), row.size) << row.what;
  }
  QVImageCache::failReadsForTesting(0);
  QImage image = Picture(1, 1);
  EXPECT_EQ(controller.getCachedImage(QVExploreKey(), 8, 8, QString(), image), 1005);
  EXPECT_TRUE(image.isNull());
  // Without the fast-browse cache the watched-content cache answers alone.
  controller.setDiskCacheEnabled(false);
  EXPECT_EQ(controller.getCachedImage(key, 8 | 4, 4, QString(), image), 0);
  EXPECT_EQ(image.size(), QSize(400, 300));
}

// Invalidation: with diskToo the entries leave both caches; the service's entry is invalidated
// with serviceToo; without the catalogue nothing happens (1063).
TEST_F(BrowsePreviews, InvalidatingAPhotosPreviews) {
  BRController controller(nullptr);
  const QVExploreKey key = keyOf(jpeg(7));
  const QString diskKey = QVPreviewSvcParams::makeDiskCachePKFromExploreKey(key);
  for (QVImageCache* cache : {controller.browseCache(), controller.watchedCache()}) {
    cache->write(diskKey, 8, Picture(160, 120), QString());
    cache->sync();
  }
  EXPECT_EQ(controller.invalidatePreview2(key, true, true, true), 0);
  EXPECT_FALSE(controller.browseCache()->entryExists(diskKey, 8));
  EXPECT_FALSE(controller.watchedCache()->entryExists(diskKey, 8));
  EXPECT_TRUE(QVPreviewSvc::sharedInstance()->invalidatedKeys().contains(key));
  QString guid;
  ASSERT_EQ(QVExploreService::sharedInstance()->guidForKey(key, &guid), 0);
  EXPECT_EQ(controller.invalidatePreview(guid, true, false), 0);
}

// A photo that failed before is queued to be processed again only once its file changed since
// it was last processed; one that never failed is not.
TEST_F(BrowsePreviews, InvalidatingQueuesAFailedPhotoWhoseFileChanged) {
  BRController controller(nullptr);
  struct Row {
    const char* what;
    int file;
    int corrupt;
    bool sameAsFile;
    bool queued;
  } rows[] = {
      {"errors while processing, the file unchanged since", 8, 3, true, false},
      {"errors while processing, the file changed since", 9, 3, false, true},
      {"corrupt, the file changed since", 10, 1, false, true},
      {"never failed, the file changed since", 11, 0, false, false},
  };
  for (const Row& row : rows) {
    const QVExploreKey key = keyOf(jpeg(row.file));
    SetProcessing(key, row.corrupt, 0, row.sameAsFile);
    EXPECT_EQ(controller.invalidatePreview2(key, false, true, false), 0) << row.what;
    EXPECT_EQ(controller.computeQueue()->pending().contains(Guid(key)), row.queued) << row.what;
  }
}

// Of three photos only the second had errors: only it is written back, cleared.
TEST_F(BrowsePreviews, ResettingProcessingErrorsWritesBackOnlyThePhotosWithErrors) {
  BRController controller(nullptr);
  const QVExploreKey keys[] = {keyOf(jpeg(1)), keyOf(jpeg(2)), keyOf(jpeg(3))};
  SetProcessing(keys[1], 3, 2, true);
  QList<int64_t> before;
  QStringList guids;
  for (const QVExploreKey& key : keys) {
    QVRef<QVExplorePhoto> photo(Photo(key));
    before << photo->revision();
    guids << Guid(key);
  }
  guids.insert(1, QStringLiteral("00000000-0000-0000-0000-000000000000"));  // names no photo: skipped
  EXPECT_EQ(controller.resetProcessingErrors(guids), 0);
  for (int i = 0; i < 3; ++i) {
    QVRef<QVExplorePhoto> photo(Photo(keys[i]));
    EXPECT_EQ(photo->revision(), before[i] + (i == 1 ? 1 : 0)) << i;
    EXPECT_EQ(photo->processingErrors(), 0) << i;
    EXPECT_EQ(photo->corruptState(), 0) << i;
  }
}

// The service's workers ask the controller for their caches while the fast-browse cache is
// turned off and on and the controller goes: once it is gone none asks it any more (the
// sanitizers see a call into a controller already destroyed).
TEST_F(BrowsePreviews, WorkersAskingForCachesWhileTheControllerGoes) {
  // The count outlives the test body: a worker may still be running its copy of the hook when the
  // hook is taken away.
  auto counted = std::make_shared<std::atomic<int>>(0);
  std::atomic<int>& decodes = *counted;
  QVPreviewSvc::setDecoderHookForTesting([counted](const QVPreviewSvcParams&) {
    counted->fetch_add(1);
    return 0;
  });
  for (int round = 0; round < 4; ++round) {
    QVPreviewSvc::sharedInstance()->emptyMemoryCache({});
    auto browse = std::make_unique<Browse>();
    ASSERT_EQ(browse->controller->openPath(QVQtPath(fRoot, true)), 0);
    const int before = decodes.load();
    ASSERT_TRUE(WaitFor(
        [&] {
          browse->view.viewport()->repaint();
          return decodes.load() > before || round > 0;
        },
        20000));
    for (int i = 0; i < 5; ++i) {
      browse->controller->setDiskCacheEnabled(false);
      browse->controller->setDiskCacheEnabled(true);
    }
    browse.reset();
  }
  QVPreviewSvc::setDecoderHookForTesting(nullptr);
}

// A second visit of a folder, in a new run of the preview service: the visible cells come from
// "FastBrowse.db" (the watched-content entries removed first), the decoder never called for them.
TEST_F(BrowsePreviews, ASecondVisitIsServedFromTheFastBrowseCache) {
  QList<QVExploreKey> visible;
  QString fastDb;
  {
    DecoderHook hook;
    Browse browse;
    ASSERT_EQ(browse.controller->openPath(QVQtPath(fRoot, true)), 0);
    ASSERT_TRUE(browse.FirstScreen(&visible));
    for (const QVExploreKey& key : visible) EXPECT_TRUE(hook.decoded().contains(key)) << "decoded on the first visit";
    QVImageCache* fast = browse.controller->browseCache();
    fastDb = fast->databasePath();
    // A worker writes a picture to the disk cache after handing it to the grid: the last ones may
    // still be on their way when the first screen is complete.
    const auto allCached = [&] {
      fast->sync();
      for (const QVExploreKey& key : visible)
        if (!fast->entryExists(QVPreviewSvcParams::makeDiskCachePKFromExploreKey(key), 4)) return false;
      return true;
    };
    EXPECT_TRUE(WaitFor(allCached, 20000)) << "every visible cell in the fast-browse cache";
    EXPECT_GE(fast->info().entries, visible.size());
    QVImageCache* watched = browse.controller->watchedCache();
    for (const QVExploreKey& key : visible) watched->remove(QVPreviewSvcParams::makeDiskCachePKFromExploreKey(key));
  }
  EXPECT_TRUE(fastDb.endsWith("/DovraBrowseCache/FastBrowse.db")) << fastDb.toStdString();
  QVPreviewSvc::shutdown();
  StartPreviewService();
  DecoderHook hook;
  Browse browse;
  ASSERT_EQ(browse.controller->openPath(QVQtPath(fRoot, true)), 0);
  QList<QVExploreKey> again;
  ASSERT_TRUE(browse.FirstScreen(&again));
  EXPECT_EQ(again, visible);
  const QList<QVExploreKey> decoded = hook.decoded();
  for (const QVExploreKey& key : again) EXPECT_FALSE(decoded.contains(key)) << "decoded again on the second visit";
}

}  // namespace
