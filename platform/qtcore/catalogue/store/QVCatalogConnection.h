// Opening the catalogue's connections: the writer's (read-write, write-ahead log) and the
// readers' (query only, with the cancel check), each with the same limits and pragmas.
#pragma once

#include <sqlite3.h>

#include <QString>

#include "QVCatalogOpen.h"

#include <functional>

namespace QVCatalogConnection {

// The largest string or blob a connection takes, the deepest expression, and how long the writer
// waits for another process's write transaction before it answers busy.
constexpr int kMaxLength = QVCatalogOpen::kMaxLength;
constexpr int kMaxExpressionDepth = QVCatalogOpen::kMaxExpressionDepth;
constexpr int kWriterBusyMs = QVCatalogOpen::kWriterBusyMs;

// Whether a catalogue file may be opened at path: nothing is there, or a regular file (a link is
// not followed). SQLite's own open of a FIFO would wait for a writer for ever.
bool isFileOrMissing(const QString& path);

// Opens name (a file path, or a "file:" URI of an in-memory catalogue when memory is true):
// SQLITE_OK and the connection, or the error (nothing left open). create makes a missing file;
// anything but a regular file at the path gives SQLITE_CANTOPEN at once.
int openWriter(const QString& name, bool memory, bool create, sqlite3** outDb);
int openReader(const QString& name, bool memory, sqlite3** outDb);

// The cancel check of the calling thread's reads: true stops a read (it answers 1007). Set for
// the length of one call by ScopedCancel.
class ScopedCancel {
 public:
  explicit ScopedCancel(std::function<bool()> cancelled);
  ~ScopedCancel();

 private:
  std::function<bool()> fPrevious;
};
// Sets the calling thread's cancel check and gives the one it replaces.
std::function<bool()> exchangeCancel(std::function<bool()> cancelled);
// Whether the calling thread's read is to stop (its check, or the service shutting down).
bool readCancelled();

// Runs SQL without values and without results: SQLITE_OK or the error.
int exec(sqlite3* db, const char* sql);

}  // namespace QVCatalogConnection
