// The counts the search keeps to order its joins: photos per keyword and per 30 days of capture,
// read from a catalogue at most every few minutes. Estimates only: they choose which list drives
// a search, never what it answers.
#pragma once

class QVCatalogSearchPlan;
class QVCatalogStore;

namespace QVCatalogSearchCounts {

// Marks the keyword terms of plan that narrow the whole search as not driving it when one of its
// capture-date ranges holds fewer photos than the keywords do (SQLite drives from a keyword's
// photo list whenever it may, even when a date range is many times smaller). Read on the calling
// thread's connection; nothing is marked when the counts cannot be read.
void chooseDriving(QVCatalogStore* store, QVCatalogSearchPlan* plan);

}  // namespace QVCatalogSearchCounts
