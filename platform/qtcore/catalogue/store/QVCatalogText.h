// The catalogue's text index (item_text: a contentless trigram table): an item's name, title,
// description and keywords as its rows give them. A contentless table forgets an entry only when
// told the values it was given, so the index follows one rule: an item whose row carries
// kFlagTextIndexed is in it with the values its rows give now. Writers call drop before they
// change an item's name or metadata record (or delete it) and add after.
#pragma once

#include <sqlite3.h>

#include <QList>

#include <cstdint>

namespace QVCatalogText {

// Takes the item's entry out of the index (nothing when it has none). SQLite's result.
int drop(sqlite3* db, int64_t id);
// Puts the item's entry in (again). SQLite's result.
int add(sqlite3* db, int64_t id);
// Puts the entries of many items in: every index insert first, then the marks. The full-text
// table writes out what it holds in memory whenever another statement opens a savepoint, so
// entries added one by one between other writes make one small segment each; a batch added
// together makes one. SQLite's result.
int addMany(sqlite3* db, const QList<int64_t>& ids);
// Puts every item the index does not hold yet in, in one pass (what a bulk load left out).
int addAllPending(sqlite3* db);
// Drops the entries of the folder (or item) id and of everything below it.
int dropTree(sqlite3* db, int64_t id);
// Empties the index and indexes every item again (a salvaged catalogue).
int rebuild(sqlite3* db);

}  // namespace QVCatalogText
