// The browse controller's preview disk caches on disk in the test's home: their layout by
// edition, parameters and modes, the settings that turn the fast-browse cache off, per-photo
// trimming (a catalogue removal too), the RAM-cache clear, one base for folder and database when
// the chosen folder is gone, refused links, a move that leaves the user's files, and the
// full-volume box that quits through the window's own close.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cerrno>
#include <memory>

#include "BRController.h"
#include "BrowseFixtures.h"
#include "DocMgrTestSupport.h"
#include "HMDoc.h"
#include "HMCacheVolumes.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVExploreService.h"
#include "QVExploreServiceChange.h"
#include "QVImageCache.h"
#include "QVImageCacheMgr.h"
#include "QVImageCacheParams.h"
#include "QVPreviewSvcParams.h"
#include "QVQtCF.h"
#include "QVShortcutManager.h"
#include "SettingsTestSupport.h"
#include "ZarvoMessageBox.h"
#include "ZelkTestSupport.h"

namespace {

using browsetest::BrowseCacheMode;
using browsetest::Home;
using browsetest::ReadText;
using browsetest::WaitFor;
using browsetest::WriteText;

// The settings the caches read, as a new user has them, in this test's home.
void DefaultCacheSettings() {
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setBrowseDiskCacheLocation(HMSettings::DefaultBrowseCachePath());
  settings->setDiskCacheSize(5000);
  settings->setBrowseDiskCacheEnabled(true);
}

QString Base() { return HMSettings::DefaultBrowseCachePath().path(); }

QImage Picture(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB888);
  picture.fill(QColor(40, 120, 200));
  return picture;
}

// Message boxes recorded and answered with the first button.
class Boxes {
 public:
  Boxes() {
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      records.push_back(record);
      if (during) during(record);
      return record.buttons.isEmpty() ? QString() : record.buttons.first();
    });
  }
  ~Boxes() { ZarvoMessageBox::setResponder({}); }
  int count(const QString& title) const {
    int n = 0;
    for (const ZarvoMessageBoxRecord& record : records) n += record.title == title ? 1 : 0;
    return n;
  }
  std::vector<ZarvoMessageBoxRecord> records;
  std::function<void(const ZarvoMessageBoxRecord&)> during;
};

class DiskCache : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    DefaultCacheSettings();
  }
  void TearDown() override {
    HMPreviewCaches::setDefaultFreeBytesForTesting({});
    QVImageCache::failWritesForTesting(0, 0);
    QVImageCacheMgr::sharedInstance()->closeAll();
  }
};

TEST_F(DiskCache, LayoutParametersAndModes) {
  BRController controller(nullptr);
  const auto fast = controller.browseCacheParams();
  const auto watched = controller.watchedCacheParams();
  ASSERT_TRUE(fast);
  ASSERT_TRUE(watched);
  EXPECT_EQ(fast->fFolder, Base() + "/FastBrowse");
  EXPECT_EQ(fast->fDatabasePath, Base() + "/FastBrowse.db");
  EXPECT_EQ(watched->fFolder, Base() + "/WatchedContent");
  EXPECT_EQ(watched->fDatabasePath, Base() + "/WatchedContent.db");
  // 5000 MiB times 0.9 in single precision is 4499 MiB.
  EXPECT_EQ(fast->fByteLimit, 4717543424LL);
  EXPECT_EQ(watched->fByteLimit, 0);
  _QVSize standard{0, 0}, big{0, 0};
  HMUtils::calculateMaxPreviewSize(standard, big);
  for (const auto& params : {fast, watched}) {
    EXPECT_EQ(params->fKinds.keys(), (QList<int32_t>{4, 8}));
    EXPECT_EQ(params->kindSize(8), QSize(160, 120));
    EXPECT_EQ(params->kindSize(4), QSize(big.width, big.height));
  }
  ASSERT_NE(controller.browseCache(), nullptr);
  ASSERT_NE(controller.watchedCache(), nullptr);
  // Private: folders 0700, databases 0600.
  for (const QString& folder : {Base(), fast->fFolder, watched->fFolder})
    EXPECT_EQ(BrowseCacheMode(folder), 0700) << folder.toStdString();
  for (const QString& db : {fast->fDatabasePath, watched->fDatabasePath})
    EXPECT_EQ(BrowseCacheMode(db), 0600) << db.toStdString();
  ASSERT_NE(controller.kickStartTimer(), nullptr);
  EXPECT_EQ(controller.kickStartTimer()->objectName(), "mKickStartTimer");
  EXPECT_EQ(controller.kickStartTimer()->interval(), 10000);
  EXPECT_TRUE(controller.kickStartTimer()->isSingleShot());
}

// The resize stand-alone edition keeps both caches one level down; a move still goes to the
// plain folder names under the new base.
TEST_F(DiskCache, ResizeStandaloneLayoutAndMoves) {
  QVQtCF::Ref<CFStringRef> resize(QVQtCF::createString("<------,20,03,00,------>"));
  ASSERT_EQ(HMHostConfig::sharedInstance()->initializeWithDescriptor(resize.get()), 0);
  ASSERT_TRUE(HMHostConfig::sharedInstance()->resizeStandalone());
  {
    BRController controller(nullptr);
    EXPECT_EQ(BRController::getFastBrowseCacheSubPath(), "ResizeSaImageCache/FastBrowse");
    EXPECT_EQ(BRController::getWatchedContentBrowseCacheSubPath(), "ResizeSaImageCache/WatchedContent");
    const auto fast = controller.browseCacheParams();
    const auto watched = controller.watchedCacheParams();
    ASSERT_TRUE(fast && watched);
    EXPECT_EQ(fast->fFolder, Base() + "/ResizeSaImageCache/FastBrowse");
    EXPECT_EQ(fast->fDatabasePath, Base() + "/ResizeSaImageCache/FastBrowse.db");
    EXPECT_EQ(watched->fFolder, Base() + "/ResizeSaImageCache/WatchedContent");
    EXPECT_EQ(watched->fDatabasePath, Base() + "/ResizeSaImageCache/WatchedContent.db");
    EXPECT_EQ(BrowseCacheMode(Base() + "/ResizeSaImageCache"), 0700);
    controller.browseCache()->write("photo-a", 4, Picture(200, 150), QString());
    controller.browseCache()->sync();

    const QString moved = Home() + "/Moved";
    ASSERT_TRUE(QDir().mkpath(moved));
    ASSERT_EQ(controller.moveFastBrowseCacheLocation(QVQtPath(moved, true), nullptr), 0);
    ASSERT_EQ(controller.moveWatchedContentCacheLocation(QVQtPath(moved, true), nullptr), 0);
    EXPECT_EQ(controller.browseCacheParams()->fFolder, moved + "/FastBrowse");
    EXPECT_EQ(controller.watchedCacheParams()->fFolder, moved + "/WatchedContent");
    EXPECT_TRUE(QFileInfo::exists(moved + "/FastBrowse.db"));
    EXPECT_TRUE(QFileInfo::exists(moved + "/WatchedContent.db"));
    QImage back;
    EXPECT_EQ(controller.browseCache()->readCopy("photo-a", 4, QString(), nullptr, &back), 0);
    EXPECT_EQ(back.size(), QSize(200, 150));
  }
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  EXPECT_FALSE(HMHostConfig::sharedInstance()->resizeStandalone());
}

// "BrowseDiskCacheEnabled" false and "BrowseDiskCacheSize" 0 both leave the fast-browse cache
// off; a size of 0 is refused with 1005.
TEST_F(DiskCache, SettingsThatTurnTheFastBrowseCacheOff) {
  struct Row {
    const char* what;
    bool enabled;
    int size;
  } rows[] = {{"disabled", false, 5000}, {"size 0", true, 0}};
  for (const Row& row : rows) {
    HMSettings::sharedInstance()->setBrowseDiskCacheEnabled(row.enabled);
    HMSettings::sharedInstance()->setDiskCacheSize(row.size);
    zelktest::LogCapture log;
    BRController controller(nullptr);
    EXPECT_EQ(log.Count("BRController::makeDiskCacheParams() error: 1005"), row.size == 0 ? 1 : 0) << row.what;
    EXPECT_EQ(log.Count("Event (1005)"), row.size == 0 ? 1 : 0) << row.what;
    EXPECT_FALSE(controller.browseCacheParams()) << row.what;
    EXPECT_EQ(controller.browseCache(), nullptr) << row.what;
    EXPECT_NE(controller.watchedCache(), nullptr) << row.what << ": the watched-content cache opens regardless";
    if (row.size == 0) {
      std::shared_ptr<const QVImageCacheParams> params;
      EXPECT_EQ(controller.makeDiskCacheParams(params), 1005);
      EXPECT_FALSE(params);
    }
    DefaultCacheSettings();
  }
}

// The configured folder is gone: one warning, and both the cache folders and their databases
// under the default base; the missing folder is not made again.
TEST_F(DiskCache, BothHalvesUnderTheDefaultBaseWhenTheChosenFolderIsGone) {
  const QString gone = Home() + "/Removed/DovraBrowseCache";
  ASSERT_TRUE(QDir().mkpath(gone));
  HMSettings::sharedInstance()->setBrowseDiskCacheLocation(QVQtPath(gone, true));
  ASSERT_TRUE(QDir(Home() + "/Removed").removeRecursively());
  Boxes boxes;
  {
    HMMainWindow window;
    BRController controller(&window);
    EXPECT_EQ(boxes.count("Disk Cache Location"), 1);
    const auto fast = controller.browseCacheParams();
    const auto watched = controller.watchedCacheParams();
    ASSERT_TRUE(fast && watched);
    for (const QString& path : {fast->fFolder, fast->fDatabasePath, watched->fFolder, watched->fDatabasePath}) {
      EXPECT_TRUE(path.startsWith(Base() + "/")) << path.toStdString();
      EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
    EXPECT_EQ(controller.getFastBrowseCacheDbPath().path(), fast->fDatabasePath);
    EXPECT_NE(controller.browseCache(), nullptr);
  }
  EXPECT_FALSE(QFileInfo::exists(gone));
  EXPECT_EQ(boxes.count("Disk Cache Location"), 1);
}

// A "DovraBrowseCache" that is a link is refused: as the chosen folder, the default base is used
// after the warning; as the default base itself, no cache opens. The link's target stays empty.
TEST_F(DiskCache, ALinkedCacheFolderIsRefused) {
  const QString target = Home() + "/Elsewhere";
  ASSERT_TRUE(QDir().mkpath(target));
  const QString chosen = Home() + "/Chosen/DovraBrowseCache";
  ASSERT_TRUE(QDir().mkpath(Home() + "/Chosen"));
  ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(chosen).constData()), 0);
  Boxes boxes;
  HMSettings::sharedInstance()->setBrowseDiskCacheLocation(QVQtPath(chosen, true));
  {
    BRController controller(nullptr);
    ASSERT_TRUE(controller.browseCacheParams());
    EXPECT_EQ(controller.browseCacheParams()->fFolder, Base() + "/FastBrowse");
    EXPECT_EQ(controller.watchedCacheParams()->fDatabasePath, Base() + "/WatchedContent.db");
  }
  EXPECT_EQ(boxes.count("Disk Cache Location"), 0) << "without a window the warning is a log line";
  EXPECT_TRUE(QDir(target).isEmpty());
  QVImageCacheMgr::sharedInstance()->closeAll();

  // The default base itself a link.
  DefaultCacheSettings();
  ASSERT_TRUE(QDir(Base()).removeRecursively());
  ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(Base()).constData()), 0);
  {
    BRController controller(nullptr);
    EXPECT_EQ(controller.browseCache(), nullptr);
    EXPECT_EQ(controller.watchedCache(), nullptr);
    QVQtPath out;
    EXPECT_EQ(controller.makeDiskCacheLocation(out, "FastBrowse"), ELOOP);
  }
  EXPECT_TRUE(QDir(target).isEmpty());
}

// A move takes the cache's entries and removes only what the cache made: a file of the user's,
// a link and the link's target in the old folder all stay.
TEST_F(DiskCache, MovingACacheKeepsTheUsersFiles) {
  BRController controller(nullptr);
  QVImageCache* cache = controller.browseCache();
  ASSERT_NE(cache, nullptr);
  cache->write("photo-a", 4, Picture(300, 200), QString());
  cache->write("photo-b", 8, Picture(160, 120), QString());
  cache->sync();
  const QString old = controller.browseCacheParams()->fFolder;
  const QString previewFile = cache->previewFilePath("photo-a", 4, QString());
  ASSERT_TRUE(QFileInfo::exists(previewFile));
  const QString userFile = old + "/notes.txt";
  ASSERT_TRUE(WriteText(userFile, "mine"));
  const QString target = Home() + "/precious.jpg";
  ASSERT_TRUE(WriteText(target, "precious"));
  const QString link = old + "/link.jpg";
  ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);

  const QString base = Home() + "/NewBase";
  ASSERT_TRUE(QDir().mkpath(base));
  ASSERT_EQ(controller.moveFastBrowseCacheLocation(QVQtPath(base, true), nullptr), 0);
  EXPECT_EQ(controller.browseCacheParams()->fFolder, base + "/FastBrowse");
  EXPECT_EQ(controller.browseCacheParams()->fDatabasePath, base + "/FastBrowse.db");
  EXPECT_FALSE(QFileInfo::exists(previewFile)) << "the cache's own file left the old place";
  EXPECT_FALSE(QFileInfo::exists(Base() + "/FastBrowse.db"));
  EXPECT_EQ(ReadText(userFile), "mine");
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(ReadText(target), "precious");
  QImage back;
  EXPECT_EQ(cache->readCopy("photo-a", 4, QString(), nullptr, &back), 0);
  EXPECT_EQ(back.size(), QSize(300, 200));
  EXPECT_EQ(cache->readCopy("photo-b", 8, QString(), nullptr, &back), 0);
  // A cache made from the controller's parameters now is the moved one.
  QVImageCache* again = QVImageCacheMgr::sharedInstance()->getCacheCopy(*controller.browseCacheParams());
  EXPECT_EQ(again, cache);
  if (again) again->Release();
}

// The out-of-space box: a write that fails on a volume with 0 free bytes shows "Out of Disk
// Space" once (a second error while it is open, and one after it, show none), turns the
// fast-browse cache off, and its Quit goes through the window's close, which asks about the
// unsaved document (answered Cancel: the window stays).
TEST_F(DiskCache, AFullVolumeAsksToSaveBeforeQuitting) {
  HMPreviewCaches::setDefaultFreeBytesForTesting([](const QString&, uint64_t* out) {
    *out = 0;
    return 0;
  });
  HMMainWindow window;
  QVShortcutManager::instance()->registerListener(&window);
  docmgrtest::DocMgrRecorder recorder;
  recorder.questionAnswer = false;
  HMDoc doc;
  doc.SetDirty(1);
  docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
  auto controller = std::make_unique<BRController>(&window);
  QVImageCache* cache = controller->browseCache();
  ASSERT_NE(cache, nullptr);
  cache->AddRef();
  Boxes boxes;
  int secondWhileOpen = 0;
  boxes.during = [&](const ZarvoMessageBoxRecord& record) {
    if (record.title != "Out of Disk Space") return;
    controller->onImageCacheWriteError(ENOSPC);  // the try-lock refuses it
    ++secondWhileOpen;
  };
  zelktest::LogCapture log;
  QVImageCache::failWritesForTesting(ENOSPC, 1);
  cache->write("photo-a", 4, Picture(200, 150), QString());
  ASSERT_TRUE(WaitFor([&] { return !boxes.records.empty(); }, 10000));
  EXPECT_EQ(log.Count("The volume that contains Browse's disk cache is out of space. Please free up space."), 1);
  ASSERT_EQ(boxes.records.size(), 1u);
  EXPECT_EQ(boxes.records[0].title, "Out of Disk Space");
  EXPECT_EQ(boxes.records[0].text,
            "The volume that contains Browse's disk cache is out of space. Please free up space.");
  EXPECT_EQ(boxes.records[0].buttons, QStringList{"Quit"});
  EXPECT_EQ(secondWhileOpen, 1);
  EXPECT_EQ(recorder.questions, 1) << "Quit asked about the unsaved document";
  EXPECT_TRUE(recorder.closed.isEmpty());
  EXPECT_FALSE(window.isClosing());
  EXPECT_EQ(controller->browseCache(), nullptr) << "the fast-browse cache is off for the run";
  EXPECT_FALSE(controller->browseCacheParams());
  EXPECT_NE(controller->watchedCache(), nullptr);
  controller->onImageCacheWriteError(ENOSPC);
  EXPECT_EQ(boxes.records.size(), 1u) << "no box after the first either";
  EXPECT_EQ(recorder.questions, 1);
  controller.reset();
  cache->Release();
  docmgrtest::DocMgrRecorder::CloseAll();
  QVShortcutManager::instance()->unregisterListener(&window);
}

// A write error while the volume still has room, or when its free space cannot be read,
// changes nothing.
TEST_F(DiskCache, AWriteErrorWithRoomLeftChangesNothing) {
  struct Row {
    const char* what;
    int rc;
    uint64_t bytes;
  } rows[] = {{"room left", 0, 1u << 20}, {"query failed", EIO, 0}};
  for (const Row& row : rows) {
    HMPreviewCaches::setDefaultFreeBytesForTesting([row](const QString&, uint64_t* out) {
      *out = row.bytes;
      return row.rc;
    });
    Boxes boxes;
    BRController controller(nullptr);
    controller.onImageCacheWriteError(ENOSPC);
    EXPECT_TRUE(boxes.records.empty()) << row.what;
    EXPECT_NE(controller.browseCache(), nullptr) << row.what;
  }
}

class DiskCachePhotos : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    DefaultCacheSettings();
    browsetest::ServicesTest::SetUp();
  }
  void TearDown() override {
    browsetest::ServicesTest::TearDown();
    QVImageCacheMgr::sharedInstance()->closeAll();
  }
};

// With the fast-browse cache off only the watched-content cache is trimmed; with both, both.
// Clearing the RAM cache leaves both disk caches as they were.
TEST_F(DiskCachePhotos, RemovingAPhotoAndClearingTheRamCache) {
  const QVExploreKey key = keyOf(jpeg(1));
  const QString diskKey = QVPreviewSvcParams::makeDiskCachePKFromExploreKey(key);
  ASSERT_FALSE(diskKey.isEmpty());
  {
    BRController controller(nullptr);
    for (QVImageCache* cache : {controller.browseCache(), controller.watchedCache()}) {
      ASSERT_NE(cache, nullptr);
      cache->write(diskKey, 8, Picture(160, 120), QString());
      cache->sync();
    }
    zelktest::LogCapture log;
    controller.onClearRamCache();
    EXPECT_EQ(log.Count("Deleting the Browse RAM cache."), 1);
    EXPECT_TRUE(controller.browseCache()->entryExists(diskKey, 8));
    EXPECT_TRUE(controller.watchedCache()->entryExists(diskKey, 8));
  }
  // Off: the fast-browse database keeps the entry.
  HMSettings::sharedInstance()->setBrowseDiskCacheEnabled(false);
  {
    BRController controller(nullptr);
    ASSERT_EQ(controller.browseCache(), nullptr);
    controller.removePhotoFromDiskCache(key);
    EXPECT_FALSE(controller.watchedCache()->entryExists(diskKey, 8));
  }
  HMSettings::sharedInstance()->setBrowseDiskCacheEnabled(true);
  {
    BRController controller(nullptr);
    EXPECT_TRUE(controller.browseCache()->entryExists(diskKey, 8)) << "untouched while it was off";
    controller.watchedCache()->write(diskKey, 8, Picture(160, 120), QString());
    controller.watchedCache()->sync();
    controller.removePhotoFromDiskCache(key);
    EXPECT_FALSE(controller.browseCache()->entryExists(diskKey, 8));
    EXPECT_FALSE(controller.watchedCache()->entryExists(diskKey, 8));
  }
}

// The catalogue's removal of a photo or video takes its entries out of both disk caches, found by
// its key or, for a row already deleted, by its GUID; a photo of the sync service, and anything not
// a photo, keeps them.
TEST_F(DiskCachePhotos, ACatalogueRemovalLeavesTheDiskCaches) {
  const QVExploreKey local = keyOf(jpeg(1)), other = keyOf(jpeg(2));
  const QVExploreKey deleted(QVExploreService::kKeyOrigin, 987654321);
  const QVExploreKey synced(QVExploreKey::kOriginSync, QStringLiteral("remote-1"));
  const QString gone = QStringLiteral("6F1D2C3B-0000-4000-8000-00000000A001");
  BRController controller(nullptr);
  const struct {
    const char* what;
    QVExploreKey key;
    QString guid;
    int32_t type;
    int kind;
    bool kept;
  } rows[] = {
      {"a photo removed", local, {}, kExploreItemPhoto, _QVExploreServiceChange::kRemoved, false},
      {"a video removed", other, {}, kExploreItemVideo, _QVExploreServiceChange::kRemoved, false},
      {"a photo deleted, by its GUID", deleted, gone, kExploreItemPhoto, _QVExploreServiceChange::kRemoved, false},
      {"a photo of the sync service", synced, gone, kExploreItemPhoto, _QVExploreServiceChange::kRemoved, true},
      {"a folder's key", other, {}, kExploreItemFolder, _QVExploreServiceChange::kRemoved, true},
      {"a photo changed", local, {}, kExploreItemPhoto, _QVExploreServiceChange::kChanged, true}};
  for (const auto& row : rows) {
    const QString diskKey = row.guid.isEmpty() ? QVPreviewSvcParams::makeDiskCachePKFromExploreKey(row.key) : row.guid;
    ASSERT_FALSE(diskKey.isEmpty()) << row.what;
    for (QVImageCache* cache : {controller.browseCache(), controller.watchedCache()}) {
      ASSERT_NE(cache, nullptr);
      cache->write(diskKey, 8, Picture(160, 120), QString());
      cache->sync();
    }
    _QVExploreServiceChange change;
    change.kind = row.kind;
    change.itemType = row.type;
    change.keys = {row.key};
    change.guid = row.guid;
    controller.message(QList<_QVExploreServiceChange>{change});
    EXPECT_EQ(controller.browseCache()->entryExists(diskKey, 8), row.kept) << row.what;
    EXPECT_EQ(controller.watchedCache()->entryExists(diskKey, 8), row.kept) << row.what;
  }
}

}  // namespace
