// The compiled statements of the catalogue's connections, kept per connection and SQL text and
// taken again by the next use of the same text (a statement in use is taken out of the cache).
#pragma once

#include <sqlite3.h>

namespace QVCatalogStatementCache {

// A statement of sql on db: the one kept from before, else compiled now: SQLite's result, the
// statement in *out (null when it does not compile).
int take(sqlite3* db, const char* sql, sqlite3_stmt** out);
// A statement taken for db given back: reset, its values cleared and kept (finalized when one
// of its text is kept already).
void give(sqlite3* db, sqlite3_stmt* statement);
// Finalizes the statements kept for db; called before db closes.
void forget(sqlite3* db);

// One statement taken for the length of a scope.
class Use {
 public:
  Use(sqlite3* db, const char* sql) : fDb(db) { fPrepared = take(db, sql, &fStatement); }
  ~Use() { give(fDb, fStatement); }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  // SQLITE_OK when the statement compiled; its error otherwise.
  int prepared() const { return fPrepared; }
  sqlite3_stmt* get() const { return fStatement; }

 private:
  sqlite3* fDb;
  sqlite3_stmt* fStatement = nullptr;
  int fPrepared = SQLITE_OK;
};

}  // namespace QVCatalogStatementCache
