// The catalogue's text index (item_text: a contentless trigram table): an item's name, title,
// description and keywords as its rows give them. A contentless table forgets an entry only when
// told the values it was given, so the index follows one rule: an item whose row carries
// kFlagTextIndexed is in it with the values its rows give now. Writers call drop before they
// change an item's name or metadata record (or delete it) and add after.
#pragma once

#include <sqlite3.h>

#include <cstdint>

namespace QVCatalogText {

// Takes the item's entry out of the index (nothing when it has none). SQLite's result.
int drop(sqlite3* db, int64_t id);
// Puts the item's entry in (again). SQLite's result.
int add(sqlite3* db, int64_t id);
// Drops the entries of the folder (or item) id and of everything below it.
int dropTree(sqlite3* db, int64_t id);
// Empties the index and indexes every item again (a salvaged catalogue).
int rebuild(sqlite3* db);

}  // namespace QVCatalogText
