// Folder picture discovery: a folder's first photo among its own entries (a table of small trees),
// the pictures handed over for the folders of a key list, sync keys and a missing controller, a
// second list replacing one still waiting, and a stop while a pass runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "BRFolderPreviewDiscoveryThread.h"
#include "BrowseGridSupport.h"
#include "EventWaits.h"
#include "QVExploreBaseItem.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVQtPathFilter.h"

namespace {

class FolderPreviews : public ::testing::Test {
 protected:
  void SetUp() override {
    fDir = std::make_unique<QTemporaryDir>(qEnvironmentVariable("ZELK_HOME") + "/previews-XXXXXX");
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(fDir->path() + "/store", true)));
    bool upgrade = false;
    ASSERT_EQ(QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade), 0);
    fTree = fDir->path() + "/tree";
    for (const char* d : {"a", "b", "only/c", "empty"}) ASSERT_TRUE(QDir(fTree).mkpath(d));
    for (const char* p : {"a/p.jpg", "b/p.jpg", "only/c/p.jpg"}) photo(p);
  }
  void TearDown() override {
    BRFolderPreviewDiscoveryThread::shutdown();
    QVExploreService::shutdown();
  }
  void photo(const QString& relative) {
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(fTree + "/" + relative, "JPEG"));
  }
  QVExploreKey folderKey(const QString& relative) {
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(fTree + "/" + relative, true), QVQtPathFilter(),
                                                          QVExploreService::ExploreParams(), nullptr, &key),
              0);
    return key;
  }
  // The callback: records each photo's path; a test may hold it.
  BRFolderPreviewDiscoveryThread::PreviewCallback recorder() {
    BRFolderPreviewDiscoveryThread* discovery = BRFolderPreviewDiscoveryThread::sharedInstance();
    return [this, discovery](QVExploreBaseItem* item) {
      const QString path = item->path().path();
      {
        std::lock_guard<std::mutex> hold(fLock);
        fPictures << path.mid(fTree.size() + 1);
      }
      if (fHold.load()) {
        fHeld.store(true);
        while (fHold.load() && discovery->callback() == 0) QThread::msleep(2);
        fSawCancel.store(discovery->callback() == 1007);
      }
      return 0;
    };
  }
  QStringList pictures() {
    std::lock_guard<std::mutex> hold(fLock);
    return fPictures;
  }

  std::unique_ptr<QTemporaryDir> fDir;
  QString fTree;
  browsetest::GridBrowseController controller;
  std::mutex fLock;
  QStringList fPictures;  // guarded by fLock
  std::atomic<bool> fHold{false};
  std::atomic<bool> fHeld{false};
  std::atomic<bool> fSawCancel{false};
};

TEST_F(FolderPreviews, TheFirstPhotoOfAFolder) {
  const QString root = fDir->path() + "/first";
  ASSERT_TRUE(QDir(root).mkpath("mixed/sub"));
  ASSERT_TRUE(QDir(root).mkpath("subfolders/x/y"));
  ASSERT_TRUE(QDir(root).mkpath("nophotos"));
  ASSERT_TRUE(QDir(root).mkpath("linked"));
  for (const char* name : {"mixed/b.jpg", "mixed/a10.jpg", "mixed/a9.JPG", "mixed/sub/a1.jpg", "mixed/.a0.jpg",
                           "mixed/0notes.txt", "subfolders/x/y/deep.jpg", "nophotos/readme.txt"}) {
    QFile file(root + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QFile::link(root + "/mixed/b.jpg", root + "/linked/0.jpg"));
  ASSERT_EQ(mkfifo(QFile::encodeName(root + "/linked/1.jpg").constData(), 0600), 0);
  const struct {
    const char* folder;
    const char* first;
  } cases[] = {
      {"mixed", "mixed/a9.JPG"},  // natural order, any case; subfolders, hidden and other files skipped
      {"subfolders", ""},         // only subfolders: none
      {"nophotos", ""},
      {"linked", ""},  // a link and a pipe are not photos of the folder
      {"gone", ""},
  };
  for (const auto& c : cases) {
    const QString found = BRFolderPreviewDiscoveryThread::firstPhotoIn(root + "/" + c.folder);
    EXPECT_EQ(found.isEmpty() ? QString() : found.mid(root.size() + 1), QString::fromLatin1(c.first)) << c.folder;
  }
}

TEST_F(FolderPreviews, EachFolderWithPhotosGetsOne) {
  BRFolderPreviewDiscoveryThread::initialize(&controller, recorder());
  BRFolderPreviewDiscoveryThread* discovery = BRFolderPreviewDiscoveryThread::sharedInstance();
  const QVExploreKey a = folderKey("a");
  ASSERT_TRUE(a.isValid());
  QVExploreKey photoKey;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fTree + "/a/p.jpg"), &photoKey), 0);
  // Photos and folders as the grid lists them: only the folders are looked at, a folder of
  // subfolders gets nothing. b and only were never listed before.
  ASSERT_EQ(discovery->discover({a, photoKey, folderKey("only"), folderKey("b"), folderKey("empty")}), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return discovery->passes() == 1; }, 20000));
  EXPECT_EQ(pictures(), (QStringList{"a/p.jpg", "b/p.jpg"}));
}

TEST_F(FolderPreviews, SyncKeysAndNoController) {
  BRFolderPreviewDiscoveryThread* discovery = BRFolderPreviewDiscoveryThread::sharedInstance();
  EXPECT_EQ(discovery->discover({folderKey("a")}), 1026) << "nothing to serve";
  BRFolderPreviewDiscoveryThread::initialize(&controller, recorder());
  const QVExploreKey sync(QVExploreKey::kOriginSync, QStringLiteral("remote-folder"));
  EXPECT_EQ(discovery->discover({sync}), 0);
  EXPECT_FALSE(discovery->isRunning()) << "only sync keys: nothing started";
  // ... and a pass under way is not cancelled by them.
  fHold.store(true);
  ASSERT_EQ(discovery->discover({folderKey("a")}), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return fHeld.load(); }, 20000));
  EXPECT_EQ(discovery->discover({sync}), 0);
  EXPECT_EQ(discovery->callback(), 0);
  fHold.store(false);
  ASSERT_TRUE(apptest::WaitFor([&] { return discovery->passes() == 1; }, 20000));
  EXPECT_FALSE(fSawCancel.load());
}

TEST_F(FolderPreviews, ASecondListReplacesOneStillWaiting) {
  BRFolderPreviewDiscoveryThread::initialize(&controller, recorder());
  BRFolderPreviewDiscoveryThread* discovery = BRFolderPreviewDiscoveryThread::sharedInstance();
  const QVExploreKey a = folderKey("a"), b = folderKey("b"), c = folderKey("only/c");
  fHold.store(true);
  ASSERT_EQ(discovery->discover({a}), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return fHeld.load(); }, 20000));
  fHold.store(false);
  // While the worker is inside a's pass, two lists in quick succession: b's is dropped.
  ASSERT_EQ(discovery->discover({b}), 0);
  ASSERT_EQ(discovery->discover({c}), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return discovery->passes() == 2; }, 20000));
  EXPECT_EQ(pictures(), (QStringList{"a/p.jpg", "only/c/p.jpg"}));
}

TEST_F(FolderPreviews, StopDuringAPass) {
  BRFolderPreviewDiscoveryThread::initialize(&controller, recorder());
  fHold.store(true);
  ASSERT_EQ(BRFolderPreviewDiscoveryThread::sharedInstance()->discover({folderKey("a"), folderKey("b")}), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return fHeld.load(); }, 20000));
  EXPECT_EQ(BRFolderPreviewDiscoveryThread::shutdown(), 0);
  EXPECT_TRUE(fSawCancel.load()) << "the pass saw the stop";
  EXPECT_EQ(pictures(), QStringList{"a/p.jpg"}) << "nothing after the stop";
}

}  // namespace
