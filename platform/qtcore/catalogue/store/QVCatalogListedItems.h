// The search's set of listed items kept in memory: per item id its type when the item is neither
// removed nor uncatalogued, valid while the catalogue's count of item type or flag changes holds.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class QVCatalogListedItems {
 public:
  // The meta row counting the committed transactions that added or removed an item or changed
  // an item's type or flags; absent reads as 0. The writer bumps it in the same transaction as
  // the change, so a reader's snapshot holds the count of its own items.
  static constexpr const char* kChangeCountKey = "listed_items_changes";
  // The item flags that take an item out of every search (removed, not catalogued).
  static constexpr int kHiddenFlags = 0x1 | 0x4;
  // Adds one to the count in db's open write transaction: SQLite's result.
  static int bump(sqlite3* db);
  // For the pre-update hook: whether a row change of table (database "main") changes the set
  // (op is SQLITE_INSERT, SQLITE_DELETE or SQLITE_UPDATE; an update only when the item's type
  // or flags differ).
  static bool changesSet(sqlite3* db, int op, const char* database, const char* table);
  // Installs qv_listed(id, types) on db: 1 when the item id is listed and its type's bit
  // (1 << type) is set in types, by the set prepared for this thread (Scope); an error when
  // none is.
  static int install(sqlite3* db);

  // One set: a type per item id (0: not listed).
  struct Set {
    std::vector<uint8_t> types;
    bool listed(int64_t id, int64_t typeBits) const {
      return id >= 0 && uint64_t(id) < types.size() && types[size_t(id)] != 0 &&
             ((typeBits >> types[size_t(id)]) & 1);
    }
  };

  // The set prepared for the statements this thread runs while it lives.
  class Scope {
   public:
    Scope() = default;
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    friend class QVCatalogListedItems;
    std::shared_ptr<const Set> fSet;
    const Set* fPrevious = nullptr;
    bool fActive = false;
  };

  // Prepares the set for this thread's statements inside db's open read transaction (the kept
  // one when its count is the snapshot's, otherwise read now and kept): SQLite's result.
  int prepare(sqlite3* db, Scope* scope);

 private:
  std::mutex fLock;
  int64_t fChanges = -1;             // guarded by fLock
  std::shared_ptr<const Set> fKept;  // guarded by fLock
};
