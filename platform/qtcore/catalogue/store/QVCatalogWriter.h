// The catalogue's one writer: a thread that owns the read-write connection and runs the jobs
// posted to it. Jobs queued together share one transaction (each after the first inside a
// savepoint of its own, so one job's failure rolls back only that job; the first one's failure
// rolls back the transaction, which holds nothing else then); a transaction is closed after about
// 50 ms of bulk work, and interactive jobs go ahead of queued bulk jobs (a transaction of
// interactive jobs takes no bulk job). Changes a job records are handed on only after its
// transaction committed. The write-ahead log is checkpointed between transactions, never inside
// a commit that a caller waits for.
#pragma once

#include <sqlite3.h>

#include <QList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "QVCatalogSetChanges.h"
#include "QVCatalogStatistics.h"
#include "QVExploreServiceChange.h"

class QVCatalogWriter {
 public:
  using Changes = QList<_QVExploreServiceChange>;
  // A job: SQLITE_OK (its changes kept) or an SQLite error (its savepoint rolled back).
  using Work = std::function<int(sqlite3* db, Changes& changes)>;
  // Told of each committed transaction's changes, on the writer thread.
  using Announce = std::function<void(Changes&& changes)>;
  // Told of SQLITE_CORRUPT met by any job.
  using Corrupt = std::function<void()>;

  // Takes the connection (closed at the end).
  QVCatalogWriter(sqlite3* db, Announce announce, Corrupt corrupt);
  ~QVCatalogWriter();

  // Runs work on the writer thread and waits for it: its result, or the commit's error.
  // Interactive jobs go ahead of bulk ones.
  int run(Work work, bool interactive = true);
  // Queues work and returns at once.
  std::future<int> post(Work work, bool interactive);
  // Queues a bulk job of a load and returns at once. It runs without a savepoint of its own: a
  // savepoint keeps a copy of every page its job changes first (a job of a load touches most of
  // the random GUID index's pages, so that was a page of copying and writing per row). When such
  // a job fails, its whole transaction rolls back and every job that ran in it answers the error,
  // so these jobs share transactions only with each other.
  std::future<int> postLoad(Work work);
  // Work outside any transaction (checkpoints, the copy before an upgrade), waited for.
  int runAlone(std::function<int(sqlite3*)> work);
  // Queues work that only reads, on the writer's connection, outside any transaction: it marks
  // nothing as written and counts as no job. PRAGMA data_version read there changes only with
  // other connections' commits, and the readers write nothing: another process's.
  std::future<int> peek(std::function<int(sqlite3*)> work);

  // Bulk loading, for a program that fills a catalogue while nobody waits for a rating: bulk
  // transactions close after about 10 s instead of 50 ms (a transaction writes each index page it
  // touches once, and random keys touch most of them), the connection keeps a page cache of
  // 256 MiB, and the write-ahead log is checkpointed past 1 GiB instead of 4 MiB. (The file is not
  // mapped: with a long log, every page a mapped connection takes is first looked for in the
  // log's index, which cost more than the reads it saved.) Every commit stays atomic and durable as before (write-ahead
  // log, synchronous=NORMAL), so an interrupted load leaves the transactions it committed; nothing of this is kept in
  // the file. Off restores the connection's settings and checkpoints.
  int setBulkLoad(bool on);

  // Holds the writer between jobs (the queued jobs wait) and leaves the database file whole on
  // its own (TRUNCATE checkpoint); resume lets the jobs go on.
  int pause();
  void resume();
  // Runs what is queued, then PRAGMA optimize when the planner's statistics are stale (the
  // catalogue grew by more than a tenth since they were last refreshed, or they never were) and
  // a TRUNCATE checkpoint, and stops the thread.
  void stop();
  // The meta row holding the catalogue's size (its highest item id) at the statistics' last refresh.
  static constexpr const char* kAnalysedKey = QVCatalogStatistics::kAnalysedKey;
  // Stops the thread and leaves the file as it is (a catalogue this program does not write).
  void abandon();
  // What marks the file as being written (run on the writer thread, in the first transaction that
  // changes a row, before its commit, or in a transaction of its own before the first work run
  // alone): once set, a writer that has changed nothing leaves the file as it found it, and its
  // stop neither refreshes statistics nor checkpoints. Set before the first job.
  void setFirstWriteMark(std::function<int(sqlite3*)> mark);
  // Whether the first write's mark is set and this writer has committed no change yet.
  bool untouched() const;
  bool onWriterThread() const { return std::this_thread::get_id() == fThread.get_id(); }
  // How many jobs other than a load's have run (writer thread only): a load job tells from it
  // that nothing but load jobs wrote since it last looked.
  uint64_t otherJobsRun() const { return fOtherJobs; }

 private:
  struct Job {
    Work work;
    std::function<int(sqlite3*)> alone;
    bool peek = false;  // alone work that only reads (peek)
    std::promise<int> done;
    bool load = false;  // a job of a load: no savepoint of its own (postLoad)
  };
  std::future<int> queue(Work work, bool interactive, bool load);
  void loop();
  std::unique_ptr<Job> takeJob(bool preferInteractive);
  void runGroup(std::unique_ptr<Job> first, bool interactive);
  // A passive checkpoint when the log has grown past fCheckpointPages and no interactive job
  // waits (so that no commit a caller waits for copies the log into the file).
  void checkpointIfDue();
  // PRAGMA optimize when the statistics are stale (stop), on the caller's thread.
  void refreshStatisticsIfStale();

  sqlite3* fDb;
  Announce fAnnounce;
  Corrupt fCorrupt;
  mutable std::mutex fLock;
  std::condition_variable fWake;
  std::deque<std::unique_ptr<Job>> fInteractive;  // guarded by fLock
  std::deque<std::unique_ptr<Job>> fBulk;         // guarded by fLock
  bool fStopping = false;                         // guarded by fLock
  int fPauses = 0;                                // guarded by fLock
  bool fBusy = false;                             // guarded by fLock: a group is running
  std::condition_variable fIdle;
  std::thread fThread;
  bool fTidy = true;  // statistics and checkpoint at the stop
  // How long a transaction of bulk work runs before it commits (writer thread only).
  std::chrono::milliseconds fGroupTime{50};
  // The write-ahead log's pages after the last commit (writer thread only), and the size past
  // which the writer checkpoints it between groups.
  int fWalPages = 0;
  int fCheckpointPages = 1000;
  // Set by the connection's pre-update hook when a row of the keywords or of a photo's keywords
  // changes, or an item is added, removed or changes type or flags; the transaction then bumps
  // the search's change counts before it commits (writer thread only).
  QVCatalogSetChanges fSearchSetChanges;
  void bumpKeywordLinks();
  uint64_t fOtherJobs = 0;  // writer thread only (otherJobsRun)
  // The first write's mark (guarded by fLock) and whether a change was committed since it was set.
  std::function<int(sqlite3*)> fFirstWriteMark;
  std::atomic<bool> fWrote{false};
  bool hasFirstWriteMark() const;
  // The mark when it is due (writer thread), inside the caller's transaction: SQLite's result;
  // marked is set when it ran.
  int markFirstWrite(bool* marked);
  // The mark when it is due, in a transaction of its own (before work run alone).
  int markFirstWriteAlone(sqlite3* db);
};
