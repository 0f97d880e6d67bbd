// A change count kept as a meta row: bumped by the writer in the transaction of the change it
// counts, read in a reader's snapshot to tell whether something kept from an earlier read holds.
#pragma once

#include <sqlite3.h>

#include <cstdint>

class QVCatalogChangeCount {
 public:
  // The count in db's open transaction (an absent row reads as 0): SQLite's result.
  static int read(sqlite3* db, const char* key, int64_t* out);
  // Adds one to the count in db's open write transaction: SQLite's result.
  static int bump(sqlite3* db, const char* key);
};
