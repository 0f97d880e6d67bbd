// The browse module's automation hooks, each called by its name through the meta-object system:
// the disk cache switched and emptied, an empty grid's first photo and previews, catalogue facts of
// a folder before and after it is catalogued, the timer.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QMetaObject>

#include <memory>

#include "BRController.h"
#include "BRPlugin.h"
#include "BRTestingUtils.h"
#include "CatalogueSuite.h"
#include "HMSettings.h"
#include "QVImageCache.h"
#include "QVImageCacheMgr.h"
#include "SettingsTestSupport.h"

namespace {

// Automation hooks are invoked by name on one utility object, and their effects are then checked
// through the browse controller and the explore service. Set-up switches the disk cache on in the
// shared settings, builds a controller and hangs it on the plugin as its test controller. The
// utility object is constructed with that same plugin. Each caller invokes its hook directly, so
// the hook has run and its answer is filled in when the caller returns. Tear-down undoes this in
// reverse and closes the image caches.
class TestingUtils : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    apptest::ConfigureEdition();
    HMSettings* settings = HMSettings::sharedInstance();
    settings->setBrowseDiskCacheLocation(HMSettings::DefaultBrowseCachePath());
    settings->setBrowseDiskCacheEnabled(true);
    fController = std::make_unique<BRController>(nullptr);
    BRPlugin::sharedInstance()->testController = fController.get();
  }
  void TearDown() override {
    // The plugin holds a plain pointer, so it is cleared before the controller is destroyed; the
    // other order would leave it dangling.
    BRPlugin::sharedInstance()->testController = nullptr;
    fController.reset();
    QVImageCacheMgr::sharedInstance()->closeAll();
  }
  // The meta-object system finds a return type by its name, so each type has its own caller.
  bool CallBool(const char* method) {
    bool answer = false;
    EXPECT_TRUE(QMetaObject::invokeMethod(&fUtils, method, Qt::DirectConnection, Q_RETURN_ARG(bool, answer))) << method;
    return answer;
  }
  QString CallString(const char* method) {
    QString answer;
    EXPECT_TRUE(QMetaObject::invokeMethod(&fUtils, method, Qt::DirectConnection, Q_RETURN_ARG(QString, answer)))
        << method;
    return answer;
  }
  long CallLong(const char* method) {
    // A hook that could not be invoked leaves -1, which the timer's check for at least 0 rejects.
    long answer = -1;
    EXPECT_TRUE(QMetaObject::invokeMethod(&fUtils, method, Qt::DirectConnection, Q_RETURN_ARG(long, answer))) << method;
    return answer;
  }
  void Call(const char* method) {
    EXPECT_TRUE(QMetaObject::invokeMethod(&fUtils, method, Qt::DirectConnection)) << method;
  }

  std::unique_ptr<BRController> fController;
  BRTestingUtils fUtils{BRPlugin::sharedInstance()};
};

TEST_F(TestingUtils, TheDiskCacheIsEmptiedAndSwitched) {
  ASSERT_NE(fController->browseCache(), nullptr);
  QImage picture(200, 100, QImage::Format_RGB888);
  picture.fill(Qt::darkCyan);
  fController->browseCache()->write("photo-a", 4, picture, QString());
  // The count is read after sync(), so it does not depend on how far write() has got by itself.
  fController->browseCache()->sync();
  ASSERT_EQ(fController->browseCache()->info().entries, 1);
  Call("emptyDiskCache");
  EXPECT_EQ(fController->browseCache()->info().entries, 0);
  EXPECT_TRUE(QMetaObject::invokeMethod(&fUtils, "useDiskCache", Qt::DirectConnection, Q_ARG(bool, false)));
  // Switching off makes browseCache() null, which is why the test asks the controller for the
  // cache each time and keeps no pointer.
  EXPECT_EQ(fController->browseCache(), nullptr);
  Call("emptyDiskCache");  // no cache: nothing to do
  EXPECT_TRUE(QMetaObject::invokeMethod(&fUtils, "useDiskCache", Qt::DirectConnection, Q_ARG(bool, true)));
  EXPECT_NE(fController->browseCache(), nullptr);
}

TEST_F(TestingUtils, AnEmptyGridAndTheCatalogue) {
  Call("selectFirstPhoto");
  Call("pageDown");
  Call("pageUp");
  // With no photos in the grid, the two questions about previews are answered true, while the one
  // about a file in the detail view is answered false.
  EXPECT_TRUE(CallBool("filesInGridViewHaveLQPreviews"));
  EXPECT_TRUE(CallBool("filesInGridViewHaveHQPreviews"));
  EXPECT_TRUE(CallBool("detailViewAtTop"));
  EXPECT_FALSE(CallBool("isFileInDetailViewHQ"));
  EXPECT_FALSE(CallBool("startedWithCorruptDb"));
  EXPECT_TRUE(CallString("exploreInfoForCurrentItem").isEmpty());

  const QString folder = sDir->path() + "/Shelf";
  ASSERT_TRUE(QDir().mkpath(folder));
  const auto favorited = [&] {
    // Starts as the opposite of the first expected answer, so an answer left unwritten fails the
    // check.
    bool answer = true;
    EXPECT_TRUE(QMetaObject::invokeMethod(&fUtils, "isFolderFavorited", Qt::DirectConnection,
                                          Q_RETURN_ARG(bool, answer), Q_ARG(QVQtPath, QVQtPath(folder, true))));
    return answer;
  };
  const auto info = [&](const QVQtPath& path) {
    QString answer;
    EXPECT_TRUE(QMetaObject::invokeMethod(&fUtils, "exploreInfoForPath", Qt::DirectConnection,
                                          Q_RETURN_ARG(QString, answer), Q_ARG(QVQtPath, path)));
    return answer;
  };
  EXPECT_FALSE(favorited());
  EXPECT_TRUE(info(QVQtPath()).isEmpty());
  QVExploreBaseItem* item = nullptr;
  ASSERT_EQ(QVExploreService::sharedInstance()->discoverFolder(QVQtPath(folder, true), &item), 0);
  // discoverFolder() hands back a reference that the caller must release; the pointer stays null
  // if no item was given.
  if (item) item->Release();
  // Discovering the folder is the only step between the two answers, so it alone turns false into
  // true.
  EXPECT_TRUE(favorited());
  EXPECT_TRUE(info(QVQtPath(folder, true)).contains("Shelf")) << info(QVQtPath(folder, true)).toStdString();

  Call("startTimer");
  EXPECT_GE(CallLong("timeElapsed"), 0);
}

}  // namespace
