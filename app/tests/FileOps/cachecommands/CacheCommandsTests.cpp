// The browse cache commands on their worker threads while the main thread runs the progress
// window: the purge empties only the cache given (and answers 1005 without one), the move takes
// both open caches to a new private base and refuses a link planted there.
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
#include "BRPlugin.h"
#include "HMImageCacheMoveCmd.h"
#include "HMImageCachePurgeCmd.h"
#include "HMSettings.h"
#include "QVImageCache.h"
#include "QVImageCacheMgr.h"
#include "QVImageCacheParams.h"
#include "ZarvoProgressMgr.h"
#include "SettingsTestSupport.h"

namespace {

QString Home() { return qEnvironmentVariable("ZELK_HOME"); }

class CacheCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    HMSettings* settings = HMSettings::sharedInstance();
    settings->setBrowseDiskCacheLocation(HMSettings::DefaultBrowseCachePath());
    settings->setDiskCacheSize(5000);
    settings->setBrowseDiskCacheEnabled(true);
    controller = std::make_unique<BRController>(nullptr);
    BRPlugin::sharedInstance()->testController = controller.get();
    ASSERT_NE(controller->browseCache(), nullptr);
    ASSERT_NE(controller->watchedCache(), nullptr);
    QImage picture(300, 200, QImage::Format_RGB888);
    picture.fill(QColor(40, 120, 200));
    for (QVImageCache* cache : {controller->browseCache(), controller->watchedCache()}) {
      cache->write("photo-a", 4, picture, QString());
      cache->write("photo-b", 8, picture.scaled(160, 120), QString());
      cache->sync();
    }
  }
  void TearDown() override {
    BRPlugin::sharedInstance()->testController = nullptr;
    controller.reset();
    QVImageCacheMgr::sharedInstance()->closeAll();
  }
  std::unique_ptr<BRController> controller;
};

TEST_F(CacheCommands, PurgeOnItsThreadEmptiesOnlyItsCache) {
  const QString preview = controller->browseCache()->previewFilePath("photo-a", 4, QString());
  ASSERT_TRUE(QFileInfo::exists(preview));
  HMImageCachePurgeCmd command(QStringLiteral("Clearing the Browse Cache..."));
  command.setCache(controller->browseCache());
  command.setProgress(ZarvoProgressMgr::sharedInstance());
  EXPECT_EQ(command.purge(false, nullptr), 0);
  EXPECT_FALSE(ZarvoProgressMgr::sharedInstance()->progressRunning());
  EXPECT_EQ(controller->browseCache()->info().entries, 0);
  EXPECT_FALSE(QFileInfo::exists(preview));
  EXPECT_EQ(controller->watchedCache()->info().entries, 2);
  // On the calling thread the answer is the same; without a cache there is nothing to purge.
  EXPECT_EQ(command.purge(true, nullptr), 0);
  HMImageCachePurgeCmd empty(QStringLiteral("Clearing"));
  EXPECT_EQ(empty.purge(true, nullptr), 1005);
}

TEST_F(CacheCommands, MoveOnItsThreadTakesBothCachesToAPrivateBase) {
  const QString base = Home() + "/Moved/DovraBrowseCache";
  HMImageCacheMoveCmd command(ZarvoProgressMgr::sharedInstance(), QVQtPath(base, true));
  EXPECT_EQ(command.move(false, nullptr), 0);
  EXPECT_FALSE(ZarvoProgressMgr::sharedInstance()->progressRunning());
  EXPECT_EQ(controller->browseCacheParams()->fFolder, base + "/FastBrowse");
  EXPECT_EQ(controller->watchedCacheParams()->fFolder, base + "/WatchedContent");
  struct stat info {};
  ASSERT_EQ(::lstat(QFile::encodeName(base).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  QImage back;
  EXPECT_EQ(controller->browseCache()->readCopy("photo-a", 4, QString(), nullptr, &back), 0);
  EXPECT_EQ(controller->watchedCache()->readCopy("photo-b", 8, QString(), nullptr, &back), 0);

  // A link where the new base would be: nothing moves and nothing lands where it points.
  const QString elsewhere = Home() + "/Elsewhere";
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  const QString linked = Home() + "/Linked";
  ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(linked).constData()), 0);
  HMImageCacheMoveCmd refused(ZarvoProgressMgr::sharedInstance(), QVQtPath(linked, true));
  EXPECT_EQ(refused.move(false, nullptr), ELOOP);
  EXPECT_TRUE(QDir(elsewhere).isEmpty());
  EXPECT_EQ(controller->browseCacheParams()->fFolder, base + "/FastBrowse");
}

}  // namespace
