// The walk over one table of a damaged catalogue by its key: ranges read from both ends, a
// range that fails in its middle split in two, down to single keys, so that an unreadable page
// loses only the rows that no path through the table's tree reaches.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>

class QVCatalogSalvageWalk {
 public:
  // What a walk read and gave up on.
  struct Stats {
    int64_t rows = 0;        // rows handed to take
    int64_t unreadable = 0;  // single keys (or key pairs) that failed to read, and ranges given up
    int64_t queries = 0;     // range reads run
  };

  // ascending and descending: the table's SELECT, its key in column 0 (and its second key in
  // column 1 when paired), with ?1 and ?2 the first key's bounds (inclusive), ?3 and ?4 the second
  // key's when paired, in key order and in reverse key order. take is called for each row read
  // (rows of a range that later fails are taken too; a key may be handed over once only).
  QVCatalogSalvageWalk(sqlite3* db, const char* ascending, const char* descending, bool paired);

  // The highest first key the table holds as far as it can be read (its max, else the highest
  // key found past hint by probing), at least hint.
  int64_t highestKey(int64_t hint);

  // Reads every row whose first key lies in [low, high] (second key in [low2, high2]) that can be
  // read, giving up after failBudget failed reads. A first key that does not read as a whole has
  // its rows walked by the second key, unless neither end of them reads. Returns false when the statements do not
  // compile (no such table).
  bool walk(int64_t low, int64_t high, int64_t low2, int64_t high2, int64_t failBudget,
            const std::function<void(sqlite3_stmt*)>& take, Stats* stats);

 private:
  sqlite3* fDb;
  const char* fAscending;
  const char* fDescending;
  bool fPaired;
};
