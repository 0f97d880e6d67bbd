// The catalogue readers' one map of a file: every read-only connection of the process to the same
// catalogue file takes its mapped pages from one mapping of it, instead of each from a map of its own.
#pragma once

#include <sqlite3.h>

namespace QVCatalogSharedMap {

// The name of the SQLite file layer that gives read-only connections of a main database file one
// map per file in the process (registered once, over the default layer; never made the default);
// nullptr when there is no default layer to stand on. Each map is as the default layer's own would
// be for the connection: pages past the file's size when the connection last looked (at its first
// mapped read and whenever SQLite lets go of its map, after another writer's change) and past its
// PRAGMA mmap_size are read as before; a connection whose file cannot be mapped, or whose path no
// longer names the file it opened, keeps the default layer's own map. Journal, log and writable
// files pass through unchanged.
const char* vfsName();

// How many files are mapped for readers now (each counted once, however many connections share it).
int mappedFiles();

}  // namespace QVCatalogSharedMap
