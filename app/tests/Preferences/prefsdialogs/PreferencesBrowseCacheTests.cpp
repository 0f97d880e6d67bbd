// The browse cache folder: a move takes the sibling with a longer name, never the cache itself
// or a folder inside it, appends the cache's name once, refuses an existing target and keeps
// every file; a reset leaves a link planted at the default path, and what it points to, alone.
// With the browse controller's caches open, a move and an empty take only what the caches list,
// the move needs room for what they hold, and a reset also brings the size back.
#include <unistd.h>

#include <cerrno>
#include <memory>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QImage>

#include "BRController.h"
#include "BRPlugin.h"
#include "HMBrowseCacheMove.h"
#include "HMChooser.h"
#include "HMLrMigrationCacheMgr.h"
#include "QVQtCF.h"
#include "QVImageCache.h"
#include "QVImageCacheMgr.h"
#include "QVImageCacheParams.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoProgressMgr.h"
#include "PreferencesDialogTestSupport.h"
#include "ui_HMPreferencesDialog.h"

namespace {

using namespace prefstest;

QString gBrowseChosen;

class BrowseCache : public ::testing::Test {
 protected:
  void SetUp() override {
    Configure();
    if (!HMHostConfig::sharedInstance()->supportsBrowseCache()) { GTEST_SKIP() << "the edition has no browse cache"; }
    HMChooser::setFunctions({nullptr, [](QWidget*, const QString&, const QString&) { return gBrowseChosen; }, nullptr});
    HMPreferencesDialog::setFreeBytesQueryForTesting([](const QString&, uint64_t& out) {
      out = 1ULL << 40;
      return 0;
    });
    ASSERT_TRUE(root.isValid());
    cache = root.filePath("Cache/DovraBrowseCache");
    ASSERT_TRUE(QDir().mkpath(cache + "/sub"));
    WriteFile(cache + "/a.db", "alpha");
    WriteFile(cache + "/sub/b.db", QByteArray(100000, 'b'));
    ASSERT_EQ(symlink("a.db", QFile::encodeName(cache + "/link.db").constData()), 0);
    HMSettings::sharedInstance()->setBrowseDiskCacheLocation(QVQtPath(cache, true));
  }
  void TearDown() override {
    HMChooser::resetFunctions();
    HMPreferencesDialog::setFreeBytesQueryForTesting({});
  }
  static void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }
  // Presses "Move..." with the chooser answering folder; the boxes shown and the stored place.
  QStringList Move(const QString& folder) {
    gBrowseChosen = folder;
    Boxes boxes;
    HMPreferencesDialog dialog;
    dialog.ui()->mChooseBrowseFastCacheLocButton->click();
    return boxes.shown;
  }
  QString Stored() const { return HMSettings::sharedInstance()->browseDiskCacheLocation().path(); }
  QTemporaryDir root;
  QString cache;
};

TEST_F(BrowseCache, InsideIsRefusedSilentlyTheSiblingIsTaken) {
  for (const QString& inside : {cache, cache + "/sub", cache + "/sub/../sub"}) {
    EXPECT_TRUE(Move(inside).isEmpty()) << inside.toStdString();
    EXPECT_EQ(Stored(), cache);
  }
  const QString sibling = root.filePath("Cache/DovraBrowseCache2");
  ASSERT_TRUE(QDir().mkpath(sibling));
  EXPECT_TRUE(Move(sibling).isEmpty());
  EXPECT_EQ(Stored(), sibling + "/DovraBrowseCache");
  EXPECT_EQ(ReadFile(Stored() + "/a.db"), "alpha");
}

TEST_F(BrowseCache, NameAppendedOnceAndExistingTargetRefused) {
  const QString other = root.filePath("Other");
  ASSERT_TRUE(QDir().mkpath(other + "/DovraBrowseCache"));
  EXPECT_EQ(Move(other + "/DovraBrowseCache"), QStringList{"Preferences | The selected location already exists."});
  EXPECT_EQ(Stored(), cache);
  EXPECT_EQ(Move(other), QStringList{"Preferences | The selected location already exists."});
  ASSERT_TRUE(QDir(other + "/DovraBrowseCache").removeRecursively());
  EXPECT_TRUE(Move(other).isEmpty());
  EXPECT_EQ(Stored(), other + "/DovraBrowseCache");
}

// A move across file systems copies: every file arrives whole and the link stays a link.
TEST_F(BrowseCache, CopyKeepsEveryFile) {
  if (!QFileInfo("/dev/shm").isDir()) { GTEST_SKIP() << "no second file system (/dev/shm) here"; }
  QTemporaryDir elsewhere(QStringLiteral("/dev/shm/zelk-cache-XXXXXX"));
  ASSERT_TRUE(elsewhere.isValid());
  const QString target = elsewhere.filePath("DovraBrowseCache");
  ASSERT_EQ(HMBrowseCacheMove(cache, target), 0);
  EXPECT_EQ(ReadFile(target + "/a.db"), "alpha");
  EXPECT_EQ(ReadFile(target + "/sub/b.db"), QByteArray(100000, 'b'));
  EXPECT_TRUE(QFileInfo(target + "/link.db").isSymLink());
  EXPECT_EQ(QFileInfo(target + "/link.db").symLinkTarget(), target + "/a.db");
  EXPECT_FALSE(QFileInfo::exists(cache));
  EXPECT_EQ(HMBrowseCacheMove(target, target), 2);  // an existing target is refused
}

// A link planted at the default cache path survives the reset, and so does its target; the
// cache stays where it was.
TEST_F(BrowseCache, ResetLeavesAPlantedLinkAlone) {
  const QString defaultPath = HMSettings::DefaultBrowseCachePath().path();
  const QString precious = root.filePath("precious");
  ASSERT_TRUE(QDir().mkpath(precious));
  WriteFile(precious + "/keep.txt", "keep");
  ASSERT_TRUE(QDir().mkpath(QFileInfo(defaultPath).absolutePath()));
  QFile::remove(defaultPath);
  QDir(defaultPath).removeRecursively();
  ASSERT_EQ(symlink(QFile::encodeName(precious).constData(), QFile::encodeName(defaultPath).constData()), 0);
  Boxes boxes;
  {
    HMPreferencesDialog dialog;
    dialog.ui()->mResetBrowseFastCacheLocButton->click();
  }
  EXPECT_EQ(boxes.shown.size(), 1);
  EXPECT_TRUE(QFileInfo(defaultPath).isSymLink());
  EXPECT_EQ(ReadFile(precious + "/keep.txt"), "keep");
  EXPECT_EQ(Stored(), cache);
  EXPECT_EQ(ReadFile(cache + "/a.db"), "alpha");
  QFile::remove(defaultPath);
  // With nothing planted there, the cache moves to the default place.
  {
    HMPreferencesDialog dialog;
    dialog.ui()->mResetBrowseFastCacheLocButton->click();
  }
  EXPECT_EQ(Stored(), defaultPath);
  EXPECT_EQ(ReadFile(defaultPath + "/a.db"), "alpha");
}

// A user's folder where the default cache folder belongs is set aside by a reset, never deleted.
TEST_F(BrowseCache, ResetSetsAsideAFolderAtTheDefaultPlace) {
  const QString defaultPath = HMSettings::DefaultBrowseCachePath().path();
  QFile::remove(defaultPath);
  QDir(defaultPath).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(defaultPath));
  WriteFile(defaultPath + "/mine.txt", "mine");
  Boxes boxes;
  {
    HMPreferencesDialog dialog;
    dialog.ui()->mResetBrowseFastCacheLocButton->click();
  }
  EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.join('\n').toStdString();
  EXPECT_EQ(Stored(), defaultPath);
  EXPECT_EQ(ReadFile(defaultPath + "/a.db"), "alpha");
  EXPECT_EQ(ReadFile(defaultPath + ".1/mine.txt"), "mine");
  QDir(defaultPath + ".1").removeRecursively();
}

TEST_F(BrowseCache, ClearMigrationCacheEmptiesTheCacheUnderTheProgressWindow) {
  HMLrMigrationCacheMgr* migration = HMLrMigrationCacheMgr::sharedInstance();
  const QString photo = root.filePath("IMG_9.CR2");
  QVQtCF::Ref<CFDataRef> payload(QVQtCF::createData(
      "<plist version=\"1.0\"><dict><key>crs</key><dict><key>Exposure2012</key><real>1</real></dict></dict></plist>"));
  ASSERT_EQ(migration->setLrMetaDataForPhoto(payload.get(), photo), 0);
  const QString file = migration->getMetaLrFile(photo).path();
  ASSERT_TRUE(QFile::exists(file));
  WriteFile(migration->logPath(), "log");
  HMPreferencesDialog dialog;
  dialog.ui()->mEmptyLrCacheButton->click();
  EXPECT_FALSE(migration->LrDataExists(photo));
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_FALSE(QFile::exists(migration->logPath()));
  EXPECT_FALSE(ZarvoProgressMgr::sharedInstance()->progressRunning());
  // An empty cache clears again: the mapping file is written anew, empty.
  dialog.ui()->mEmptyLrCacheButton->click();
  EXPECT_FALSE(ReadFile(migration->filesFolder() + "/mapping.xml").contains("<photo>"));
}

// Without the browse controller, Empty has nothing to empty and Reset keeps the size.
TEST_F(BrowseCache, WithoutTheControllerEmptyAndTheSizeStayAlone) {
  HMSettings::sharedInstance()->setDiskCacheSize(777);
  HMPreferencesDialog dialog;
  dialog.ui()->mEmptyBrowseFastCacheLocButton->click();
  EXPECT_EQ(ReadFile(cache + "/a.db"), "alpha");
  HMSettings::sharedInstance()->setBrowseDiskCacheLocation(HMSettings::DefaultBrowseCachePath());
  dialog.ui()->mResetBrowseFastCacheLocButton->click();
  EXPECT_EQ(HMSettings::sharedInstance()->diskCacheSize(), 777);
  EXPECT_EQ(dialog.ui()->mBrowseDiskCacheHSliderEditWidget->value(), 777);
}

// The browse controller's two caches open in the cache folder, each with a large preview and a
// thumbnail, beside files of the user's: a planted file and a link to a file outside.
class BrowseCacheOpen : public BrowseCache {
 protected:
  void SetUp() override {
    BrowseCache::SetUp();
    if (IsSkipped()) return;
    HMSettings::sharedInstance()->setDiskCacheSize(5000);
    HMSettings::sharedInstance()->setBrowseDiskCacheEnabled(true);
    controller = std::make_unique<BRController>(nullptr);
    BRPlugin::sharedInstance()->testController = controller.get();
    ASSERT_NE(controller->browseCache(), nullptr);
    ASSERT_NE(controller->watchedCache(), nullptr);
    for (QVImageCache* each : {controller->browseCache(), controller->watchedCache()}) {
      QImage picture(300, 200, QImage::Format_RGB888);
      picture.fill(QColor(40, 120, 200));
      each->write("photo-a", 4, picture, QString());
      each->write("photo-b", 8, picture.scaled(160, 120), QString());
      each->sync();
    }
    previewFile = controller->browseCache()->previewFilePath("photo-a", 4, QString());
    ASSERT_TRUE(QFileInfo::exists(previewFile));
    userFile = controller->browseCacheParams()->fFolder + "/notes.txt";
    WriteFile(userFile, "mine");
    outside = root.filePath("precious.jpg");
    WriteFile(outside, "precious");
    link = controller->browseCacheParams()->fFolder + "/link.jpg";
    ASSERT_EQ(symlink(QFile::encodeName(outside).constData(), QFile::encodeName(link).constData()), 0);
  }
  void TearDown() override {
    BRPlugin::sharedInstance()->testController = nullptr;
    controller.reset();
    QVImageCacheMgr::sharedInstance()->closeAll();
    BrowseCache::TearDown();
  }
  void ExpectUsersFilesKept() {
    EXPECT_EQ(ReadFile(userFile), "mine");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFile(outside), "precious");
    EXPECT_EQ(ReadFile(cache + "/a.db"), "alpha");
    EXPECT_EQ(ReadFile(cache + "/sub/b.db"), QByteArray(100000, 'b'));
    EXPECT_TRUE(QFileInfo(cache + "/link.db").isSymLink());
  }
  std::unique_ptr<BRController> controller;
  QString previewFile, userFile, outside, link;
};

TEST_F(BrowseCacheOpen, EmptyTakesOnlyTheCachesEntries) {
  HMPreferencesDialog dialog;
  dialog.ui()->mEmptyBrowseFastCacheLocButton->click();
  EXPECT_EQ(controller->browseCache()->info().entries, 0);
  EXPECT_FALSE(QFileInfo::exists(previewFile));
  EXPECT_EQ(controller->watchedCache()->info().entries, 2) << "only the first cache is emptied";
  ExpectUsersFilesKept();
  // The emptied cache takes new entries as before.
  QImage picture(300, 200, QImage::Format_RGB888);
  picture.fill(Qt::red);
  controller->browseCache()->write("photo-c", 4, picture, QString());
  controller->browseCache()->sync();
  EXPECT_EQ(controller->browseCache()->info().entries, 1);
}

// The move needs room for what both caches hold: one byte less is refused, exactly enough is
// taken; the caches move and answer from the new place, the user's files stay in the old one.
TEST_F(BrowseCacheOpen, MoveNeedsRoomForTheCachesAndKeepsTheUsersFiles) {
  static uint64_t sFree = 0;
  const uint64_t needed = uint64_t(controller->browseCache()->info().bytes + controller->watchedCache()->info().bytes);
  ASSERT_GT(needed, 0u);
  HMPreferencesDialog::setFreeBytesQueryForTesting([](const QString&, uint64_t& out) {
    out = sFree;
    return 0;
  });
  const QString other = root.filePath("Other");
  ASSERT_TRUE(QDir().mkpath(other));
  sFree = needed - 1;
  EXPECT_EQ(Move(other), QStringList{"Preferences | The selected location must have enough free space to move the cache. "});
  EXPECT_EQ(Stored(), cache);
  sFree = needed;
  EXPECT_TRUE(Move(other).isEmpty());
  const QString moved = other + "/DovraBrowseCache";
  EXPECT_EQ(Stored(), moved);
  EXPECT_EQ(controller->browseCacheParams()->fFolder, moved + "/FastBrowse");
  EXPECT_EQ(controller->watchedCacheParams()->fFolder, moved + "/WatchedContent");
  EXPECT_FALSE(QFileInfo::exists(previewFile));
  QImage back;
  EXPECT_EQ(controller->browseCache()->readCopy("photo-a", 4, QString(), nullptr, &back), 0);
  EXPECT_EQ(back.size(), QSize(300, 200));
  EXPECT_EQ(controller->watchedCache()->readCopy("photo-b", 8, QString(), nullptr, &back), 0);
  ExpectUsersFilesKept();
}

// A link planted where the new cache folder would be made: nothing is moved, the box names the
// failure, and the link's target is not written into.
TEST_F(BrowseCacheOpen, ALinkInTheWayStopsTheMove) {
  const QString other = root.filePath("Other");
  const QString elsewhere = root.filePath("Elsewhere");
  ASSERT_TRUE(QDir().mkpath(other));
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  ASSERT_EQ(BRPlugin::sharedInstance()->moveBrowseCache(QVQtPath(other, true)), 0) << "an empty folder is taken";
  const QString target = root.filePath("Linked/DovraBrowseCache");
  ASSERT_TRUE(QDir().mkpath(root.filePath("Linked")));
  ASSERT_EQ(symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(target).constData()), 0);
  EXPECT_EQ(BRPlugin::sharedInstance()->moveBrowseCache(QVQtPath(target, true)), ELOOP);
  EXPECT_TRUE(QDir(elsewhere).isEmpty());
  EXPECT_EQ(controller->browseCacheParams()->fFolder, other + "/FastBrowse");
}

// A reset moves the open caches to the default place and brings the size back to its default;
// at the default place already it moves nothing and still resets the size.
TEST_F(BrowseCacheOpen, ResetMovesTheCachesAndTheSize) {
  const QString defaultPath = HMSettings::DefaultBrowseCachePath().path();
  QFile::remove(defaultPath);
  QDir(defaultPath).removeRecursively();
  for (int round = 0; round < 2; ++round) {
    HMSettings::sharedInstance()->setDiskCacheSize(777);
    Boxes boxes;
    HMPreferencesDialog dialog;
    dialog.ui()->mResetBrowseFastCacheLocButton->click();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.join('\n').toStdString();
    EXPECT_EQ(Stored(), defaultPath);
    EXPECT_EQ(controller->browseCacheParams()->fFolder, defaultPath + "/FastBrowse");
    EXPECT_EQ(HMSettings::sharedInstance()->diskCacheSize(), HMSettings::defaultDiskCacheSize());
    EXPECT_EQ(dialog.ui()->mBrowseDiskCacheHSliderEditWidget->value(), HMSettings::defaultDiskCacheSize());
  }
  QImage back;
  EXPECT_EQ(controller->browseCache()->readCopy("photo-a", 4, QString(), nullptr, &back), 0);
  ExpectUsersFilesKept();
}

}  // namespace
