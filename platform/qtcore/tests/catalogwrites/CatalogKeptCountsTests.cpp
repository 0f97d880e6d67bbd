// What the catalogue keeps so that a command's cost does not grow with it: the listed items'
// counts per type, in step with every write (the service's and the sqlite3 shell's), and the
// planner's statistics, refreshed at a stop only when the catalogue grew since they were.
#include <gtest/gtest.h>


#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"

#include "CatalogServiceTest.h"
#include "CatalogShell.h"

namespace {

class CatalogKeptCounts : public CatalogServiceTest {
 protected:
  void SetUp() override {
#ifdef CATALOG_TESTS_UNDER_TSAN
    GTEST_SKIP() << "clang 14's ThreadSanitizer aborts a threaded process that starts another (the sqlite3 shell "
                    "that counts the rows); these cases run in the AddressSanitizer tree";
#endif
    CatalogServiceTest::SetUp();
  }
  void Restart() {
    service->flushMessagesAndShutdownBus();
    QVExploreService::shutdown();
    CatalogServiceTest::SetUp();
  }
  QList<QVExploreService::GeneratedPhoto> Photos(const QString& folder, int count) {
    QList<QVExploreService::GeneratedPhoto> list;
    for (int i = 0; i < count; ++i) {
      QVExploreService::GeneratedPhoto photo;
      photo.path = dir.path() + "/" + folder + QStringLiteral("/G_%1.jpg").arg(i);
      photo.capture = photo.mtime = 1500000000 + i;
      list.append(photo);
    }
    return list;
  }
  // The counts as the service gives them against the rows' own count: photos (with versions),
  // videos, folders.
  void ExpectCountsOfTheRows(const std::string& when) {
    SCOPED_TRACE(when);
    const QString db = service->databasePath();
    const QByteArray rows = Shell(db,
                                  "SELECT count(*) FROM item WHERE type IN (2, 6) AND (flags & 5) = 0; SELECT count(*) "
                                  "FROM item WHERE type = 7 AND (flags & 5) = 0;");
    QVExploreAnalytics analytics;
    ASSERT_EQ(service->makeAnalytics(analytics), 0);
    int64_t videos = -1;
    ASSERT_EQ(service->listedItemCount(kExploreItemVideo, &videos), 0);
    EXPECT_EQ(QByteArray::number(analytics.catalogedPhotos) + "\n" + QByteArray::number(videos) + "\n", rows);
  }
};

TEST_F(CatalogKeptCounts, TheListedItemsCountsFollowEveryWrite) {
  ASSERT_EQ(service->addGenerated(Photos("g", 30), nullptr), 0);
  ASSERT_NO_FATAL_FAILURE(ExpectCountsOfTheRows("30 generated"));
  QVExploreKey key;
  ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/g/G_3.jpg"), &key), 0);
  CBaseCore* read = nullptr;
  ASSERT_EQ(service->readPhotoCopy(key, &read), 0);
  auto* photo = static_cast<QVExplorePhoto*>(read);
  photo->setRemoved(true);
  ASSERT_EQ(service->update(photo, 0, "test"), 0);
  ASSERT_NO_FATAL_FAILURE(ExpectCountsOfTheRows("one marked removed"));
  photo->setRemoved(false);
  ASSERT_EQ(service->update(photo, 0, "test"), 0);
  photo->Release();
  ASSERT_NO_FATAL_FAILURE(ExpectCountsOfTheRows("back"));
  ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/g/G_4.jpg"), &key), 0);
  ASSERT_EQ(service->remove(key, "test"), 0);
  ASSERT_NO_FATAL_FAILURE(ExpectCountsOfTheRows("one removed"));
  // A key asked for a file the catalogue does not hold makes an item it does not list.
  ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/elsewhere/x.jpg"), &key), 0);
  ASSERT_NO_FATAL_FAILURE(ExpectCountsOfTheRows("a path's key"));
  // The shell's writes: a video, a photo made a version, one deleted with its rows.
  service->pause();
  Shell(service->databasePath(),
        "PRAGMA foreign_keys=ON; INSERT INTO item (id, type, name) VALUES (900001, 7, 'v.mov');"
        "UPDATE item SET type = 6 WHERE name = 'G_7.jpg'; DELETE FROM item WHERE name = 'G_8.jpg';");
  service->resume();
  ASSERT_NO_FATAL_FAILURE(ExpectCountsOfTheRows("the shell's writes"));
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NO_FATAL_FAILURE(ExpectCountsOfTheRows("after a restart"));
}

TEST_F(CatalogKeptCounts, StatisticsAreRefreshedAtAStopOnlyWhenTheCatalogueGrew) {
  ASSERT_EQ(service->addGenerated(Photos("g", 100), nullptr), 0);
  const QString db = service->databasePath();
  const QString meta = "SELECT CAST(value AS INTEGER) FROM meta WHERE key = 'analysed_at_max_item_id';";
  const QString highest = "SELECT CAST(value AS INTEGER) FROM meta WHERE key = 'max_item_id';";
  ASSERT_NO_FATAL_FAILURE(Restart());
  // Refreshed at the first stop (there were none), at the catalogue's size then.
  const QByteArray size = Shell(db, highest);
  EXPECT_EQ(Shell(db, meta), size);
  ASSERT_EQ(Shell(db, "SELECT count(*) > 0 FROM sqlite_stat1 WHERE tbl = 'item';"), QByteArray("1\n"));
  service->pause();
  Shell(db, "UPDATE sqlite_stat1 SET stat = '424242 1' WHERE tbl = 'item';");
  service->resume();
  // A rating and a few photos (a tenth of the catalogue at most): the statistics stay as they are.
  QVExploreKey key;
  ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/g/G_3.jpg"), &key), 0);
  CBaseCore* read = nullptr;
  ASSERT_EQ(service->readPhotoCopy(key, &read), 0);
  static_cast<QVExplorePhoto*>(read)->setRating(3);
  ASSERT_EQ(service->update(static_cast<QVExplorePhoto*>(read), QVExploreService::kUpdateMarksOnly, "test"), 0);
  read->Release();
  ASSERT_EQ(service->addGenerated(Photos("h", 5), nullptr), 0);
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_EQ(Shell(db, meta), size);
  EXPECT_EQ(Shell(db, "SELECT count(*) FROM sqlite_stat1 WHERE tbl = 'item' AND stat <> '424242 1';"),
            QByteArray("0\n"));
  // Grown by more than a tenth: refreshed at the stop.
  ASSERT_EQ(service->addGenerated(Photos("k", 20), nullptr), 0);
  ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/k/G_3.jpg"), &key), 0);
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_EQ(Shell(db, meta), Shell(db, highest));
  EXPECT_NE(Shell(db, meta), size);
  EXPECT_EQ(Shell(db, "SELECT count(*) FROM sqlite_stat1 WHERE tbl = 'item' AND stat = '424242 1';"),
            QByteArray("0\n"));
}

}  // namespace
