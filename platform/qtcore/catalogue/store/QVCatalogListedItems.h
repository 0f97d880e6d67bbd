// The search's set of listed items kept in memory, valid while the catalogue's count of item type or
// flag changes holds: which items are listed (neither removed nor uncatalogued) and of what type,
// read from the few items that are no photo or are hidden (an index of its own holds them); every
// other item is a listed photo.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "QVCatalogIdBits.h"
#include "QVCatalogSetChanges.h"

class QVCatalogListedItems {
 public:
  // The meta row counting the committed transactions that added or removed an item or changed
  // an item's type or flags; absent reads as 0. The writer bumps it in the same transaction as
  // the change, so a reader's snapshot holds the count of its own items.
  static constexpr const char* kChangeCountKey = QVCatalogSetChanges::kListedItemsKey;
  // The item flags that take an item out of every search (removed, not catalogued).
  static constexpr int kHiddenFlags = 0x1 | 0x4;
  // Adds one to the count in db's open write transaction: SQLite's result.
  static int bump(sqlite3* db);
  // The type of a listed photo: an item of no other type nor hidden is in none of the bitmaps.
  static constexpr int kPhotoType = 2;
  // One set: the items other than listed photos, and per type a bit per listed one of that type.
  // An item id the catalogue does not hold reads as a listed photo: a search asks this of the ids
  // of photo rows and keyword links, whose items the catalogue's foreign keys keep.
  struct Set {
    QVCatalogIdBits others;               // every item that is no photo or is hidden
    std::vector<QVCatalogIdBits> byType;  // index: the type (1 to 63), listed items other than photos
    bool complete = true;  // false: an id too large for the bitmaps (the set is then not to be used)
    bool listed(int64_t id, int64_t typeBits) const {
      if (!others.contains(id)) return (typeBits >> kPhotoType) & 1;
      for (size_t type = 1; type < byType.size(); ++type)
        if (((typeBits >> type) & 1) && byType[type].contains(id)) return true;
      return false;
    }
  };

  // The set of db's open read transaction (the kept one when its count is the snapshot's,
  // otherwise read now and kept): SQLite's result.
  int prepare(sqlite3* db, std::shared_ptr<const Set>* out);

 private:
  std::mutex fLock;
  int64_t fChanges = -1;             // guarded by fLock
  std::shared_ptr<const Set> fKept;  // guarded by fLock
};
