// A damaged catalogue loses nothing of the user's: damage met while running leaves a marker and
// the next start recovers the rows that can still be read (under the same keys), scans the
// roots again, and keeps the damaged file aside; a planted trigger never runs; a lost write-
// ahead log loses only the last transactions; Cancel gives 1007 and moves nothing; a recovered
// photo's record texts come from its record.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "QVExploreParams.h"
#include "QVExploreService.h"

namespace {

QByteArray Shell(const QString& db, const QString& sql) {
  QProcess shell;
  shell.start("sqlite3", {db, sql});
  EXPECT_TRUE(shell.waitForFinished(20000));
  return shell.readAllStandardOutput().trimmed();
}

void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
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

TEST_F(CatalogDamage, ASpoiledPhotoPageIsRecoveredAtTheNextStart) {
  ASSERT_EQ(Start(), 0);
  Catalogue();
  QVExploreKey key;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/p07.jpg"), &key), 0);
  const QString guid = service->getDatabaseGuid();
  ASSERT_EQ(QVExploreService::shutdown(), 0);
  const int page = Shell(Database(), "SELECT rootpage FROM sqlite_schema WHERE name = 'photo';").toInt();
  ASSERT_GT(page, 1);
  Spoil(Database(), page);

  // Met while running: the call fails with its code and leaves the marker.
  ASSERT_EQ(Start(), 0);
  CBaseCore* photo = nullptr;
  EXPECT_EQ(service->readPhotoCopy(key, &photo), 1006);
  EXPECT_TRUE(QFile::exists(Location() + "/Core/catalog.damaged"));
  QVExploreService::shutdown();

  // The next start recovers: the same GUID and keys, the photos back from the scan.
  params.fDamagedDatabaseCallback = [] { return true; };
  ASSERT_EQ(Start(), 0);
  EXPECT_TRUE(service->wasDatabaseRestored());
  EXPECT_FALSE(service->newDatabase());
  EXPECT_EQ(service->getDatabaseGuid(), guid);
  EXPECT_EQ(Aside().size(), 1);
  EXPECT_FALSE(QFile::exists(Location() + "/Core/catalog.damaged"));
  EXPECT_EQ(Photos(), 30);
  QVExploreKey again;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/p07.jpg"), &again), 0);
  EXPECT_EQ(again, key);
  ASSERT_EQ(service->readPhotoCopy(key, &photo), 0);
  ASSERT_NE(photo, nullptr);
  photo->Release();
  QVExploreService::shutdown();
  EXPECT_EQ(Shell(Database(), "PRAGMA integrity_check;"), QByteArray("ok"));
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
