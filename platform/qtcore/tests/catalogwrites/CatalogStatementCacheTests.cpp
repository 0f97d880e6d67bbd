// The kept statements and a photo's keyword links: a statement is found again by its text when
// the caller's buffer is gone, texts that share their length and both ends keep statements of
// their own, and a photo's links (any count, repeats among them) are written whole, each holding its
// photo's rating and capture date.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <string>
#include <vector>

#include "QVCatalogStatement.h"
#include "QVCatalogTables.h"

namespace {

class CatalogStatementCache : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE keyword (id INTEGER PRIMARY KEY, parent_id INTEGER, name TEXT, "
                           "path TEXT UNIQUE);"
                           "CREATE TABLE photo (item_id INTEGER PRIMARY KEY, rating INTEGER NOT NULL DEFAULT 0, "
                           "capture_date INTEGER);"
                           "CREATE TABLE photo_keyword (item_id INTEGER NOT NULL, keyword_id INTEGER NOT NULL, "
                           "rating INTEGER, capture_date INTEGER, PRIMARY KEY(item_id, keyword_id)) WITHOUT ROWID;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
  void TearDown() override {
    QVCatalogStatement::forget(db);
    sqlite3_close(db);
  }
  // The first column of the statement's one row.
  int64_t One(const char* sql) {
    QVCatalogStatement s(db, sql);
    EXPECT_EQ(s.step(), SQLITE_ROW) << sql;
    return s.int64(0);
  }
  sqlite3* db = nullptr;
};

TEST_F(CatalogStatementCache, FoundAgainByTextAfterTheCallersBufferIsGone) {
  sqlite3_stmt* first = nullptr;
  {
    const std::string text = "SELECT 1 + " + std::to_string(41);
    QVCatalogStatement s(db, QByteArray(text.c_str()).constData());  // the buffer is gone after this line
    ASSERT_EQ(s.prepared(), SQLITE_OK);
    first = s.handle();
    ASSERT_EQ(s.step(), SQLITE_ROW);
    EXPECT_EQ(s.int64(0), 42);
  }
  const std::string again = "SELECT 1 + 41";
  QVCatalogStatement s(db, again.c_str());
  EXPECT_EQ(s.handle(), first);
  ASSERT_EQ(s.step(), SQLITE_ROW);
  EXPECT_EQ(s.int64(0), 42);
  // While it is in use, the same text gets a statement of its own.
  QVCatalogStatement other(db, again.c_str());
  EXPECT_NE(other.handle(), first);
  ASSERT_EQ(other.step(), SQLITE_ROW);
  EXPECT_EQ(other.int64(0), 42);
}

TEST_F(CatalogStatementCache, TextsSharingLengthAndEndsKeepTheirOwnStatements) {
  // Long texts, equal but for one digit in the middle, each run a few times in turn.
  const std::string head = "SELECT 0" + std::string(200, ' ') + " + ";
  const std::string tail = std::string(200, ' ') + " + 0";
  std::vector<std::string> texts;
  for (int v = 1; v <= 4; ++v) texts.push_back(head + std::to_string(v) + tail);
  for (int round = 0; round < 3; ++round)
    for (int v = 1; v <= 4; ++v) EXPECT_EQ(One(texts[size_t(v - 1)].c_str()), v) << "round " << round;
}

TEST_F(CatalogStatementCache, KeywordLinksOfAnyCountAreWrittenWhole) {
  struct Case {
    const char* name;
    QStringList paths;
    int64_t links;  // distinct keywords
  };
  const QStringList nine{"a", "b", "c", "d", "e", "f", "g", "h", "i"};
  const std::vector<Case> cases = {
      {"none", {}, 0},
      {"one", {"a"}, 1},
      {"three", {"a", "b|c", "d"}, 3},
      {"four", nine.mid(0, 4), 4},
      {"five", nine.mid(0, 5), 5},
      {"nine", nine, 9},
      {"a repeat within one statement", {"a", "b", "a"}, 2},
      {"a repeat across statements", {"a", "b", "c", "d", "e", "a"}, 5},
  };
  int64_t item = 100;
  for (const Case& c : cases) {
    ++item;
    // Every other item has a photo row, whose rating and capture date its links hold (read, or
    // given by the caller); the others' links hold none.
    const bool photo = item % 2 == 0;
    if (photo) {
      QVCatalogStatement add(db, "INSERT INTO photo (item_id, rating, capture_date) VALUES (?1, ?2, ?3)");
      add.bind(1, item).bind(2, int(item % 6)).bind(3, 1500000000 + item);
      ASSERT_EQ(add.run(), SQLITE_OK);
    }
    const QVCatalogTables::LinkValues given{item % 6, 1500000000 + item};
    for (const bool fresh : {true, false}) {
      QHash<QString, int64_t> known;
      ASSERT_EQ(QVCatalogTables::setKeywords(db, item, c.paths, &known, fresh, photo && fresh ? &given : nullptr),
                SQLITE_OK)
          << c.name;
      QVCatalogStatement count(db, "SELECT count(*) FROM photo_keyword WHERE item_id = ?1");
      count.bind(1, item);
      ASSERT_EQ(count.step(), SQLITE_ROW);
      EXPECT_EQ(count.int64(0), c.links) << c.name << (fresh ? " (new)" : " (again)");
      QVCatalogStatement copies(db,
                                "SELECT count(*) FROM photo_keyword pk LEFT JOIN photo p ON p.item_id = pk.item_id "
                                "WHERE pk.item_id = ?1 AND (pk.rating IS NOT p.rating OR pk.capture_date IS NOT "
                                "p.capture_date)");
      copies.bind(1, item);
      ASSERT_EQ(copies.step(), SQLITE_ROW);
      EXPECT_EQ(copies.int64(0), 0) << c.name << (fresh ? " (new)" : " (again)");
      // Each path's keyword is linked.
      for (const QString& path : c.paths) {
        QVCatalogStatement linked(db,
                                  "SELECT count(*) FROM photo_keyword pk JOIN keyword k ON k.id = pk.keyword_id "
                                  "WHERE pk.item_id = ?1 AND k.path = ?2");
        linked.bind(1, item).bind(2, path);
        ASSERT_EQ(linked.step(), SQLITE_ROW);
        EXPECT_EQ(linked.int64(0), 1) << c.name << ": " << path.toStdString();
      }
    }
  }
  // Written again with fewer, a photo keeps only those.
  ASSERT_EQ(QVCatalogTables::setKeywords(db, item, {"b"}, nullptr, false), SQLITE_OK);
  QVCatalogStatement count(db, "SELECT count(*) FROM photo_keyword WHERE item_id = ?1");
  count.bind(1, item);
  ASSERT_EQ(count.step(), SQLITE_ROW);
  EXPECT_EQ(count.int64(0), 1);
}

}  // namespace
