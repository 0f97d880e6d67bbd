// The search's kept counts and its choice of the driving list.
#include "QVCatalogSearchCounts.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "QVCatalogSearchPlan.h"
#include "QVCatalogSearchTerms.h"
#include "QVCatalogStatement.h"
#include "QVCatalogStore.h"

namespace QVCatalogSearchCounts {

namespace {

// Width of a capture-date bucket, 30 days. The SQL that fills the buckets and the lookup in
// chooseDriving must divide by the same value, or a range would be summed over the wrong buckets.
constexpr int64_t kCountsBucketSeconds = 30 * 86400;
constexpr auto kCountsLife = std::chrono::minutes(5);

struct CatalogCounts {
  std::unordered_map<int64_t, int64_t> keywords;  // keyword id → photos
  std::map<int64_t, int64_t> buckets;             // capture_date / kCountsBucketSeconds → photos
};

// One process-wide slot: counting a second catalogue replaces the first one's counts. The counts
// are shared and const, so a search still using the old ones keeps them alive after a replacement.
struct CatalogCountsCache {
  std::mutex lock;
  const QVCatalogStore* store = nullptr;  // whose counts, with its file's name (guarded by lock)
  QString name;
  std::chrono::steady_clock::time_point readAt;
  std::shared_ptr<const CatalogCounts> counts;
};

CatalogCountsCache& TheCatalogCounts() {
  static CatalogCountsCache cache;
  return cache;
}

// SQLite numbers parameters from 1, the list from 0. A value that is not a string is bound as a
// 64-bit integer.
void CatalogBind(QVCatalogStatement& s, const QVCatalogBinds& binds) {
  for (qsizetype k = 0; k < binds.size(); ++k) {
    const QVariant& v = binds[k];
    if (v.typeId() == QMetaType::QString)
      s.bind(int(k + 1), v.toString());
    else
      s.bindInteger(int(k + 1), v.toLongLong());
  }
}

// Returns the kept counts while they are of the same store and name and under five minutes old,
// else counts afresh; null when the read fails.
std::shared_ptr<const CatalogCounts> CatalogCountsOf(QVCatalogStore* store) {
  CatalogCountsCache& cache = TheCatalogCounts();
  {
    std::lock_guard<std::mutex> hold(cache.lock);
    if (cache.store == store && cache.name == store->name() && cache.counts &&
        std::chrono::steady_clock::now() - cache.readAt < kCountsLife)
      return cache.counts;
  }
  // Counted with the lock released, so a long scan holds up no other search. Two threads may both
  // count; the last to finish is kept.
  auto counts = std::make_shared<CatalogCounts>();
  const int rc = store->read([&](sqlite3* db) {
    QVCatalogStatement keywords(db, "SELECT keyword_id, count(*) FROM photo_keyword GROUP BY keyword_id");
    int step;
    while ((step = keywords.step()) == SQLITE_ROW) counts->keywords.emplace(keywords.int64(0), keywords.int64(1));
    if (step != SQLITE_DONE) return step;
    QVCatalogStatement buckets(db,
                               "SELECT capture_date / ?1, count(*) FROM photo WHERE capture_date IS NOT NULL "
                               "GROUP BY 1");
    buckets.bind(1, kCountsBucketSeconds);
    while ((step = buckets.step()) == SQLITE_ROW) counts->buckets.emplace(buckets.int64(0), buckets.int64(1));
    return step == SQLITE_DONE ? SQLITE_OK : step;
  });
  // A failed read leaves the cache as it was, so the next call tries again.
  if (rc != SQLITE_OK) return nullptr;
  std::lock_guard<std::mutex> hold(cache.lock);
  cache.store = store;
  cache.name = store->name();
  cache.readAt = std::chrono::steady_clock::now();
  cache.counts = counts;
  return counts;
}

}  // namespace

// Works on pointers to the plan's own terms, so the marks must be set before the plan's SQL is
// built from them.
void chooseDriving(QVCatalogStore* store, QVCatalogSearchPlan* plan) {
  const QList<QVCatalogSearchTerm*> terms = plan->conjunctTerms();
  QList<QVCatalogSearchTerm*> keywordTerms;
  QList<std::pair<int64_t, int64_t>> ranges;
  for (QVCatalogSearchTerm* t : terms) {
    int64_t low = 0, high = 0;
    if (t->captureRange(&low, &high)) ranges.append({low, high});
    if (!t->keywordIdsSql().isEmpty()) keywordTerms.append(t);
  }
  if (keywordTerms.isEmpty() || ranges.isEmpty()) return;
  const std::shared_ptr<const CatalogCounts> counts = CatalogCountsOf(store);
  if (!counts) return;
  // The smallest range's photos, by whole buckets (an over-estimate at its ends).
  int64_t range = INT64_MAX;
  for (const auto& [low, high] : ranges) {
    int64_t sum = 0;
    // Both end buckets count whole: a range from 0 to 5,000,000 takes buckets 0 and 1, thus photos
    // up to second 5,183,999.
    for (auto it = counts->buckets.lower_bound(low / kCountsBucketSeconds);
         it != counts->buckets.end() && it->first <= high / kCountsBucketSeconds; ++it)
      sum += it->second;
    range = std::min(range, sum);
  }
  // Copied before the last loop marks the originals as implied.
  QList<QVCatalogSearchTerm> indexTests;
  for (const QVCatalogSearchTerm* t : terms)
    if (t->photoIndexTest()) indexTests.append(*t);
  bool narrowed = false;
  for (QVCatalogSearchTerm* t : keywordTerms) {
    const QList<std::pair<QString, QVCatalogBinds>> statements = t->keywordIdsSql();
    // Each keyword must match: the term holds at most the smallest keyword's photos.
    int64_t list = INT64_MAX;
    const int rc = store->read([&](sqlite3* db) {
      for (const auto& [sql, binds] : statements) {
        QVCatalogStatement s(db, sql.toUtf8().constData());
        CatalogBind(s, binds);
        int64_t sum = 0;
        int step;
        // A photo with two of the listed keywords is counted twice, so the sum can exceed the true
        // list. A keyword without photos adds nothing.
        while ((step = s.step()) == SQLITE_ROW) {
          const auto it = counts->keywords.find(s.int64(0));
          if (it != counts->keywords.end()) sum += it->second;
        }
        if (step != SQLITE_DONE) return step;
        list = std::min(list, sum);
      }
      return SQLITE_OK;
    });
    // With 300 photos in the range and 5,000 in the list the term is marked; on a tie, or after a
    // failed read, it stays as it was.
    if (rc == SQLITE_OK && range < list) {
      t->setNotDriving(true);
      t->setNarrowedBy(indexTests);
      narrowed = true;
    }
  }
  // The narrowed keyword lists hold only photos that pass these tests: the search's own copies
  // of them would only re-test each hit (and could lure SQLite back to the range's index).
  if (narrowed)
    for (QVCatalogSearchTerm* t : terms)
      if (t->photoIndexTest()) t->setImplied(true);
}

}  // namespace QVCatalogSearchCounts
