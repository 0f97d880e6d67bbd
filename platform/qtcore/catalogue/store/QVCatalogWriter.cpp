// The catalogue's writer thread: groups of jobs in one transaction each, interactive first.
#include "QVCatalogWriter.h"

#include <chrono>
#include <utility>
#include <vector>

#include "QVCatalogConnection.h"
#include "QVCatalogStatement.h"
#include "QVCatalogStatistics.h"

namespace {

// A transaction of bulk work is closed after about this long, so that waiting jobs get their turn.
constexpr auto kCatalogWriterGroupTime = std::chrono::milliseconds(50);
// While bulk loading: fewer, larger transactions (each index page a transaction touches is
// written to the log once per transaction).
constexpr auto kCatalogWriterBulkGroupTime = std::chrono::milliseconds(10000);

// The connection's page cache while bulk loading and after (KiB when negative).
const char kCatalogBulkOn[] = "PRAGMA cache_size=-262144;";
const char kCatalogBulkOff[] = "PRAGMA cache_size=-2000;";
// The write-ahead log's pages past which the writer checkpoints, while bulk loading and after.
constexpr int kCatalogBulkCheckpointPages = 262144;
constexpr int kCatalogCheckpointPages = 1000;

// The log's size after each commit, kept for the writer's own checkpoints (this hook replaces
// SQLite's automatic one, which checkpoints inside the commit that crosses the threshold).
int CatalogWalHook(void* pages, sqlite3*, const char*, int frames) {
  *static_cast<int*>(pages) = frames;
  return SQLITE_OK;
}

}  // namespace

QVCatalogWriter::QVCatalogWriter(sqlite3* db, Announce announce, Corrupt corrupt)
    : fDb(db), fAnnounce(std::move(announce)), fCorrupt(std::move(corrupt)) {
  sqlite3_wal_hook(fDb, CatalogWalHook, &fWalPages);
  fSearchSetChanges.watch(fDb);
  fThread = std::thread([this] { loop(); });
}

QVCatalogWriter::~QVCatalogWriter() {
  stop();
  QVCatalogStatement::forget(fDb);
  sqlite3_close(fDb);
}

int QVCatalogWriter::run(Work work, bool interactive) {
  if (onWriterThread()) {
    // A job that asks for more work runs it inside its own transaction.
    Changes ignored;
    return work(fDb, ignored);
  }
  return post(std::move(work), interactive).get();
}

std::future<int> QVCatalogWriter::post(Work work, bool interactive) {
  return queue(std::move(work), interactive, false);
}

std::future<int> QVCatalogWriter::postLoad(Work work) { return queue(std::move(work), false, true); }

std::future<int> QVCatalogWriter::queue(Work work, bool interactive, bool load) {
  auto job = std::make_unique<Job>();
  job->work = std::move(work);
  job->load = load;
  std::future<int> result = job->done.get_future();
  {
    std::lock_guard<std::mutex> hold(fLock);
    if (fStopping && !fThread.joinable()) {
      job->done.set_value(SQLITE_MISUSE);
      return result;
    }
    (interactive ? fInteractive : fBulk).push_back(std::move(job));
  }
  fWake.notify_all();
  return result;
}

void QVCatalogWriter::bumpKeywordLinks() { fSearchSetChanges.bump(fDb); }

int QVCatalogWriter::markFirstWriteAlone(sqlite3* db) {
  bool marked = false;
  if (fWrote.load() || !hasFirstWriteMark()) return SQLITE_OK;
  // Work run alone from inside a job's transaction: that transaction's commit marks the change.
  if (!sqlite3_get_autocommit(db)) return SQLITE_OK;
  int rc = QVCatalogConnection::exec(db, "BEGIN IMMEDIATE;");
  if (rc == SQLITE_OK) rc = markFirstWrite(&marked);
  if (rc == SQLITE_OK) rc = QVCatalogConnection::exec(db, "COMMIT;");
  if (rc != SQLITE_OK) QVCatalogConnection::exec(db, "ROLLBACK;");
  if (rc == SQLITE_OK && marked) fWrote = true;
  return rc;
}

int QVCatalogWriter::runAlone(std::function<int(sqlite3*)> work) {
  if (onWriterThread()) {
    const int marked = markFirstWriteAlone(fDb);
    return marked == SQLITE_OK ? work(fDb) : marked;
  }
  auto job = std::make_unique<Job>();
  job->alone = [this, work = std::move(work)](sqlite3* db) {
    const int marked = markFirstWriteAlone(db);
    return marked == SQLITE_OK ? work(db) : marked;
  };
  std::future<int> result = job->done.get_future();
  {
    std::lock_guard<std::mutex> hold(fLock);
    if (!fThread.joinable()) return SQLITE_MISUSE;
    fInteractive.push_back(std::move(job));
  }
  fWake.notify_all();
  return result.get();
}

std::future<int> QVCatalogWriter::peek(std::function<int(sqlite3*)> work) {
  auto job = std::make_unique<Job>();
  job->alone = std::move(work);
  job->peek = true;
  std::future<int> result = job->done.get_future();
  {
    std::lock_guard<std::mutex> hold(fLock);
    if (fStopping || !fThread.joinable()) {
      job->done.set_value(SQLITE_MISUSE);
      return result;
    }
    fInteractive.push_back(std::move(job));
  }
  fWake.notify_all();
  return result;
}

int QVCatalogWriter::pause() {
  std::unique_lock<std::mutex> hold(fLock);
  ++fPauses;
  fIdle.wait(hold, [this] { return !fBusy; });
  // The writer thread waits while paused, so the connection is this thread's until resume.
  return sqlite3_wal_checkpoint_v2(fDb, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

int QVCatalogWriter::setBulkLoad(bool on) {
  return runAlone([this, on](sqlite3* db) {
    fGroupTime = on ? kCatalogWriterBulkGroupTime : kCatalogWriterGroupTime;
    fCheckpointPages = on ? kCatalogBulkCheckpointPages : kCatalogCheckpointPages;
    int rc = QVCatalogConnection::exec(db, on ? kCatalogBulkOn : kCatalogBulkOff);
    if (rc == SQLITE_OK && !on) {
      // Another process's checkpoint running at the same time does the same work: not a failure.
      const int checkpoint = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      if (checkpoint != SQLITE_BUSY && checkpoint != SQLITE_LOCKED) rc = checkpoint;
    }
    return rc;
  });
}

void QVCatalogWriter::resume() {
  {
    std::lock_guard<std::mutex> hold(fLock);
    if (fPauses > 0) --fPauses;
  }
  fWake.notify_all();
}

void QVCatalogWriter::stop() {
  {
    std::lock_guard<std::mutex> hold(fLock);
    if (!fThread.joinable()) return;
    fStopping = true;
    fPauses = 0;
  }
  fWake.notify_all();
  fThread.join();
  if (!fTidy || untouched()) return;
  refreshStatisticsIfStale();
  sqlite3_wal_checkpoint_v2(fDb, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void QVCatalogWriter::refreshStatisticsIfStale() {
  // PRAGMA optimize re-analyses each table this connection read by an index whenever one of its
  // indexes has no statistics, which an empty partial index never gets: at every stop, 0.26 s
  // of a rating's whole command at 1 M photos. So only when the catalogue grew enough.
  bool stale = false;
  int64_t size = 0;
  if (QVCatalogStatistics::stale(fDb, &stale, &size) != SQLITE_OK || !stale) return;
  if (QVCatalogConnection::exec(fDb, "PRAGMA optimize;") != SQLITE_OK) return;
  QVCatalogStatement mark(fDb, "INSERT OR REPLACE INTO meta (key, value) VALUES (?1, ?2)");
  mark.bind(1, QString::fromLatin1(kAnalysedKey)).bind(2, QString::number(size));
  mark.run();
}

void QVCatalogWriter::setFirstWriteMark(std::function<int(sqlite3*)> mark) {
  std::lock_guard<std::mutex> hold(fLock);
  fFirstWriteMark = std::move(mark);
}

bool QVCatalogWriter::untouched() const {
  std::lock_guard<std::mutex> hold(fLock);
  return fFirstWriteMark && !fWrote.load();
}

bool QVCatalogWriter::hasFirstWriteMark() const {
  std::lock_guard<std::mutex> hold(fLock);
  return bool(fFirstWriteMark);
}

int QVCatalogWriter::markFirstWrite(bool* marked) {
  *marked = false;
  std::function<int(sqlite3*)> mark;
  {
    std::lock_guard<std::mutex> hold(fLock);
    mark = fFirstWriteMark;
  }
  if (fWrote.load() || !mark) return SQLITE_OK;
  *marked = true;
  return mark(fDb);
}

void QVCatalogWriter::abandon() {
  fTidy = false;
  stop();
}

std::unique_ptr<QVCatalogWriter::Job> QVCatalogWriter::takeJob(bool preferInteractive) {
  std::deque<std::unique_ptr<Job>>& first = preferInteractive ? fInteractive : fBulk;
  std::deque<std::unique_ptr<Job>>& second = preferInteractive ? fBulk : fInteractive;
  std::deque<std::unique_ptr<Job>>& from = first.empty() ? second : first;
  if (from.empty()) return nullptr;
  std::unique_ptr<Job> job = std::move(from.front());
  from.pop_front();
  return job;
}

void QVCatalogWriter::loop() {
  for (;;) {
    std::unique_ptr<Job> job;
    bool interactive = false;
    {
      std::unique_lock<std::mutex> hold(fLock);
      fWake.wait(hold, [this] {
        return (fStopping && fInteractive.empty() && fBulk.empty()) ||
               (fPauses == 0 && (!fInteractive.empty() || !fBulk.empty()));
      });
      if (fInteractive.empty() && fBulk.empty()) return;  // stopping with nothing left
      interactive = !fInteractive.empty();
      job = takeJob(true);
      fBusy = true;
    }
    if (job->peek) {
      job->done.set_value(job->alone(fDb));
    } else if (job->alone) {
      ++fOtherJobs;
      const int rc = job->alone(fDb);
      bumpKeywordLinks();  // work alone commits its own changes: the count follows them
      job->done.set_value(rc);
    } else {
      runGroup(std::move(job), interactive);
      checkpointIfDue();
    }
    {
      std::lock_guard<std::mutex> hold(fLock);
      fBusy = false;
    }
    fIdle.notify_all();
  }
}

void QVCatalogWriter::checkpointIfDue() {
  if (fWalPages < fCheckpointPages) return;
  {
    // An interactive job waiting goes first; the checkpoint follows a later group.
    std::lock_guard<std::mutex> hold(fLock);
    if (!fInteractive.empty()) return;
  }
  fWalPages = 0;
  sqlite3_wal_checkpoint_v2(fDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void QVCatalogWriter::runGroup(std::unique_ptr<Job> first, bool interactive) {
  using Clock = std::chrono::steady_clock;
  int rc = QVCatalogConnection::exec(fDb, "BEGIN IMMEDIATE;");
  if (rc != SQLITE_OK) {
    if (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB) fCorrupt();
    first->done.set_value(rc);
    return;
  }
  const Clock::time_point start = Clock::now();
  const sqlite3_int64 changedBefore = sqlite3_total_changes64(fDb);
  std::vector<std::pair<std::unique_ptr<Job>, int>> ran;
  Changes changes;
  bool hadBulk = false;
  // A transaction of load jobs holds nothing else (a failed load job takes the whole of it).
  const bool load = first->load;
  int loadFailure = SQLITE_OK;
  std::unique_ptr<Job> current = std::move(first);
  bool currentInteractive = interactive;
  while (current) {
    // The transaction's first job needs no savepoint: when it fails, the transaction, which holds
    // nothing else, is rolled back. Inside a savepoint the copies of the pages that each of the
    // job's statements changes (a statement that may abort keeps them: a trigger or a foreign key
    // makes most of ours so) are all kept until the savepoint ends, some 25 MB for a job storing
    // 500 photos; outside one, each statement's copies go when it ends.
    const bool savepoint = !load && !ran.empty();
    if (!load) ++fOtherJobs;
    if (savepoint) QVCatalogConnection::exec(fDb, "SAVEPOINT job;");
    Changes jobChanges;
    int jobRc = current->work(fDb, jobChanges);
    if (jobRc == SQLITE_OK) {
      if (savepoint) QVCatalogConnection::exec(fDb, "RELEASE job;");
      changes += std::move(jobChanges);
    } else {
      if (savepoint) {
        QVCatalogConnection::exec(fDb, "ROLLBACK TO job;");
        QVCatalogConnection::exec(fDb, "RELEASE job;");
      }
      if (jobRc == SQLITE_CORRUPT || jobRc == SQLITE_NOTADB) fCorrupt();
    }
    hadBulk = hadBulk || !currentInteractive;
    ran.emplace_back(std::move(current), jobRc);
    if ((load || !savepoint) && jobRc != SQLITE_OK) {
      loadFailure = jobRc;
      break;
    }
    if (Clock::now() - start >= fGroupTime) break;
    std::lock_guard<std::mutex> hold(fLock);
    if (fPauses > 0) break;
    if (!fInteractive.empty()) {
      // Interactive work waits for no bulk transaction: commit what ran and start anew.
      if (hadBulk || fInteractive.front()->alone) break;
      current = std::move(fInteractive.front());
      fInteractive.pop_front();
      currentInteractive = true;
    } else if (!fBulk.empty()) {
      // Nor does it wait for bulk work queued behind it, nor for that work's commit.
      if (!hadBulk || fBulk.front()->load != load) break;
      current = std::move(fBulk.front());
      fBulk.pop_front();
      currentInteractive = false;
    }
  }
  // The counts of the search's sets, in the same transaction as the rows they count (a reader's
  // snapshot holds both or neither).
  if (loadFailure == SQLITE_OK) loadFailure = fSearchSetChanges.bump(fDb);
  // The file's first change in this writer carries the mark that it is being written.
  bool marked = false;
  if (loadFailure == SQLITE_OK && sqlite3_total_changes64(fDb) != changedBefore) loadFailure = markFirstWrite(&marked);
  rc = loadFailure != SQLITE_OK ? loadFailure : QVCatalogConnection::exec(fDb, "COMMIT;");
  if (rc == SQLITE_OK && marked) fWrote = true;
  if (rc != SQLITE_OK) {
    QVCatalogConnection::exec(fDb, "ROLLBACK;");
    if (loadFailure == SQLITE_OK && (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB)) fCorrupt();
    changes.clear();
    for (auto& [job, jobRc] : ran)
      if (jobRc == SQLITE_OK) jobRc = rc;
  }
  if (!changes.isEmpty() && fAnnounce) fAnnounce(std::move(changes));
  for (auto& [job, jobRc] : ran) job->done.set_value(jobRc);
}
