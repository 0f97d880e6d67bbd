// The open catalogue: the writer and the readers' connections of each thread.
#include "QVCatalogStore.h"

#include <algorithm>

#include "QVCatalogConnection.h"
#include "QVCatalogStatement.h"

struct QVCatalogStore::Reader {
  std::mutex lock;
  sqlite3* db = nullptr;  // null once closed, by its thread's end or the store's
  uint64_t storeId = 0;
  void close() {
    std::lock_guard<std::mutex> hold(lock);
    if (db) {
      QVCatalogStatement::forget(db);
      sqlite3_close(db);
    }
    db = nullptr;
  }
};

namespace {

std::atomic<uint64_t> gCatalogStoreIds{1};

// The reading connections of one thread, closed when the thread ends.
struct CatalogThreadReaders {
  std::vector<std::shared_ptr<QVCatalogStore::Reader>> readers;
  ~CatalogThreadReaders() {
    for (auto& reader : readers) reader->close();
  }
};
thread_local CatalogThreadReaders tCatalogReaders;

}  // namespace

QString QVCatalogStore::newMemoryName() {
  return QStringLiteral("file:/zelk-catalogue-%1?vfs=memdb").arg(gCatalogStoreIds.fetch_add(1));
}

int QVCatalogStore::open(const QString& name, bool memory, bool create, QVCatalogWriter::Announce announce,
                         QVCatalogWriter::Corrupt corrupt, std::unique_ptr<QVCatalogStore>* outStore) {
  outStore->reset();
  sqlite3* db = nullptr;
  const int rc = QVCatalogConnection::openWriter(name, memory, create, &db);
  if (rc != SQLITE_OK) return rc;
  std::unique_ptr<QVCatalogStore> store(new QVCatalogStore());
  store->fName = name;
  store->fMemory = memory;
  store->fId = gCatalogStoreIds.fetch_add(1);
  store->fCorrupt = corrupt;
  store->fWriter = std::make_unique<QVCatalogWriter>(db, std::move(announce), std::move(corrupt));
  *outStore = std::move(store);
  return SQLITE_OK;
}

QVCatalogStore::~QVCatalogStore() {
  {
    std::lock_guard<std::mutex> hold(fReadersLock);
    for (auto& reader : fReaders) reader->close();
    fReaders.clear();
  }
  fWriter.reset();
}

std::shared_ptr<QVCatalogStore::Reader> QVCatalogStore::readerOfThisThread(int* outRc) {
  *outRc = SQLITE_OK;
  auto& mine = tCatalogReaders.readers;
  for (auto it = mine.begin(); it != mine.end();) {
    if ((*it)->storeId == fId) return *it;
    // Readers of closed stores are dropped on the way.
    bool closed;
    {
      std::lock_guard<std::mutex> hold((*it)->lock);
      closed = (*it)->db == nullptr;
    }
    it = closed ? mine.erase(it) : it + 1;
  }
  auto reader = std::make_shared<Reader>();
  reader->storeId = fId;
  *outRc = QVCatalogConnection::openReader(fName, fMemory, &reader->db);
  if (*outRc != SQLITE_OK) return nullptr;
  {
    std::lock_guard<std::mutex> hold(fReadersLock);
    fReaders.push_back(reader);
  }
  mine.push_back(reader);
  return reader;
}

int QVCatalogStore::read(const std::function<int(sqlite3*)>& read) {
  // A read asked for after its cancel does not begin (the progress handler stops one running).
  if (QVCatalogConnection::readCancelled()) return SQLITE_INTERRUPT;
  int rc = SQLITE_OK;
  std::shared_ptr<Reader> reader = readerOfThisThread(&rc);
  if (!reader) return rc;
  std::lock_guard<std::mutex> hold(reader->lock);
  if (!reader->db) return SQLITE_MISUSE;
  const int result = read(reader->db);
  if ((result == SQLITE_CORRUPT || result == SQLITE_NOTADB) && fCorrupt) fCorrupt();
  return result;
}
