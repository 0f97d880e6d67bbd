// Catalogue upgrades: a catalogue of the first version (made by its own creation script, as
// the first release made it) brought to the current version with a copy kept aside; a step
// that fails leaves the catalogue as it was; a catalogue of a newer version is left untouched.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <iterator>

#include "QVExploreAlbum.h"
#include "QVExploreFolder.h"
#include "QVExploreItemLocker.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"

#include "CatalogShell.h"
#include "SpawnProgram.h"

namespace {

// The version this program brings a catalogue to, and the copy aside an upgrade keeps.
constexpr int kCurrent = 14;
const QString kAside = QStringLiteral(".pre-v%1").arg(kCurrent);

// The first version's creation script.
const char kVersion1[] =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT);"
    "INSERT INTO meta VALUES ('schema_version', '1'), ('database_guid', '6f1c1f0e-3b9a-4d55-9a57-1c1e5b0a7d21'), "
    "('restored', '0');";

// What version 14 marked (the photos to read the camera's fields of), taken back.
const char kUndoVersion14[] = "UPDATE item SET flags = flags & ~4096;";

// What version 13 added (the albums' colour labels), taken back.
const char kUndoVersion13[] = "DROP TABLE album_label;";

// What version 12 added (the folders' preview policy, catalogue and watch counts, the watched
// roots' flag), taken back.
const char kUndoVersion12[] =
    "ALTER TABLE item DROP COLUMN preview_policy; ALTER TABLE item DROP COLUMN catalog_count; "
    "ALTER TABLE item DROP COLUMN watch_count; UPDATE item SET flags = flags & ~1024;";

// What version 11 added (the marks still to be written into files), taken back.
const char kUndoVersion11[] = "DROP TABLE pending_write;";

// What version 10 added (one item per path), taken back.
const char kUndoVersion10[] = "DROP INDEX item_file_path;";

// What version 9 added (the keyword links' copies of their photo's rating and capture date with
// the links' index by keyword holding them, the index of the items that are no listed photo, the
// listed items' counts, and the triggers keeping them), taken away again: the links' index by
// keyword alone, as version 8 made it.
const char kUndoVersion9[] =
    "DROP TRIGGER photo_keyword_copied; DROP TRIGGER photo_keyword_photo_added; "
    "DROP TRIGGER photo_keyword_photo_changed; DROP TRIGGER photo_keyword_photo_removed; "
    "DROP TRIGGER item_count_added; DROP TRIGGER item_count_removed; DROP TRIGGER item_count_changed; "
    "DROP TABLE item_count; DROP INDEX item_not_listed_photo; DROP INDEX photo_keyword_rating_capture; "
    "ALTER TABLE photo_keyword DROP COLUMN rating; ALTER TABLE photo_keyword DROP COLUMN capture_date; "
    "CREATE INDEX photo_keyword_keyword ON photo_keyword(keyword_id, item_id);";

// What version 8 changed (each record text's index with the capture date and rating), taken
// back: the indexes of the text alone, as version 7 made them.
const char kUndoVersion8[] =
    "DROP INDEX photo_place_capture_rating; DROP INDEX photo_country_capture_rating; "
    "DROP INDEX photo_state_capture_rating; DROP INDEX photo_sublocation_capture_rating; "
    "DROP INDEX photo_make_capture_rating; DROP INDEX photo_model_capture_rating; "
    "CREATE INDEX photo_place ON photo(place_id) WHERE place_id IS NOT NULL; "
    "CREATE INDEX photo_country ON photo(country_id) WHERE country_id IS NOT NULL; "
    "CREATE INDEX photo_state ON photo(state_id) WHERE state_id IS NOT NULL; "
    "CREATE INDEX photo_sublocation ON photo(sublocation_id) WHERE sublocation_id IS NOT NULL; "
    "CREATE INDEX photo_make ON photo(make_id) WHERE make_id IS NOT NULL; "
    "CREATE INDEX photo_model ON photo(model_id) WHERE model_id IS NOT NULL;";

// What version 7 added (the record texts' columns and their indexes), taken away again: with a
// lower version number set, a catalogue of today made as an older version was.
const char kUndoVersion7[] =
    "DROP INDEX photo_country; DROP INDEX photo_state; DROP INDEX photo_sublocation; DROP INDEX photo_make; "
    "DROP INDEX photo_model; ALTER TABLE photo DROP COLUMN country_id; ALTER TABLE photo DROP COLUMN state_id; "
    "ALTER TABLE photo DROP COLUMN sublocation_id; ALTER TABLE photo DROP COLUMN make_id; "
    "ALTER TABLE photo DROP COLUMN model_id;";

class CatalogUpgrade : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir().mkpath(Core());
    QFile::setPermissions(Location(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(Core(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(Location(), true)));
  }
  void TearDown() override { QVExploreService::shutdown(); }
  QString Location() const { return dir.path() + "/ExploreService"; }
  QString Core() const { return Location() + "/Core"; }
  QString Database() const { return Core() + "/catalog.sqlite"; }
  int Start(bool* needsUpgrade) { return service->initialize(nullptr, &params, false, *needsUpgrade); }
  // Makes today's catalogue new, gives the key a.jpg gets and shuts the service down, so that a
  // test can take later versions' changes back in the shell.
  void MakeToday(QVExploreKey* key) {
    bool needsUpgrade = true;
    ASSERT_EQ(Start(&needsUpgrade), 0);
    EXPECT_FALSE(needsUpgrade);
    ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/a.jpg"), key), 0);
    QVExploreService::shutdown();
  }
  // Starts on a catalogue of version `from`, upgrades it to the current version and, given the
  // key a.jpg had before, checks that it still names it; the service is shut down after.
  void UpgradeFrom(int from, const QVExploreKey* key = nullptr) {
    bool needsUpgrade = false;
    ASSERT_EQ(Start(&needsUpgrade), 0);
    EXPECT_TRUE(needsUpgrade);
    EXPECT_EQ(service->schemaVersion(), from);
    ASSERT_EQ(service->upgrade(nullptr, nullptr, "test", nullptr, nullptr), 0);
    EXPECT_EQ(service->schemaVersion(), kCurrent);
    if (key) {
      QVExploreKey again;
      ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/a.jpg"), &again), 0);
      EXPECT_EQ(again, *key);
    }
    QVExploreService::shutdown();
  }

  QTemporaryDir dir;
  QVExploreParams params;
  QVExploreService* service = QVExploreService::sharedInstance();
};

TEST_F(CatalogUpgrade, AFirstVersionCatalogueIsBroughtUpToDate) {
  Shell(Database(), kVersion1);
  bool needsUpgrade = false;
  ASSERT_EQ(Start(&needsUpgrade), 0);
  EXPECT_TRUE(needsUpgrade);
  EXPECT_EQ(service->schemaVersion(), 1);
  std::vector<std::pair<int, int>> steps;
  QList<QVExploreKey> changed;
  ASSERT_EQ(service->upgrade(nullptr, nullptr, "test", &changed,
                             [&](int done, int total) {
                               steps.emplace_back(done, total);
                               return false;
                             }),
            0);
  EXPECT_EQ(service->schemaVersion(), kCurrent);
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, kCurrent - 1}, {kCurrent - 1, kCurrent - 1}}));
  EXPECT_TRUE(changed.isEmpty());
  EXPECT_EQ(service->getDatabaseGuid(), "6f1c1f0e-3b9a-4d55-9a57-1c1e5b0a7d21");
  QVExploreKey key;
  ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/a.jpg"), &key), 0);
  EXPECT_TRUE(key.isValid());
  QVExploreService::shutdown();

  // The upgraded file holds the same tables, indexes and triggers as a new catalogue (the last two
  // as the same statements), and the copy aside the old one.
  const QString tables =
      "SELECT group_concat(name || CASE WHEN type = 'table' THEN '' ELSE ':' || sql END, ' ') FROM (SELECT name, "
      "type, sql FROM sqlite_schema WHERE type IN ('table', 'index', 'trigger') AND name NOT LIKE 'sqlite_%' AND "
      "name NOT LIKE 'item_text_%' ORDER BY name);";
  const QByteArray upgraded = Shell(Database(), tables);
  EXPECT_EQ(Shell(Database(), "SELECT value FROM meta WHERE key IN ('schema_version', 'upgraded_from') ORDER BY key;"),
            QByteArray::number(kCurrent) + "\n1\n");
  EXPECT_EQ(Shell(Database() + kAside, "SELECT value FROM meta WHERE key = 'schema_version';"), QByteArray("1\n"));
  QTemporaryDir fresh;
  QVExploreParams freshParams;
  freshParams.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(fresh.path() + "/E", true)));
  bool flag = true;
  ASSERT_EQ(service->initialize(nullptr, &freshParams, false, flag), 0);
  EXPECT_FALSE(flag);
  QVExploreService::shutdown();
  EXPECT_EQ(Shell(fresh.path() + "/E/Core/catalog.sqlite", tables), upgraded);
  EXPECT_TRUE(upgraded.contains("photo_capture_rating"));
}

TEST_F(CatalogUpgrade, AFailingStepLeavesTheCatalogueAsItWas) {
  // A table of the new version's name already there makes the step fail halfway.
  Shell(Database(), QString(kVersion1) + "CREATE TABLE dict (x);");
  bool needsUpgrade = false;
  ASSERT_EQ(Start(&needsUpgrade), 0);
  ASSERT_TRUE(needsUpgrade);
  EXPECT_NE(service->upgrade(nullptr, nullptr, "test", nullptr, nullptr), 0);
  EXPECT_EQ(service->schemaVersion(), 1);
  QVExploreService::shutdown();
  EXPECT_EQ(Shell(Database(),
                  "SELECT value FROM meta WHERE key = 'schema_version'; SELECT count(*) FROM sqlite_schema "
                  "WHERE name IN ('item', 'photo', 'volume');"),
            QByteArray("1\n0\n"));
}

TEST_F(CatalogUpgrade, ASecondVersionCatalogueGainsTheSearchIndexesAndKeepsItsRows) {
  // A catalogue of version 2: today's made new, its version-3, -5, -6 and -7 indexes and version-4
  // and -7 columns dropped.
  QVExploreKey key;
  ASSERT_NO_FATAL_FAILURE(MakeToday(&key));
  Shell(Database(),
        QString(kUndoVersion14) + kUndoVersion13 + kUndoVersion12 + kUndoVersion11 + kUndoVersion10 + kUndoVersion9 +
            kUndoVersion8 + kUndoVersion7 +
            "DROP INDEX photo_keyword_keyword; DROP INDEX album_member_item; DROP INDEX photo_grouped_jpg; "
            "DROP INDEX item_not_text_indexed; DROP INDEX item_parent_lower_name; DROP INDEX photo_place; "
            "ALTER TABLE photo DROP COLUMN corrupt_state; ALTER TABLE photo DROP COLUMN processing_errors; "
            "ALTER TABLE photo DROP COLUMN processed_at; UPDATE meta SET value = '2' WHERE key = 'schema_version';");
  ASSERT_NO_FATAL_FAILURE(UpgradeFrom(2, &key));
  // (the links' index by keyword alone gave way to the one with the rating and capture date in version 9)
  EXPECT_EQ(Shell(Database(),
                  "SELECT count(*) FROM sqlite_schema WHERE name IN ('photo_keyword_rating_capture', "
                  "'album_member_item', 'photo_grouped_jpg'); SELECT value FROM meta WHERE key IN ('schema_version', "
                  "'upgraded_from') ORDER BY key;"),
            "3\n" + QByteArray::number(kCurrent) + "\n2\n");
  EXPECT_EQ(Shell(Database() + kAside, "SELECT value FROM meta WHERE key = 'schema_version';"), QByteArray("2\n"));
}

TEST_F(CatalogUpgrade, AFourthVersionCatalogueGainsItsTwoIndexesAndKeepsEveryRow) {
  // A catalogue of version 4 with a folder, photos of a RAW+JPEG pair and a text index: today's
  // made new and filled through the service, its version-5, -6 and -7 indexes and version-7
  // columns dropped.
  QDir().mkpath(dir.path() + "/photos");
  for (const char* name : {"IMG_1.jpg", "IMG_1.NEF", "b.jpg"}) {
    QFile file(dir.path() + "/photos/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
  }
  bool needsUpgrade = true;
  ASSERT_EQ(Start(&needsUpgrade), 0);
  QVExploreBaseItem* folder = nullptr;
  ASSERT_EQ(service->discoverFolder(QVQtPath(dir.path() + "/photos", true), &folder), 0);
  if (folder) folder->Release();
  QVExploreKey folderKey;
  ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/photos", true), &folderKey), 0);
  ASSERT_EQ(service->catalogFolderSync({folderKey}, 0, 1, nullptr), 0);
  QVExploreService::shutdown();
  const QString rows =
      "SELECT id, type, origin, guid, parent_id, volume_id, name, rel_path, flags, sync_state, sync_policy, sort_type, "
      "sort_asc, sort_folders_top, rev, added_at, changed_at FROM item ORDER BY id; SELECT * FROM photo ORDER BY "
      "item_id; SELECT * FROM dict ORDER BY id; "
      "SELECT rowid FROM item_text ORDER BY rowid; SELECT count(*) FROM photo WHERE grouped_jpg_id IS NOT NULL;";
  Shell(Database(), QString(kUndoVersion14) + kUndoVersion13 + kUndoVersion12 + kUndoVersion11 + kUndoVersion10 +
                        kUndoVersion9 + kUndoVersion8 + kUndoVersion7 +
                        "DROP INDEX item_not_text_indexed; DROP INDEX item_parent_lower_name; DROP INDEX photo_place; "
                        "UPDATE meta SET value = '4' WHERE key = 'schema_version';");
  const QByteArray before = Shell(Database(), rows);
  EXPECT_TRUE(before.endsWith("\n1\n")) << before.toStdString();  // the pair
  ASSERT_NO_FATAL_FAILURE(UpgradeFrom(4));
  // Rows of files whose records were not read name no record text; with version 7's columns taken
  // away again, every row is as it was.
  EXPECT_EQ(Shell(Database(),
                  "SELECT count(*) FROM photo WHERE coalesce(country_id, state_id, sublocation_id, "
                  "make_id, model_id) IS NOT NULL;"),
            QByteArray("0\n"));
  Shell(Database(), QString(kUndoVersion14) + kUndoVersion13 + kUndoVersion12 + kUndoVersion11 + kUndoVersion10 +
                        kUndoVersion9 + kUndoVersion8 + kUndoVersion7);
  EXPECT_EQ(Shell(Database(), rows), before);
  EXPECT_EQ(Shell(Database(),
                  "SELECT count(*) FROM sqlite_schema WHERE name IN ('item_not_text_indexed', "
                  "'item_parent_lower_name'); PRAGMA integrity_check;"),
            QByteArray("2\nok\n"));
  // The outside reader's searches use them: the sqlite3 shell knows none of the catalogue's own
  // functions, so the file stays readable and writable by it.
  EXPECT_TRUE(Shell(Database(), "EXPLAIN QUERY PLAN SELECT id FROM item WHERE (flags & 64) = 0;")
                  .contains("item_not_text_indexed"));
  Shell(Database(), "UPDATE item SET name = name WHERE type = 2;");
  EXPECT_EQ(Shell(Database() + kAside, "SELECT value FROM meta WHERE key = 'schema_version';"), QByteArray("4\n"));
}

TEST_F(CatalogUpgrade, AFifthVersionCatalogueGainsEachPhotosPlaceFromItsRecord) {
  // A catalogue of version 5: today's made new, its version-6 index and version 7's columns and
  // indexes dropped, and photo rows as version 5's writers left them: a record's city only in its JSON, no place,
  // except the one generated row whose place was written (and one whose place no longer says its city).
  QVExploreKey key;
  ASSERT_NO_FATAL_FAILURE(MakeToday(&key));
  Shell(Database(),
        QString(kUndoVersion14) + kUndoVersion13 + kUndoVersion12 + kUndoVersion11 + kUndoVersion10 + kUndoVersion9 +
            kUndoVersion8 + kUndoVersion7 +
            "DROP INDEX photo_place; UPDATE meta SET value = '5' WHERE key = 'schema_version';"
            "INSERT INTO dict (id, kind, value) VALUES (70, 4, 'Oslo'), (71, 4, 'Bergen'), (72, 1, 'Lund');"
            "INSERT INTO item (id, type, name) VALUES (101, 2, 'a'), (102, 2, 'b'), (103, 2, 'c'), (104, 2, 'd'), "
            "(105, 2, 'e'), (106, 2, 'f'), (107, 2, 'g'), (108, 2, 'h'), (109, 2, 'i');"
            "INSERT INTO photo (item_id, place_id, props) VALUES (101, NULL, '{\"city\":\"Lund\"}'), "
            "(102, 70, '{\"city\":\"Oslo\"}'), (103, 70, '{\"city\":\"Bergen\"}'), (104, 71, '{\"title\":\"x\"}'), "
            "(105, NULL, '{\"city\":\"\"}'), (106, NULL, '{\"city\":5}'), (107, NULL, 'not json'), "
            "(108, NULL, NULL), (109, NULL, '{\"city\":\"Oslo\",\"state\":\"Oslo\"}');");
  const QString others =
      "SELECT id, type, origin, guid, parent_id, volume_id, name, rel_path, flags & ~4096, sync_state, sync_policy, "
      "sort_type, sort_asc, sort_folders_top, rev, added_at, changed_at FROM item ORDER BY id; SELECT item_id, props "
      "FROM photo ORDER BY item_id;";
  const QByteArray before = Shell(Database(), others);
  ASSERT_NO_FATAL_FAILURE(UpgradeFrom(5, &key));
  // The rows as they were but for the mark of version 14, which the photos whose records lack the
  // colour space get (not those without a record or with one that is no JSON).
  EXPECT_EQ(Shell(Database(), others), before);
  EXPECT_EQ(Shell(Database(), "SELECT group_concat(id) FROM (SELECT id FROM item WHERE flags & 4096 ORDER BY id);"),
            QByteArray("101,102,103,104,105,106,109\n"));
  // Lund is a new place (the camera's entry of that name is another kind).
  EXPECT_EQ(Shell(Database(),
                  "SELECT p.item_id, coalesce(d.kind || ':' || d.value, '-') FROM photo p LEFT JOIN dict d ON d.id = "
                  "p.place_id WHERE p.item_id > 100 ORDER BY p.item_id;"),
            QByteArray("101|4:Lund\n102|4:Oslo\n103|4:Bergen\n104|-\n105|-\n106|-\n107|-\n108|-\n109|4:Oslo\n"));
  EXPECT_EQ(
      Shell(Database(),
            "SELECT count(*) FROM sqlite_schema WHERE name = 'photo_place_capture_rating'; PRAGMA integrity_check;"),
      QByteArray("1\nok\n"));
  EXPECT_TRUE(Shell(Database(), "EXPLAIN QUERY PLAN SELECT item_id FROM photo WHERE place_id IN (70, 71);")
                  .contains("photo_place"));
  EXPECT_EQ(Shell(Database() + kAside,
                  "SELECT value FROM meta WHERE key = 'schema_version'; SELECT count(*) "
                  "FROM photo WHERE place_id IS NOT NULL;"),
            QByteArray("5\n3\n"));
}

TEST_F(CatalogUpgrade, ASixthVersionCatalogueGainsEachPhotosRecordTextsFromItsRecord) {
  // A catalogue of version 6: today's made new, version 7's columns and indexes dropped, and
  // photo rows as version 6's writers left them: the country, state, sublocation and camera make
  // and model only in the record's JSON (the camera's combined text in camera_id, the city in
  // place_id).
  QVExploreKey key;
  ASSERT_NO_FATAL_FAILURE(MakeToday(&key));
  Shell(Database(),
        QString(kUndoVersion14) + kUndoVersion13 + kUndoVersion12 + kUndoVersion11 + kUndoVersion10 + kUndoVersion9 +
            kUndoVersion8 + kUndoVersion7 +
            "UPDATE meta SET value = '6' WHERE key = 'schema_version';"
            "INSERT INTO dict (id, kind, value) VALUES (70, 4, 'Oslo'), (71, 1, 'Canon EOS R');"
            "INSERT INTO item (id, type, name) VALUES (101, 2, 'a'), (102, 2, 'b'), (103, 2, 'c'), (104, 2, 'd'), "
            "(105, 2, 'e'), (106, 2, 'f'), (107, 2, 'g');"
            "INSERT INTO photo (item_id, place_id, camera_id, props) VALUES "
            "(101, NULL, 71, '{\"country\":\"Norge\",\"state\":\"Oslo\",\"sublocation\":\"Grünerløkka\","
            "\"make\":\"Canon\",\"model\":\"EOS R\"}'), "
            "(102, NULL, NULL, '{\"country\":\"Norge\",\"make\":\"canon\"}'), "
            "(103, NULL, NULL, '{\"country\":\"\",\"state\":5,\"sublocation\":[\"x\"],\"make\":null,\"model\":{}}'), "
            "(104, NULL, NULL, 'not json'), (105, NULL, NULL, NULL), "
            "(106, 70, NULL, '{\"city\":\"Oslo\",\"model\":\"Oslo\"}'), (107, NULL, NULL, '{\"title\":\"x\"}');");
  const QString others =
      "SELECT id, type, origin, guid, parent_id, volume_id, name, rel_path, flags & ~4096, sync_state, sync_policy, "
      "sort_type, sort_asc, sort_folders_top, rev, added_at, changed_at FROM item ORDER BY id; SELECT item_id, "
      "place_id, camera_id, props FROM photo ORDER BY item_id;";
  const QByteArray before = Shell(Database(), others);
  ASSERT_NO_FATAL_FAILURE(UpgradeFrom(6, &key));
  EXPECT_EQ(Shell(Database(), others), before);
  // One entry per kind and text, shared by the photos that name it; a text of another kind keeps
  // its own entry (the place Oslo, the state Oslo, the model Oslo).
  EXPECT_EQ(Shell(Database(),
                  "SELECT p.item_id, coalesce(c.kind || ':' || c.value, '-'), coalesce(s.kind || ':' || s.value, '-'), "
                  "coalesce(l.kind || ':' || l.value, '-'), coalesce(m.kind || ':' || m.value, '-'), "
                  "coalesce(o.kind || ':' || o.value, '-') FROM photo p LEFT JOIN dict c ON c.id = p.country_id "
                  "LEFT JOIN dict s ON s.id = p.state_id LEFT JOIN dict l ON l.id = p.sublocation_id LEFT JOIN dict m "
                  "ON m.id = p.make_id LEFT JOIN dict o ON o.id = p.model_id WHERE p.item_id > 100 ORDER BY "
                  "p.item_id; SELECT count(*) FROM dict WHERE value = 'Norge';"),
            QByteArray("101|5:Norge|6:Oslo|7:Grünerløkka|8:Canon|9:EOS R\n102|5:Norge|-|-|8:canon|-\n103|-|-|-|-|-\n"
                       "104|-|-|-|-|-\n105|-|-|-|-|-\n106|-|-|-|-|9:Oslo\n107|-|-|-|-|-\n1\n"));
  EXPECT_EQ(Shell(Database(),
                  "SELECT count(*) FROM sqlite_schema WHERE name IN ('photo_country_capture_rating', "
                  "'photo_state_capture_rating', 'photo_sublocation_capture_rating', 'photo_make_capture_rating', "
                  "'photo_model_capture_rating'); PRAGMA integrity_check;"),
            QByteArray("5\nok\n"));
  EXPECT_TRUE(Shell(Database(), "EXPLAIN QUERY PLAN SELECT item_id FROM photo WHERE model_id IN (1, 2);")
                  .contains("photo_model"));
  // The copy aside is the catalogue as version 6 left it.
  EXPECT_EQ(Shell(Database() + kAside,
                  "SELECT value FROM meta WHERE key = 'schema_version'; SELECT count(*) "
                  "FROM pragma_table_info('photo') WHERE name = 'country_id';"),
            QByteArray("6\n0\n"));
}

TEST_F(CatalogUpgrade, ASeventhVersionCatalogueReadsEachTextsCaptureDatesFromItsIndex) {
  // Catalogues of version 7: today's made new, version 8's indexes taken back, photos with record
  // texts and capture dates (one without a date, one without any text); once as version 7 left
  // it, once as a bulk load cut short left it (its place index dropped while it ran).
  for (const bool loadCutShort : {false, true}) {
    SCOPED_TRACE(loadCutShort ? "a bulk load cut short" : "as version 7 left it");
    QDir(Core()).removeRecursively();
    QDir().mkpath(Core());
    QVExploreKey key;
    ASSERT_NO_FATAL_FAILURE(MakeToday(&key));
    Shell(Database(),
          QString(kUndoVersion14) + kUndoVersion13 + kUndoVersion12 + kUndoVersion11 + kUndoVersion10 + kUndoVersion9 +
              kUndoVersion8 + (loadCutShort ? "DROP INDEX photo_place;" : "") +
              "UPDATE meta SET value = '7' WHERE key = 'schema_version';"
              "INSERT INTO dict (id, kind, value) VALUES (70, 4, 'Oslo'), (71, 5, 'Norge'), (72, 6, 'Viken'), "
              "(73, 7, 'Sentrum'), (74, 8, 'Canon'), (75, 9, 'EOS R');"
              "INSERT INTO item (id, type, name) VALUES (101, 2, 'a'), (102, 2, 'b'), (103, 2, 'c'), (104, 2, 'd');"
              "INSERT INTO photo (item_id, capture_date, place_id, country_id, state_id, sublocation_id, make_id, "
              "model_id, props) VALUES (101, 1600000000, 70, 71, 72, 73, 74, 75, '{\"city\":\"Oslo\"}'), "
              "(102, NULL, 70, 71, NULL, NULL, 74, NULL, NULL), (103, 1500000000, NULL, NULL, NULL, NULL, NULL, "
              "NULL, NULL), (104, 1400000000, 70, NULL, NULL, NULL, NULL, 75, NULL);");
    const QString rows =
        "SELECT id, type, origin, guid, parent_id, volume_id, name, rel_path, flags & ~4096, sync_state, sync_policy, "
        "sort_type, sort_asc, sort_folders_top, rev, added_at, changed_at FROM item ORDER BY id; SELECT * FROM photo "
        "ORDER BY item_id;";
    const QByteArray before = Shell(Database(), rows);
    ASSERT_NO_FATAL_FAILURE(UpgradeFrom(7, &key));
    EXPECT_EQ(Shell(Database(), rows), before);
    // Each text's index with the capture date and rating beside it, and no index of the text alone.
    EXPECT_EQ(Shell(Database(),
                    "SELECT group_concat(name || ':' || cols, ' ') FROM (SELECT m.name, (SELECT group_concat(c.name, "
                    "',') FROM pragma_index_info(m.name) c) AS cols FROM sqlite_schema m WHERE m.type = 'index' AND "
                    "m.tbl_name = 'photo' AND m.name NOT LIKE 'sqlite_%' AND (m.name LIKE '%place%' OR m.name LIKE "
                    "'%country%' OR m.name LIKE '%state%' OR m.name LIKE '%sublocation%' OR m.name LIKE '%make%' OR "
                    "m.name LIKE '%model%') ORDER BY m.name); PRAGMA integrity_check;"),
              QByteArray("photo_country_capture_rating:country_id,capture_date,rating "
                         "photo_make_capture_rating:make_id,capture_date,rating "
                         "photo_model_capture_rating:model_id,capture_date,rating "
                         "photo_place_capture_rating:place_id,capture_date,rating "
                         "photo_state_capture_rating:state_id,capture_date,rating "
                         "photo_sublocation_capture_rating:sublocation_id,capture_date,rating\nok\n"));
    // A text's photos with their dates, tested by rating, come from its index alone, the photo
    // without a date with them.
    const QByteArray plan = Shell(Database(),
                                  "EXPLAIN QUERY PLAN SELECT item_id, capture_date FROM photo WHERE place_id IN "
                                  "(70, 71) AND rating >= 4 ORDER BY capture_date;");
    EXPECT_TRUE(plan.contains("COVERING INDEX photo_place_capture_rating")) << plan.toStdString();
    EXPECT_EQ(Shell(Database(),
                    "SELECT group_concat(item_id || ':' || coalesce(capture_date, '-'), ' ') FROM (SELECT item_id, "
                    "capture_date FROM photo INDEXED BY photo_model_capture_rating WHERE model_id = 75 ORDER BY "
                    "capture_date);"),
              QByteArray("104:1400000000 101:1600000000\n"));
    // The copy aside is the catalogue as version 7 left it.
    EXPECT_EQ(Shell(Database() + kAside,
                    "SELECT value FROM meta WHERE key = 'schema_version'; SELECT count(*) FROM sqlite_schema WHERE "
                    "name IN ('photo_place', 'photo_model', 'photo_place_capture_rating');"),
              loadCutShort ? QByteArray("7\n1\n") : QByteArray("7\n2\n"));
  }
}

TEST_F(CatalogUpgrade, EveryEarlierVersionKeepsTheSearchesRowsInStep) {
  // A catalogue of each earlier version (the first made by its own script; the others today's
  // made new with a few rows, the later versions' changes then taken back) upgraded: its keyword
  // links hold their photo's rating and capture date (none without a photo row), the listed items
  // are counted per type, its indexes and triggers are a new catalogue's, and the triggers keep
  // both in step with what the sqlite3 shell then writes.
  const QString undo[] = {
      // index: the version it takes a catalogue back to
      "",
      "",
      "DROP INDEX photo_keyword_keyword; DROP INDEX album_member_item; DROP INDEX photo_grouped_jpg;",
      "ALTER TABLE photo DROP COLUMN corrupt_state; ALTER TABLE photo DROP COLUMN processing_errors; "
      "ALTER TABLE photo DROP COLUMN processed_at;",
      "DROP INDEX item_not_text_indexed; DROP INDEX item_parent_lower_name;",
      "DROP INDEX photo_place;",
      kUndoVersion7,
      kUndoVersion8,
      kUndoVersion9,
      kUndoVersion10,
      kUndoVersion11,
      kUndoVersion12,
      kUndoVersion13,
      kUndoVersion14};
  static_assert(std::size(undo) == kCurrent, "one way back per step");
  const QString rows =
      "INSERT INTO item (id, type, name, flags) VALUES (101, 2, 'a', 0), (102, 2, 'b', 0), (103, 2, 'c', 1), "
      "(104, 6, 'v', 0), (105, 7, 'm', 0), (106, 2, 'p', 0), (107, 2, 'n', 4), (108, 1, 'f', 0);"
      "INSERT INTO photo (item_id, rating, capture_date) VALUES (101, 4, 1600000000), (102, 0, NULL), "
      "(103, 5, 1500000000), (104, 3, 1400000000), (105, 1, 1300000000);"
      "INSERT INTO keyword (id, parent_id, name, path) VALUES (1, NULL, 'A', 'A'), (2, 1, 'B', 'A|B');"
      "INSERT INTO photo_keyword (item_id, keyword_id) VALUES (101, 1), (101, 2), (102, 2), (103, 1), (104, 2), "
      "(105, 1), (106, 1);";
  const QString links =
      "SELECT item_id, keyword_id, coalesce(rating, '-'), coalesce(capture_date, '-') FROM photo_keyword WHERE "
      "item_id > 100 ORDER BY item_id, keyword_id;";
  // Links whose copies differ from their photo's, and types whose count differs from the rows'.
  const QString differing =
      "SELECT count(*) FROM photo_keyword pk LEFT JOIN photo p ON p.item_id = pk.item_id WHERE pk.rating IS NOT "
      "p.rating OR pk.capture_date IS NOT p.capture_date; SELECT count(*) FROM (SELECT type, count(*) AS n FROM "
      "item WHERE (flags & 5) = 0 GROUP BY type) c FULL JOIN item_count k USING (type) WHERE coalesce(c.n, 0) <> "
      "coalesce(k.listed, 0); PRAGMA integrity_check; PRAGMA foreign_key_check;";
  const QString schema =
      "SELECT type, name, sql FROM sqlite_schema WHERE type IN ('index', 'trigger') AND name NOT LIKE 'sqlite_%' "
      "ORDER BY name; SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name;";
  QTemporaryDir fresh;
  QVExploreParams freshParams;
  freshParams.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(fresh.path() + "/E", true)));
  bool flag = true;
  ASSERT_EQ(service->initialize(nullptr, &freshParams, false, flag), 0);
  QVExploreService::shutdown();
  const QByteArray freshSchema = Shell(fresh.path() + "/E/Core/catalog.sqlite", schema);
  ASSERT_TRUE(freshSchema.contains("trigger|photo_keyword_photo_changed|")) << freshSchema.toStdString();
  for (int from = 1; from < kCurrent; ++from) {
    SCOPED_TRACE("from version " + std::to_string(from));
    QDir(Core()).removeRecursively();
    QDir().mkpath(Core());
    if (from == 1) {
      Shell(Database(), kVersion1);
      ASSERT_NO_FATAL_FAILURE(UpgradeFrom(1));
      Shell(Database(), rows);  // through the triggers alone
    } else {
      QVExploreKey key;
      ASSERT_NO_FATAL_FAILURE(MakeToday(&key));
      QString back = rows;
      for (int version = kCurrent - 1; version >= from; --version) back += undo[version];
      Shell(Database(), back + QStringLiteral("UPDATE meta SET value = '%1' WHERE key = 'schema_version';").arg(from));
      ASSERT_NO_FATAL_FAILURE(UpgradeFrom(from, &key));
    }
    EXPECT_EQ(Shell(Database(), links),
              QByteArray("101|1|4|1600000000\n101|2|4|1600000000\n102|2|0|-\n103|1|5|1500000000\n"
                         "104|2|3|1400000000\n105|1|1|1300000000\n106|1|-|-\n"));
    EXPECT_EQ(Shell(Database(), differing), QByteArray("0\n0\nok\n"));
    EXPECT_EQ(Shell(Database(), "SELECT type || ':' || listed FROM item_count WHERE type IN (2, 6, 7) ORDER BY type;"),
              QByteArray("2:3\n6:1\n7:1\n"));
    EXPECT_EQ(Shell(Database(), schema).toStdString(), freshSchema.toStdString());
    Shell(Database(),
          "PRAGMA foreign_keys=ON; UPDATE photo SET rating = 2, capture_date = 1650000000 WHERE item_id = 101;"
          "INSERT INTO photo_keyword (item_id, keyword_id) VALUES (102, 1);"
          "INSERT INTO photo (item_id, rating, capture_date) VALUES (106, 5, 1700000000);"
          "DELETE FROM photo WHERE item_id = 105; UPDATE item SET flags = 1 WHERE id = 102;"
          "UPDATE item SET type = 7 WHERE id = 108; UPDATE item SET flags = 0 WHERE id = 107;"
          "DELETE FROM item WHERE id = 104;");
    EXPECT_EQ(Shell(Database(), links),
              QByteArray("101|1|2|1650000000\n101|2|2|1650000000\n102|1|0|-\n102|2|0|-\n103|1|5|1500000000\n"
                         "105|1|-|-\n106|1|5|1700000000\n"));
    EXPECT_EQ(Shell(Database(), differing), QByteArray("0\n0\nok\n"));
    EXPECT_EQ(Shell(Database(), "SELECT type || ':' || listed FROM item_count WHERE type IN (2, 6, 7) ORDER BY type;"),
              QByteArray("2:3\n6:0\n7:2\n"));
  }
}

TEST_F(CatalogUpgrade, ANinthVersionCatalogueKeepsOneItemPerPathWithTheNewestMarks) {
  // A catalogue of version 9: today's made new, version 10's index taken back, and four items under
  // one name in one folder, as a move onto another photo's path left them: two photos (the later
  // changed one stays), a path known only by its name and a removed photo (changed later still,
  // neither stays); the other's keyword, album place, version and raw file's link go to the one
  // that stays; a rating and a label outside their ranges.
  QVExploreKey key;
  ASSERT_NO_FATAL_FAILURE(MakeToday(&key));
  Shell(Database(),
        QString(kUndoVersion14) + kUndoVersion13 + kUndoVersion12 + kUndoVersion11 + kUndoVersion10 +
            "UPDATE meta SET value = '9' WHERE key = 'schema_version';"
            "CREATE TEMP TABLE f AS SELECT parent_id AS id FROM item WHERE name = 'a.jpg';"
            "INSERT INTO item (id, type, guid, parent_id, name, flags, changed_at) VALUES "
            "(201, 2, randomblob(16), (SELECT id FROM f), 'dup.jpg', 0, 100), "
            "(202, 2, randomblob(16), (SELECT id FROM f), 'dup.jpg', 0, 300), "
            "(203, 4, randomblob(16), (SELECT id FROM f), 'dup.jpg', 4, 900), "
            "(204, 2, randomblob(16), (SELECT id FROM f), 'dup.jpg', 1, 500), "
            "(205, 2, randomblob(16), (SELECT id FROM f), 'dup.NEF', 0, 100), "
            "(206, 2, randomblob(16), (SELECT id FROM f), 'odd.jpg', 0, 100), "
            "(300, 3, randomblob(16), NULL, 'Album', 0, 100), (401, 6, randomblob(16), 201, 'dup.jpg', 0, 100);"
            "INSERT INTO photo (item_id, rating, label, grouped_jpg_id) VALUES (201, 2, 1, NULL), (202, 5, 3, NULL), "
            "(204, 1, 1, NULL), (205, 0, 0, 201), (206, 9, 99, NULL), (401, 4, 0, NULL);"
            "INSERT INTO keyword (id, name, path) VALUES (1, 'K1', 'K1'), (2, 'K2', 'K2');"
            "INSERT INTO photo_keyword (item_id, keyword_id) VALUES (201, 1), (202, 2), (202, 1);"
            "INSERT INTO album_member (album_id, item_id, position) VALUES (300, 201, 0);");
  // The check of the file says so before the upgrade.
  bool sane = true;
  int64_t duplicates = 0;
  ASSERT_EQ(service->verifyDatabase(QVQtPath(Database()), sane, &duplicates), 0);
  EXPECT_FALSE(sane);
  EXPECT_EQ(duplicates, 1);
  ASSERT_NO_FATAL_FAILURE(UpgradeFrom(9, &key));
  ASSERT_EQ(service->verifyDatabase(QVQtPath(Database()), sane, &duplicates), 0);
  EXPECT_TRUE(sane);
  EXPECT_EQ(duplicates, 0);
  EXPECT_EQ(Shell(Database(),
                  "SELECT group_concat(i.id || ':' || i.type || ':' || coalesce(p.rating, '-') || ':' || "
                  "coalesce(p.label, '-'), ' ') FROM item i LEFT JOIN photo p ON p.item_id = i.id WHERE i.name = "
                  "'dup.jpg' AND i.type <> 6; SELECT group_concat(keyword_id, ' ') FROM (SELECT keyword_id FROM "
                  "photo_keyword WHERE item_id = 202 ORDER BY keyword_id); SELECT group_concat(item_id, ' ') FROM "
                  "album_member WHERE album_id = 300; SELECT parent_id FROM item WHERE id = 401; SELECT grouped_jpg_id "
                  "FROM photo WHERE item_id = 205; SELECT rating || ':' || label FROM photo WHERE item_id = 206; "
                  "SELECT count(*) FROM sqlite_schema WHERE name = 'item_file_path'; PRAGMA foreign_key_check; "
                  "PRAGMA integrity_check;"),
            QByteArray("202:2:5:3\n1 2\n202\n202\n202\n0:0\n1\nok\n"));
}

TEST_F(CatalogUpgrade, AnEleventhVersionCatalogueGivesItsFoldersNoPolicyAndItsRootsOneCount) {
  // Today's catalogue with a root (a folder discovered, as navigation makes one) and a catalogued
  // folder below it that is none, taken back to version 11 and upgraded.
  QVExploreKey key;
  ASSERT_NO_FATAL_FAILURE(MakeToday(&key));
  ASSERT_TRUE(QDir().mkpath(dir.path() + "/root/below"));
  bool needsUpgrade = false;
  ASSERT_EQ(Start(&needsUpgrade), 0);
  QVExploreBaseItem* made = nullptr;
  ASSERT_EQ(service->discoverFolder(QVQtPath(dir.path() + "/root", true), &made), 0);
  made->Release();
  ASSERT_EQ(service->discoverFolder(QVQtPath(dir.path() + "/root/below", true), &made), 0);
  made->Release();
  QVExploreKey root, below;
  ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/root", true), &root), 0);
  ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/root/below", true), &below), 0);
  QVExploreService::shutdown();
  Shell(Database(), QString(kUndoVersion14) + kUndoVersion13 + kUndoVersion12 +
                        "UPDATE item SET flags = flags & ~8 WHERE name = 'below' AND type = 1;"
                        "UPDATE meta SET value = '11' WHERE key = 'schema_version';");
  ASSERT_NO_FATAL_FAILURE(UpgradeFrom(11, &key));
  ASSERT_EQ(Start(&needsUpgrade), 0);
  ASSERT_FALSE(needsUpgrade);
  struct Row {
    QVExploreKey key;
    bool root;
    int count;
  };
  for (const Row& row : {Row{root, true, 1}, Row{below, false, 0}}) {
    SCOPED_TRACE(row.root ? "root" : "below");
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(service->readCopy(row.key, 0, &item), 0);
    auto* folder = dynamic_cast<QVExploreFolder*>(item);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->userPreviewSizePolicy(), kQVExploreCatalogPreviewPolicyNone);
    EXPECT_EQ(folder->isCatalogRoot(), row.root);
    EXPECT_EQ(folder->isWatchedRoot(), row.root);
    EXPECT_EQ(folder->catalogCount(), row.count);
    EXPECT_EQ(folder->watchCount(), row.count);
    item->Release();
  }
}

TEST_F(CatalogUpgrade, ANewerCatalogueIsRefusedAndLeftUntouched) {
  Shell(Database(), QString(kVersion1) + "UPDATE meta SET value = '" + QString::number(kCurrent + 1) +
                        "' WHERE key = 'schema_version';");
  QFile file(Database());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();
  bool needsUpgrade = false;
  EXPECT_EQ(Start(&needsUpgrade), 1069);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
  EXPECT_TRUE(QDir(Core()).entryList({"catalog.sqlite.damaged-*"}, QDir::Files).isEmpty());
}

}  // namespace

TEST_F(CatalogUpgrade, ATwelfthVersionCatalogueKeepsItsAlbumsAndGainsTheirLabels) {
  // An album with a member in a catalogue of version 12 (today's, its album labels taken back):
  // after the one step it keeps its member, has no label, and a label set then is kept.
  bool needsUpgrade = true;
  ASSERT_EQ(Start(&needsUpgrade), 0);
  auto* photo = new QVExplorePhoto();
  photo->setPath(QVQtPath(dir.path() + "/a.jpg"));
  ASSERT_EQ(service->update(photo, 0, "test"), 0);
  auto* album = new QVExploreAlbum();
  album->setName("Kept");
  album->addItem(photo->key());
  ASSERT_EQ(service->update(album, 0, "test"), 0);
  const QVExploreKey albumKey = album->key(), photoKey = photo->key();
  album->Release();
  photo->Release();
  QVExploreService::shutdown();
  Shell(Database(),
        QString(kUndoVersion14) + kUndoVersion13 + "UPDATE meta SET value = '12' WHERE key = 'schema_version';");
  ASSERT_NO_FATAL_FAILURE(UpgradeFrom(12, &photoKey));
  ASSERT_EQ(Start(&needsUpgrade), 0);
  for (int32_t label : {0, 4}) {
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(service->readAlbumCopy(albumKey, &item), 0);
    auto* read = dynamic_cast<QVExploreAlbum*>(item);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->childKeys(), QList<QVExploreKey>{photoKey});
    EXPECT_EQ(read->label(), label);
    read->setLabel(4);
    ASSERT_EQ(service->update(read, 0, "test"), 0);
    read->Release();
  }
  QVExploreService::shutdown();
}

TEST_F(CatalogUpgrade, AThirteenthVersionCataloguesPhotosTakeTheCameraFieldsFromTheirFilesOnce) {
  // Two photos catalogued, then their records made as a catalogue of version 13 kept them: the
  // tagged one's without the colour space, the lens maker and the camera's serial and settings
  // (with a title typed in the catalogue), the plain one's as read. The step marks the tagged one
  // alone; its folder's next cataloguing gives its record what its file holds, keeps the title,
  // and the one after reads nothing again.
  const QString root = dir.path() + "/photos";
  QDir().mkpath(root);
  ASSERT_TRUE(zelktest::SpawnProgram("convert", {"-size", "16x8", "xc:gray", (root + "/tagged.jpg").toStdString()}));
  ASSERT_TRUE(zelktest::SpawnProgram("convert", {"-size", "16x8", "xc:gray", (root + "/plain.jpg").toStdString()}));
  ASSERT_TRUE(zelktest::SpawnProgram(
      "exiftool", {"-q", "-overwrite_original", "-EXIF:SerialNumber=4711-B", "-EXIF:ExposureProgram#=3",
                   "-EXIF:MeteringMode#=5", "-EXIF:Flash#=16", "-EXIF:WhiteBalance#=1", "-EXIF:LensMake=Zelk",
                   "-EXIF:LensModel=Zelk 50mm", (root + "/tagged.jpg").toStdString()}));
  bool needsUpgrade = true;
  ASSERT_EQ(Start(&needsUpgrade), 0);
  QVExploreBaseItem* folder = nullptr;
  ASSERT_EQ(service->discoverFolder(QVQtPath(root, true), &folder), 0);
  const QVExploreKey rootKey = folder->key();
  folder->Release();
  QVExploreService::CatalogCounts counts;
  ASSERT_EQ(service->catalogFolderSync({rootKey}, 0, 2, nullptr, &counts), 0);
  ASSERT_EQ(counts.photos, 2);
  QVExploreService::shutdown();
  const QString flagged = "SELECT name || ':' || (flags & 4096) FROM item WHERE type = 2 ORDER BY name;";
  Shell(Database(),
        QString(kUndoVersion14) +
            "UPDATE photo SET props = json_set(json_remove(props, '$.colorSpace', '$.cameraSerial', "
            "'$.exposureProgram', '$.flash', '$.meteringMode', '$.whiteBalance', '$.focusDistance', '$.lensMake'), "
            "'$.title', 'Harbour') WHERE item_id = (SELECT id FROM item WHERE name = 'tagged.jpg');"
            "UPDATE meta SET value = '13' WHERE key = 'schema_version';");
  ASSERT_EQ(Shell(Database(),
                  "SELECT i.name || ':' || (json_type(p.props, '$.colorSpace') IS NULL) FROM photo p JOIN item i "
                  "ON i.id = p.item_id ORDER BY i.name;"),
            QByteArray("plain.jpg:0\ntagged.jpg:1\n"));
  ASSERT_NO_FATAL_FAILURE(UpgradeFrom(13));
  EXPECT_EQ(Shell(Database(), flagged), QByteArray("plain.jpg:0\ntagged.jpg:4096\n"));

  ASSERT_EQ(Start(&needsUpgrade), 0);
  ASSERT_EQ(service->catalogFolderSync({rootKey}, 0, 2, nullptr, &counts), 0);
  EXPECT_EQ(counts.changed, 1);
  QVExploreKey key;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/tagged.jpg"), &key), 0);
  QVExploreBaseItem* item = nullptr;
  ASSERT_EQ(service->readCopy(key, QVExploreService::kReadMetadata, &item), 0);
  auto* photo = dynamic_cast<QVExplorePhoto*>(item);
  ASSERT_NE(photo, nullptr);
  QJsonObject record;
  {
    QVExploreItemLocker lock(photo);
    record = photo->metadata();
  }
  item->Release();
  EXPECT_TRUE(record.value("colorSpace").toString().startsWith("sRGB"))
      << record.value("colorSpace").toString().toStdString();
  EXPECT_EQ(record.value("cameraSerial").toString(), "4711-B");
  EXPECT_EQ(record.value("exposureProgram").toInt(), 3);
  EXPECT_EQ(record.value("meteringMode").toInt(), 5);
  EXPECT_EQ(record.value("flash").toInt(), 16);
  EXPECT_EQ(record.value("whiteBalance").toInt(), 1);
  EXPECT_EQ(record.value("lensMake").toString(), "Zelk");
  EXPECT_EQ(record.value("lens").toString(), "Zelk 50mm");
  EXPECT_EQ(record.value("title").toString(), "Harbour");
  ASSERT_EQ(service->catalogFolderSync({rootKey}, 0, 2, nullptr, &counts), 0);
  EXPECT_EQ(counts.changed, 0);
  QVExploreService::shutdown();
  EXPECT_EQ(Shell(Database(), flagged), QByteArray("plain.jpg:0\ntagged.jpg:0\n"));
}
