// Recovery of a damaged catalogue: the rows SQLite can still read from the damaged file are
// copied into a new catalogue made from the program's own schema. The damaged file is outside
// input: opened read-only with untrusted schema; only the program's own statements run on it;
// each table is read by its key in ranges that split around what fails to read (a file cut
// short is read up to its last whole page); every value is type- and length-checked, and
// references to rows that did not come through are dropped. Items, photos, keywords and their
// links, albums' members, custom orders, smart albums, publishing records and pending writes of
// marks into files come through.
#pragma once

#include <sqlite3.h>

#include <QString>

#include <cstdint>

struct QVCatalogSalvageCounts {
  int64_t items = 0;
  int64_t photos = 0;         // photos, versions and videos salvaged
  int64_t records = 0;        // of them, those whose photo row (marks and metadata) came through
  int64_t photosBefore = -1;  // photo rows the damaged file held, -1 when it cannot tell
  int64_t skipped = 0;        // rows refused or unreadable
  QString guid;               // the damaged catalogue's GUID, when readable
};

namespace QVCatalogSalvage {

// Copies what can be read from the file at damaged into the new catalogue target (an empty
// catalogue of the current schema; the caller's transaction). SQLite's result of writing;
// reading failures only lower the counts.
int salvage(const QString& damaged, sqlite3* target, QVCatalogSalvageCounts* counts);

}  // namespace QVCatalogSalvage
