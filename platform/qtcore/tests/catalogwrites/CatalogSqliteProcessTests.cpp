// SQLite's process-wide allocation statistics (and the one mutex every allocation of every
// connection takes for them) are off once a catalogue connection is opened in a fresh process;
// a process whose SQLite someone else initialised first keeps them, and its opens still work.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <QTemporaryDir>

#include "QVCatalogConnection.h"
#include "QVSqliteProcess.h"

namespace {

struct SqliteProcessCase {
  const char* name;
  bool initialisedBefore;  // SQLite initialised by another user before our first open
  bool countsAllocations;  // what sqlite3_memory_used shows after a write then
};

class CatalogSqliteProcess : public ::testing::TestWithParam<SqliteProcessCase> {};

TEST_P(CatalogSqliteProcess, FirstConnectionDecidesTheAllocationStatistics) {
  const SqliteProcessCase c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("catalog.sqlite");
  // Each case in a process of its own (re-run from the start of the test): SQLite is set up once
  // per process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (c.initialisedBefore && sqlite3_initialize() != SQLITE_OK) _exit(10);
        sqlite3* db = nullptr;
        if (QVCatalogConnection::openWriter(file, false, true, &db) != SQLITE_OK) _exit(11);
        QVSqlitePrepareProcess();  // again: changes nothing, fails nothing
        int failures = 0;
        if (QVCatalogConnection::exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES (randomblob(100000));") !=
            SQLITE_OK)
          failures |= 1;
        const bool counted = sqlite3_memory_used() > 0;
        if (counted != c.countsAllocations) failures |= 2;
        sqlite3_close(db);
        _exit(failures);
      },
      ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, CatalogSqliteProcess,
                         ::testing::Values(SqliteProcessCase{"FreshProcess", false, false},
                                           SqliteProcessCase{"InitialisedBefore", true, true}),
                         [](const ::testing::TestParamInfo<SqliteProcessCase>& info) { return info.param.name; });

}  // namespace
