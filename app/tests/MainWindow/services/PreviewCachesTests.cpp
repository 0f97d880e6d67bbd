// The caches of the launch: the preview memory cache and workers from the memory figures, the
// preview service started paused with its configuration, the tile store's folder (free space,
// writability, refused links) and its clean-up that never follows a link, and the browse
// disk-cache folder with its once-per-run warning.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "HMBadFileTracker.h"
#include "HMCacheVolumes.h"
#include "HMPreviewCaches.h"
#include "HMSettings.h"
#include "QVBookmark.h"
#include "QVPreviewSvc.h"
#include "QVStandInJournal.h"
#include "QVStandInResults.h"
#include "SettingsTestSupport.h"
#include "WidgetTestSupport.h"
#include "ZarvoMessageBox.h"

namespace {

constexpr uint64_t kGiB = 1024ull * 1024 * 1024;

QString Home() { return QString::fromStdString(widgettest::HomePath()); }

void Touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("tile");
}

QStringList Tree(const QString& folder) {
  QStringList entries;
  for (const QFileInfo& info :
       QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name))
    entries << info.fileName();
  return entries;
}

TEST(PreviewBudgets, MemoryCacheAndWorkersFollowTheMachine) {
  // 60 % of 80 % of 16 GiB, in units of 1024 bytes (single precision: within a unit).
  EXPECT_NEAR(double(HMPreviewCaches::previewMemoryCacheKiB(16 * kGiB, 80.0, 60)), 16.0 * kGiB * 0.48 / 1024, 1.0);
  struct Row {
    uint64_t memory;
    double imagePercent;
    int previewPercent;
    uint64_t expected;
  };
  const Row rows[] = {
      {2 * kGiB, 80.0, 60, HMPreviewCaches::kMinPreviewMemoryCacheKiB},  // the floor
      {4 * kGiB, 0.0, 50, 2 * kGiB / 1024},                              // no percentage: all of memory
      {64 * kGiB, 50.0, 0, HMPreviewCaches::kMinPreviewMemoryCacheKiB},
  };
  for (const Row& row : rows)
    EXPECT_EQ(HMPreviewCaches::previewMemoryCacheKiB(row.memory, row.imagePercent, row.previewPercent), row.expected)
        << row.memory;
  EXPECT_EQ(HMPreviewCaches::imageMemoryBase(16 * kGiB, 0.0), 16 * kGiB);
  const int threads[][2] = {{8, 6}, {3, 1}, {2, 1}, {1, 1}, {64, 62}};
  for (const auto& row : threads) EXPECT_EQ(HMPreviewCaches::previewWorkerThreads(row[0]), row[1]) << row[0];
}

class PreviewCachesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    settings = HMSettings::sharedInstance();
    QVStandInResults::clear();
    QVStandInJournal::clear();
    hooks.freeBytes = [this](const QString& path, uint64_t* out) {
      freeAsked << path;
      *out = freeBytes;
      return 0;
    };
    hooks.warn = [this](const QString& path) { warned << path; };
    hooks.appDataFolder = [](QString* out) {
      *out = Home() + "/appdata";
      return QDir().mkpath(*out) ? 0 : -1;
    };
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    QVStandInResults::clear();
    QVPreviewSvc::shutdown();
  }
  void ChooseMemoryCacheFolder(const QString& path) {
    QDir().mkpath(path);
    QVBookmark* bookmark = QVBookmark::create(path, true);
    settings->setMemoryCachePath(bookmark);
    bookmark->release();
  }

  HMSettings* settings = nullptr;
  HMPreviewCaches::TileStoreHooks hooks;
  uint64_t freeBytes = 0;
  QStringList freeAsked;
  QStringList warned;
};

TEST_F(PreviewCachesTest, PreviewServiceStartsPausedWithItsConfiguration) {
  ASSERT_EQ(HMPreviewCaches::startPreviewService(settings, "Zelk Lumora", QSize(3000, 2000), QSize(1500, 1000)), 0);
  QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
  ASSERT_NE(previews, nullptr);
  EXPECT_TRUE(previews->isPaused());
  EXPECT_EQ(previews->fMaxPreviewSize, QSize(3000, 2000));
  EXPECT_GE(previews->fMemoryCacheSize, HMPreviewCaches::kMinPreviewMemoryCacheKiB);
  EXPECT_EQ(previews->badFilesProvider(), HMBadFileTracker::sharedInstance());
  EXPECT_NE(previews->metadataTools(), nullptr);
  EXPECT_TRUE(previews->configLoaded());
  const QMap<int, int> workers = previews->workerThreads();
  EXPECT_EQ(workers.keys(), QList<int>({2, 3}));
  EXPECT_EQ(workers.value(2), workers.value(3));

  // A failing start leaves no service to configure; the caller goes on.
  QVPreviewSvc::shutdown();
  QVStandInResults::force("QVPreviewSvc::initialize", 1003);
  EXPECT_EQ(HMPreviewCaches::startPreviewService(settings, "Zelk Lumora", QSize(1, 1), QSize(1, 1)), 1003);
  EXPECT_EQ(QVPreviewSvc::sharedInstance(), nullptr);
}

TEST_F(PreviewCachesTest, TileStoreCleanupNeverFollowsALink) {
  const QString store = Home() + "/store";
  Touch(store + "/a.tile");
  Touch(store + "/sub/b.tile");
  Touch(store + "/sub/deeper/c.tile");
  Touch(Home() + "/outside/keep.jpg");
  Touch(Home() + "/outside/inner/keep2.jpg");
  ASSERT_EQ(
      symlink(QFile::encodeName(Home() + "/outside").constData(), QFile::encodeName(store + "/sub/link").constData()),
      0);
  int removed = -1;
  EXPECT_EQ(HMPreviewCaches::cleanupTileStore(store, &removed), 0);
  EXPECT_EQ(removed, 4);  // three tiles and the link itself
  EXPECT_TRUE(QFileInfo(store).isDir());
  EXPECT_TRUE(Tree(store).isEmpty());
  EXPECT_EQ(Tree(Home() + "/outside"), QStringList({"inner", "keep.jpg"}));
  EXPECT_TRUE(QFile::exists(Home() + "/outside/inner/keep2.jpg"));

  // A store that is itself a link is not entered.
  ASSERT_EQ(
      symlink(QFile::encodeName(Home() + "/outside").constData(), QFile::encodeName(Home() + "/linked").constData()),
      0);
  EXPECT_EQ(HMPreviewCaches::cleanupTileStore(Home() + "/linked", &removed), 0);
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(Tree(Home() + "/outside"), QStringList({"inner", "keep.jpg"}));
}

TEST_F(PreviewCachesTest, ChosenTileStoreNeedsTwoGibibytesFree) {
  const QString chosen = Home() + "/fast disk";
  ChooseMemoryCacheFolder(chosen);
  const QString name = "Zelk Lumora";
  struct Row {
    uint64_t free;
    QString folder;
    int warnings;
  };
  const Row rows[] = {{2147483647ull, Home() + "/appdata/Zelk Lumora Cache", 1},
                      {2147483648ull, chosen + "/Zelk Lumora Cache", 0}};
  for (const Row& row : rows) {
    warned.clear();
    freeBytes = row.free;
    QString folder;
    ASSERT_EQ(HMPreviewCaches::prepareTileStore(settings, name, true, false, hooks, &folder), 0);
    EXPECT_EQ(folder, row.folder) << row.free;
    EXPECT_EQ(warned.size(), row.warnings) << row.free;
    EXPECT_TRUE(QFileInfo(folder).isDir());
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
  // A missing chosen folder is refused with the warning naming it.
  ASSERT_TRUE(QDir(chosen).removeRecursively());
  warned.clear();
  freeBytes = 1ull << 40;
  QString folder;
  ASSERT_EQ(HMPreviewCaches::prepareTileStore(settings, name, true, false, hooks, &folder), 0);
  EXPECT_EQ(warned, QStringList({chosen}));
  EXPECT_EQ(folder, Home() + "/appdata/Zelk Lumora Cache");
}

TEST_F(PreviewCachesTest, TileStoreSettingsAndARefusedLink) {
  settings->setTileStoreType(1);
  settings->setWriteNonDestructiveSidecars(true);
  QString folder;
  ASSERT_EQ(HMPreviewCaches::prepareTileStore(settings, "Zelk Lumora", true, true, hooks, &folder), 0);
  EXPECT_EQ(settings->tileStoreType(), 0);                // 1 is used as 0
  EXPECT_FALSE(settings->writeNonDestructiveSidecars());  // the store build writes no sidecars
  Touch(folder + "/old.tile");
  ASSERT_EQ(HMPreviewCaches::prepareTileStore(settings, "Zelk Lumora", true, false, hooks, &folder), 0);
  EXPECT_FALSE(QFile::exists(folder + "/old.tile"));  // cleaned at the next start

  // A planted link in place of the folder is refused, and what it points to stays whole.
  ASSERT_TRUE(QDir(folder).removeRecursively());
  Touch(Home() + "/victim/precious.jpg");
  ASSERT_EQ(symlink(QFile::encodeName(Home() + "/victim").constData(), QFile::encodeName(folder).constData()), 0);
  EXPECT_EQ(HMPreviewCaches::prepareTileStore(settings, "Zelk Lumora", true, false, hooks, &folder), ELOOP);
  EXPECT_TRUE(QFile::exists(Home() + "/victim/precious.jpg"));
}

TEST_F(PreviewCachesTest, MissingDiskCacheLocationWarnsOncePerRun) {
  const QVQtPath defaultPath = HMSettings::DefaultBrowseCachePath();
  // The default location is made when missing.
  settings->setBrowseDiskCacheLocation(defaultPath);
  bool pending = true;
  int asked = 0;
  auto ask = [&](bool reset) {
    return [&asked, reset](const QString&) {
      ++asked;
      return reset;
    };
  };
  EXPECT_EQ(HMPreviewCaches::diskCacheLocation(settings, pending, ask(false)).path(), defaultPath.path());
  EXPECT_TRUE(QFileInfo(defaultPath.path()).isDir());
  EXPECT_EQ(asked, 0);

  const QVQtPath missing(Home() + "/gone/cache", true);
  settings->setBrowseDiskCacheLocation(missing);
  EXPECT_EQ(HMPreviewCaches::diskCacheLocation(settings, pending, ask(true)).path(), defaultPath.path());
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(pending);
  EXPECT_EQ(settings->browseDiskCacheLocation().path(), defaultPath.path());  // Reset stores the default

  settings->setBrowseDiskCacheLocation(missing);
  // The warning once per run; the caches still go to the default, never to the missing folder.
  EXPECT_EQ(HMPreviewCaches::diskCacheLocation(settings, pending, ask(true)).path(), defaultPath.path());
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(QFileInfo::exists(missing.path()));

  // The box itself: Ok keeps the chosen location stored, Reset asks for the default.
  QList<ZarvoMessageBoxRecord> boxes;
  ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& record) {
    boxes << record;
    return QStringLiteral("Reset");
  });
  EXPECT_TRUE(HMPreviewCaches::showDiskCacheLocationWarning(nullptr, missing.path()));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].title, "Disk Cache Location");
  EXPECT_EQ(boxes[0].text, "The disk cache location cannot be found.");
  EXPECT_TRUE(boxes[0].informativeText.contains(missing.path()));
}

}  // namespace
