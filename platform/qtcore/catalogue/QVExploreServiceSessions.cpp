// Catalogue sessions: a read session's own connection held in one read transaction; a write
// session's one writer job, which runs the session's writes as they come (each in a savepoint
// of its own) until the commit ends it, or rolls all of them back.
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>

#include "QVCatalogConnection.h"
#include "QVCatalogStatement.h"
#include "QVExploreService.h"
#include "QVExploreServiceState.h"
#include "QVExploreSession.h"

struct QVExploreSession::Impl {
  bool write = false;
  std::shared_ptr<QVCatalogStore> store;
  // A read session.
  std::mutex readLock;
  sqlite3* db = nullptr;
  // A write session: the tasks handed to its writer job.
  struct Task {
    QVCatalogWriter::Work work;
    std::promise<int> done;
  };
  std::mutex lock;
  std::condition_variable wake;
  std::deque<std::unique_ptr<Task>> tasks;  // guarded by lock
  bool ending = false;                      // guarded by lock
  bool commit = false;                      // guarded by lock
  std::future<int> job;
  bool ended = false;

  ~Impl() {
    if (db) {
      QVCatalogConnection::exec(db, "ROLLBACK;");
      QVCatalogStatement::forget(db);
      sqlite3_close(db);
    }
  }

  // The write job's loop on the writer thread.
  int serve(sqlite3* writerDb, QVCatalogWriter::Changes& changes) {
    for (;;) {
      std::unique_ptr<Task> task;
      {
        std::unique_lock<std::mutex> hold(lock);
        wake.wait(hold, [&] { return ending || !tasks.empty(); });
        if (tasks.empty()) return commit ? SQLITE_OK : SQLITE_ABORT;  // SQLITE_ABORT: everything rolls back
        task = std::move(tasks.front());
        tasks.pop_front();
      }
      QVCatalogConnection::exec(writerDb, "SAVEPOINT session_task;");
      QVCatalogWriter::Changes taskChanges;
      const int rc = task->work(writerDb, taskChanges);
      if (rc == SQLITE_OK) {
        QVCatalogConnection::exec(writerDb, "RELEASE session_task;");
        changes += std::move(taskChanges);
      } else {
        QVCatalogConnection::exec(writerDb, "ROLLBACK TO session_task;");
        QVCatalogConnection::exec(writerDb, "RELEASE session_task;");
      }
      task->done.set_value(rc);
    }
  }

  int end(bool doCommit) {
    if (!write || ended) return 1005;
    ended = true;
    {
      std::lock_guard<std::mutex> hold(lock);
      ending = true;
      commit = doCommit;
    }
    wake.notify_all();
    return job.get();
  }
};

QVExploreSession::QVExploreSession(std::unique_ptr<Impl> impl) : fImpl(std::move(impl)) {}

QVExploreSession::~QVExploreSession() {
  if (fImpl->write && !fImpl->ended) fImpl->end(false);
}

bool QVExploreSession::isWrite() const { return fImpl->write; }

int QVExploreSession::commit() {
  if (!fImpl->write || fImpl->ended) return 1005;
  const int rc = fImpl->end(true);
  return ExploreCode(rc);
}

QVExploreSession* QVExploreService::makeSession(bool write) {
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return nullptr;
  auto impl = std::make_unique<QVExploreSession::Impl>();
  impl->write = write;
  impl->store = store;
  if (write) {
    QVExploreSession::Impl* raw = impl.get();
    impl->job = store->writer().post(
        [raw](sqlite3* db, QVCatalogWriter::Changes& changes) { return raw->serve(db, changes); }, true);
  } else {
    if (QVCatalogConnection::openReader(store->name(), store->isMemory(), &impl->db) != SQLITE_OK) return nullptr;
    // The snapshot begins with the first read of the transaction.
    QVCatalogStatement first(impl->db, "SELECT count(*) FROM meta");
    if (QVCatalogConnection::exec(impl->db, "BEGIN;") != SQLITE_OK || first.step() != SQLITE_ROW) return nullptr;
  }
  return new QVExploreSession(std::move(impl));
}

int ExploreRead(const std::shared_ptr<QVCatalogStore>& store, void* session, const std::function<int(sqlite3*)>& read) {
  auto* s = static_cast<QVExploreSession*>(session);
  if (!s || s->impl()->write) return store->read(read);
  if (QVCatalogConnection::readCancelled()) return SQLITE_INTERRUPT;
  std::lock_guard<std::mutex> hold(s->impl()->readLock);
  return read(s->impl()->db);
}

int ExploreWrite(const std::shared_ptr<QVCatalogStore>& store, void* session, QVCatalogWriter::Work work,
                 bool interactive) {
  auto* s = static_cast<QVExploreSession*>(session);
  if (!s || !s->impl()->write) return store->writer().run(std::move(work), interactive);
  QVExploreSession::Impl* impl = s->impl();
  auto task = std::make_unique<QVExploreSession::Impl::Task>();
  task->work = std::move(work);
  std::future<int> done = task->done.get_future();
  {
    std::lock_guard<std::mutex> hold(impl->lock);
    if (impl->ending) return SQLITE_MISUSE;
    impl->tasks.push_back(std::move(task));
  }
  impl->wake.notify_all();
  return done.get();
}
