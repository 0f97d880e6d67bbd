// The secondary indexes a bulk load leaves out while it writes and builds in one pass each at its
// end, so that each photo's rows are not also filed into indexes nothing reads during the load.
#pragma once

#include <sqlite3.h>

namespace QVCatalogBulkIndexes {

// Drops the deferred indexes and the triggers a load defers (those that keep the keyword links'
// copies of their photo's values and the listed items' counts per type) and records in meta
// ("bulk_load") that they are to be made again; one statement each, inside the caller's
// transaction. A catalogue without them stays whole and answers every search alike, only slower
// (what reads those copies and counts tells a pending load and reads the rows instead). SQLite's
// result.
int begin(sqlite3* db);
// Whether a bulk load's indexes are still to be built (meta "bulk_load").
bool pending(sqlite3* db);
// Puts every item the text index does not hold yet into it (one statement), brings the links'
// copies and the counts in step and makes their triggers again, builds the deferred indexes again
// (one pass each), pairs the RAW+JPEG files left unpaired and clears the mark;
// nothing when no bulk load is pending. Inside the caller's transaction: the end of a bulk load,
// or the next open after one was interrupted. SQLite's result.
int finish(sqlite3* db);

// A file of an older version whose load was interrupted reaches its upgrade with the mark and
// without these indexes (the open builds them only for the current version, after the upgrade):
// a later schema step that changes one of them drops it with IF EXISTS and updates the list here.

}  // namespace QVCatalogBulkIndexes
