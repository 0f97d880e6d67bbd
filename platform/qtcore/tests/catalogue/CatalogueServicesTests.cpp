// The catalogue service's keys, photo test and discovery; the preset service's answers; the
// edit-stack path and document controller.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>

#include <thread>
#include <vector>

#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackPath.h"
#include "QVExploreService.h"
#include "QVNDService.h"
#include "QVPhotoLocationFactory.h"
#include "ZelkTestSupport.h"

namespace {

TEST(QVExploreService, SharedInstanceIsOneCountedObject) {
  QVExploreService* lent = QVExploreService::sharedInstance();
  // The count is compared with its starting value because other holders of the shared object may
  // already have added references.
  const int before = lent->RefCount();
  QVExploreService* held = QVExploreService::sharedInstanceAddRef();
  EXPECT_EQ(held, lent);
  EXPECT_EQ(lent->RefCount(), before + 1);
  held->Release();
  EXPECT_EQ(lent->RefCount(), before);
  // Not running until its store starts it.
  EXPECT_FALSE(QVExploreService::sRunning.load());
  EXPECT_FALSE(QVExploreService::sAboutToShutdown.load());
}

// A key is looked up from a path and then resolved back. The folder flag is part of the identity:
// the same text "/p/keys/a.jpg" gives one key as a file and another as a folder.
TEST(QVExploreService, KeysStandForTheirPathsAndKind) {
  QVExploreService* service = QVExploreService::sharedInstance();
  QVExploreKey photo, again, folder, other;
  ASSERT_EQ(service->keyFromPath(QVQtPath(QStringLiteral("/p/keys/a.jpg")), &photo), 0);
  ASSERT_EQ(service->keyFromPath(QVQtPath(QStringLiteral("/p/keys/a.jpg")), &again), 0);
  ASSERT_EQ(service->keyFromPath(QVQtPath(QStringLiteral("/p/keys/a.jpg"), true), &folder), 0);
  ASSERT_EQ(service->keyFromPath(QVQtPath(QStringLiteral("/p/keys/b.jpg")), &other), 0);
  EXPECT_TRUE(photo.isValid());
  EXPECT_EQ(photo, again);
  EXPECT_NE(photo, folder);
  EXPECT_NE(photo, other);

  QVQtPath path;
  int32_t type = 0;
  ASSERT_EQ(service->pathFromKey(folder, &path, &type), 0);
  EXPECT_EQ(path, QVQtPath(QStringLiteral("/p/keys/a.jpg"), true));
  EXPECT_EQ(type, kExploreItemFolder);
  // The identifier is one the service gave out, but the origin 9 is not the one it came with, so a
  // matching identifier alone does not resolve.
  EXPECT_EQ(service->pathFromKey(QVExploreKey(9, photo.identifier()), &path), 1016);

  // The photo-location factory resolves the service's keys.
  QVPhotoLocation* location = nullptr;
  // The factory hands out a counted location, which the caller has to release once it has read it.
  ASSERT_EQ(QVPhotoLocationFactory::initialize(photo, &location), 0);
  EXPECT_EQ(location->path().path(), QStringLiteral("/p/keys/a.jpg"));
  EXPECT_TRUE(location->isFile());
  location->Release();

  EXPECT_EQ(service->keyFromPath(QVQtPath(), &other), 1005);
  EXPECT_EQ(service->keyFromPath(QVQtPath(QStringLiteral("/p/x.jpg")), nullptr), 1005);
}

// The answer comes from the key's path and kind, with no file on disk: "B.JPG" shows that case is
// ignored, and "f.jpg" as a folder shows that the extension alone is not enough.
TEST(QVExploreService, PhotoLikeKeysHaveAnImageExtension) {
  QVExploreService* service = QVExploreService::sharedInstance();
  const struct {
    const char* path;
    bool folder;
    bool photo;
  } cases[] = {
      {"/p/like/a.jpg", false, true}, {"/p/like/B.JPG", false, true},  {"/p/like/c.tif", false, true},
      {"/p/like/d.psd", false, true}, {"/p/like/e.txt", false, false}, {"/p/like/noext", false, false},
      {"/p/like/f.jpg", true, false}, {"/p/like/g.xmp", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    QVExploreKey key;
    ASSERT_EQ(service->keyFromPath(QVQtPath(QString::fromLatin1(c.path), c.folder), &key), 0);
    EXPECT_EQ(service->isPhotoAnalog(key), c.photo);
  }
  // A default key and one with the service's own origin but an identifier not obtained here,
  // 1073741824, both answer false.
  EXPECT_FALSE(service->isPhotoAnalog(QVExploreKey()));
  EXPECT_FALSE(service->isPhotoAnalog(QVExploreKey(QVExploreService::kKeyOrigin, 1 << 30)));
}

TEST(QVExploreService, ThreadsAskingForTheSamePathsGetTheSameKeys) {
  QVExploreService* service = QVExploreService::sharedInstance();
  constexpr int kThreads = 4;
  constexpr int kPaths = 200;
  // Both vectors get their full size before a thread starts. Each thread then writes only its own
  // row and its own counter, so the test needs no lock and nothing is reallocated under a running
  // thread.
  std::vector<std::vector<QVExploreKey>> keys(kThreads, std::vector<QVExploreKey>(kPaths));
  std::vector<int> photos(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // With steps of 50 the threads start at paths 0, 50, 100 and 150 and wrap at 200, so each
      // visits every path once while they meet the same paths in different orders.
      for (int i = 0; i < kPaths; ++i) {
        // Each thread walks the paths from another starting point.
        const int n = (i + t * 50) % kPaths;
        // Odd numbers get "jpg" and even ones "txt", which makes 100 of the 200 paths photos, the
        // half expected at the end.
        const QString name =
            QStringLiteral("/p/threads/%1.%2").arg(n).arg(n % 2 ? QStringLiteral("jpg") : QStringLiteral("txt"));
        // The key is stored under the path's number and not the loop's, so equal positions in two
        // rows stand for the same path.
        service->keyFromPath(QVQtPath(name), &keys[t][n]);
        if (service->isPhotoAnalog(keys[t][n])) ++photos[t];
      }
    });
  }
  // The results may be read only after every thread has been joined.
  for (std::thread& thread : threads) thread.join();
  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(keys[t], keys[0]) << t;
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(photos[t], kPaths / 2) << t;
}

TEST(QVExploreService, DiscoversRegularPhotoFilesOnly) {
  zelktest::TempHome home("zelk-discover");
  const QString root = QString::fromStdString(home.Path());
  zelktest::WriteFile(home.File("photo.jpg"), "x");
  zelktest::WriteFile(home.File("notes.txt"), "x");
  // A directory with a photo's extension: the name passes, the kind of file does not.
  ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("folder.jpg")));
  // The link leads to a regular photo file and counts as found, so the check follows links.
  ASSERT_EQ(symlink((root + "/photo.jpg").toUtf8().constData(), (root + "/link.jpg").toUtf8().constData()), 0);
  // Opening a named pipe for reading normally waits for a writer, so the kind of file matters
  // before any content is read.
  ASSERT_EQ(mkfifo((root + "/pipe.jpg").toUtf8().constData(), 0600), 0);
  const struct {
    const char* name;
    bool found;
  } cases[] = {{"photo.jpg", true},   {"link.jpg", true},  {"notes.txt", false},
               {"folder.jpg", false}, {"pipe.jpg", false}, {"missing.jpg", false}};
  QVExploreService* service = QVExploreService::sharedInstance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from the opposite of the expected answer makes a call that returns 0 without
    // writing its result fail.
    bool found = !c.found;
    ASSERT_EQ(service->discoverPhoto(QVQtPath(root + "/" + QLatin1String(c.name)), &found), 0);
    EXPECT_EQ(found, c.found);
  }
  bool found = true;
  EXPECT_EQ(service->discoverPhoto(QVQtPath(), &found), 1005);
}

TEST(QVNDService, NoPhotoHasStoredSettingsYet) {
  // A non-null marker that is never dereferenced: it only proves that the call writes null itself
  // instead of leaving the variable alone.
  QVNDSettingRecord* setting = reinterpret_cast<QVNDSettingRecord*>(0x1);
  EXPECT_EQ(QVNDService::getSettingForPhotoCopy(QStringLiteral("global"), QStringLiteral("module"), &setting), 0);
  EXPECT_EQ(setting, nullptr);
  EXPECT_EQ(QVNDService::getSettingForPhotoCopy(QStringLiteral("global"), QStringLiteral("module"), nullptr), 1005);
  for (const QString& extension : {QVNDService::kRawPresetExtension, QVNDService::kRawResizePresetExtension}) {
    EXPECT_TRUE(extension.startsWith(QLatin1Char('.')));
    // A lone dot would pass the check above, so at least one more character is required.
    EXPECT_GT(extension.size(), 1);
  }
  EXPECT_NE(QVNDService::kRawPresetExtension, QVNDService::kRawResizePresetExtension);
}

TEST(QVCoreStackPath, EmptyUntilItNamesAGroup) {
  QVCoreStackPath none;
  EXPECT_TRUE(none.isEmpty());
  EXPECT_EQ(none.groupID(), PCModel::kGroupNone);
  QVCoreStackPath sky(PCModel::kGroupSky, 2);
  EXPECT_FALSE(sky.isEmpty());
  EXPECT_EQ(sky.groupID(), PCModel::kGroupSky);
  EXPECT_EQ(sky.index(), 2);
  EXPECT_EQ(sky, QVCoreStackPath(PCModel::kGroupSky, 2));
  // The index is the same in both paths, so the group alone has to make them differ.
  EXPECT_NE(sky, QVCoreStackPath(PCModel::kGroupEffects, 2));
  auto* controller = new QVCoreStackDocCtrlr();
  // A new controller starts with one reference, owned by its creator, and is given up through
  // Release instead of delete.
  EXPECT_EQ(controller->RefCount(), 1);
  controller->Release();
}

}  // namespace
