// The date albums over a real catalogue: the scan's days and counts, the tree of years (newest
// first), months and days, each date album finding exactly its photos, a second scan making no
// album, a capture date changed moving the photo's count to its new day (whose albums are made),
// the names and ranges of the levels, and a model going away while its scan runs.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTest>

#include "AlbumsTestSupport.h"
#include "BRAlbumsPaneModelDateAlbumNode.h"
#include "BRAlbumsPaneTypes.h"
#include "BRDateAlbumCmd.h"
#include "BRDateAlbumsPaneModel.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSmartAlbum2.h"

namespace {

using namespace BRAlbumsPaneTypes;

class DateAlbums : public apptest::AlbumsSuite {
 protected:
  void SetUp() override {
    AlbumsSuite::SetUp();
    // Every test starts without photos and without date albums.
    QVRef<QVExploreSearchNode> all(new QVExploreSearchNode());
    all->leftParams().setTypes({kExploreItemPhoto}, kSearchOpIs);
    QVExploreResultView* view = nullptr;
    ASSERT_EQ(service->searchAdvancedSync(all.get(), nullptr, &view), 0);
    for (const QVExploreKey& key : view->keys()) service->remove(key, "test");
    view->Release();
    QList<QVExploreKey> smart;
    ASSERT_EQ(service->getAllSmartAlbums(&smart), 0);
    for (const QVExploreKey& key : smart) service->remove(key, "test");
  }
  // A photo taken at when (none for an invalid one).
  QVExploreKey Photo(const QString& name, const QDateTime& when) {
    auto* photo = new QVExplorePhoto();
    photo->setPath(QVQtPath(sDir->path() + "/p/" + name + ".jpg"));
    if (when.isValid()) photo->setCaptureDate(when);
    EXPECT_EQ(service->update(photo, 0, "test"), 0);
    const QVExploreKey key = photo->key();
    photo->Release();
    return key;
  }
  static QDateTime At(int y, int m, int d, int h = 12) { return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::UTC); }
  // The rows as "DEPTH COUNT NAME" in visible order, every row expanded.
  static QStringList Rows(const BRAlbumsPaneModel& model, const QModelIndex& parent = QModelIndex(), int depth = 0) {
    QStringList rows;
    for (int r = 0; r < model.rowCount(parent); ++r) {
      const QModelIndex at = model.index(r, 0, parent);
      rows << QStringLiteral("%1 %2 %3").arg(depth).arg(at.data(kMemberCountRole).toInt()).arg(at.data().toString());
      rows << Rows(model, at, depth + 1);
    }
    return rows;
  }
  // The scan run on this thread, then the tree built.
  static void Scan(BRDateAlbumsPaneModel& model) {
    BRDateAlbumCmd scan(&model);
    ASSERT_EQ(scan.runCmd(false), 0);
    ASSERT_EQ(model.buildDateNode(), 0);
  }
  // The names of the photos the date album of key lists.
  QStringList Listed(BRDateAlbumsPaneModel& model, int32_t key) {
    QVRef<BRAlbumsPaneModelDateAlbumNode> node(model.nodeForDateAlbumKey(key));
    EXPECT_TRUE(node) << key;
    if (!node) return {};
    QVExploreResultView* view = nullptr;
    EXPECT_EQ(service->listSmartAlbum(node->getUniqueId(), nullptr, &view), 0);
    QStringList names;
    for (int i = 0; view && i < view->count(); ++i) {
      QVExploreBaseItem* item = nullptr;
      view->itemAtCopy(i, 0, &item);
      if (item) names << item->name();
      if (item) item->Release();
    }
    if (view) view->Release();
    names.sort();
    return names;
  }
  int DateAlbumCount() {
    QList<QVExploreKey> keys;
    EXPECT_EQ(service->getAllSmartAlbums(&keys), 0);
    return int(keys.size());
  }
};

constexpr int32_t Key(int y, int m, int d) { return y << 16 | m << 8 | d; }

// The scan gives the catalogue's distinct capture days (a photo without a date in none), each
// day's, month's and year's count, years newest first; each album finds exactly its photos.
TEST_F(DateAlbums, TheDaysOfTheCatalogueBecomeAlbumsThatFindTheirPhotos) {
  Photo("a", At(2021, 3, 7, 10));
  Photo("b", At(2021, 3, 7, 23));
  Photo("c", At(2021, 3, 8));
  Photo("d", At(2021, 11, 30));
  Photo("e", At(2023, 1, 2));
  Photo("undated", QDateTime());
  BRDateAlbumsPaneModel model;
  ASSERT_EQ(model.createRootDateAlbum(), 0);
  EXPECT_EQ(model.getRootDateAlbumGuid(), QString::fromLatin1(BRDateAlbumsPaneModel::kRootAlbumGuid));
  Scan(model);
  // The root lists every photo, the undated one too, and counts them all.
  EXPECT_EQ(Rows(model), (QStringList{"0 6 Date", "1 1 2023", "2 1 January", "3 1 2", "1 4 2021", "2 3 March",
                                      "3 2 7", "3 1 8", "2 1 November", "3 1 30"}));
  const struct {
    int32_t key;
    QStringList photos;
  } albums[] = {{Key(2021, 3, 7), {"a.jpg", "b.jpg"}},
                {Key(2021, 3, 8), {"c.jpg"}},
                {Key(2021, 3, 0), {"a.jpg", "b.jpg", "c.jpg"}},
                {Key(2021, 0, 0), {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}},
                {Key(2023, 1, 2), {"e.jpg"}},
                {0, {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "undated.jpg"}}};
  for (const auto& album : albums) EXPECT_EQ(Listed(model, album.key), album.photos) << album.key;

  // A second scan, by a model of a later run, finds the albums by name and makes none.
  const int made = DateAlbumCount();
  BRDateAlbumsPaneModel later;
  ASSERT_EQ(later.createRootDateAlbum(), 0);
  Scan(later);
  EXPECT_EQ(DateAlbumCount(), made);
  EXPECT_EQ(Rows(later), Rows(model));
}

// The scan's days are the distinct days SQLite itself finds in the catalogue's file.
TEST_F(DateAlbums, TheScansDaysAreTheFilesDistinctDays) {
  for (int i = 0; i < 40; ++i) Photo(QStringLiteral("p%1").arg(i), At(2019 + i % 3, 1 + i % 12, 1 + (i * 7) % 28, i % 24));
  QHash<int32_t, int> counts;
  QHash<int64_t, int32_t> days;
  ASSERT_EQ(BRDateAlbumCmd::findPhotoDates(&counts, &days, {}), 0);
  QStringList ours;
  for (int32_t key : counts.keys())
    ours << QDate(key >> 16, (key >> 8) & 0xFF, key & 0xFF).toString(Qt::ISODate);
  ours.sort();
  QDirIterator files(sDir->path() + "/ExploreService", {"catalog.sqlite"}, QDir::Files,
                     QDirIterator::Subdirectories);
  ASSERT_TRUE(files.hasNext());
  const QByteArray file = QFile::encodeName(files.next());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_busy_timeout(db, 30000);
  sqlite3_stmt* query = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT DISTINCT date(p.capture_date, 'unixepoch') FROM photo p JOIN item i ON i.id = "
                               "p.item_id WHERE i.type IN (2, 6) AND (i.flags & 5) = 0 AND p.capture_date IS NOT NULL "
                               "ORDER BY 1",
                               -1, &query, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  QStringList theirs;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(query)) == SQLITE_ROW)
    theirs << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
  EXPECT_EQ(step, SQLITE_DONE) << sqlite3_errmsg(db);
  sqlite3_finalize(query);
  sqlite3_close(db);
  EXPECT_EQ(ours, theirs);
}

// A photo given another capture date moves its count; its new day's albums are made.
TEST_F(DateAlbums, AChangedCaptureDateMovesThePhotoToItsNewDay) {
  Photo("a", At(2021, 3, 7));
  const QVExploreKey moved = Photo("b", At(2021, 3, 7));
  BRDateAlbumsPaneModel model;
  ASSERT_EQ(model.createRootDateAlbum(), 0);
  Scan(model);
  QVExploreBaseItem* item = nullptr;
  ASSERT_EQ(service->readCopy(moved, 0, &item), 0);
  static_cast<QVExplorePhoto*>(item)->setCaptureDate(At(2022, 2, 28));
  ASSERT_EQ(service->update(item, 0, "test"), 0);
  item->Release();
  EXPECT_TRUE(model.doesDateAlbumNeedUpdating(moved, false));
  EXPECT_FALSE(model.doesDateAlbumNeedUpdating(moved, false)) << "the same day again moves nothing";
  ASSERT_EQ(model.updateDateAlbums(), 0);
  EXPECT_EQ(Rows(model), (QStringList{"0 2 Date", "1 1 2022", "2 1 February", "3 1 28", "1 1 2021", "2 1 March",
                                      "3 1 7"}));
  EXPECT_EQ(Listed(model, Key(2022, 2, 28)), QStringList{"b.jpg"});
  EXPECT_EQ(Listed(model, Key(2021, 3, 7)), QStringList{"a.jpg"});
  // Removed, it counts nowhere; the day's album stays.
  EXPECT_TRUE(model.doesDateAlbumNeedUpdating(moved, true));
  ASSERT_EQ(model.updateDateAlbums(), 0);
  EXPECT_EQ(Rows(model).mid(0, 4), (QStringList{"0 1 Date", "1 0 2022", "2 0 February", "3 0 28"}));
}

// The rows of days met while the program runs are albums the pane opens by their GUID, as a
// scan's are; a folder removed with its photos (one message for it alone) leaves every count as
// the catalogue's once the counts are read again.
TEST_F(DateAlbums, DaysMadeLaterOpenAndCountWhatTheCatalogueHolds) {
  Photo("a", At(2021, 3, 7));
  BRDateAlbumsPaneModel model;
  ASSERT_EQ(model.createRootDateAlbum(), 0);
  Scan(model);
  auto* photo = new QVExplorePhoto();
  photo->setPath(QVQtPath(sDir->path() + "/card/DCIM/c1.jpg"));
  photo->setCaptureDate(At(2019, 5, 4));
  ASSERT_EQ(service->update(photo, 0, "test"), 0);
  const QVExploreKey card = photo->key();
  photo->Release();
  const QVExploreKey copied = Photo("c1", At(2019, 5, 4));
  EXPECT_TRUE(model.doesDateAlbumNeedUpdating(card, false));
  EXPECT_TRUE(model.doesDateAlbumNeedUpdating(copied, false));
  ASSERT_EQ(model.updateDateAlbums(), 0);
  EXPECT_EQ(Rows(model), (QStringList{"0 3 Date", "1 1 2021", "2 1 March", "3 1 7", "1 2 2019", "2 2 May", "3 2 4"}));
  for (const int32_t key : {Key(2019, 0, 0), Key(2019, 5, 0), Key(2019, 5, 4)}) {
    QVRef<BRAlbumsPaneModelDateAlbumNode> node(model.nodeForDateAlbumKey(key));
    ASSERT_TRUE(node) << key;
    QString stored;
    ASSERT_EQ(service->guidForKey(node->getUniqueId(), &stored), 0);
    EXPECT_FALSE(node->getGuid().isEmpty()) << key;
    EXPECT_EQ(node->getGuid(), stored) << key;
  }
  // The card's folder taken out of the catalogue with its photo.
  QVExploreKey folder;
  ASSERT_EQ(service->keyFromPath(QVQtPath(sDir->path() + "/card", true), &folder), 0);
  ASSERT_EQ(service->remove(folder, "test"), 0);
  EXPECT_TRUE(model.recountPhotos());
  ASSERT_EQ(model.updateDateAlbums(), 0);
  EXPECT_EQ(Rows(model), (QStringList{"0 2 Date", "1 1 2021", "2 1 March", "3 1 7", "1 1 2019", "2 1 May", "3 1 4"}));
  EXPECT_EQ(Listed(model, Key(2019, 5, 4)), QStringList{"c1.jpg"});
  // A day the count reads before its photo's message gets its albums all the same.
  const QVExploreKey later = Photo("c2", At(2019, 12, 24));
  EXPECT_TRUE(model.recountPhotos());
  EXPECT_FALSE(model.doesDateAlbumNeedUpdating(later, false)) << "counted already";
  ASSERT_EQ(model.updateDateAlbums(), 0);
  EXPECT_EQ(Rows(model).mid(4), (QStringList{"1 2 2019", "2 1 May", "3 1 4", "2 1 December", "3 1 24"}));
  EXPECT_EQ(Listed(model, Key(2019, 12, 24)), QStringList{"c2.jpg"});
}

// The levels' names (English whatever the language) and the ranges their searches hold.
TEST_F(DateAlbums, EachLevelHasItsNameAndRange) {
  const struct {
    int y, m, d;
    AlbumDateNodeType level;
    const char* name;
    const char* first;
    const char* last;
  } rows[] = {{2023, 3, 7, kDateYear, "2023", "2023-01-01", "2023-12-31"},
              {2023, 3, 7, kDateMonth, "March", "2023-03-01", "2023-03-31"},
              {2023, 3, 7, kDateDay, "Tuesday March 7", "2023-03-07", "2023-03-07"},
              {2024, 2, 10, kDateMonth, "February", "2024-02-01", "2024-02-29"},
              {2023, 2, 10, kDateMonth, "February", "2023-02-01", "2023-02-28"}};
  for (const auto& row : rows) {
    EXPECT_EQ(BRDateAlbumsPaneModel::nameForDateNode(row.y, row.m, row.d, row.level), row.name);
    QVRef<QVExploreSmartAlbum2> album(BRDateAlbumsPaneModel::createSmartAlbumForDate(row.y, row.m, row.d, row.level));
    ASSERT_TRUE(album);
    EXPECT_EQ(album->albumType(), QVExploreSmartAlbum2::kDateAlbum);
    const auto* range = album->searchNode()->leftParams().criterion(QVExploreSearch::kFieldCaptureDate);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->value.first.toString(), row.first) << row.name;
    EXPECT_EQ(range->value.second.toString(), row.last) << row.name;
  }
  EXPECT_FALSE(QVRef<QVExploreSmartAlbum2>(BRDateAlbumsPaneModel::createSmartAlbumForDate(2023, 13, 1, kDateDay)));
  EXPECT_FALSE(QVRef<QVExploreSmartAlbum2>(BRDateAlbumsPaneModel::createSmartAlbumForDate(2023, 2, 30, kDateDay)));
  // A photo without a capture date has no day; year 0 is none either.
  auto* photo = new QVExplorePhoto();
  int32_t key = -1;
  EXPECT_EQ(BRDateAlbumsPaneModel::getDateAlbumKeyForExploreItem(photo, &key), 1090);
  photo->setCaptureDate(At(2020, 2, 29, 23));
  EXPECT_EQ(BRDateAlbumsPaneModel::getDateAlbumKeyForExploreItem(photo, &key), 0);
  EXPECT_EQ(key, Key(2020, 2, 29));
  photo->Release();
  EXPECT_EQ(BRDateAlbumsPaneModel::getDateAlbumKeyForExploreItem(nullptr, &key), 1005);
}

// A model that goes while its scan runs stops and waits for it; the catalogue is left whole.
TEST_F(DateAlbums, AModelGoneDuringItsScanStopsIt) {
  QList<QVExploreService::GeneratedPhoto> photos;
  for (int i = 0; i < 20000; ++i) {
    QVExploreService::GeneratedPhoto photo;
    photo.path = sDir->path() + "/gen/s" + QString::number(i) + ".jpg";
    photo.capture = At(2000 + i % 20, 1 + i % 12, 1 + i % 28).toSecsSinceEpoch();
    photos.append(photo);
  }
  ASSERT_EQ(service->addGenerated(photos, {}, nullptr), 0);
  for (int round = 0; round < 3; ++round) {
    auto* model = new BRDateAlbumsPaneModel();
    ASSERT_EQ(model->createRootDateAlbum(), 0);
    ASSERT_EQ(model->rebuildAlbums(), 0);
    EXPECT_TRUE(model->scanRunning() || round > 0);
    QTest::qWait(round * 20);
    delete model;
  }
  // A last model's scan runs to its end.
  BRDateAlbumsPaneModel model;
  ASSERT_EQ(model.createRootDateAlbum(), 0);
  bool done = false;
  QObject::connect(&model, &BRDateAlbumsPaneModel::scanFinished, [&done] { done = true; });
  ASSERT_EQ(model.rebuildAlbums(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 120000));
  EXPECT_EQ(model.rowCount(model.index(0, 0)), 20);
}

}  // namespace
