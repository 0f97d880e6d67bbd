// The grid model over the real catalogue and preview service: label texts per type, metadata
// requests, the type cache, badges, the thumbnail ladder (cache current, old or empty; file
// present or missing; photo or video; quick paints), the request size and state machine, the
// placeholders following the cell size, the bounded shutdown, and decodes off the main thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>

#include "BRGridControllerLatencyMonitor.h"
#include "BRModelAdapterPreviewThread.h"
#include "BRModelAdaptor.h"
#include "BrowseFixtures.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMPhotoSettingsLookup.h"
#include "HMSettings.h"
#include "QVImageCacheCollection.h"
#include "QVImageCacheMgr.h"
#include "QVImageCacheParams.h"
#include "QVNDService.h"
#include "QVStandInResults.h"
#include "QVExploreMediaItem.h"
#include "QVExplorePhoto.h"
#include "QVStorageVolumes.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserRenderContext.h"
#include "ZarvoBrowserSerialModel.h"

namespace {

class ModelAdaptor : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    browsetest::ServicesTest::SetUp();
    fAdaptor = std::make_unique<BRModelAdaptor>();
    fCache = new ZarvoBrowserCache();
    fAdaptor->setCache(fCache);
    fContext.cellSize = QSize(150, 100);
  }
  void TearDown() override {
    if (fAdaptor) fAdaptor->shutdown();
    fAdaptor.reset();
    if (fCache) fCache->Release();
    browsetest::ServicesTest::TearDown();
  }
  // Stores a metadata record (and a crop) on the photo.
  void SetMetadata(const QVExploreKey& key, const QJsonObject& record, QSize crop = QSize()) {
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(key, QVExploreService::kReadMetadata, &item), 0);
    ASSERT_NE(item, nullptr);
    auto* photo = static_cast<QVExplorePhoto*>(item);
    photo->setMetadata(record);
    if (crop.isValid()) photo->setPostCropSize(crop.width(), crop.height());
    EXPECT_EQ(QVExploreService::sharedInstance()->update(item, 0, "test"), 0);
    item->Release();
  }
  std::unique_ptr<BRModelAdaptor> fAdaptor;
  ZarvoBrowserCache* fCache = nullptr;
  ZarvoBrowserRenderContext fContext;
};

TEST_F(ModelAdaptor, LabelTextsPerType) {
  const QVExploreKey photo = keyOf(jpeg(1));
  SetMetadata(photo,
              {{"width", 4000}, {"height", 3000}, {"shutter", 0.004}, {"aperture", 5.6}, {"iso", 200},
               {"model", "Kamera X"}, {"lens", "50mm"}, {"title", "Bay"}, {"description", "Boats"},
               {"artists", QJsonArray{"Ann", "Bo"}}},
              QSize(3200, 2400));
  // The catalogue keeps no post-crop size yet: the crop read back decides what type 10 shows.
  QVExploreBaseItem* stored = nullptr;
  ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(photo, 0, &stored), 0);
  const bool cropKept = static_cast<QVExplorePhoto*>(stored)->postCropWidth() == 3200;
  stored->Release();
  const QVExploreKey eight = keyOf(jpeg(2));
  SetMetadata(eight, {{"shutter", 0.004}, {"aperture", 8.0}, {"iso", 200}});
  struct Row {
    QVExploreKey key;
    int type;
    QString text;
  };
  const Row rows[] = {
      {photo, 7, "TBD"},
      {photo, 8, "TBD"},
      {photo, 0, "TBD"},
      {photo, 25, "TBD"},
      {photo, 2, ""},
      {photo, 3, "p01.jpg"},
      {photo, 4, "p01"},
      {photo, 5, "jpg"},
      {photo, 6, "photos"},
      {photo, 10, cropKept ? "3200x2400" : "4000x3000"},
      {photo, 23, "4000x3000"},
      {photo, 15, "1/250 @ f/5.6"},
      {photo, 16, "1/250 @ 5.6 200"},
      {photo, 17, "200"},
      {photo, 18, "1/250"},
      {photo, 19, "f/5.6"},
      {photo, 20, "Kamera X"},
      {photo, 21, "50mm"},
      {photo, 22, "Bay"},
      {photo, 11, "Boats"},
      {photo, 14, "Ann, Bo"},
      {eight, 19, "f/8.0"},
      {eight, 16, "1/250 @ 8 200"},
      {fRootKey, 10, ""},
      {QVExploreKey(1, 987654), 3, ""},  // a key the catalogue cannot read
  };
  for (const Row& row : rows)
    EXPECT_EQ(fAdaptor->labelForItem(row.key, row.type), row.text) << "type " << row.type << " key " << row.key.show().toStdString();
  EXPECT_EQ(fAdaptor->labelForItem(photo, 1), fAdaptor->getObjectGuidByID(photo));
}

TEST_F(ModelAdaptor, PhotoWithoutRecordAsksForCataloguingOnce) {
  const QString bare = fRoot + "/bare.jpg";
  ASSERT_TRUE(QFile::copy(jpeg(3), bare));
  QVExploreService::sharedInstance()->addPhotoForTesting(QVQtPath(bare));
  const QVExploreKey key = keyOf(bare);
  for (int type : {11, 15, 17, 19, 23}) EXPECT_EQ(fAdaptor->labelForItem(key, type), "") << type;
  QVExploreMetadataProperties* record = nullptr;
  fAdaptor->getMetaData(key, record);
  EXPECT_EQ(record, nullptr);
  EXPECT_EQ(fAdaptor->metadataRequestCount(), 1);
  // A sync-service photo without a record starts none.
  fAdaptor->getMetaData(QVExploreKey(QVExploreKey::kOriginSync, QStringLiteral("remote-1")), record);
  EXPECT_EQ(fAdaptor->metadataRequestCount(), 1);
}

TEST_F(ModelAdaptor, TypesAreCachedPerKey) {
  const QVExploreKey key = keyOf(jpeg(4));
  EXPECT_EQ(fAdaptor->getTypeByID(key), kExploreItemPhoto);
  ASSERT_EQ(QVExploreService::sharedInstance()->remove(key, "test"), 0);
  EXPECT_EQ(fAdaptor->getTypeByID(key), kExploreItemPhoto);  // from the cache, not read again
  ExploreItemType type;
  fAdaptor->typeFromKey(key, type);
  EXPECT_EQ(type, kExploreItemNone);
  EXPECT_EQ(fAdaptor->getTypeByID(QVExploreKey()), 0);
  EXPECT_EQ(fAdaptor->getTypeByID(fRootKey), kExploreItemFolder);
}

TEST_F(ModelAdaptor, BadgesOfFolders) {
  EXPECT_EQ(fAdaptor->badgeForItem(fRootKey), BRModelAdaptor::kBadgeCatalogedFolder);
  EXPECT_EQ(fAdaptor->badgeForItem(keyOf(jpeg(1))), BRModelAdaptor::kBadgeNone);
  EXPECT_FALSE(fAdaptor->overlayForItem(fRootKey).isNull());
  // A volume's root shows the drive badge even when catalogued.
  const QString root = fRoot;
  QVStorageVolumes::setSource([root] { return QList<QVStorageVolume>{{"Disk", root, {}, {}, true}}; });
  EXPECT_EQ(fAdaptor->badgeForItem(fRootKey), BRModelAdaptor::kBadgeDrive);
  QVStorageVolumes::setSource(nullptr);
}

TEST_F(ModelAdaptor, ShutdownGivesUpOnAStuckColourTransform) {
  fAdaptor->addTransformInFlightForTesting(1);
  QElapsedTimer clock;
  clock.start();
  fAdaptor->shutdown();
  EXPECT_GE(clock.elapsed(), 2900);
  EXPECT_LT(clock.elapsed(), 6000);
  EXPECT_TRUE(fAdaptor->previewThread()->isFinished());
}

enum class CacheHas { Nothing, Current, Old };

struct LadderCase {
  const char* name;
  CacheHas cache;
  bool fileMissing;
  bool quick;
  BRModelAdaptor::PictureKind kind;  // for non-quick paints
  bool drawFailure;
  bool jobQueued;
};

TEST_F(ModelAdaptor, ThumbnailLadder) {
  using K = BRModelAdaptor;
  const LadderCase cases[] = {
      {"nothing cached", CacheHas::Nothing, false, false, K::kPictureNone, true, true},
      {"current picture", CacheHas::Current, false, false, K::kPictureCached, false, false},
      {"picture of an older serial", CacheHas::Old, false, false, K::kPictureCached, true, true},
      {"file missing", CacheHas::Current, true, false, K::kPictureUnavailable, true, false},
      {"quick paint", CacheHas::Current, false, true, K::kPictureNone, false, true},
  };
  int n = 0;
  for (const LadderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = jpeg(5 + n++);
    const QVExploreKey key = keyOf(file);
    const QString guid = fAdaptor->getObjectGuidByID(key);
    const QSize px = fContext.pixelSize();
    if (c.cache != CacheHas::Nothing) {
      QImage picture(px, QImage::Format_RGB32);
      picture.fill(Qt::green);
      const int photoSerial = c.cache == CacheHas::Old ? fAdaptor->makeSerial(guid) : fAdaptor->serial(guid);
      ASSERT_TRUE(fCache->storePicture(key, picture, px, c.cache == CacheHas::Old ? photoSerial - 1 : photoSerial,
                                       QString(), &fContext));
    }
    if (c.fileMissing) { ASSERT_TRUE(QFile::remove(file)); }
    fAdaptor->previewThread()->clear();
    const int64_t before = fAdaptor->previewThread()->jobsAcceptedForTesting();
    const QImage answer = fAdaptor->imageForItem(key, &fContext, fContext.cellSize, c.quick);
    if (!c.quick) {
      EXPECT_EQ(fAdaptor->lastPictureKindForTesting(), c.kind);
      std::map<QVExploreKey, unsigned long> failures;
      fAdaptor->getDrawFailures(failures);
      EXPECT_EQ(failures.count(key) == 1, c.drawFailure);
    } else {
      EXPECT_FALSE(answer.isNull());
      std::map<QVExploreKey, unsigned long> failures;
      fAdaptor->getDrawFailures(failures);
      EXPECT_EQ(failures.count(key), 0u) << "a quick paint records no failure";
    }
    const bool queued = fAdaptor->previewThread()->jobsAcceptedForTesting() > before;
    EXPECT_EQ(queued, c.jobQueued);
    if (c.kind == K::kPictureUnavailable) { EXPECT_EQ(answer.size(), fContext.cellSize); }
  }
}

TEST_F(ModelAdaptor, MissingVideoShowsTheVideoPicture) {
  const QString file = fRoot + "/clip.mp4";
  ASSERT_TRUE(QFile::copy(jpeg(1), file));
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(file), &key), 0);
  ASSERT_EQ(fAdaptor->getTypeByID(key), kExploreItemVideo) << "the catalogue takes the file as a video";
  ASSERT_TRUE(QFile::remove(file));
  fAdaptor->imageForItem(key, &fContext, fContext.cellSize, false);
  EXPECT_EQ(fAdaptor->lastPictureKindForTesting(), BRModelAdaptor::kPictureVideoUnavailable);
}

// The paints keep each cell's item: after a change batch that names the photo, the next paint
// reads it again (moved in the catalogue to a file that is not there → unavailable; removed →
// no picture, no job); a file deleted on disk, with no batch yet, is unavailable at once.
TEST_F(ModelAdaptor, KeptItemsFollowTheChangeBatches) {
  enum class Change { MovedToNothing, Removed, DeletedOnDisk };
  struct Case {
    const char* name;
    Change change;
    bool batch;
    bool picture;
    BRModelAdaptor::PictureKind kind;
  };
  const Case cases[] = {
      {"moved in the catalogue", Change::MovedToNothing, true, true, BRModelAdaptor::kPictureUnavailable},
      {"removed from the catalogue", Change::Removed, true, false, BRModelAdaptor::kPictureCached},
      {"deleted on disk", Change::DeletedOnDisk, false, true, BRModelAdaptor::kPictureUnavailable},
  };
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = jpeg(2 + n++);
    const QVExploreKey key = keyOf(file);
    const QSize px = fContext.pixelSize();
    QImage green(px, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(fCache->storePicture(key, green, px, fAdaptor->serial(fAdaptor->getObjectGuidByID(key)), QString(),
                                     &fContext));
    for (int paint = 0; paint < 2; ++paint) {
      EXPECT_FALSE(fAdaptor->imageForItem(key, &fContext, fContext.cellSize, false).isNull());
      EXPECT_EQ(fAdaptor->lastPictureKindForTesting(), BRModelAdaptor::kPictureCached);
    }
    const int dropped = fAdaptor->paintRecordsDroppedForTesting();
    switch (c.change) {
      case Change::MovedToNothing:
        ASSERT_EQ(catalogue->updatePath(key, QVQtPath(fRoot + "/nowhere.jpg"), "test"), 0);
        break;
      case Change::Removed:
        ASSERT_EQ(catalogue->remove(key, "test"), 0);
        break;
      case Change::DeletedOnDisk:
        ASSERT_TRUE(QFile::remove(file));
        break;
    }
    if (c.batch) {
      ASSERT_TRUE(browsetest::WaitFor([&] { return fAdaptor->paintRecordsDroppedForTesting() > dropped; }, 5000));
    }
    fAdaptor->previewThread()->clear();
    const int64_t jobs = fAdaptor->previewThread()->jobsAcceptedForTesting();
    const QImage answer = fAdaptor->imageForItem(key, &fContext, fContext.cellSize, false);
    EXPECT_EQ(!answer.isNull(), c.picture);
    EXPECT_EQ(fAdaptor->lastPictureKindForTesting(), c.kind);
    if (!c.picture) { EXPECT_EQ(fAdaptor->previewThread()->jobsAcceptedForTesting(), jobs); }
  }
}

// The cells' texts and metadata records come from the same kept item as their paints: after a
// change batch that names the photo they show the change (a record rewritten → the new title; the
// photo removed → no text, no record), never what was kept before it.
TEST_F(ModelAdaptor, CellTextsAndRecordsFollowTheChangeBatches) {
  enum class Change { RecordRewritten, Removed };
  struct Case {
    const char* name;
    Change change;
    QString title;
    bool record;
  };
  const Case cases[] = {
      {"record rewritten", Change::RecordRewritten, "Harbour", true},
      {"removed from the catalogue", Change::Removed, "", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QVExploreKey key = keyOf(jpeg(6 + n++));
    SetMetadata(key, {{"title", "Bay"}});
    for (int read = 0; read < 2; ++read) {
      EXPECT_EQ(fAdaptor->labelForItem(key, 22), "Bay");
      QVExploreMetadataProperties* record = nullptr;
      EXPECT_EQ(fAdaptor->getMetaData(key, record), 0);
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->title(), "Bay");
      record->Release();
    }
    const int dropped = fAdaptor->paintRecordsDroppedForTesting();
    if (c.change == Change::RecordRewritten) SetMetadata(key, {{"title", "Harbour"}});
    else ASSERT_EQ(QVExploreService::sharedInstance()->remove(key, "test"), 0);
    ASSERT_TRUE(browsetest::WaitFor([&] { return fAdaptor->paintRecordsDroppedForTesting() > dropped; }, 5000));
    EXPECT_EQ(fAdaptor->labelForItem(key, 22), c.title);
    QVExploreMetadataProperties* record = nullptr;
    fAdaptor->getMetaData(key, record);
    EXPECT_EQ(record != nullptr, c.record);
    if (record) {
      EXPECT_EQ(record->title(), c.title);
      record->Release();
    }
  }
}

TEST_F(ModelAdaptor, PlaceholdersFollowTheCellSize) {
  EXPECT_EQ(fAdaptor->getPhotoUnavailableImage(QSize(150, 100)).size(), QSize(150, 100));
  EXPECT_EQ(fAdaptor->getPhotoUnavailableImage(QSize(300, 200)).size(), QSize(300, 200));
  EXPECT_EQ(fAdaptor->getVideoUnavailableImage(QSize(150, 100)).size(), QSize(150, 100));
  EXPECT_EQ(fAdaptor->getVideoUnavailableImage(QSize(300, 200)).size(), QSize(300, 200));
  // The folder picture is scaled once per cell size, its aspect kept.
  fAdaptor->imageForItem(fRootKey, &fContext, QSize(150, 100), false);
  const QImage small = fAdaptor->imageForItem(fRootKey, &fContext, QSize(150, 100), false);
  const QImage large = fAdaptor->imageForItem(fRootKey, &fContext, QSize(300, 200), false);
  EXPECT_LE(small.width(), 150);
  EXPECT_GT(large.width(), small.width());
}

TEST_F(ModelAdaptor, ContextSizesAndDrawFailures) {
  ZarvoBrowserRenderContext other;
  EXPECT_FALSE(fAdaptor->setContextCacheEntry(&fContext, QSize(150, 100), "a", false));
  EXPECT_TRUE(fAdaptor->setContextCacheEntry(&fContext, QSize(300, 200), "a", false));
  EXPECT_FALSE(fAdaptor->setContextCacheEntry(&fContext, QSize(64, 64), "a", true));
  EXPECT_FALSE(fAdaptor->setContextCacheEntry(&other, QSize(10, 10), "b", false));
  QSize size;
  ASSERT_TRUE(fAdaptor->getExactPreviewSize(&fContext, false, size));
  EXPECT_EQ(size, QSize(300, 200));
  EXPECT_EQ(fAdaptor->exactPreviewSizeContexts(), (std::vector<ZarvoBrowserRenderContext*>{&fContext, &fContext, &other}));
  EXPECT_TRUE(fAdaptor->removeExactPreviewSize({&fContext}));
  EXPECT_FALSE(fAdaptor->getExactPreviewSize(&fContext, true, size));
  const QVExploreKey key(1, 42);
  EXPECT_FALSE(fAdaptor->hitDrawFailureThreshold(key, 0.0));
  fAdaptor->setDrawFailure(key, true);
  EXPECT_FALSE(fAdaptor->hitDrawFailureThreshold(key, 1000.0));
  fAdaptor->deactivate();
  std::map<QVExploreKey, unsigned long> failures;
  fAdaptor->getDrawFailures(failures);
  EXPECT_TRUE(failures.empty());
}

TEST_F(ModelAdaptor, RequestSizeAndStateMachine) {
  struct SizeRow {
    QSize max, filmstrip, expected;
  };
  const SizeRow sizes[] = {{{1024, 1024}, {1600, 1200}, {1600, 1200}},
                           {{1024, 1024}, {1600, 900}, {1024, 1024}},
                           {{1024, 1024}, {0, 0}, {1024, 1024}}};
  for (const SizeRow& r : sizes) {
    fAdaptor->setMaxPreviewSizeForTesting(r.max);
    fAdaptor->setFilmstripPreviewSize(r.filmstrip);
    EXPECT_EQ(fAdaptor->requestSize(), r.expected);
  }
  struct ModeRow {
    bool visible;
    int mode;
    const char* text;
  };
  const ModeRow modes[] = {{false, 1, "accurate"}, {true, 1, "fast"}, {true, 2, "accurate"}, {true, 3, ""}};
  HMSettings* settings = HMSettings::sharedInstance();
  ASSERT_NE(settings, nullptr);
  for (const ModeRow& r : modes) {
    settings->setBrowsePreviewModeVisible(r.visible);
    settings->setBrowsePreviewMode(r.mode);
    EXPECT_EQ(fAdaptor->getPreviewModeString(), QString::fromLatin1(r.text)) << r.visible << " " << r.mode;
  }
  settings->setBrowsePreviewModeVisible(true);
  settings->setBrowsePreviewMode(2);
}

// What a job asks the service for: the request size from the largest preview and the filmstrip's
// cell, the state machine from the mode settings unless the photo carries current settings
// (then always accurate, named by the settings' uuid and recorded in the settings lookup), and
// the resize settings with every request.
TEST_F(ModelAdaptor, RequestSizeAndMachinePerSettings) {
  // The edition names the key a photo's current settings are stored under.
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  ASSERT_FALSE(HMConstants::currentNDESettingsKey().isEmpty());
  struct Asked {
    QSize size;
    QString machine, uuid;
    QList<QStringList> settingIds;
  };
  std::mutex lock;
  std::map<QVExploreKey, Asked> asked;
  const browsetest::DecoderHookReset hookReset;
  QVPreviewSvc::setDecoderHookForTesting([&](const QVPreviewSvcParams& params) {
    std::lock_guard<std::mutex> hold(lock);
    Asked a{params.fSize, params.fStateMachine, params.fSettingsUuid, {}};
    for (const auto& setting : params.photoSettings()) a.settingIds.append(setting.pluginIds);
    asked[params.fKey] = a;
    return 0;
  });
  struct Row {
    const char* name;
    QSize filmstrip;
    bool visible;
    int mode;
    bool showsSettings;  // the render context asks for photo settings
    const char* current;  // the photo's current settings ("" none)
    const char* resize;   // its resize settings ("" none)
    QSize size;
    const char* machine;
    bool named;  // the request carries the current settings' uuid
    int records;
  };
  const Row rows[] = {
      {"fast, filmstrip larger", {1600, 1200}, true, 1, true, "", "", {1600, 1200}, "fast", false, 0},
      {"settings force accurate", {1600, 900}, true, 1, true, "stack A", "", {1024, 1024}, "accurate", true, 1},
      {"not visible: accurate", {0, 0}, false, 1, true, "", "", {1024, 1024}, "accurate", false, 0},
      {"mode 2: accurate", {0, 0}, true, 2, true, "", "", {1024, 1024}, "accurate", false, 0},
      {"resize settings only", {0, 0}, true, 1, true, "", "resize 50%", {1024, 1024}, "fast", false, 1},
      {"settings and resize", {0, 0}, true, 1, true, "stack B", "resize 25%", {1024, 1024}, "accurate", true, 2},
      {"context without settings", {0, 0}, true, 1, false, "stack C", "", {1024, 1024}, "fast", false, 0},
  };
  HMSettings* settings = HMSettings::sharedInstance();
  ASSERT_NE(settings, nullptr);
  // Every settings record holds noise reduction: a registered photo answers that bit.
  QVStandInResults::force("QVNDService::stackSettingsToBitfield", int(HMPhotoSettingsLookup::kNoiseReductionBit));
  fAdaptor->setMaxPreviewSizeForTesting({1024, 1024});
  int n = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const QVExploreKey key = keyOf(jpeg(1 + n++));
    const QString guid = fAdaptor->getObjectGuidByID(key);
    ASSERT_FALSE(guid.isEmpty());
    if (*r.current)
      QVNDService::storeSettingForTesting(guid, HMConstants::currentNDESettingsKey(), r.current, {});
    if (*r.resize) QVNDService::storeSettingForTesting(guid, HMConstants::kQVKTZPluginIDResize, r.resize, {});
    settings->setBrowsePreviewModeVisible(r.visible);
    settings->setBrowsePreviewMode(r.mode);
    fAdaptor->setFilmstripPreviewSize(r.filmstrip);
    ZarvoBrowserRenderContext context;
    context.cellSize = QSize(150, 100);
    context.wantsPhotoSettings = r.showsSettings;
    ASSERT_EQ(fAdaptor->queuePreviewImpl(key, context.cellSize, {}, &context, false, QString(), false), 0);
    ASSERT_TRUE(browsetest::WaitFor(
        [&] {
          std::lock_guard<std::mutex> hold(lock);
          return asked.count(key) > 0;
        },
        30000));
    std::lock_guard<std::mutex> hold(lock);
    const Asked& a = asked[key];
    EXPECT_EQ(a.size, r.size);
    EXPECT_EQ(a.machine, QString::fromLatin1(r.machine));
    EXPECT_EQ(!a.uuid.isEmpty(), r.named);
    ASSERT_EQ(a.settingIds.size(), r.records);
    // The resize record names its module, so it is never taken for the photo's own settings.
    if (*r.resize) { EXPECT_EQ(a.settingIds.last(), QStringList{HMConstants::kQVKTZPluginIDResize}); }
    if (r.named) {
      EXPECT_TRUE(a.settingIds.first().isEmpty());
      // The same settings are always named alike: the ladder finds the picture they made.
      EXPECT_EQ(a.uuid, BRModelAdaptor::photoSettingsUuid(guid));
      EXPECT_EQ(HMPhotoSettingsLookup::sharedInstance()->lookupPhotoSettings(key), HMPhotoSettingsLookup::kNoiseReductionBit);
    }
  }
  // Different settings are named differently.
  EXPECT_NE(asked[keyOf(jpeg(2))].uuid, asked[keyOf(jpeg(6))].uuid);
  QVNDService::clearStoredSettingsForTesting();
  QVStandInResults::force("QVNDService::stackSettingsToBitfield", 0);
  HMPhotoSettingsLookup::sharedInstance()->clear();
  settings->setBrowsePreviewModeVisible(true);
  settings->setBrowsePreviewMode(2);
  fAdaptor->setFilmstripPreviewSize({0, 0});
}

// A job's request carries the disk caches made for the photo from the item the job has read:
// the service need not look the photo up in the catalogue again before its decode.
TEST_F(ModelAdaptor, ARequestCarriesThePhotosDiskCachesMadeFromItsItem) {
  QVImageCacheParams fast(fRoot + "/caches/FastBrowse", fRoot + "/caches/FastBrowse.db");
  ASSERT_TRUE(QDir().mkpath(fast.fFolder));
  fast.setKindSize(4, QSize(1024, 768));
  QVRef<QVImageCacheCollection> made(
      QVImageCacheCollection::createFastCacheCollection(&fast, QVImageCacheCollection::kCollectionKindFastStandalone));
  ASSERT_NE(made.get(), nullptr);
  std::mutex lock;
  std::map<QVExploreKey, QVImageCacheCollection*> carried;
  std::vector<std::pair<QVExploreKey, QString>> askedFor;  // the key and the item's guid
  const browsetest::DecoderHookReset hookReset;
  QVPreviewSvc::setDecoderHookForTesting([&](const QVPreviewSvcParams& params) {
    std::lock_guard<std::mutex> hold(lock);
    carried[params.fKey] = params.cacheCollection();
    return 0;
  });
  fAdaptor->setCacheCollectionMaker([&](const QVExploreKey& key, QVExploreBaseItem* item) -> QVImageCacheCollection* {
    std::lock_guard<std::mutex> hold(lock);
    askedFor.emplace_back(key, item ? item->guid() : QString());
    made->AddRef();
    return made.get();
  });
  const QVExploreKey key = keyOf(jpeg(3));
  ASSERT_EQ(fAdaptor->queuePreviewImpl(key, fContext.cellSize, {}, &fContext, false, QString(), false), 0);
  ASSERT_TRUE(browsetest::WaitFor(
      [&] {
        std::lock_guard<std::mutex> hold(lock);
        return carried.count(key) > 0;
      },
      30000));
  fAdaptor->setCacheCollectionMaker(nullptr);
  std::lock_guard<std::mutex> hold(lock);
  EXPECT_EQ(carried[key], made.get());
  ASSERT_EQ(askedFor.size(), 1u);
  EXPECT_EQ(askedFor[0].first, key);
  EXPECT_EQ(askedFor[0].second, fAdaptor->getObjectGuidByID(key));
  carried.clear();
  made = QVRef<QVImageCacheCollection>();
  QVImageCacheMgr::sharedInstance()->closeAll();
}

// A layered PSD is a photo cell like any other: the service renders its composite (its
// proportions kept) and the cell reaches a current picture.
TEST_F(ModelAdaptor, LayeredPsdGetsItsThumbnail) {
  const QVExploreKey key = keyOf(fRoot + "/raw/layers.psd");
  ASSERT_TRUE(key.isValid());
  EXPECT_FALSE(fAdaptor->isContainer(key));
  fAdaptor->imageForItem(key, &fContext, fContext.cellSize, false);
  EXPECT_EQ(fAdaptor->lastPictureKindForTesting(), BRModelAdaptor::kPictureNone) << "nothing made yet";
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  ASSERT_NE(service, nullptr);
  QImage picture;
  ASSERT_TRUE(browsetest::WaitFor(
      [&] {
        QVRef<QVPreviewSvcEntry> entry(service->checkCacheCopy(key));
        int32_t made = -1;
        return entry && entry->getPreviewCopy(picture, QString(), QString(), made);
      },
      60000));
  EXPECT_NEAR(double(picture.width()) / picture.height(), 101.0 / 55.0, 0.05);
  // The next paint sends the service's picture to the cache; the one after finds it there.
  ASSERT_TRUE(browsetest::WaitFor(
      [&] {
        fAdaptor->imageForItem(key, &fContext, fContext.cellSize, false);
        return fAdaptor->lastPictureKindForTesting() == BRModelAdaptor::kPictureCached;
      },
      60000));
  std::map<QVExploreKey, unsigned long> failures;
  fAdaptor->getDrawFailures(failures);
  EXPECT_EQ(failures.count(key), 0u);
}

// A preview the service holds goes to the thumbnail cache at the job context's exact cell size
// only when it is current: made for serial 7 with the photo at 7 it is resized; made for 6 with
// the photo at 7 it is not (the photo is rendered again instead).
TEST_F(ModelAdaptor, ServicePreviewOfTheCurrentSerialIsResizedAnOlderOneIsNot) {
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  ASSERT_NE(service, nullptr);
  struct Row {
    const char* name;
    int madeFor, photoAt;
    bool resized;
  };
  const Row rows[] = {{"7 against 7", 7, 7, true}, {"6 against 7", 6, 7, false}};
  const QSize exact(150, 100);
  fAdaptor->setCatalogClientId(9);
  int n = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const QVExploreKey key = keyOf(jpeg(9 + n++));
    const QString guid = fAdaptor->getObjectGuidByID(key);
    ZarvoBrowserRenderContext context;
    context.cellSize = exact;
    fAdaptor->setContextCacheEntry(&context, exact, QString(), false);
    // Serials only grow: the photo is brought to the row's serials by new ones.
    while (fAdaptor->serial(guid) < r.madeFor) fAdaptor->makeSerial(guid);
    const int madeFor = fAdaptor->serial(guid);
    // The first request's render may end before that request looks at the service's cache, and
    // then queue a resize of its own: held, and dropped below, so only the second one's is seen.
    fCache->setQueueHeld(true);
    ASSERT_EQ(fAdaptor->queuePreviewImpl(key, exact, {}, &context, false, QString(), false), 0);
    ASSERT_TRUE(browsetest::WaitFor(
        [&] {
          QVRef<QVPreviewSvcEntry> entry(service->checkCacheCopy(key));
          QImage image;
          int32_t made = -1;
          return entry && entry->getPreviewCopy(image, QString(), QString(), made) && made >= madeFor &&
                 service->getJobCountForKey(key) == 0;
        },
        30000));
    fCache->clearQueue(true);
    // No render starts from here until the cache is looked at: a fresh render of the current
    // serial (after the bump below, or queued by the request below) would rightly be resized.
    service->pauseFSM();
    while (fAdaptor->serial(guid) - madeFor < r.photoAt - r.madeFor) fAdaptor->makeSerial(guid);
    ASSERT_EQ(fAdaptor->queuePreviewImpl(key, exact, {}, &context, false, QString(), false), 0);
    EXPECT_EQ(fCache->waiting(key, exact, madeFor, &context), r.resized);
    EXPECT_EQ(fCache->waiting(key, exact, 0, &context), r.resized) << "no resize of any serial";
    service->resumeFSM();
    QVRef<QVPreviewSvcEntry> entry(service->checkCacheCopy(key));
    ASSERT_TRUE(entry);
    const std::vector<int32_t> clients = entry->clients();
    EXPECT_NE(std::find(clients.begin(), clients.end(), 9), clients.end()) << "the catalogue's client is added";
    fCache->clearQueue(true);
    fCache->setQueueHeld(false);
  }
}

// The adaptor's requests follow the photo's state-machine memento: a finished run with a current
// picture is not rendered again; a finished run older than the photo's serial, or one that left
// no picture, is reset while its new request still waits, and runs again.
TEST_F(ModelAdaptor, RequestsFollowThePhotosStateMachineMemento) {
  std::atomic<int> renders{0};
  std::atomic<int> failWith{0};
  const browsetest::DecoderHookReset hookReset;
  QVPreviewSvc::setDecoderHookForTesting([&](const QVPreviewSvcParams&) {
    renders.fetch_add(1);
    return failWith.load();
  });
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  ASSERT_NE(service, nullptr);
  struct Case {
    const char* name;
    bool failFirst;  // the first run leaves no picture
    bool newSerial;  // the photo changes before the second request
    bool rendersAgain;
  };
  const Case cases[] = {
      {"current picture", false, false, false},
      {"the photo changed", false, true, true},
      {"the run left no picture", true, false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QVExploreKey key = keyOf(jpeg(1 + n++));
    auto waitIdle = [&] {
      for (int i = 0; i < 18000 && (service->getJobCountForKey(key) > 0 || service->queuedJobCount() > 0); ++i)
        QThread::msleep(10);
    };
    failWith.store(c.failFirst ? 1003 : 0);
    ASSERT_EQ(fAdaptor->queuePreviewImpl(key, fContext.cellSize, {}, &fContext, false, QString(), false), 0);
    waitIdle();
    QVRef<QVPreviewSvcEntry> entry(service->checkCacheCopy(key));
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->getFSMMementos().size(), 1u);
    QVPreviewSvcFSMMemento* memento = entry->getFSMMementos()[0];
    ASSERT_TRUE(memento->finalState());
    EXPECT_EQ(entry->empty(), c.failFirst);

    failWith.store(0);
    if (c.newSerial) fAdaptor->makeSerial(fAdaptor->getObjectGuidByID(key));
    const int before = renders.load();
    service->pause();  // the new request waits in the queue: not started
    ASSERT_EQ(fAdaptor->queuePreviewImpl(key, fContext.cellSize, {}, &fContext, false, QString(), false), 0);
    EXPECT_EQ(memento->finalState(), !c.rendersAgain);
    service->resume();
    waitIdle();
    EXPECT_EQ(renders.load(), before + (c.rendersAgain ? 1 : 0));
    EXPECT_TRUE(memento->finalState());
    EXPECT_FALSE(entry->empty());
  }
}

TEST_F(ModelAdaptor, PaintedCellsCloseTheirLatencyRecords) {
  BRGridControllerLatencyMonitor monitor;
  fAdaptor->setLatencyMonitor(&monitor);
  const QVExploreKey key = keyOf(jpeg(10));
  monitor.startTimer(key);
  fAdaptor->imageForItem(key, &fContext, fContext.cellSize, false);  // nothing yet: first paint
  QImage picture(fContext.pixelSize(), QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(fCache->storePicture(key, picture, fContext.pixelSize(), 0, QString(), &fContext));
  fAdaptor->imageForItem(key, &fContext, fContext.cellSize, false);
  const QList<BRGridControllerLatencyMonitor::_Entry> done = monitor.finishedForTesting();
  ASSERT_EQ(done.size(), 1);
  EXPECT_GT(done.first().firstPaint, 0);
  fAdaptor->setLatencyMonitor(nullptr);
}

TEST_F(ModelAdaptor, DecodesOfTheFirstScreenRunOffTheMainThread) {
  std::mutex lock;
  std::set<Qt::HANDLE> threads;
  const browsetest::DecoderHookReset hookReset;
  QVPreviewSvc::setDecoderHookForTesting([&](const QVPreviewSvcParams&) {
    std::lock_guard<std::mutex> hold(lock);
    threads.insert(QThread::currentThreadId());
    return 0;
  });
  QList<QVExploreKey> keys;
  for (int i = 1; i <= browsetest::Fixtures::kJpegs; ++i) keys << keyOf(jpeg(i));
  for (const QVExploreKey& key : keys) fAdaptor->imageForItem(key, &fContext, fContext.cellSize, false);
  // Every photo reaches a picture in the cache through the service and the cache's resize.
  QElapsedTimer clock;
  clock.start();
  fCache->setCallback([&](const QVExploreKey&, int, const QString&, void*) {});
  int pictures = 0;
  while (clock.elapsed() < 120000) {
    pictures = 0;
    for (const QVExploreKey& key : keys) {
      int seen = -1;
      bool stale = false;
      if (!fCache->get(key, fContext.pixelSize(), &fContext, seen, stale).isNull()) ++pictures;
      else fAdaptor->imageForItem(key, &fContext, fContext.cellSize, false);
    }
    if (pictures == keys.size()) break;
    QThread::msleep(50);
  }
  fCache->setCallback(nullptr);
  EXPECT_EQ(pictures, keys.size());
  std::lock_guard<std::mutex> hold(lock);
  EXPECT_FALSE(threads.empty());
  EXPECT_EQ(threads.count(QThread::currentThreadId()), 0u);
}

}  // namespace
