// Cataloguing folders: what a scan takes and what it leaves (links out of the root, FIFOs,
// names that are not UTF-8, folders it may not open), and a second scan finding a changed, a
// new and a deleted file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QVExploreFolder.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class CatalogScan : public ::testing::Test {
 protected:
  void SetUp() override {
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation,
               QVariant::fromValue(QVQtPath(dir.path() + "/ExploreService", true)));
    bool upgrade = false;
    ASSERT_EQ(service->initialize(nullptr, &params, false, upgrade), 0);
    root = dir.path() + "/photos";
    QDir().mkpath(root);
  }
  void TearDown() override {
    chmod((root + "/locked").toUtf8().constData(), 0700);
    QVExploreService::shutdown();
  }
  int Scan(QVExploreService::CatalogCounts* counts) {
    QVExploreBaseItem* folder = nullptr;
    int rc = service->discoverFolder(QVQtPath(root, true), &folder);
    if (rc != 0) return rc;
    const QVExploreKey key = folder->key();
    folder->Release();
    return service->catalogFolderSync({key}, 0, 1, nullptr, counts);
  }
  QTemporaryDir dir;
  QTemporaryDir outside;
  QString root;
  QVExploreService* service = QVExploreService::sharedInstance();
};

TEST_F(CatalogScan, TakesPhotosAndLeavesWhatItMustNot) {
  Write(root + "/a.jpg", "a");
  Write(root + "/sub/b.tif", "bb");
  Write(root + "/sub/clip.mp4", "v");
  Write(root + "/notes.txt", "t");
  Write(outside.path() + "/elsewhere.jpg", "e");
  Write(root + "/locked/hidden.jpg", "h");
  ASSERT_EQ(symlink(outside.path().toUtf8().constData(), (root + "/link").toUtf8().constData()), 0);
  ASSERT_EQ(symlink((outside.path() + "/elsewhere.jpg").toUtf8().constData(), (root + "/l.jpg").toUtf8().constData()),
            0);
  ASSERT_EQ(mkfifo((root + "/pipe.jpg").toUtf8().constData(), 0600), 0);
  Write(root + "/" + QString::fromLatin1("ok"), "");
  {
    const QByteArray bad = (root.toUtf8() + "/bad\xff.jpg");
    FILE* f = fopen(bad.constData(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
  }
  ASSERT_EQ(chmod((root + "/locked").toUtf8().constData(), 0), 0);
  const bool root_user = geteuid() == 0;

  QVExploreService::CatalogCounts counts;
  ASSERT_EQ(Scan(&counts), 0);
  EXPECT_EQ(counts.photos, root_user ? 3 : 2);
  EXPECT_EQ(counts.videos, 1);
  // The link to a folder, the link to a file, the FIFO, the name that is not UTF-8, the folder it cannot open.
  EXPECT_EQ(counts.skipped, root_user ? 4 : 5);
  bool held = true;
  QVExploreKey key;
  ASSERT_EQ(service->keyFromPath(QVQtPath(outside.path() + "/elsewhere.jpg"), &key), 0);
  CBaseCore* read = nullptr;
  ASSERT_EQ(service->readPhotoCopy(key, &read), 0);
  EXPECT_EQ(read, nullptr);  // never reached through the link
  ASSERT_EQ(service->isFolderCataloged(QVQtPath(root + "/sub", true), &held), 0);
  EXPECT_TRUE(held);
  QList<QVExploreKey> roots;
  ASSERT_EQ(service->getRootCatalogedFolders(&roots), 0);
  ASSERT_EQ(roots.size(), 1);
  QList<QVExploreKey> children;
  ASSERT_EQ(service->getChildren(roots[0], &children), 0);
  QStringList names;
  for (const QVExploreKey& child : children) {
    QVQtPath path;
    ASSERT_EQ(service->pathFromKey(child, &path), 0);
    names << path.filename();
  }
  EXPECT_EQ(names, root_user ? QStringList({"a.jpg", "locked", "sub"}) : QStringList({"a.jpg", "sub"}));
  QVExploreAnalytics analytics;
  ASSERT_EQ(service->makeAnalytics(analytics), 0);
  EXPECT_EQ(analytics.rootCatalogedFolders, 1);
  EXPECT_EQ(analytics.catalogedPhotos, root_user ? 3 : 2);
}

TEST_F(CatalogScan, ASecondScanFindsChangedNewAndDeletedFiles) {
  Write(root + "/keep.jpg", "k");
  Write(root + "/change.jpg", "c");
  Write(root + "/delete.jpg", "d");
  QVExploreService::CatalogCounts counts;
  ASSERT_EQ(Scan(&counts), 0);
  EXPECT_EQ(counts.changed, 3);
  QVExploreKey deleted, kept;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/delete.jpg"), &deleted), 0);
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/keep.jpg"), &kept), 0);

  Write(root + "/change.jpg", "changed");
  Write(root + "/new.jpg", "n");
  ASSERT_TRUE(QFile::remove(root + "/delete.jpg"));
  ASSERT_EQ(Scan(&counts), 0);
  EXPECT_EQ(counts.changed, 2);  // the changed file and the new one
  EXPECT_EQ(counts.removed, 1);
  CBaseCore* read = nullptr;
  ASSERT_EQ(service->readPhotoCopy(deleted, &read), 0);
  EXPECT_EQ(read, nullptr);  // marked removed
  bool exists = true;
  ASSERT_EQ(service->exists(deleted, &exists), 0);
  EXPECT_FALSE(exists);
  QVExploreKey again;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/keep.jpg"), &again), 0);
  EXPECT_EQ(again, kept);

  // The file comes back: the same key, its record again.
  Write(root + "/delete.jpg", "d");
  ASSERT_EQ(Scan(&counts), 0);
  ASSERT_EQ(service->readPhotoCopy(deleted, &read), 0);
  ASSERT_NE(read, nullptr);
  read->Release();
}

TEST_F(CatalogScan, ACancelledScanAnswers1007) {
  Write(root + "/a.jpg", "a");
  QVExploreBaseItem* folder = nullptr;
  ASSERT_EQ(service->discoverFolder(QVQtPath(root, true), &folder), 0);
  const QVExploreKey key = folder->key();
  folder->Release();
  EXPECT_EQ(service->catalogFolderSync({key}, 0, 1, [] { return true; }), 1007);
}

}  // namespace
