// What a write transaction changed of the sets the search keeps in memory (the photos of each
// keyword, the listed items of each type), marked by SQLite's pre-update hook, and their counts.
#pragma once

#include <sqlite3.h>

class QVCatalogSetChanges {
 public:
  // The meta rows counting the committed transactions that changed a keyword or a photo's
  // keywords, and those that added or removed an item or changed an item's type or flags; absent
  // reads as 0. Bumped in the same transaction as the change, so a reader's snapshot holds the
  // counts of its own rows.
  static constexpr const char* kKeywordLinksKey = "keyword_links_changes";
  static constexpr const char* kListedItemsKey = "listed_items_changes";

  // Marks what db's row changes change from now on (db's one pre-update hook; the marks live as
  // long as this object, which must outlive db's hook).
  void watch(sqlite3* db);
  // Ends db's hook.
  static void unwatch(sqlite3* db);
  // Bumps the count of each set marked changed, in db's open write transaction, and clears the
  // marks: SQLite's result (the marks of a count not bumped are kept).
  int bump(sqlite3* db);

  // Whether a row change of table (database "main") changes what the keyword lists hold.
  static bool changesKeywordLinks(const char* database, const char* table);
  // For the pre-update hook: whether a row change of table (database "main") changes the listed
  // items (op SQLITE_INSERT, SQLITE_DELETE or SQLITE_UPDATE; an update only when the item's type
  // or flags differ).
  static bool changesListedItems(sqlite3* db, int op, const char* database, const char* table);

  bool keywordLinks = false;
  bool listedItems = false;
};
