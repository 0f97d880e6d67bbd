// Catalogued folders that moved, found again: the candidate with the most matching entries wins
// (the first among equals, none matching never), links are not walked, a folder below the index's
// depth is never chosen, and the catalogue follows the folder found while one found nowhere is
// reported missing; the search starts in the home it is given (ZELK_HOME), not the account's; the
// sync-tracked items of a folder found again are queued to be stored again, those of a folder
// taken out to be deleted.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <unistd.h>

#include "HMHostConfig.h"
#include "HMRestore.h"
#include "HMRestoreFilesystem.h"
#include "QVExploreParams.h"
#include "QVDevivIzuvaraJobs.h"
#include "QVExploreFolder.h"
#include "QVExploreService.h"
#include "QVQtPathFilter.h"
#include "QVQtPathUtils.h"
#include "SettingsTestSupport.h"

namespace {

bool Touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

class Remap : public ::testing::Test {
 protected:
  void SetUp() override { fHome = qEnvironmentVariable("ZELK_HOME"); }
  QString fHome;
};

TEST_F(Remap, TheBestMatchingFolderIsChosenAndNeverOneWithoutAMatch) {
  const QString root = fHome + "/Disks";
  ASSERT_TRUE(Touch(root + "/A/Trip/a.jpg"));
  ASSERT_TRUE(Touch(root + "/A/Trip/zz.jpg"));
  ASSERT_TRUE(Touch(root + "/B/Trip/a.jpg"));
  ASSERT_TRUE(Touch(root + "/B/Trip/b.jpg"));  // more of the missing folder's names: wins
  ASSERT_TRUE(Touch(root + "/C/Empty/other.jpg"));
  ASSERT_TRUE(Touch(root + "/D/Same/a.jpg"));
  ASSERT_TRUE(Touch(root + "/E/Same/a.jpg"));
  // Five levels below the root: indexed without its contents, so it matches nothing.
  ASSERT_TRUE(Touch(root + "/1/2/3/4/Deep/a.jpg"));
  // A link to a folder is not walked into.
  ASSERT_TRUE(Touch(fHome + "/Elsewhere/Linked/a.jpg"));
  ASSERT_EQ(::symlink(QFile::encodeName(fHome + "/Elsewhere").constData(), QFile::encodeName(root + "/L").constData()), 0);
  HMRestoreFilesystem index;
  index.scan({root});
  const struct {
    const char* missing;
    QStringList names;
    QString found;
  } cases[] = {
      {"/gone/Trip", {"a.jpg", "b.jpg"}, root + "/B/Trip"},
      {"/gone/Same", {"a.jpg"}, root + "/D/Same"},  // equal scores: the first in candidate order
      {"/gone/Empty", {"a.jpg"}, QString()},         // a folder of that name, none of its entries
      {"/gone/Deep", {"a.jpg"}, QString()},
      {"/gone/Linked", {"a.jpg"}, QString()},
      {"/gone/Nowhere", {"a.jpg"}, QString()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(index.bestMatch(QString::fromLatin1(c.missing), c.names), c.found) << c.missing;
}

TEST_F(Remap, TheCatalogueFollowsAFolderFoundElsewhere) {
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(fHome + "/ExploreService", true)));
  bool upgrade = false;
  ASSERT_EQ(QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade), 0);
  QVExploreService::sRunning = true;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  const QString trip = fHome + "/Old/Trip", lost = fHome + "/Old/Lost";
  for (const QString& folder : {trip, lost}) {
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(folder + "/a.jpg", "JPEG"));
    ASSERT_TRUE(image.save(folder + "/b.jpg", "JPEG"));
    QVExploreService::ExploreParams explore;
    explore.catalogTree = true;
    QVExploreKey key;
    ASSERT_EQ(catalogue->explore(QVQtPath(folder, true), QVQtPathFilter(), explore, nullptr, &key), 0);
  }
  QVExploreKey photo;
  ASSERT_EQ(catalogue->keyFromPath(QVQtPath(trip + "/a.jpg"), &photo), 0);
  ASSERT_TRUE(photo.isValid());
  // The disk moved: Trip now lies elsewhere, Lost is gone.
  ASSERT_TRUE(QDir().mkpath(fHome + "/Disk2/Photos"));
  ASSERT_TRUE(QDir().rename(trip, fHome + "/Disk2/Photos/Trip"));
  ASSERT_TRUE(QDir(lost).removeRecursively());
  QStringList missing;
  ASSERT_EQ(HMRestore::remapFilesystem(catalogue, {fHome + "/Disk2"}, &missing), 0);
  EXPECT_EQ(missing, QStringList{lost});
  QVQtPath now;
  ASSERT_EQ(catalogue->pathFromKey(photo, &now), 0);
  EXPECT_EQ(now.path(), fHome + "/Disk2/Photos/Trip/a.jpg");
  QVExploreService::shutdown();
  QVExploreService::sRunning = false;
}

TEST_F(Remap, TheSearchStartsInTheHomeItIsGivenNeverTheAccountsOwn) {
  ASSERT_FALSE(fHome.isEmpty());
  const QStringList roots = HMRestoreFilesystem::searchRoots();
  ASSERT_FALSE(roots.isEmpty());
  EXPECT_EQ(roots.first(), QDir::cleanPath(fHome));
  if (QDir::cleanPath(QDir::homePath()) != QDir::cleanPath(fHome)) {
    EXPECT_FALSE(roots.contains(QDir::cleanPath(QDir::homePath())));
  }
}

TEST_F(Remap, TheSyncTrackedItemsOfAFolderFoundOrTakenOutAreQueuedForTheSync) {
  apptest::ConfigureEdition();
  const QString data = QVQtPathUtils::getUserAppDataPathForProduct(HMHostConfig::sharedInstance()->mProduct).path();
  ASSERT_TRUE(QDir().mkpath(data));
  QFile::remove(data + "/" + QVDevivIzuvaraJobs::kFileName);
  HMRestore::clearPendingSyncObjectsForTesting();
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(fHome + "/ExploreService", true)));
  bool upgrade = false;
  ASSERT_EQ(QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade), 0);
  QVExploreService::sRunning = true;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  const QString trip = fHome + "/Old/Trip", lost = fHome + "/Old/Lost";
  QMap<QString, QString> guids;  // the tracked photo of each folder
  for (const QString& folder : {trip, lost}) {
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(folder + "/synced.jpg", "JPEG"));
    ASSERT_TRUE(image.save(folder + "/local.jpg", "JPEG"));
    QVExploreService::ExploreParams explore;
    explore.catalogTree = true;
    QVExploreKey key;
    ASSERT_EQ(catalogue->explore(QVQtPath(folder, true), QVQtPathFilter(), explore, nullptr, &key), 0);
    QVExploreKey photo;
    ASSERT_EQ(catalogue->keyFromPath(QVQtPath(folder + "/synced.jpg"), &photo), 0);
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(catalogue->readCopy(photo, 0, &item), 0);
    ASSERT_TRUE(item);
    item->setSyncState(4);
    guids.insert(folder, item->guid());
    ASSERT_FALSE(item->guid().isEmpty());
    EXPECT_EQ(catalogue->update(item, 0, QStringLiteral("test")), 0);
    item->Release();
  }
  QVExploreKey lostPhoto;
  ASSERT_EQ(catalogue->keyFromPath(QVQtPath(lost + "/synced.jpg"), &lostPhoto), 0);
  ASSERT_TRUE(QDir().mkpath(fHome + "/Disk2"));
  ASSERT_TRUE(QDir().rename(trip, fHome + "/Disk2/Trip"));
  ASSERT_TRUE(QDir(lost).removeRecursively());
  QStringList missing;
  ASSERT_EQ(HMRestore::remapFilesystem(catalogue, {fHome + "/Disk2"}, &missing), 0);
  ASSERT_EQ(missing, QStringList{lost});
  // The missing-folders dialog's removal of the folder found nowhere.
  QVExploreKey lostKey;
  ASSERT_EQ(catalogue->keyFromPath(QVQtPath(lost, true), &lostKey), 0);
  QVExploreBaseItem* folder = nullptr;
  ASSERT_EQ(catalogue->readFolderCopy(lostKey, &folder), 0);
  ASSERT_TRUE(dynamic_cast<QVExploreFolder*>(folder));
  EXPECT_EQ(HMRestore::removeFolder(catalogue, dynamic_cast<QVExploreFolder*>(folder), nullptr), 0);
  folder->Release();
  EXPECT_EQ(HMRestore::updateSyncObjects(catalogue, nullptr), 0);
  QVDevivIzuvaraJobs jobs;
  ASSERT_EQ(QVDevivIzuvaraJobs::open(data, jobs), 0);
  EXPECT_EQ(jobs.jobs(), (QStringList{"store " + guids.value(trip), "delete " + lostPhoto.show()}));
  QVExploreService::shutdown();
  QVExploreService::sRunning = false;
}

}  // namespace
