// A damaged catalogue loses nothing of the user's: the first start after damage done while
// nothing ran (a file changed since its last close is checked; one cut short is damaged) or met
// while running (it leaves a marker) recovers every row that can still be read, of every table
// of the user's, under the same keys, scans the roots again, says what came back and keeps the
// damaged file aside as it was; a planted trigger never runs; a lost write-ahead log loses only
// the last transactions; Cancel gives 1007 and moves nothing; a recovered photo's record texts
// come from its record.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QVExploreAlbum.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreParams.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSmartAlbum2.h"
#include "SpawnProgram.h"

namespace {

// The sqlite3 shell's answer to one statement, started through posix_spawn (the thread checker
// refuses the fork QProcess makes in a process with threads).
QByteArray Shell(const QString& db, const QString& sql) {
  std::string output;
  zelktest::SpawnProgram("sqlite3", {db.toStdString(), sql.toStdString()}, &output);
  return QByteArray::fromStdString(output).trimmed();
}

void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

// Overwrites page (1-based) of the file with bytes that are no b-tree page.
void Spoil(const QString& path, int page) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.seek(qint64(page - 1) * 4096));
  file.write(QByteArray(4096, '\x5a'));
}

class CatalogDamage : public ::testing::Test {
 protected:
  void SetUp() override {
    params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(Location(), true)));
    root = dir.path() + "/photos";
    for (int i = 0; i < 30; ++i) Write(root + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QChar('0')), "x");
  }
  void TearDown() override { QVExploreService::shutdown(); }
  QString Location() const { return dir.path() + "/ExploreService"; }
  QString Database() const { return Location() + "/Core/catalog.sqlite"; }
  int Start() {
    bool flag = false;
    return service->initialize(nullptr, &params, false, flag);
  }
  QVExploreKey Catalogue() {
    QVExploreBaseItem* folder = nullptr;
    EXPECT_EQ(service->discoverFolder(QVQtPath(root, true), &folder), 0);
    const QVExploreKey key = folder->key();
    folder->Release();
    EXPECT_EQ(service->catalogFolderSync({key}, 0, 2, nullptr), 0);
    return key;
  }
  int Photos() {
    QVExploreAnalytics counts;
    EXPECT_EQ(service->makeAnalytics(counts), 0);
    return counts.catalogedPhotos;
  }
  // The damaged files put aside (their logs beside them not counted).
  QStringList Aside() const {
    QStringList files = QDir(Location() + "/Core").entryList({"catalog.sqlite.damaged-*"}, QDir::Files);
    files.removeIf([](const QString& name) { return name.endsWith("-wal") || name.endsWith("-shm"); });
    return files;
  }

  QTemporaryDir dir;
  QVExploreParams params;
  QString root;
  QVExploreService* service = QVExploreService::sharedInstance();
};

TEST_F(CatalogDamage, ASpoiledPhotoPageIsRecoveredAtTheFirstStartAfterIt) {
  ASSERT_EQ(Start(), 0);
  Catalogue();
  QVExploreKey key;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/p07.jpg"), &key), 0);
  const QString guid = service->getDatabaseGuid();
  ASSERT_EQ(QVExploreService::shutdown(), 0);
  const int page = Shell(Database(), "SELECT rootpage FROM sqlite_schema WHERE name = 'photo';").toInt();
  ASSERT_GT(page, 1);
  Spoil(Database(), page);
  const QByteArray spoiled = Bytes(Database());

  // The file is not as its last close left it: the start checks it, finds the damage and
  // recovers, with the same GUID and keys, the photos back from the scan.
  int asked = 0;
  params.fDamagedDatabaseCallback = [&asked] { return ++asked > 0; };
  ASSERT_EQ(Start(), 0);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(service->wasDatabaseRestored());
  EXPECT_FALSE(service->newDatabase());
  EXPECT_EQ(service->getDatabaseGuid(), guid);
  const QVExploreService::RecoveryReport report = service->recoveryReport();
  EXPECT_TRUE(report.recovered);
  EXPECT_EQ(report.photos, 30);
  EXPECT_EQ(report.withMarks, 30);  // their photo rows lay on the spoiled page; the rating index holds their marks
  ASSERT_EQ(Aside().size(), 1);
  EXPECT_EQ(report.keptAt, Location() + "/Core/" + Aside().value(0));
  EXPECT_EQ(Bytes(report.keptAt), spoiled);  // kept as it was
  EXPECT_FALSE(QFile::exists(Location() + "/Core/catalog.damaged"));
  EXPECT_EQ(Photos(), 30);
  QVExploreKey again;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/p07.jpg"), &again), 0);
  EXPECT_EQ(again, key);
  CBaseCore* photo = nullptr;
  ASSERT_EQ(service->readPhotoCopy(key, &photo), 0);
  ASSERT_NE(photo, nullptr);
  photo->Release();
  QVExploreService::shutdown();
  EXPECT_EQ(Shell(Database(), "PRAGMA integrity_check;"), QByteArray("ok"));

  // The next start finds the recovered file as it was closed: nothing to recover.
  ASSERT_EQ(Start(), 0);
  EXPECT_FALSE(service->recoveryReport().recovered);
  EXPECT_EQ(asked, 1);
}

TEST_F(CatalogDamage, DamageMetWhileRunningIsRecoveredAtTheNextStart) {
  ASSERT_EQ(Start(), 0);
  Catalogue();
  QVExploreKey key;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/p07.jpg"), &key), 0);
  // The catalogue whole in its file, then a page of it spoiled under the running service.
  ASSERT_EQ(service->pause(), 0);
  const int page = Shell(Database(), "SELECT rootpage FROM sqlite_schema WHERE name = 'photo';").toInt();
  ASSERT_GT(page, 1);
  Spoil(Database(), page);
  service->resume();
  CBaseCore* photo = nullptr;
  EXPECT_EQ(service->readPhotoCopy(key, &photo), 1006);
  EXPECT_TRUE(QFile::exists(Location() + "/Core/catalog.damaged"));
  QVExploreService::shutdown();

  ASSERT_EQ(Start(), 0);
  EXPECT_TRUE(service->recoveryReport().recovered);
  EXPECT_FALSE(QFile::exists(Location() + "/Core/catalog.damaged"));
  EXPECT_EQ(Photos(), 30);
  ASSERT_EQ(service->readPhotoCopy(key, &photo), 0);
  ASSERT_NE(photo, nullptr);
  photo->Release();
}

// Another program's write through SQLite is no damage: the start after it takes the file as it
// is, without reading it whole, even where a page inside a tree (not its root) is spoiled beside
// the write; that page is met by the first read of a row on it, which fails and marks the file,
// and the next start recovers every photo with its marks.
TEST_F(CatalogDamage, AnotherProgramsWriteIsNotCheckedWholeAndDamageMetLaterIsRecovered) {
  for (int i = 0; i < 400; ++i) Write(root + QStringLiteral("/many/m%1.jpg").arg(i, 3, 10, QChar('0')), "m");
  ASSERT_EQ(Start(), 0);
  Catalogue();
  QList<QVExploreKey> keys;
  for (int i = 0; i < 400; ++i) {
    QVExploreKey key;
    ASSERT_EQ(service->keyFromPath(QVQtPath(root + QStringLiteral("/many/m%1.jpg").arg(i, 3, 10, QChar('0'))), &key),
              0);
    keys << key;
  }
  QVExploreKey first;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/p00.jpg"), &first), 0);
  ASSERT_EQ(QVExploreService::shutdown(), 0);
  // The sqlite3 shell rates the first photo and the photos of every fifth row; a page of the photo
  // table's last rows is spoiled (the tree's order: the first photo's row lies on its first leaf).
  Shell(Database(),
        QStringLiteral("UPDATE photo SET rating = 4 WHERE item_id = %1 OR item_id % 5 = 0;").arg(first.identifier()));
  const QByteArray rated = Shell(Database(), "SELECT count(*) FROM photo WHERE rating = 4;");
  const QList<QByteArray> leaves =
      Shell(Database(), "SELECT pageno FROM dbstat WHERE name = 'photo' AND pagetype = 'leaf' ORDER BY path;")
          .split('\n');
  ASSERT_GE(leaves.size(), 3);
  Spoil(Database(), leaves.last().toInt());
  ASSERT_NE(Shell(Database(), "PRAGMA quick_check;"), QByteArray("ok"));

  int asked = 0;
  params.fDamagedDatabaseCallback = [&asked] { return ++asked > 0; };
  ASSERT_EQ(Start(), 0);
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(service->recoveryReport().recovered);
  EXPECT_FALSE(service->wasDatabaseRestored());
  QVExploreBaseItem* item = nullptr;
  ASSERT_EQ(service->readCopy(first, 0, &item), 0);
  ASSERT_NE(dynamic_cast<QVExploreMediaItem*>(item), nullptr);
  EXPECT_EQ(dynamic_cast<QVExploreMediaItem*>(item)->rating(), 4);  // the shell's write, as it is
  item->Release();
  EXPECT_FALSE(QFile::exists(Location() + "/Core/catalog.damaged"));

  // The photos read one by one: those whose rows lay on the spoiled page fail with the damage.
  int failed = 0;
  for (const QVExploreKey& key : keys) {
    CBaseCore* photo = nullptr;
    const int rc = service->readPhotoCopy(key, &photo);
    if (photo) photo->Release();
    EXPECT_TRUE(rc == 0 || rc == 1006) << rc;
    failed += rc == 1006;
  }
  EXPECT_GT(failed, 0);
  EXPECT_TRUE(QFile::exists(Location() + "/Core/catalog.damaged"));
  QVExploreService::shutdown();

  ASSERT_EQ(Start(), 0);
  EXPECT_EQ(asked, 1);
  const QVExploreService::RecoveryReport report = service->recoveryReport();
  EXPECT_TRUE(report.recovered);
  EXPECT_EQ(report.photos, 430);
  EXPECT_EQ(report.withMarks, 430);
  EXPECT_FALSE(QFile::exists(Location() + "/Core/catalog.damaged"));
  EXPECT_EQ(Photos(), 430);
  for (const QVExploreKey& key : keys) {
    CBaseCore* photo = nullptr;
    ASSERT_EQ(service->readPhotoCopy(key, &photo), 0);
    photo->Release();
  }
  QVExploreService::shutdown();
  EXPECT_EQ(Shell(Database(), "SELECT count(*) FROM photo WHERE rating = 4;"), rated);
  EXPECT_EQ(Shell(Database(), "PRAGMA integrity_check;"), QByteArray("ok"));
}

// Everything of the user's comes back from a file whose index pages are spoiled: each photo's
// marks and keywords, an album's members, a folder's custom order and a smart album.
TEST_F(CatalogDamage, EveryTableOfTheUsersComesBack) {
  ASSERT_EQ(Start(), 0);
  const QVExploreKey folder = Catalogue();
  QList<QVExploreKey> keys;
  for (int i = 0; i < 30; ++i) {
    QVExploreKey key;
    ASSERT_EQ(service->keyFromPath(QVQtPath(root + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QChar('0'))), &key), 0);
    keys << key;
  }
  for (int i = 0; i < 30; i += 3) {
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(service->readCopy(keys[i], 0, &item), 0);
    auto* media = dynamic_cast<QVExploreMediaItem*>(item);
    ASSERT_NE(media, nullptr);
    {
      QVExploreItemLocker lock(media);
      media->setRating(i % 6);
      media->setLabel(1 + i % 5);
    }
    ASSERT_EQ(service->update(media, QVExploreService::kUpdateMarksOnly, QStringLiteral("test")), 0);
    media->Release();
  }
  ASSERT_EQ(service->addKeyword(keys.mid(0, 10), QStringLiteral("Places|Coast|Harbour"), QStringLiteral("test")), 0);
  ASSERT_EQ(service->addKeyword(keys.mid(5, 10), QStringLiteral("People"), QStringLiteral("test")), 0);
  auto* album = new QVExploreAlbum();
  album->setName(QStringLiteral("Harbour"));
  for (int i = 20; i < 26; ++i) album->addItem(keys[i]);
  ASSERT_EQ(service->update(album, 0, QStringLiteral("test")), 0);
  const QVExploreKey albumKey = album->key();
  album->Release();
  const QList<QVExploreKey> order{keys[3], keys[1], keys[2]};
  ASSERT_EQ(service->setCustomOrder(folder, order), 0);
  auto* node = new QVExploreSearchNode();
  node->leftParams().setRating(QVExploreSearchParams::_Value(QStringLiteral("3")), kSearchOpGreaterThanOrEqual);
  auto* smart = new QVExploreSmartAlbum2();
  smart->setName(QStringLiteral("Best"));
  smart->setSearchNode(node);
  node->Release();
  ASSERT_EQ(service->update(smart, 0, QStringLiteral("test")), 0);
  smart->Release();
  ASSERT_EQ(QVExploreService::shutdown(), 0);
  const auto tables = [this] {
    return Shell(Database(),
                 "SELECT group_concat(t, ' ') FROM (SELECT i.name || ':' || p.rating || ':' || p.label AS t FROM "
                 "item i JOIN photo p ON p.item_id = i.id ORDER BY i.id); SELECT group_concat(t, ' ') FROM (SELECT "
                 "item_id || '-' || keyword_id AS t FROM photo_keyword ORDER BY item_id, keyword_id); "
                 "SELECT group_concat(id || ':' || path || ':' || ifnull(parent_id, '-'), ' ') FROM keyword; "
                 "SELECT group_concat(t, ' ') FROM (SELECT album_id || ':' || item_id || ':' || position AS t FROM "
                 "album_member ORDER BY album_id, item_id); SELECT group_concat(t, ' ') FROM (SELECT container_id || "
                 "':' || item_id || ':' || position AS t FROM custom_order ORDER BY container_id, item_id); "
                 "SELECT group_concat(item_id || ':' || query, ' ') FROM smart_album; "
                 "SELECT value FROM meta WHERE key = 'max_item_id';");
  };
  const QByteArray before = tables();
  for (const char* index :
       {"item_parent_name", "photo_keyword_rating_capture", "album_member_item", "photo_rating_capture"}) {
    const int page =
        Shell(Database(), QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = '%1';").arg(index)).toInt();
    ASSERT_GT(page, 1) << index;
    Spoil(Database(), page);
  }
  ASSERT_EQ(Start(), 0);
  EXPECT_TRUE(service->recoveryReport().recovered);
  EXPECT_EQ(service->recoveryReport().photos, 30);
  EXPECT_EQ(service->recoveryReport().withMarks, 30);
  QVExploreBaseItem* best = nullptr;
  ASSERT_EQ(service->getSmartAlbumByNameCopy(QStringLiteral("Best"), &best), 0);
  ASSERT_NE(best, nullptr);
  QVExploreResultView* view = nullptr;
  ASSERT_EQ(service->listSmartAlbum(best->key(), nullptr, &view), 0);
  best->Release();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->count(), 5);  // p03, p09, p15, p21 and p27 are rated 3
  view->Release();
  QVExploreBaseItem* read = nullptr;
  ASSERT_EQ(service->readAlbumCopy(albumKey, &read), 0);
  ASSERT_NE(read, nullptr);
  {
    QVExploreItemLocker lock(read);
    EXPECT_EQ(dynamic_cast<QVExploreAlbum*>(read)->childKeys(), keys.mid(20, 6));
  }
  read->Release();
  ASSERT_EQ(QVExploreService::shutdown(), 0);
  EXPECT_EQ(tables().toStdString(), before.toStdString());
}

// A file cut short (its header counts pages it does not hold) is read up to its last whole page.
TEST_F(CatalogDamage, AFileCutShortIsRecoveredAtTheFirstStart) {
  ASSERT_EQ(Start(), 0);
  Catalogue();
  for (int i = 0; i < 30; ++i) Write(root + QStringLiteral("/more/q%1.jpg").arg(i, 2, 10, QChar('0')), "y");
  QVExploreBaseItem* more = nullptr;
  ASSERT_EQ(service->discoverFolder(QVQtPath(root + "/more", true), &more), 0);
  ASSERT_NE(more, nullptr);
  const QVExploreKey moreKey = more->key();
  more->Release();
  ASSERT_EQ(service->catalogFolderSync({moreKey}, 0, 2, nullptr), 0);
  ASSERT_EQ(QVExploreService::shutdown(), 0);
  const QByteArray whole = Bytes(Database());
  QFile file(Database());
  ASSERT_TRUE(file.resize(whole.size() - 4096));
  ASSERT_EQ(Start(), 0);
  EXPECT_TRUE(service->recoveryReport().recovered);
  EXPECT_GT(service->recoveryReport().photos, 0);
  EXPECT_EQ(Photos(), 60);
  ASSERT_EQ(Aside().size(), 1);
  EXPECT_EQ(Bytes(Location() + "/Core/" + Aside().value(0)), whole.left(whole.size() - 4096));
}

// The pages of the item and photo tables spoiled, folder row and all: the folder, its photos
// (under their keys and GUIDs) and their ratings, labels and flags come back from what the
// indexes hold.
TEST_F(CatalogDamage, RowsLostWithTheirPagesComeBackFromTheIndexesWithTheirMarks) {
  ASSERT_EQ(Start(), 0);
  Catalogue();
  QVExploreKey key;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/p07.jpg"), &key), 0);
  ASSERT_EQ(QVExploreService::shutdown(), 0);
  Shell(Database(), "UPDATE photo SET rating = 3, label = 2, user_flags = 1 WHERE item_id % 4 = 0;");
  const QByteArray marks = Shell(Database(),
                                 "SELECT group_concat(i.name || ':' || rating || label || user_flags) "
                                 "FROM item i JOIN photo p ON p.item_id = i.id ORDER BY i.name;");
  const QByteArray guids = Shell(Database(), "SELECT group_concat(name || hex(guid)) FROM item WHERE type = 2;");
  for (const char* table : {"item", "photo"}) {
    const QByteArray sql = QByteArray("SELECT rootpage FROM sqlite_schema WHERE name = '") + table + "';";
    const int page = Shell(Database(), QString::fromLatin1(sql)).toInt();
    ASSERT_GT(page, 1);
    Spoil(Database(), page);
  }
  ASSERT_EQ(Start(), 0);
  const QVExploreService::RecoveryReport report = service->recoveryReport();
  EXPECT_EQ(report.photos, 30);
  EXPECT_EQ(report.withMarks, 30);
  EXPECT_EQ(Photos(), 30);
  QVExploreKey again;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/p07.jpg"), &again), 0);
  EXPECT_EQ(again, key);
  QVExploreService::shutdown();
  EXPECT_EQ(Shell(Database(),
                  "SELECT group_concat(i.name || ':' || rating || label || user_flags) "
                  "FROM item i JOIN photo p ON p.item_id = i.id ORDER BY i.name;")
                .toStdString(),
            marks.toStdString());
  EXPECT_EQ(Shell(Database(), "SELECT group_concat(name || hex(guid)) FROM item WHERE type = 2;"), guids);
  EXPECT_EQ(Shell(Database(), "PRAGMA integrity_check;"), QByteArray("ok"));
}

// Its first 100 bytes overwritten, the file is no database to SQLite: its pages are read all the
// same (the page size found from them), every photo comes back with its marks, and verify says
// what is wrong with the kept file and that the new one is whole.
TEST_F(CatalogDamage, AFileWithoutItsHeaderKeepsEveryPhotoAndItsMarks) {
  ASSERT_EQ(Start(), 0);
  Catalogue();
  ASSERT_EQ(QVExploreService::shutdown(), 0);
  Shell(Database(), "UPDATE photo SET rating = 4, label = 2 WHERE item_id % 3 = 0;");
  const QByteArray rated = Shell(Database(), "SELECT count(*) FROM photo WHERE rating = 4 AND label = 2;");
  ASSERT_GT(rated.toInt(), 5);
  {
    QFile file(Database());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write(QByteArray(100, '\x33'));
  }
  ASSERT_EQ(Start(), 0);
  const QVExploreService::RecoveryReport report = service->recoveryReport();
  EXPECT_TRUE(report.recovered);
  EXPECT_EQ(report.photos, 30);
  EXPECT_EQ(report.withMarks, 30);
  EXPECT_FALSE(report.why.isEmpty());
  bool sane = true;
  QStringList findings;
  EXPECT_EQ(service->verifyDatabase(QVQtPath(report.keptAt), sane, nullptr, &findings), 0);
  EXPECT_FALSE(sane);
  EXPECT_FALSE(findings.isEmpty());
  EXPECT_EQ(service->verifyDatabase(QVQtPath(Database()), sane, nullptr, &findings), 0);
  EXPECT_TRUE(sane) << findings.join("; ").toStdString();
  QVExploreService::shutdown();
  EXPECT_EQ(Shell(Database(), "SELECT count(*) FROM photo WHERE rating = 4 AND label = 2;"), rated);
  EXPECT_EQ(Aside().size(), 1);
  EXPECT_TRUE(QDir(Location() + "/Core").entryList({"*.mended-*"}, QDir::Files).isEmpty()) << "the mended copy goes";
}

TEST_F(CatalogDamage, ATriggerPlantedInTheDamagedFileNeverRuns) {
  ASSERT_EQ(Start(), 0);
  Catalogue();
  ASSERT_EQ(QVExploreService::shutdown(), 0);
  Shell(Database(),
        "CREATE TABLE planted (x); CREATE TRIGGER planted_trigger AFTER INSERT ON item BEGIN "
        "INSERT INTO planted VALUES (1); END; CREATE VIEW planted_view AS SELECT 1;");
  const int page = Shell(Database(), "SELECT rootpage FROM sqlite_schema WHERE name = 'photo';").toInt();
  Spoil(Database(), page);
  Write(Location() + "/Core/catalog.damaged", "");
  ASSERT_EQ(Start(), 0);
  EXPECT_TRUE(service->wasDatabaseRestored());
  QVExploreService::shutdown();
  EXPECT_EQ(Shell(Database(), "SELECT count(*) FROM sqlite_schema WHERE name LIKE 'planted%';"), QByteArray("0"));
  EXPECT_EQ(Shell(Location() + "/Core/" + Aside().value(0), "SELECT count(*) FROM planted;"), QByteArray("0"));
}

TEST_F(CatalogDamage, CancelMovesNothing) {
  ASSERT_EQ(Start(), 0);
  Catalogue();
  ASSERT_EQ(QVExploreService::shutdown(), 0);
  Write(Location() + "/Core/catalog.damaged", "");
  QFile file(Database());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();
  params.fDamagedDatabaseCallback = [] { return false; };
  EXPECT_EQ(Start(), 1007);
  EXPECT_TRUE(Aside().isEmpty());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
}

TEST_F(CatalogDamage, ALostLogLosesOnlyTheLastTransactions) {
  ASSERT_EQ(Start(), 0);
  Catalogue();
  ASSERT_EQ(service->pause(), 0);
  const QByteArray whole = [&] {
    QFile file(Database());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }();
  service->resume();
  Write(root + "/late.jpg", "l");
  QVExploreKey late;
  ASSERT_EQ(service->catalogFileSync(QVQtPath(root + "/late.jpg"), &late), 0);
  // A power cut: the main file as the last checkpoint left it, the log gone.
  QTemporaryDir other;
  Write(other.path() + "/E/Core/catalog.sqlite", whole);
  QVExploreService::shutdown();
  QVExploreParams otherParams;
  otherParams.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(other.path() + "/E", true)));
  bool flag = false;
  ASSERT_EQ(service->initialize(nullptr, &otherParams, false, flag), 0);
  EXPECT_FALSE(service->wasDatabaseRestored());
  EXPECT_EQ(Photos(), 30);
}

TEST_F(CatalogDamage, ARecoveredPhotoTakesItsRecordTextsFromItsRecord) {
  // Rows as a damaged file may hold them: a record whose country and model its row does not
  // name, a row naming a make and a place its record does not hold.
  ASSERT_EQ(Start(), 0);
  Catalogue();
  QVExploreKey a, b;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/p03.jpg"), &a), 0);
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/p04.jpg"), &b), 0);
  ASSERT_EQ(QVExploreService::shutdown(), 0);
  Shell(Database(), QStringLiteral("INSERT INTO dict (id, kind, value) VALUES (990, 8, 'Old'), (991, 4, 'Gone');"
                                   "UPDATE photo SET props = '{\"country\":\"Norge\",\"model\":\"T1\"}' WHERE "
                                   "item_id = %1; UPDATE photo SET make_id = 990, place_id = 991 WHERE item_id = %2;")
                        .arg(a.identifier())
                        .arg(b.identifier()));
  Write(Location() + "/Core/catalog.damaged", "");
  params.fDamagedDatabaseCallback = [] { return true; };
  ASSERT_EQ(Start(), 0);
  EXPECT_TRUE(service->wasDatabaseRestored());
  QVExploreService::shutdown();
  const QString texts =
      "SELECT coalesce((SELECT kind || ':' || value FROM dict WHERE id = p.%1), '-') FROM photo p JOIN item i ON "
      "i.id = p.item_id WHERE i.name = '%2';";
  EXPECT_EQ(Shell(Database(), texts.arg("country_id", "p03.jpg")), QByteArray("5:Norge"));
  EXPECT_EQ(Shell(Database(), texts.arg("model_id", "p03.jpg")), QByteArray("9:T1"));
  EXPECT_EQ(Shell(Database(), texts.arg("make_id", "p04.jpg")), QByteArray("-"));
  EXPECT_EQ(Shell(Database(), texts.arg("place_id", "p04.jpg")), QByteArray("-"));
}

}  // namespace
