// The catalogue's readers share one map of their file: however many read-only connections read it,
// the process maps the file once, each reads what SQLite's own maps would give it while another
// writer grows or shrinks the file, and a file put in its place at the path is never read through
// the first one's map; the process's locks on the file stay while readers come and go, so another
// program's connection never takes the file for its own.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "QVCatalogOpen.h"
#include "QVCatalogSharedMap.h"

namespace catalog_reader_map {

constexpr const char* kMapAll = "PRAGMA mmap_size=2147418112;";

struct Mapping {
  int count = 0;     // mappings of the file in the process
  long rssKiB = 0;   // their resident pages
};

// The process's mappings of path, from /proc/self/smaps.
Mapping MappingsOf(const std::string& path) {
  Mapping out;
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    const bool header = !line.empty() && line.find(':') != std::string::npos && line.find(' ') < line.find(':') &&
                        line.find('-') < line.find(' ');
    if (header) {
      inside = line.size() >= path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0;
      if (inside) ++out.count;
    } else if (inside && line.rfind("Rss:", 0) == 0) {
      out.rssKiB += std::stol(line.substr(4));
    }
  }
  return out;
}

void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << " in " << sql;
}

// count(*) and the sum of the rows' values and blob lengths, as one string.
std::string Totals(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT count(*), total(v), total(length(b)) FROM t", -1, &st, nullptr) != SQLITE_OK)
    return std::string("prepare: ") + sqlite3_errmsg(db);
  std::string out = sqlite3_step(st) == SQLITE_ROW ? std::to_string(sqlite3_column_int64(st, 0)) + "/" +
                                                          std::to_string(sqlite3_column_int64(st, 1)) + "/" +
                                                          std::to_string(sqlite3_column_int64(st, 2))
                                                    : std::string("step: ") + sqlite3_errmsg(db);
  sqlite3_finalize(st);
  return out;
}

// A writer of our own on path (the write-ahead log, as the service's): rows first..last-1 added.
sqlite3* MakeCatalogue(const std::string& path, int first, int last) {
  sqlite3* db = nullptr;
  EXPECT_EQ(QVCatalogOpen::open(path.c_str(), false, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db), SQLITE_OK);
  EXPECT_EQ(QVCatalogOpen::makeWriter(db, false), SQLITE_OK);
  Exec(db, "CREATE TABLE IF NOT EXISTS t(id INTEGER PRIMARY KEY, v INTEGER, b BLOB);");
  Exec(db, "WITH RECURSIVE n(i) AS (SELECT " + std::to_string(first) + " UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " +
               std::to_string(last) + ") INSERT INTO t(id, v, b) SELECT i, i * 7, randomblob(900 + i % 200) FROM n;");
  Exec(db, "PRAGMA wal_checkpoint(TRUNCATE);");
  return db;
}

sqlite3* OpenReader(const std::string& path, const char* mapSize = kMapAll) {
  sqlite3* db = nullptr;
  EXPECT_EQ(QVCatalogOpen::open(path.c_str(), false, SQLITE_OPEN_READONLY, &db), SQLITE_OK);
  if (db) Exec(db, mapSize);
  return db;
}

long FileSize(const std::string& path) { return long(QFile(QString::fromStdString(path)).size()); }

TEST(CatalogReaderMap, ReadersOfOneFileShareOneMapWhateverTheirLimit) {
  ASSERT_NE(QVCatalogSharedMap::vfsName(), nullptr);
  QTemporaryDir dir;
  const std::string path = QFile::encodeName(QDir(dir.path()).canonicalPath() + "/catalog.sqlite").toStdString();
  sqlite3* writer = MakeCatalogue(path, 0, 3000);  // about 3.3 MB
  const std::string expected = Totals(writer);
  const int before = QVCatalogSharedMap::mappedFiles();
  // Whole maps, none (every page read into the connection's cache), one smaller than the file.
  std::vector<sqlite3*> readers;
  for (const char* limit : {kMapAll, kMapAll, "PRAGMA mmap_size=0;", "PRAGMA mmap_size=65536;", kMapAll})
    readers.push_back(OpenReader(path, limit));
  for (sqlite3* reader : readers) EXPECT_EQ(Totals(reader), expected);
  EXPECT_EQ(QVCatalogSharedMap::mappedFiles(), before + 1);
  const Mapping mapped = MappingsOf(path);
  EXPECT_EQ(mapped.count, 1);
  // The readers' pages came through that map (a scan of the table reads nearly all of the file).
  EXPECT_GT(mapped.rssKiB * 1024, FileSize(path) / 2) << mapped.rssKiB << " KiB resident";
  for (sqlite3* reader : readers) sqlite3_close(reader);
  EXPECT_EQ(QVCatalogSharedMap::mappedFiles(), before);
  EXPECT_EQ(MappingsOf(path).count, 0);
  sqlite3_close(writer);
}

TEST(CatalogReaderMap, ReadersFollowTheFileAsAnotherConnectionGrowsAndShrinksIt) {
  QTemporaryDir dir;
  const std::string path = QFile::encodeName(QDir(dir.path()).canonicalPath() + "/catalog.sqlite").toStdString();
  sqlite3* writer = MakeCatalogue(path, 0, 500);
  std::vector<sqlite3*> readers = {OpenReader(path), OpenReader(path), OpenReader(path, "PRAGMA mmap_size=0;")};
  for (sqlite3* reader : readers) EXPECT_EQ(Totals(reader), Totals(writer));
  struct Step {
    const char* what;
    std::string sql;
    bool grows;
  };
  const std::vector<Step> steps = {
      {"rows added past the mapped size", "", true},
      {"most rows deleted, the file vacuumed and cut", "DELETE FROM t WHERE id % 10 != 0; VACUUM;", false},
      {"grown again over the cut pages", "", true},
  };
  int next = 500;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const long sizeBefore = FileSize(path);
    if (step.grows) {
      sqlite3_close(MakeCatalogue(path, next, next + 2500));
      next += 2500;
    } else {
      Exec(writer, step.sql);
      Exec(writer, "PRAGMA wal_checkpoint(TRUNCATE);");
    }
    ASSERT_EQ(FileSize(path) > sizeBefore, step.grows) << sizeBefore << " -> " << FileSize(path);
    const std::string expected = Totals(writer);
    for (sqlite3* reader : readers) EXPECT_EQ(Totals(reader), expected);
    const Mapping mapped = MappingsOf(path);
    EXPECT_EQ(mapped.count, 1);
    // The pages past the size the map had were read through it, not around it.
    if (step.grows) EXPECT_GT(mapped.rssKiB * 1024, FileSize(path) / 2) << mapped.rssKiB << " KiB resident";
  }
  for (sqlite3* reader : readers) sqlite3_close(reader);
  sqlite3_close(writer);
}

TEST(CatalogReaderMap, AFilePutInPlaceAtThePathHasAMapOfItsOwn) {
  QTemporaryDir dir;
  const std::string path = QFile::encodeName(QDir(dir.path()).canonicalPath() + "/catalog.sqlite").toStdString();
  const std::string other = QFile::encodeName(QDir(dir.path()).canonicalPath() + "/other.sqlite").toStdString();
  // Each file in the rollback journal's mode: the two never share a log or its index at the path.
  sqlite3* first = MakeCatalogue(path, 0, 1000);
  Exec(first, "PRAGMA journal_mode=DELETE;");
  const std::string firstTotals = Totals(first);
  sqlite3_close(first);
  sqlite3* second = MakeCatalogue(other, 5000, 5700);
  Exec(second, "PRAGMA journal_mode=DELETE;");
  const std::string secondTotals = Totals(second);
  sqlite3_close(second);
  ASSERT_NE(firstTotals, secondTotals);
  const int before = QVCatalogSharedMap::mappedFiles();
  sqlite3* oldReader = OpenReader(path);
  EXPECT_EQ(Totals(oldReader), firstTotals);
  ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
  sqlite3* newReader = OpenReader(path);
  EXPECT_EQ(Totals(newReader), secondTotals);
  EXPECT_EQ(Totals(oldReader), firstTotals);  // still its own file, through its own map
  EXPECT_EQ(QVCatalogSharedMap::mappedFiles(), before + 2);
  sqlite3_close(oldReader);
  sqlite3_close(newReader);
  EXPECT_EQ(QVCatalogSharedMap::mappedFiles(), before);
}

TEST(CatalogReaderMap, ReadersKeepTheProcesssLocksAgainstAnotherProgram) {
  if (std::system("command -v sqlite3 >/dev/null") != 0) GTEST_SKIP() << "no sqlite3 shell on this machine";
  QTemporaryDir dir;
  const std::string path = QFile::encodeName(QDir(dir.path()).canonicalPath() + "/catalog.sqlite").toStdString();
  sqlite3* writer = MakeCatalogue(path, 0, 200);
  // Readers opened and closed while the writer holds the file, the second of each pair sharing
  // the first one's map.
  for (int round = 0; round < 2; ++round) {
    sqlite3* a = OpenReader(path);
    sqlite3* b = OpenReader(path);
    EXPECT_EQ(Totals(a), Totals(b));
    sqlite3_close(b);
    sqlite3_close(a);
  }
  sqlite3* reader = OpenReader(path);
  EXPECT_EQ(Totals(reader), Totals(writer));
  // Another program writes and closes: while this process's connections hold their locks it is
  // not the file's last user, so it leaves the log in place (a last user checkpoints and deletes it).
  const std::string command = "sqlite3 '" + path + "' 'UPDATE t SET v = v + 1 WHERE id = 1;'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(path + "-wal"))) << "the other program took the file as its own";
  // And what this process writes after it is in the file for everyone.
  Exec(writer, "INSERT INTO t(id, v, b) VALUES (100000, 1, x'00');");
  sqlite3* fresh = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &fresh, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  EXPECT_EQ(Totals(fresh), Totals(writer));
  EXPECT_EQ(Totals(reader), Totals(writer));
  sqlite3_close(fresh);
  sqlite3_close(reader);
  sqlite3_close(writer);
}

}  // namespace catalog_reader_map
