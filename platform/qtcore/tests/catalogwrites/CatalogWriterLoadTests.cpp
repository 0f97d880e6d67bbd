// The writer's transactions: load jobs (QVCatalogWriter::postLoad) share them only with each
// other, and a failed one takes its whole transaction back, the load jobs of before in it too,
// while the other jobs' transactions stay as they were; interactive jobs take no bulk job into
// their transaction; the write-ahead log is checkpointed between transactions; a failed first job
// of a transaction leaves the jobs after it their own; a job's statements copy no page into a
// temporary file.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <future>
#include <mutex>
#include <vector>

#include "QVCatalogConnection.h"
#include "QVCatalogStatement.h"
#include "QVCatalogWriter.h"

namespace {

class CatalogWriterLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    sqlite3* db = nullptr;
    ASSERT_EQ(QVCatalogConnection::openWriter(dir.filePath("catalog.sqlite"), false, true, &db), SQLITE_OK);
    writer = std::make_unique<QVCatalogWriter>(
        db,
        [this](QVCatalogWriter::Changes&& changes) {
          std::lock_guard<std::mutex> hold(lock);
          committed.push_back(changes.size());
        },
        [] {});
    ASSERT_EQ(writer->runAlone([](sqlite3* db) { return QVCatalogConnection::exec(db, "CREATE TABLE t (x);"); }),
              SQLITE_OK);
  }
  void TearDown() override { writer.reset(); }

  // A job storing x (and announcing it); it fails after its write when fail is set.
  static QVCatalogWriter::Work Store(int x, bool fail = false) {
    return [x, fail](sqlite3* db, QVCatalogWriter::Changes& changes) {
      QVCatalogStatement s(db, "INSERT INTO t (x) VALUES (?1)");
      s.bind(1, x);
      int rc = s.run();
      if (rc != SQLITE_OK) return rc;
      changes.append(_QVExploreServiceChange());
      return fail ? SQLITE_CONSTRAINT : SQLITE_OK;
    };
  }
  // The values stored, in order.
  std::vector<int> Stored() {
    std::vector<int> values;
    writer->runAlone([&values](sqlite3* db) {
      QVCatalogStatement s(db, "SELECT x FROM t ORDER BY rowid");
      while (s.step() == SQLITE_ROW) values.push_back(s.integer(0));
      return SQLITE_OK;
    });
    return values;
  }
  std::vector<qsizetype> Committed() {
    std::lock_guard<std::mutex> hold(lock);
    return committed;
  }

  QTemporaryDir dir;
  std::unique_ptr<QVCatalogWriter> writer;
  std::mutex lock;
  std::vector<qsizetype> committed;  // the changes of each committed transaction
};

TEST_F(CatalogWriterLoad, LoadJobsShareTransactionsOnlyWithEachOther) {
  // Held, so that all of them are queued when the writer takes the first.
  ASSERT_EQ(writer->pause(), SQLITE_OK);
  std::vector<std::future<int>> jobs;
  jobs.push_back(writer->post(Store(1), false));
  jobs.push_back(writer->postLoad(Store(2)));
  jobs.push_back(writer->postLoad(Store(3)));
  jobs.push_back(writer->post(Store(4), false));
  writer->resume();
  for (std::future<int>& job : jobs) EXPECT_EQ(job.get(), SQLITE_OK);
  EXPECT_EQ(Stored(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Committed(), (std::vector<qsizetype>{1, 2, 1}));
}

TEST_F(CatalogWriterLoad, AFailedLoadJobTakesItsWholeTransactionBack) {
  ASSERT_EQ(writer->pause(), SQLITE_OK);
  std::vector<std::future<int>> jobs;
  jobs.push_back(writer->post(Store(1), false));
  jobs.push_back(writer->postLoad(Store(2)));
  jobs.push_back(writer->postLoad(Store(3, true)));
  jobs.push_back(writer->postLoad(Store(4)));
  jobs.push_back(writer->post(Store(5), false));
  writer->resume();
  std::vector<int> results;
  for (std::future<int>& job : jobs) results.push_back(job.get());
  // The job before the failed one in its transaction answers the failure; the load job after it
  // starts a transaction of its own.
  EXPECT_EQ(results, (std::vector<int>{SQLITE_OK, SQLITE_CONSTRAINT, SQLITE_CONSTRAINT, SQLITE_OK, SQLITE_OK}));
  EXPECT_EQ(Stored(), (std::vector<int>{1, 4, 5}));
  // Nothing announced for the transaction rolled back.
  EXPECT_EQ(Committed(), (std::vector<qsizetype>{1, 1, 1}));
}

TEST_F(CatalogWriterLoad, AFailedJobOfOtherWorkRollsBackOnlyItself) {
  ASSERT_EQ(writer->pause(), SQLITE_OK);
  std::vector<std::future<int>> jobs;
  jobs.push_back(writer->post(Store(1), false));
  jobs.push_back(writer->post(Store(2, true), false));
  jobs.push_back(writer->post(Store(3), false));
  writer->resume();
  std::vector<int> results;
  for (std::future<int>& job : jobs) results.push_back(job.get());
  EXPECT_EQ(results, (std::vector<int>{SQLITE_OK, SQLITE_CONSTRAINT, SQLITE_OK}));
  EXPECT_EQ(Stored(), (std::vector<int>{1, 3}));
  EXPECT_EQ(Committed(), (std::vector<qsizetype>{2}));
}

TEST_F(CatalogWriterLoad, AFailedFirstJobLeavesTheJobsAfterItTheirTransaction) {
  ASSERT_EQ(writer->pause(), SQLITE_OK);
  std::vector<std::future<int>> jobs;
  jobs.push_back(writer->post(Store(1, true), false));
  jobs.push_back(writer->post(Store(2), false));
  jobs.push_back(writer->post(Store(3, true), false));
  jobs.push_back(writer->post(Store(4), false));
  writer->resume();
  std::vector<int> results;
  for (std::future<int>& job : jobs) results.push_back(job.get());
  EXPECT_EQ(results, (std::vector<int>{SQLITE_CONSTRAINT, SQLITE_OK, SQLITE_CONSTRAINT, SQLITE_OK}));
  EXPECT_EQ(Stored(), (std::vector<int>{2, 4}));
  // Nothing announced for the first job; the other three shared one transaction.
  EXPECT_EQ(Committed(), (std::vector<qsizetype>{2}));
}

// The bytes this process has handed to write calls so far.
qint64 BytesWritten() {
  QFile io(QStringLiteral("/proc/self/io"));
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : io.readAll().split('\n'))
    if (line.startsWith("wchar:")) return line.mid(6).trimmed().toLongLong();
  return -1;
}

TEST_F(CatalogWriterLoad, AJobOfWideRowsCopiesNoPageIntoATemporaryFile) {
  // Rows like a photo's: twenty indexed columns and a trigger, so that each insert may abort and
  // keeps a copy of every page it changes (some 90 KiB) until it ends.
  ASSERT_EQ(writer->runAlone([](sqlite3* db) {
    QByteArray schema =
        "CREATE TABLE n (count INTEGER); INSERT INTO n VALUES (0); CREATE TABLE w (id INTEGER PRIMARY KEY";
    for (int c = 0; c < 20; ++c) schema += ", c" + QByteArray::number(c);
    schema += ");";
    for (int c = 0; c < 20; ++c)
      schema += "CREATE INDEX w_c" + QByteArray::number(c) + " ON w (c" + QByteArray::number(c) + ");";
    schema += "CREATE TRIGGER w_added AFTER INSERT ON w BEGIN UPDATE n SET count = count + 1; END;";
    return QVCatalogConnection::exec(db, schema.constData());
  }),
            SQLITE_OK);
  const qint64 before = BytesWritten();
  ASSERT_GE(before, 0);
  ASSERT_EQ(writer->run(
                [](sqlite3* db, QVCatalogWriter::Changes&) {
                  QByteArray insert = "INSERT INTO w VALUES (NULL";
                  for (int c = 0; c < 20; ++c) insert += ", abs(random()) % 100000";
                  insert += ")";
                  for (int row = 0; row < 1000; ++row) {
                    QVCatalogStatement s(db, insert.constData());
                    const int rc = s.run();
                    if (rc != SQLITE_OK) return rc;
                  }
                  return SQLITE_OK;
                },
                false),
            SQLITE_OK);
  const qint64 written = BytesWritten() - before;
  const qint64 log = QFileInfo(dir.filePath("catalog.sqlite-wal")).size();
  // The commit writes the log; the 1,000 inserts' copies (some 90 MB written to a temporary file
  // when each spilled past SQLite's 64 KiB) stay in memory, and go as each insert ends.
  EXPECT_GT(log, 0);
  EXPECT_LT(written, log + 1024 * 1024) << "log " << log;
}

TEST_F(CatalogWriterLoad, InteractiveJobsWaitForNoBulkJobQueuedBehindThem) {
  ASSERT_EQ(writer->pause(), SQLITE_OK);
  std::vector<std::future<int>> jobs;
  jobs.push_back(writer->post(Store(1), true));
  jobs.push_back(writer->post(Store(2), true));
  jobs.push_back(writer->post(Store(3), false));
  jobs.push_back(writer->post(Store(4), false));
  writer->resume();
  for (std::future<int>& job : jobs) EXPECT_EQ(job.get(), SQLITE_OK);
  EXPECT_EQ(Stored(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Committed(), (std::vector<qsizetype>{2, 2}));
}

TEST_F(CatalogWriterLoad, TheLogIsCheckpointedBetweenTransactions) {
  // 40 transactions of about 100 pages each: without a checkpoint the log would hold all 4,000.
  const QByteArray page(4000, 'x');
  for (int i = 0; i < 40; ++i) {
    ASSERT_EQ(writer->run(
                  [&page](sqlite3* db, QVCatalogWriter::Changes&) {
                    for (int k = 0; k < 100; ++k) {
                      QVCatalogStatement s(db, "INSERT INTO t (x) VALUES (?1)");
                      s.bindBlob(1, page);
                      const int rc = s.run();
                      if (rc != SQLITE_OK) return rc;
                    }
                    return SQLITE_OK;
                  },
                  false),
              SQLITE_OK);
  }
  const qint64 log = QFileInfo(dir.filePath("catalog.sqlite-wal")).size();
  EXPECT_GT(log, 0);
  EXPECT_LT(log, 2000 * 4096);
}

}  // namespace
