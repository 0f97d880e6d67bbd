// Whether the query planner's statistics of the catalogue are stale: the catalogue grew by more
// than a tenth since they were last refreshed, or they never were (the writer's stop refreshes them).
#pragma once

#include <sqlite3.h>

#include <cstdint>

namespace QVCatalogStatistics {

// The meta row holding the catalogue's size (its highest item id) at the statistics' last refresh.
constexpr const char* kAnalysedKey = "analysed_at_max_item_id";
constexpr int64_t kStaleDivisor = 10;

// Reads the catalogue's size and its size at the last refresh on db: SQLite's result, *outStale
// and the size now in *outSize (the highest item id handed out, which only grows).
int stale(sqlite3* db, bool* outStale, int64_t* outSize);

}  // namespace QVCatalogStatistics
