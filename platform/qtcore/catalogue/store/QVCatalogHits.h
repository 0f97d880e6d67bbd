// The hits of a search over one table gathered inside SQLite: qv_hits(id, value), an aggregate
// that appends each row's item id and sort value to what the calling thread prepared (Scope),
// so that a statement of a hundred thousand hits costs no step of the statement per hit.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <vector>

class QVCatalogHits {
 public:
  // One hit: its item id and the value it sorts by.
  struct Hit {
    int64_t value;
    int64_t id;
    bool operator<(const Hit& o) const { return value != o.value ? value < o.value : id < o.id; }
  };
  // Where the hits of this thread's statements go while a scope lives (scopes nest).
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    std::vector<Hit> hits;   // integer values
    std::vector<Hit> nulls;  // NULL values (value 0)
    bool otherValues = false;  // a value that is neither an integer nor NULL (not kept)

   private:
    Scope* fPrevious = nullptr;
  };
  // Installs qv_hits(id, value) on db: an error when the thread has no scope.
  static int install(sqlite3* db);
};
