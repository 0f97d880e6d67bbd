// One open catalogue: its database (a file, or memory when no catalogue file was opened), its
// writer thread, and one read-only connection per reading thread, so that reads never wait for
// the writer.
#pragma once

#include <sqlite3.h>

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "QVCatalogKeywordLists.h"
#include "QVCatalogListedItems.h"
#include "QVCatalogWriter.h"

class QVCatalogStore {
 public:
  // Opens the writer's connection on name and starts the writer (nothing else is checked or
  // made): SQLite's result. memory names an in-memory database shared by this process.
  static int open(const QString& name, bool memory, bool create, QVCatalogWriter::Announce announce,
                  QVCatalogWriter::Corrupt corrupt, std::unique_ptr<QVCatalogStore>* outStore);
  // A new name for an in-memory catalogue.
  static QString newMemoryName();
  ~QVCatalogStore();

  QString name() const { return fName; }
  bool isMemory() const { return fMemory; }
  QVCatalogWriter& writer() { return *fWriter; }

  // Runs read on the calling thread's read-only connection (opened on first use): its result,
  // or the error of opening the connection.
  int read(const std::function<int(sqlite3*)>& read);

  // The catalogue's GUID and the highest item id handed out (the writer's: read and changed on
  // the writer thread only).
  QString guid;
  int64_t maxItemId = 0;
  // What the generated-records load keeps from one call to the next (its own type; writer thread only).
  std::shared_ptr<void> loadMemo;

  // A reading thread's connection to this store.
  struct Reader;

  // The search's keyword photo lists of this catalogue, kept across searches.
  QVCatalogKeywordLists& keywordLists() { return fKeywordLists; }
  // The search's set of listed items of this catalogue, kept across searches.
  QVCatalogListedItems& listedItems() { return fListedItems; }

 private:
  QVCatalogStore() = default;
  std::shared_ptr<Reader> readerOfThisThread(int* outRc);

  QString fName;
  bool fMemory = false;
  uint64_t fId = 0;
  std::unique_ptr<QVCatalogWriter> fWriter;
  QVCatalogWriter::Corrupt fCorrupt;
  std::mutex fReadersLock;
  std::vector<std::shared_ptr<Reader>> fReaders;  // guarded by fReadersLock
  QVCatalogKeywordLists fKeywordLists;
  QVCatalogListedItems fListedItems;
};
