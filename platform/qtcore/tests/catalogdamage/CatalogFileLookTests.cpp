// The look at a catalogue file another writer may have changed: a file SQLite wrote agrees, a
// file whose header, length or tree roots disagree says what disagrees, and a file whose log
// holds pages is left to SQLite's own reading.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <string>

#include <cstdint>
#include <functional>

#include "CatalogShell.h"
#include "QVCatalogFileCheck.h"

namespace {

constexpr int kPage = 4096;

int LookExec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

int LookInt(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  int value = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
    value = sqlite3_column_int(s, 0);
  sqlite3_finalize(s);
  return value;
}

// A write-ahead-log catalogue of two tables and an index, a few hundred rows, closed whole.
void LookMake(const QString& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
  ASSERT_EQ(LookExec(db,
                     "PRAGMA journal_mode=WAL; CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT);"
                     "CREATE INDEX item_name ON item(name); CREATE TABLE photo (item_id INTEGER PRIMARY KEY, "
                     "rating INTEGER); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                     "INSERT INTO item SELECT i, printf('IMG_%06d.jpg', i) FROM n; INSERT INTO photo SELECT id, id % 6 "
                     "FROM item;"),
            SQLITE_OK);
  sqlite3_close(db);
}

struct LookCase {
  const char* name;
  // Changes the closed file at path (its page numbers read from db, open on it), or nothing.
  std::function<void(const QString& path, sqlite3* db)> change;
  bool agrees;
};

TEST(CatalogFileLook, WhatDisagreesIsSaidAndWhatSQLiteWroteAgrees) {
  const auto root = [](sqlite3* db, const char* name) {
    const QByteArray sql = QByteArray("SELECT rootpage FROM sqlite_schema WHERE name = '") + name + "'";
    return LookInt(db, sql.constData());
  };
  const LookCase cases[] = {
      {"as SQLite closed it", nullptr, true},
      {"another connection's update",
       [](const QString&, sqlite3* db) {
         ASSERT_EQ(LookExec(db, "UPDATE photo SET rating = 5 WHERE item_id % 7 = 0;"), SQLITE_OK);
       },
       true},
      {"a leaf inside a tree spoiled (met where it is read)",
       [](const QString& path, sqlite3* db) {
         const int leaf = LookInt(db, "SELECT max(pageno) FROM dbstat WHERE name = 'item' AND pagetype = 'leaf'");
         ASSERT_GT(leaf, 1);
         Overwrite(path, qint64(leaf - 1) * kPage, QByteArray(kPage, '\x5a'));
       },
       true},
      {"a table's root spoiled",
       [root](const QString& path, sqlite3* db) {
         Overwrite(path, qint64(root(db, "photo") - 1) * kPage, QByteArray(kPage, '\x5a'));
       },
       false},
      {"an index's root with a cell pointer past its page",
       [root](const QString& path, sqlite3* db) {
         Overwrite(path, qint64(root(db, "item_name") - 1) * kPage + 12, QByteArray("\xff\xf0", 2));
       },
       false},
      {"an interior root whose last child lies past the file",
       [root](const QString& path, sqlite3* db) {
         Overwrite(path, qint64(root(db, "item") - 1) * kPage + 8, QByteArray("\x00\x10\x00\x00", 4));
       },
       false},
      {"the schema's page cleared after the header",
       [](const QString& path, sqlite3*) { Overwrite(path, 100, QByteArray(12, '\0')); }, false},
      {"a page more than the header counts",
       [](const QString& path, sqlite3*) { Overwrite(path, QFile(path).size(), QByteArray(kPage, '\0')); }, false},
      {"half a page more",
       [](const QString& path, sqlite3*) { Overwrite(path, QFile(path).size(), QByteArray(kPage / 2, '\0')); }, false},
  };
  for (const LookCase& c : cases) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/catalog.sqlite";
    LookMake(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    ASSERT_EQ(LookInt(db, "SELECT count(*) FROM photo"), 600);
    ASSERT_GT(LookInt(db, "SELECT count(*) FROM dbstat WHERE name = 'item' AND pagetype = 'internal'"), 0);
    if (c.change) c.change(path, db);
    sqlite3_close(db);  // the last connection: its log checkpointed into the file and removed
    ASSERT_FALSE(QFile::exists(path + "-wal")) << c.name;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    LookExec(db, "SELECT 1 FROM sqlite_schema");  // the schema read, as a start's meta read does
    const std::string why = QVCatalogFileCheck::disagreement(QFile::encodeName(path).toStdString(), db);
    EXPECT_EQ(why.empty(), c.agrees) << c.name << ": " << why;
    sqlite3_close(db);
  }
}

// While the log holds pages the file alone is not the catalogue: SQLite reads both, the look nothing.
TEST(CatalogFileLook, AFileWhoseLogHoldsPagesIsSQLitesToRead) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/catalog.sqlite";
  LookMake(path);
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &writer), SQLITE_OK);
  ASSERT_EQ(LookExec(writer, "PRAGMA wal_autocheckpoint=0; INSERT INTO photo VALUES (9000, 1);"), SQLITE_OK);
  ASSERT_GT(QFile(path + "-wal").size(), 0);
  Overwrite(path, qint64(LookInt(writer, "SELECT rootpage FROM sqlite_schema WHERE name = 'photo'") - 1) * kPage + 1,
            QByteArray(kPage - 1, '\x5a'));
  EXPECT_EQ(QVCatalogFileCheck::disagreement(QFile::encodeName(path).toStdString(), writer), std::string());
  sqlite3_close(writer);
}

}  // namespace
