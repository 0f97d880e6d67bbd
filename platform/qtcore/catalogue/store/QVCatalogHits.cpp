// The searches' hit gathering inside SQLite.
#include "QVCatalogHits.h"

namespace {

// The scope that qv_hits fills on this thread. The constructor of a Scope puts itself here and its
// destructor puts the previous one back, so nested scopes must end in reverse order, on the thread
// that began them.
thread_local QVCatalogHits::Scope* tCatalogHits = nullptr;

void CatalogHitsStep(sqlite3_context* context, int, sqlite3_value** values) {
  QVCatalogHits::Scope* scope = tCatalogHits;
  if (!scope) {
    sqlite3_result_error(context, "qv_hits: no scope on this thread", -1);
    return;
  }
  const int64_t id = sqlite3_value_int64(values[0]);
  switch (sqlite3_value_type(values[1])) {
    // The value comes first in the pair, then the id.
    case SQLITE_INTEGER: scope->hits.push_back({sqlite3_value_int64(values[1]), id}); break;
    case SQLITE_NULL: scope->nulls.push_back({0, id}); break;
    default: scope->otherValues = true; break;
  }
}

void CatalogHitsFinal(sqlite3_context* context) {
  QVCatalogHits::Scope* scope = tCatalogHits;
  // Counts all the scope holds, including hits of an earlier query in it, but not rows that only
  // set otherValues.
  sqlite3_result_int64(context, scope ? int64_t(scope->hits.size() + scope->nulls.size()) : 0);
}

}  // namespace

QVCatalogHits::Scope::Scope() : fPrevious(tCatalogHits) { tCatalogHits = this; }

QVCatalogHits::Scope::~Scope() { tCatalogHits = fPrevious; }

int QVCatalogHits::install(sqlite3* db) {
  // Not deterministic: each call appends.
  return sqlite3_create_function(db, "qv_hits", 2, SQLITE_UTF8, nullptr, nullptr, CatalogHitsStep, CatalogHitsFinal);
}
