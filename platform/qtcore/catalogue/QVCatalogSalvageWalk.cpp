// The key-range walk over a damaged table.
#include "QVCatalogSalvageWalk.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int64_t kSalvageKeyMax = std::numeric_limits<int64_t>::max();

// A range still to read: of the first key, or (second) of the second key under one first key.
struct SalvageRange {
  int64_t low;
  int64_t high;
  bool second;
  int64_t first;  // the first key, when second
};

// A prepared statement for the length of one walk.
class SalvageStatement {
 public:
  SalvageStatement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &fStatement, nullptr) != SQLITE_OK) {
      sqlite3_finalize(fStatement);
      fStatement = nullptr;
    }
  }
  ~SalvageStatement() { sqlite3_finalize(fStatement); }
  SalvageStatement(const SalvageStatement&) = delete;
  SalvageStatement& operator=(const SalvageStatement&) = delete;
  sqlite3_stmt* get() const { return fStatement; }

 private:
  sqlite3_stmt* fStatement = nullptr;
};

}  // namespace

QVCatalogSalvageWalk::QVCatalogSalvageWalk(sqlite3* db, const char* ascending, const char* descending, bool paired)
    : fDb(db), fAscending(ascending), fDescending(descending), fPaired(paired) {}

namespace {

// Reads one range with statement s: SQLITE_DONE when it read to its end, else the error; each
// row's key (column keyColumn) goes to seen, the row to take.
int SalvageRead(sqlite3_stmt* s, bool paired, const SalvageRange& r, int64_t low2, int64_t high2,
                const std::function<void(int64_t)>& seen, const std::function<void(sqlite3_stmt*)>& take) {
  sqlite3_reset(s);
  sqlite3_bind_int64(s, 1, r.second ? r.first : r.low);
  sqlite3_bind_int64(s, 2, r.second ? r.first : r.high);
  if (paired) {
    sqlite3_bind_int64(s, 3, r.second ? r.low : low2);
    sqlite3_bind_int64(s, 4, r.second ? r.high : high2);
  }
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    if (sqlite3_column_type(s, r.second ? 1 : 0) != SQLITE_INTEGER) continue;
    seen(sqlite3_column_int64(s, r.second ? 1 : 0));
    take(s);
  }
  sqlite3_reset(s);
  return rc;
}

}  // namespace

int64_t QVCatalogSalvageWalk::highestKey(int64_t hint) {
  SalvageStatement down(fDb, fDescending);
  SalvageStatement up(fDb, fAscending);
  if (!down.get() || !up.get() || hint == kSalvageKeyMax) return hint;
  int64_t highest = hint;
  // The first row of statement s over the keys from low on (every second key): its step's result.
  const auto firstFrom = [&](sqlite3_stmt* s, int64_t low) {
    sqlite3_bind_int64(s, 1, low);
    sqlite3_bind_int64(s, 2, kSalvageKeyMax);
    if (fPaired) {
      sqlite3_bind_int64(s, 3, std::numeric_limits<int64_t>::min());
      sqlite3_bind_int64(s, 4, kSalvageKeyMax);
    }
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW && sqlite3_column_type(s, 0) == SQLITE_INTEGER)
      highest = std::max<int64_t>(highest, sqlite3_column_int64(s, 0));
    sqlite3_reset(s);
    return rc;
  };
  // The table's last row through its rightmost pages: found once, the walk down stops.
  {
    const int rc = firstFrom(down.get(), hint + 1);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return highest;
  }
  // Unreadable on that side: the first key from ever larger steps past the hint, while any
  // answers.
  for (int shift = 0; shift < 63; ++shift) {
    const int64_t step = int64_t(1) << shift;
    if (hint > kSalvageKeyMax - step) break;
    if (firstFrom(up.get(), hint + step) == SQLITE_DONE) break;  // nothing from here on
  }
  return highest;
}

bool QVCatalogSalvageWalk::walk(int64_t low, int64_t high, int64_t low2, int64_t high2, int64_t failBudget,
                                const std::function<void(sqlite3_stmt*)>& take, Stats* stats) {
  SalvageStatement up(fDb, fAscending);
  SalvageStatement down(fDb, fDescending);
  if (!up.get() || !down.get()) return false;
  const auto counted = [&](sqlite3_stmt* s) {
    ++stats->rows;
    take(s);
  };
  std::vector<SalvageRange> work;
  if (low <= high) work.push_back({low, high, false, 0});
  int64_t failures = 0;
  while (!work.empty()) {
    if (failures >= failBudget) {
      stats->unreadable += int64_t(work.size());
      break;
    }
    const SalvageRange r = work.back();
    work.pop_back();
    // From the low end up to the first failure.
    bool any = false;
    int64_t last = 0;
    ++stats->queries;
    int rc = SalvageRead(
        up.get(), fPaired, r, low2, high2,
        [&](int64_t key) {
          any = true;
          last = key;
        },
        counted);
    if (rc == SQLITE_DONE) continue;
    ++failures;
    if (any && last >= r.high) continue;
    const int64_t start = any ? std::max(last + 1, r.low) : r.low;
    // From the high end down to the first failure.
    SalvageRange rest = r;
    rest.low = start;
    bool anyDown = false;
    int64_t lowest = 0;
    ++stats->queries;
    rc = SalvageRead(
        down.get(), fPaired, rest, low2, high2,
        [&](int64_t key) {
          anyDown = true;
          lowest = key;
        },
        counted);
    if (rc == SQLITE_DONE) continue;
    ++failures;
    if (anyDown && lowest <= start) continue;
    const int64_t end = anyDown ? std::min(lowest - 1, r.high) : r.high;
    if (start > end) continue;
    if (r.second && !any && !anyDown) {
      // The rows under one first key lie side by side: when neither end of them reads, the pages
      // between are given up with them (one key's rows rarely span more than the two).
      ++stats->unreadable;
      continue;
    }
    if (start == end) {
      // One key that does not read: a paired table's rows under it are walked by the second key.
      if (fPaired && !r.second)
        work.push_back({low2, high2, true, start});
      else
        ++stats->unreadable;
      continue;
    }
    const int64_t middle = start + (end - start) / 2;
    work.push_back({middle + 1, end, r.second, r.first});
    work.push_back({start, middle, r.second, r.first});
  }
  return true;
}
