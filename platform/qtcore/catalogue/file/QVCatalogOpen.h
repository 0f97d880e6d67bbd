// A catalogue connection opened with the limits and settings every one of ours has (the
// service's writer and readers, the command line's quick marks), through the SQLite C interface.
#pragma once

#include <sqlite3.h>

namespace QVCatalogOpen {

// The largest string or blob a connection takes, and the deepest expression.
constexpr int kMaxLength = 16 * 1024 * 1024;
// SQLite's own limit: a search of the most levels (QVExploreSearchNode::kMaxDepth) whose lists
// of up to 1,000 criteria are joined in balanced trees stays well within it.
constexpr int kMaxExpressionDepth = 1000;
// How long the writer waits for another process's write transaction before it answers busy.
constexpr int kWriterBusyMs = 30000;

// Whether a catalogue file may be opened at path: nothing is there, or a regular file (a link is
// not followed). SQLite's own open of a FIFO would wait for a writer for ever.
bool isFileOrMissing(const char* path);

// Opens name (a file path in the file system's encoding, or a "file:" URI of an in-memory
// catalogue when memory is true) with flags (SQLITE_OPEN_READWRITE or _READONLY, _CREATE):
// SQLITE_OK and the connection, or the error (nothing left open). Anything but a regular file at
// the path gives SQLITE_CANTOPEN at once. Foreign keys on, the limits above, no trusted schema, a
// writer's or a reader's busy wait.
int open(const char* name, bool memory, int flags, sqlite3** outDb);
// The writer's journal: the write-ahead log (a file's), synchronous NORMAL. SQLite's result.
int makeWriter(sqlite3* db, bool memory);

}  // namespace QVCatalogOpen
