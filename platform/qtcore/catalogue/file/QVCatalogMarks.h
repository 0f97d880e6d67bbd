// A photo's marks (its rating, label and flags) as the catalogue stores a change of them: the one
// place that knows what a marks change writes, for the service's update and the command line's.
#pragma once

#include <sqlite3.h>

#include <cstdint>

namespace QVCatalogMarks {

// The marks' ranges (a rating of -1 is a rejected photo).
constexpr int32_t kMinRating = -1;
constexpr int32_t kMaxRating = 5;
constexpr int32_t kMaxLabel = 5;
inline bool fit(int32_t rating, int32_t label) {
  return rating >= kMinRating && rating <= kMaxRating && label >= 0 && label <= kMaxLabel;
}

// What a marks change reads and writes of an item's rows.
struct Row {
  int64_t id = 0;
  int32_t type = 0;
  int32_t flags = 0;
  int64_t revision = 0;
  int64_t changedAt = 0;  // seconds since 1970
  bool hasMedia = false;  // a photo row holds its marks
  int32_t rating = 0;
  int32_t label = 0;
  int32_t userFlags = 0;
};

// The marks a change asks for.
struct Wanted {
  int32_t rating = 0;
  int32_t label = 0;
  int32_t userFlags = 0;
  bool badFile = false;
};

// The item id's row as a marks change reads it, in db's open transaction: SQLITE_OK,
// SQLITE_NOTFOUND, or SQLite's error.
int read(sqlite3* db, int64_t id, Row* out);

// The row a marks change makes of the stored one: the marks and the bad-file flag asked for,
// known by more than its path from now on (the not-catalogued flag cleared), one revision on and
// changed at now; with keepDates its revision and change time as stored.
Row next(const Row& stored, const Wanted& wanted, bool keepDates, int64_t now);

// Writes row's flags (the text index's mark as stored: no indexed text changes), revision and
// change time, and its photo row's marks when it has one, in db's open write transaction:
// SQLite's result, SQLITE_NOTFOUND when the item has no row.
int write(sqlite3* db, const Row& row);

}  // namespace QVCatalogMarks
