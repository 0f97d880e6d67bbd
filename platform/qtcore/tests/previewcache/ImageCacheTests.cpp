// The preview disk caches: trimming past the limit to 90 % (oldest read first), a full disk
// reported once with nothing half-written left, a damaged database set aside, a BLOB whose
// stored length lies dropped, and the modes of what the cache makes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <thread>

#include <condition_variable>
#include <mutex>
#include "QVExploreService.h"

#include "QVImageCache.h"
#include "QVImageCacheCollection.h"
#include "QVImageCacheMgr.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcParams.h"
#include "QVStandInResults.h"

namespace {

// A picture of noise, so its JPEG does not shrink to nothing.
QImage Noise(int w, int h, int seed) {
  QImage picture(w, h, QImage::Format_RGB888);
  uint32_t state = uint32_t(seed) * 2654435761u + 1;
  for (int y = 0; y < h; ++y) {
    uchar* row = picture.scanLine(y);
    for (int x = 0; x < w * 3; ++x) {
      state = state * 1664525u + 1013904223u;
      row[x] = uchar(state >> 24);
    }
  }
  return picture;
}

class ImageCacheTest : public ::testing::Test {
 protected:
  QVImageCache* open(int64_t limit = 0, const QString& name = "cache") {
    QVImageCacheParams params(fDir.path() + "/" + name, fDir.path() + "/" + name + "/Previews.db", limit);
    params.setKindSize(8, QSize(160, 120));
    params.setKindSize(4, QSize(640, 640));
    return new QVImageCache(params);
  }
  int mode(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return int(info.st_mode & 0777);
  }
  QTemporaryDir fDir;
};

TEST_F(ImageCacheTest, TrimsPastTheLimitToNinetyPercentOldestReadFirst) {
  const int64_t limit = 2 * 1024 * 1024;
  QVImageCache* cache = open(limit);
  ASSERT_TRUE(cache->isOpen());
  EXPECT_EQ(mode(fDir.path() + "/cache"), 0700);
  EXPECT_EQ(mode(fDir.path() + "/cache/Previews.db"), 0600);
  // Each preview is about 200 KB of JPEG: the limit holds about ten.
  for (int i = 0; i < 8; ++i) cache->write(QStringLiteral("key-%1").arg(i), 4, Noise(512, 384, i), QString());
  cache->sync();
  // Read the first two again: they become the most recently read.
  QImage picture;
  for (int i = 0; i < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(cache->readCopy(QStringLiteral("key-%1").arg(i), 4, QString(), nullptr, &picture), 0);
  }
  cache->sync();
  for (int i = 8; i < 16; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    cache->write(QStringLiteral("key-%1").arg(i), 4, Noise(512, 384, i), QString());
  }
  cache->sync();
  const QVImageCache::Info info = cache->info();
  EXPECT_LE(info.bytes, limit);
  EXPECT_LT(info.entries, 16);
  // The ones read again outlived the ones written before them and never read.
  EXPECT_TRUE(cache->entryExists("key-0", 4));
  EXPECT_TRUE(cache->entryExists("key-1", 4));
  EXPECT_FALSE(cache->entryExists("key-2", 4));
  EXPECT_TRUE(cache->entryExists("key-15", 4));
  // A trimmed entry's file is gone with it; a kept one's is there, 0600.
  EXPECT_FALSE(QFile::exists(cache->previewFilePath("key-2", 4, QString())));
  EXPECT_EQ(mode(cache->previewFilePath("key-15", 4, QString())), 0600);
  cache->trimTo(limit / 4);
  EXPECT_LE(cache->info().bytes, limit / 4 / 10 * 9);
  cache->Release();
}

// The picture kept is the one written, though its caller changes its copy at once after, and a
// burst of writes larger than the writer takes whole keeps every picture.
TEST_F(ImageCacheTest, AWrittenPictureIsKeptAsItWasWhenWritten) {
  QVImageCache* cache = open();
  ASSERT_TRUE(cache->isOpen());
  std::vector<QImage> written;
  for (int i = 0; i < 20; ++i) {
    QImage picture(64, 48, QImage::Format_RGB888);
    picture.fill(QColor(10 * i, 200 - 5 * i, 30));
    written.push_back(picture);
    cache->write(QStringLiteral("burst-%1").arg(i), 4, picture, QString());
    picture.fill(Qt::black);  // the caller's copy only
  }
  cache->sync();
  for (int i = 0; i < 20; ++i) {
    QImage read;
    ASSERT_EQ(cache->readCopy(QStringLiteral("burst-%1").arg(i), 4, QString(), nullptr, &read), 0) << i;
    const QColor got = read.pixelColor(32, 24), wanted = written[size_t(i)].pixelColor(32, 24);
    EXPECT_NEAR(got.red(), wanted.red(), 3) << i;
    EXPECT_NEAR(got.green(), wanted.green(), 3) << i;
  }
  cache->Release();
}

TEST_F(ImageCacheTest, AFullDiskIsReportedOnceAndLeavesNothingHalfWritten) {
  QVImageCache* cache = open();
  std::atomic<int> reports{0};
  std::atomic<int> code{0};
  QObject::connect(cache, &QVImageCache::writeError, [&](int c) {
    ++reports;
    code = c;
  });
  QVImageCache::failWritesForTesting(ENOSPC, 2);
  cache->write("a", 4, Noise(64, 48, 1), QString());
  cache->write("b", 8, Noise(64, 48, 2), QString());
  cache->write("c", 4, Noise(64, 48, 3), QString());  // writes stay stopped until the next sync
  cache->sync();
  EXPECT_EQ(reports.load(), 1);
  EXPECT_EQ(code.load(), ENOSPC);
  EXPECT_EQ(cache->info().entries, 0);
  QDir folder(fDir.path() + "/cache");
  const QStringList left = folder.entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::System);
  for (const QString& name : left) EXPECT_TRUE(name.startsWith("Previews.db")) << name.toStdString();
  // After the sync, writes go on.
  QVImageCache::failWritesForTesting(0, 0);
  cache->write("d", 4, Noise(64, 48, 4), QString());
  cache->sync();
  EXPECT_TRUE(cache->entryExists("d", 4));
  cache->Release();
}

TEST_F(ImageCacheTest, ADamagedDatabaseIsSetAsideAndANewOneWorks) {
  ASSERT_TRUE(QDir().mkpath(fDir.path() + "/cache"));
  QFile damaged(fDir.path() + "/cache/Previews.db");
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write(QByteArray(8192, '\x5a'));
  damaged.close();
  QVImageCache* cache = open();
  ASSERT_TRUE(cache->isOpen());
  cache->write("k", 8, Noise(160, 120, 1), QString());
  cache->sync();
  QImage picture;
  EXPECT_EQ(cache->readCopy("k", 8, QString(), nullptr, &picture), 0);
  EXPECT_EQ(picture.size(), QSize(160, 120));
  const QStringList aside = QDir(fDir.path() + "/cache").entryList({"Previews.db.damaged-*"}, QDir::Files);
  EXPECT_EQ(aside.size(), 1);
  cache->Release();
}

TEST_F(ImageCacheTest, AnEntryWhoseStoredLengthLiesIsDropped) {
  QVImageCache* cache = open();
  cache->write("thumb", 8, Noise(160, 120, 1), QString());
  cache->write("big", 4, Noise(320, 240, 2), QString());
  cache->sync();
  cache->Release();
  // Change the stored lengths behind the cache's back.
  {
    QVImageCache* other = open();
    other->Release();
  }
  const QString db = fDir.path() + "/cache/Previews.db";
  ASSERT_EQ(std::system(("sqlite3 '" + db + "' \"UPDATE entry SET bytes = bytes + 7\"").toUtf8().constData()), 0);
  cache = open();
  QImage picture;
  EXPECT_EQ(cache->readCopy("thumb", 8, QString(), nullptr, &picture), 1016);
  EXPECT_EQ(cache->readCopy("big", 4, QString(), nullptr, &picture), 1016);
  cache->sync();
  EXPECT_FALSE(cache->entryExists("thumb", 8));
  EXPECT_FALSE(cache->entryExists("big", 4));
  cache->Release();
}

// Sizes no write makes (the extremes of a 64-bit integer, zero, a text) are damage: the sums
// and the trim leave them out (no overflow), the trim takes them with the oldest, and the
// entries written meanwhile are counted as they are.
TEST_F(ImageCacheTest, SizesNoWriteMakesAreNeverAddedUp) {
  const QString db = fDir.path() + "/cache/Previews.db";
  QVImageCache* cache = open();
  for (int i = 0; i < 4; ++i) cache->write(QStringLiteral("bad-%1").arg(i), 4, Noise(64, 48, i), QString());
  cache->write("good", 4, Noise(64, 48, 9), QString());
  cache->sync();
  const int64_t goodBytes = cache->info().bytes / 5;
  cache->Release();
  const char* const kSizes[] = {"-9223372036854775808", "9223372036854775807", "0", "'many'"};
  for (int i = 0; i < 4; ++i) {
    const std::string sql = "UPDATE entry SET bytes = " + std::string(kSizes[i]) + ", atime = " + std::to_string(i) +
                            " WHERE pk = 'bad-" + std::to_string(i) + "'";
    ASSERT_EQ(std::system(("sqlite3 '" + db.toStdString() + "' \"" + sql + "\"").c_str()), 0) << sql;
  }
  cache = open();
  const QVImageCache::Info info = cache->info();
  EXPECT_EQ(info.entries, 5);
  EXPECT_GT(info.bytes, 0);
  EXPECT_LE(info.bytes, 2 * goodBytes) << "only the sound entry is counted";
  cache->trimTo(info.bytes + 1);  // nothing sound to trim: the damaged rows stay for their reads
  EXPECT_EQ(cache->info().entries, 5);
  cache->trimTo(1);
  EXPECT_EQ(cache->info().entries, 0);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(cache->entryExists(QStringLiteral("bad-%1").arg(i), 4));
  cache->Release();
}

TEST_F(ImageCacheTest, AMoveDeletesNothingOfTheUsers) {
  QVImageCache* cache = open(0, "chosen");
  for (int i = 0; i < 4; ++i) cache->write(QStringLiteral("k%1").arg(i), 4, Noise(64, 48, i), QString());
  cache->write("t", 8, Noise(32, 24, 9), QString());
  cache->sync();
  const QString old = fDir.path() + "/chosen";
  // The user's own file and a link to a folder outside, in the folder they chose.
  QFile mine(old + "/mine.txt");
  ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
  mine.write("the user's");
  mine.close();
  ASSERT_TRUE(QDir().mkpath(fDir.path() + "/outside"));
  QFile kept(fDir.path() + "/outside/kept.txt");
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  kept.close();
  ASSERT_EQ(
      ::symlink(QFile::encodeName(fDir.path() + "/outside").constData(), QFile::encodeName(old + "/link").constData()),
      0);
  const QString oldFile = cache->previewFilePath("k0", 4, QString());
  ASSERT_EQ(cache->moveLocation(fDir.path() + "/moved", nullptr), 0);
  EXPECT_EQ(cache->params().fFolder, fDir.path() + "/moved");
  EXPECT_EQ(cache->databasePath(), fDir.path() + "/moved/Previews.db");
  // Everything reads from the new place.
  QImage picture;
  for (const char* key : {"k0", "k1", "k2", "k3"}) EXPECT_EQ(cache->readCopy(key, 4, QString(), nullptr, &picture), 0);
  EXPECT_EQ(cache->readCopy("t", 8, QString(), nullptr, &picture), 0);
  EXPECT_EQ(mode(fDir.path() + "/moved/Previews.db"), 0600);
  // The old place keeps the user's file and link (still a link), and nothing of the cache's.
  EXPECT_TRUE(QFile::exists(old + "/mine.txt"));
  EXPECT_TRUE(QFileInfo(old + "/link").isSymLink());
  EXPECT_TRUE(QFile::exists(fDir.path() + "/outside/kept.txt"));
  EXPECT_FALSE(QFile::exists(oldFile));
  EXPECT_FALSE(QFile::exists(old + "/Previews.db"));
  EXPECT_EQ(QDir(old).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList({"link", "mine.txt"}));
  cache->Release();
}

// Hands every job the same collection.
class OneCollection : public IPreviewSvcDiskCacheProvider {
 public:
  explicit OneCollection(QVImageCacheCollection* collection) : fCollection(collection) {}
  bool createCacheCollection(const QVExploreKey&, const QString&, QVImageCacheCollection*& out,
                             bool& writeBack) override {
    fCollection->AddRef();
    out = fCollection;
    writeBack = fWriteBack;
    return true;
  }
  QVImageCacheCollection* fCollection;
  bool fWriteBack = true;
};

// The preview service with two workers and a hook counting its decodes, reading cache (whose
// reference it takes) first and writing back to it; all of it undone when it goes.
struct CachedService {
  explicit CachedService(QVImageCache* given)
      : cache(given),
        collection(new QVImageCacheCollection(QVImageCacheCollection::policyToPreviewTypes(2))),
        provider(collection.get()) {
    started = QVPreviewSvc::initialize("Zelk Lumora", "sRGB") == 0;
    service = QVPreviewSvc::sharedInstance();
    QVPreviewSvcClientConfig config;
    config.fThreads.insert(3, 2);
    service->setFSMConfig(config);
    QVPreviewSvc::setDecoderHookForTesting([this](const QVPreviewSvcParams&) {
      ++decodes;
      return 0;
    });
    collection->addCache(cache);
    service->setPreflightDiskCacheProvider(&provider);
  }
  ~CachedService() {
    service->setPreflightDiskCacheProvider(nullptr);
    QVPreviewSvc::shutdown();
    QVPreviewSvc::setDecoderHookForTesting(nullptr);
    cache->Release();
  }
  bool started = false;
  QVPreviewSvc* service = nullptr;
  std::atomic<int> decodes{0};
  QVImageCache* cache;
  QVRef<QVImageCacheCollection> collection;
  OneCollection provider;
};

TEST_F(ImageCacheTest, AJobReadsTheDiskCachesFirstAndWritesBack) {
  QString file = fDir.path() + "/photo.jpg";
  QImage(300, 200, QImage::Format_RGB888).save(file, "JPEG");
  CachedService cached(open());
  ASSERT_TRUE(cached.started);
  QVPreviewSvc* service = cached.service;
  std::atomic<int>& decodes = cached.decodes;
  QVImageCache* cache = cached.cache;
  OneCollection& provider = cached.provider;
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(file), &key), 0);
  auto run = [&](const QString& guid = QString()) {
    std::mutex lock;
    std::condition_variable done;
    int calls = 0;
    QVRef<QVPreviewSvcParams> params(new QVPreviewSvcParams(QVQtPath(file)));
    params->fKey = key;
    params->fGuid = guid;
    params->fSize = QSize(150, 150);
    params->fKinds = 4;
    params->fCompletion = [&](const QVPreviewSvcInfo& info) {
      EXPECT_EQ(info.result, 0);
      EXPECT_EQ(info.size, QSize(150, 100));
      std::lock_guard<std::mutex> hold(lock);
      ++calls;
      done.notify_all();
    };
    ASSERT_EQ(service->queueJob(params.get()), 0);
    std::unique_lock<std::mutex> hold(lock);
    ASSERT_TRUE(done.wait_for(hold, std::chrono::seconds(180), [&] { return calls == 1; }));
  };
  run();
  EXPECT_EQ(decodes.load(), 1);
  cache->sync();
  EXPECT_TRUE(cache->entryExists(QVPreviewSvcParams::makeDiskCachePKFromExploreKey(key), 4));
  service->emptyMemoryCache({});
  run();
  EXPECT_EQ(decodes.load(), 1) << "the second came from the disk cache";
  // A provider that lets the job only read the caches: nothing is written back.
  provider.fWriteBack = false;
  file = fDir.path() + "/read-only.jpg";
  QImage(300, 200, QImage::Format_RGB888).save(file, "JPEG");
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(file), &key), 0);
  run();
  EXPECT_EQ(decodes.load(), 2);
  cache->sync();
  EXPECT_FALSE(cache->entryExists(QVPreviewSvcParams::makeDiskCachePKFromExploreKey(key), 4));
  // A request naming its photo's identifier keeps the picture under it without asking the
  // catalogue (busy writing a new folder's rows while the first screen is made).
  provider.fWriteBack = true;
  file = fDir.path() + "/named.jpg";
  QImage(300, 200, QImage::Format_RGB888).save(file, "JPEG");
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(file), &key), 0);
  const QString guid = QVPreviewSvcParams::makeDiskCachePKFromExploreKey(key);
  ASSERT_FALSE(guid.isEmpty());
  QVStandInResults::force(QStringLiteral("QVExploreService::guidForKey"), 1063);
  run(guid);
  QVStandInResults::force(QStringLiteral("QVExploreService::guidForKey"), 0);
  EXPECT_EQ(decodes.load(), 3);
  cache->sync();
  EXPECT_TRUE(cache->entryExists(guid, 4));
}

// The disk copies follow the cells: one made for smaller cells than a job's is rendered again
// (and the copy replaced), one made for much larger cells is kept at the job's box.
TEST_F(ImageCacheTest, ADiskCopyMadeForOtherCellsIsRenderedAgainOrKeptAtTheBox) {
  const QString file = fDir.path() + "/cells.jpg";
  ASSERT_TRUE(Noise(1200, 800, 7).save(file, "JPEG"));
  CachedService cached(open());
  ASSERT_TRUE(cached.started);
  QVPreviewSvc* service = cached.service;
  std::atomic<int>& decodes = cached.decodes;
  QVImageCache* cache = cached.cache;
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(file), &key), 0);
  const QString diskKey = QVPreviewSvcParams::makeDiskCachePKFromExploreKey(key);
  // Runs one job at box and gives the size of the picture it made.
  auto run = [&](QSize box) {
    std::mutex lock;
    std::condition_variable done;
    QSize made;
    bool called = false;
    QVRef<QVPreviewSvcParams> params(new QVPreviewSvcParams(QVQtPath(file)));
    params->fKey = key;
    params->fSize = box;
    params->fKinds = 4;
    params->fCompletion = [&](const QVPreviewSvcInfo& info) {
      EXPECT_EQ(info.result, 0);
      std::lock_guard<std::mutex> hold(lock);
      made = info.size;
      called = true;
      done.notify_all();
    };
    EXPECT_EQ(service->queueJob(params.get()), 0);
    std::unique_lock<std::mutex> hold(lock);
    EXPECT_TRUE(done.wait_for(hold, std::chrono::seconds(180), [&] { return called; }));
    return made;
  };
  struct Case {
    const char* what;
    QSize copy;  // the copy on the disk before the job (empty: none)
    QSize box;
    bool decodes;
    QSize made;
  };
  const Case cases[] = {
      {"no copy: rendered", QSize(), QSize(128, 128), true, QSize(128, 85)},
      {"a copy for these cells", QSize(128, 85), QSize(128, 128), false, QSize(128, 85)},
      {"a copy for smaller cells: rendered again", QSize(128, 85), QSize(256, 256), true, QSize(256, 171)},
      {"a copy for cells a little larger", QSize(300, 200), QSize(256, 256), false, QSize(300, 200)},
      {"a copy for much larger cells: kept at the box", QSize(632, 421), QSize(128, 128), false, QSize(128, 85)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    service->emptyMemoryCache({});
    cache->remove(diskKey);
    if (!c.copy.isEmpty()) cached.collection->write(diskKey, 4, Noise(c.copy.width(), c.copy.height(), 3), QString());
    cache->sync();
    const int before = decodes.load();
    EXPECT_EQ(run(c.box), c.made);
    EXPECT_EQ(decodes.load(), before + (c.decodes ? 1 : 0));
  }
}

TEST_F(ImageCacheTest, OneCachePerFolderAndDatabaseAndOneDiskKeyPerPhoto) {
  QVImageCacheParams params(fDir.path() + "/FastBrowse", fDir.path() + "/FastBrowse.db");
  QVImageCache* a = QVImageCacheMgr::sharedInstance()->getCacheCopy(params);
  QVImageCache* b = QVImageCacheMgr::sharedInstance()->getCacheCopy(params);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  a->Release();
  b->Release();
  QVImageCacheMgr::sharedInstance()->closeAll();
  // The disk key is the catalogue GUID: the same for every cache and every call.
  ASSERT_TRUE(Noise(64, 48, 3).save(fDir.path() + "/photo.jpg"));
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fDir.path() + "/photo.jpg"), &key), 0);
  const QString diskKey = QVPreviewSvcParams::makeDiskCachePKFromExploreKey(key);
  EXPECT_FALSE(diskKey.isEmpty());
  EXPECT_EQ(QVPreviewSvcParams::makeDiskCachePKFromExploreKey(key), diskKey);
  EXPECT_TRUE(QVPreviewSvcParams::makeDiskCachePKFromExploreKey(QVExploreKey()).isEmpty());
  // Both caches hold the photo's pictures under that key, and a move of the photo in the
  // catalogue leaves its disk key, so both still find them.
  QVImageCache* browse = open(0, "FastBrowse");
  QVImageCache* watched = open(0, "Watched");
  browse->write(diskKey, 4, Noise(320, 240, 1), QString());
  watched->write(diskKey, 8, Noise(160, 120, 2), QString());
  browse->sync();
  watched->sync();
  ASSERT_TRUE(QDir().mkpath(fDir.path() + "/elsewhere"));
  const QVQtPath moved(fDir.path() + "/elsewhere/renamed.jpg");
  ASSERT_TRUE(QFile::rename(fDir.path() + "/photo.jpg", moved.path()));
  ASSERT_EQ(QVExploreService::sharedInstance()->updatePath(QVQtPath(fDir.path() + "/photo.jpg"), moved, "test"), 0);
  QVExploreKey movedKey;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(moved, &movedKey), 0);
  EXPECT_EQ(QVPreviewSvcParams::makeDiskCachePKFromExploreKey(movedKey), diskKey);
  EXPECT_TRUE(browse->entryExists(diskKey, 4));
  EXPECT_TRUE(watched->entryExists(diskKey, 8));
  browse->Release();
  watched->Release();
  EXPECT_EQ(QVImageCacheCollection::policyToPreviewTypes(1), 8);
  EXPECT_EQ(QVImageCacheCollection::policyToPreviewTypes(2), 12);
  EXPECT_EQ(QVImageCacheCollection::policyToPreviewTypes(3), 14);
}

TEST_F(ImageCacheTest, UpdatePathMovesAKeysEntries) {
  QVImageCache* cache = open();
  cache->write("old", 4, Noise(64, 48, 1), QString());
  cache->write("old", 8, Noise(32, 24, 2), QString());
  cache->write("new", 4, Noise(64, 48, 3), QString());
  cache->write("gone", 4, Noise(64, 48, 4), QString());
  cache->sync();
  QImage before, after;
  ASSERT_EQ(cache->readCopy("old", 4, QString(), nullptr, &before), 0);
  const QString oldFile = cache->previewFilePath("old", 4, QString());
  ASSERT_TRUE(QFile::exists(oldFile));
  ASSERT_EQ(cache->updatePath("old", "new"), 0);
  // The moved entries answer under the new key (what it held gave way), none under the old one.
  ASSERT_EQ(cache->readCopy("new", 4, QString(), nullptr, &after), 0);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(cache->entryExists("new", 8));
  EXPECT_FALSE(cache->entryExists("old", 4));
  EXPECT_FALSE(cache->entryExists("old", 8));
  EXPECT_FALSE(QFile::exists(oldFile));
  EXPECT_TRUE(QFile::exists(cache->previewFilePath("new", 4, QString())));
  // An entry whose file is gone is dropped rather than moved.
  ASSERT_EQ(::unlink(QFile::encodeName(cache->previewFilePath("gone", 4, QString())).constData()), 0);
  EXPECT_EQ(cache->updatePath("gone", "elsewhere"), 0);
  EXPECT_FALSE(cache->entryExists("elsewhere", 4));
  EXPECT_FALSE(cache->entryExists("gone", 4));
  EXPECT_EQ(cache->updatePath("", "x"), 1005);
  EXPECT_EQ(cache->updatePath("new", "new"), 0);
  EXPECT_TRUE(cache->entryExists("new", 4));
  cache->Release();
}

TEST_F(ImageCacheTest, TheManagerFindsAMovedCacheUnderItsNewPlace) {
  const QVImageCacheParams first(fDir.path() + "/first", fDir.path() + "/first/Previews.db");
  const QVImageCacheParams second(fDir.path() + "/second", fDir.path() + "/second/Previews.db");
  QVImageCache* cache = QVImageCacheMgr::sharedInstance()->getCacheCopy(first);
  ASSERT_NE(cache, nullptr);
  cache->write("k", 4, Noise(64, 48, 5), QString());
  cache->sync();
  ASSERT_EQ(cache->moveLocation(second.fFolder, nullptr), 0);
  QVImageCache* moved = QVImageCacheMgr::sharedInstance()->getCacheCopy(second);
  EXPECT_EQ(moved, cache);  // not a second cache over the same files
  QVImageCache* fresh = QVImageCacheMgr::sharedInstance()->getCacheCopy(first);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, cache);  // the old place is a new, empty cache
  EXPECT_FALSE(fresh->entryExists("k", 4));
  EXPECT_TRUE(moved->entryExists("k", 4));
  for (QVImageCache* c : {cache, moved, fresh}) c->Release();
  QVImageCacheMgr::sharedInstance()->closeAll();
}

TEST_F(ImageCacheTest, CollectionsOfAPhotosCaches) {
  QVImageCacheParams watched(fDir.path() + "/Watched", fDir.path() + "/Watched.db");
  watched.setKindSize(8, QSize(160, 120));
  QVImageCacheParams fast(fDir.path() + "/FastBrowse", fDir.path() + "/FastBrowse.db");
  fast.setKindSize(4, QSize(1024, 1024));
  QVImageCacheParams cloud(fDir.path() + "/Cloud", fDir.path() + "/Cloud.db");
  cloud.setKindSize(2, QSize(2048, 2048));
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  ASSERT_NE(catalogue, nullptr);
  QVExploreKey key;
  ASSERT_EQ(catalogue->keyFromPath(QVQtPath(fDir.path() + "/photo.jpg"), &key), 0);
  struct Case {
    const char* name;
    const QVImageCacheParams* watched;
    const QVImageCacheParams* fast;
    const QVImageCacheParams* cloud;
    QVExploreKey key;
    int count;  // -1: no collection
    int32_t mask;
  };
  const Case cases[] = {
      {"catalogued: watched and fast", &watched, &fast, nullptr, key, 2, 8 | 4},
      {"with the cloud cache", &watched, &fast, &cloud, key, 3, 8 | 4 | 2},
      {"not catalogued: no watched cache", &watched, &fast, nullptr, QVExploreKey(), 1, 4},
      {"no caches at all", nullptr, nullptr, nullptr, key, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVImageCacheCollection* collection =
        QVImageCacheCollection::createCacheCollection(catalogue, c.watched, c.fast, c.cloud, c.key, nullptr);
    if (c.count < 0) {
      EXPECT_EQ(collection, nullptr);
      continue;
    }
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->count(), c.count);
    EXPECT_EQ(collection->kindMask(), c.mask);
    if (c.watched && c.count >= 2) { EXPECT_EQ(collection->cacheAt(0)->params().fFolder, watched.fFolder); }
    collection->Release();
  }
  // The watched-content cache alone, with the kinds of a preview policy.
  QVImageCacheCollection* policy2 =
      QVImageCacheCollection::createWatchedCacheCollection(&watched, QVImageCacheCollection::policyToPreviewTypes(2));
  ASSERT_NE(policy2, nullptr);
  EXPECT_EQ(policy2->count(), 1);
  EXPECT_EQ(policy2->kindMask(), 12);
  policy2->Release();
  EXPECT_EQ(QVImageCacheCollection::createWatchedCacheCollection(nullptr, 12), nullptr);
  EXPECT_EQ(QVImageCacheCollection::createWatchedCacheCollection(&watched, 0), nullptr);
  QVImageCacheMgr::sharedInstance()->closeAll();
}

// The fast stand-alone collection: the one cache under its parameters' kinds and the kind it was
// made as; a picture written through it reads back; nothing for missing or kindless parameters.
TEST_F(ImageCacheTest, TheFastStandaloneCollection) {
  QVImageCacheParams fast(fDir.path() + "/EditionCache/FastBrowse", fDir.path() + "/EditionCache/FastBrowse.db");
  ASSERT_TRUE(QDir().mkpath(fast.fFolder));
  fast.setKindSize(8, QSize(160, 120));
  fast.setKindSize(4, QSize(1024, 768));
  QVRef<QVImageCacheCollection> collection(QVImageCacheCollection::createFastCacheCollection(
      &fast, QVImageCacheCollection::kCollectionKindFastStandalone));
  ASSERT_NE(collection.get(), nullptr);
  EXPECT_EQ(collection->count(), 1);
  EXPECT_EQ(collection->kindMask(), 8 | 4);
  EXPECT_EQ(collection->collectionKind(), 7);
  EXPECT_EQ(collection->cacheAt(0)->params().fFolder, fast.fFolder);
  QImage picture(160, 120, QImage::Format_RGB32);
  picture.fill(QColor(10, 200, 30));
  collection->write("photo-key", 8, picture, "sRGB");
  collection->cacheAt(0)->sync();
  QImage read;
  EXPECT_EQ(collection->readCopy("photo-key", 8, QSize(), "sRGB", nullptr, &read), 0);
  EXPECT_EQ(read.size(), QSize(160, 120));
  EXPECT_EQ(collection->readCopy("photo-key", 2, QSize(), "sRGB", nullptr, &read), 1016) << "a kind it does not keep";
  EXPECT_EQ(QVImageCacheCollection::createFastCacheCollection(nullptr, 7), nullptr);
  QVImageCacheParams none(fDir.path() + "/None", fDir.path() + "/None.db");
  EXPECT_EQ(QVImageCacheCollection::createFastCacheCollection(&none, 7), nullptr);
  collection = QVRef<QVImageCacheCollection>();
  QVImageCacheMgr::sharedInstance()->closeAll();
}

}  // namespace
