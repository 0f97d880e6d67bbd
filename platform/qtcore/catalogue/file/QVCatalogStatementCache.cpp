// The compiled statements of the catalogue's connections kept for their next use.
#include "QVCatalogStatementCache.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// The kept statements' key is their SQL text; a statement is looked up twice per use (taken,
// then given back), often for every row of a load, so the text is hashed from its length and
// its two ends only (texts of one connection that share both ends just compare in full), and
// looked up without a copy.
struct CatalogSqlHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const {
    constexpr size_t kWords = 6;  // eight bytes each, from either end
    uint64_t hash = 0x9e3779b97f4a7c15ULL ^ text.size();
    const auto mix = [&hash](const char* at) {
      uint64_t word;
      std::memcpy(&word, at, sizeof word);
      hash = (hash ^ word) * 0xff51afd7ed558ccdULL;
      hash ^= hash >> 32;
    };
    if (text.size() < 2 * kWords * 8) {
      size_t at = 0;
      for (; at + 8 <= text.size(); at += 8) mix(text.data() + at);
      for (; at < text.size(); ++at) hash = (hash ^ uint8_t(text[at])) * 0x100000001b3ULL;
    } else {
      for (size_t w = 0; w < kWords; ++w) {
        mix(text.data() + 8 * w);
        mix(text.data() + text.size() - 8 * (w + 1));
      }
    }
    return size_t(hash);
  }
};

struct CatalogSqlEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

using CatalogKept = std::unordered_map<std::string, sqlite3_stmt*, CatalogSqlHash, CatalogSqlEqual>;

// Compiled statements not in use, per connection and SQL text.
struct CatalogStatementCache {
  std::mutex lock;
  std::unordered_map<sqlite3*, CatalogKept> kept;
};

CatalogStatementCache& TheCatalogStatements() {
  static CatalogStatementCache* cache = new CatalogStatementCache();  // used until the process ends
  return *cache;
}

}  // namespace

namespace QVCatalogStatementCache {

int take(sqlite3* db, const char* sql, sqlite3_stmt** out) {
  *out = nullptr;
  {
    CatalogStatementCache& cache = TheCatalogStatements();
    std::lock_guard<std::mutex> hold(cache.lock);
    auto connection = cache.kept.find(db);
    if (connection != cache.kept.end()) {
      auto found = connection->second.find(std::string_view(sql));
      if (found != connection->second.end() && found->second) {
        *out = found->second;
        found->second = nullptr;  // taken
        return SQLITE_OK;
      }
    }
  }
  return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
}

void give(sqlite3* db, sqlite3_stmt* statement) {
  if (!statement) return;
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  // Kept under the text it was compiled from (the caller's may be gone by now).
  const char* sql = sqlite3_sql(statement);
  CatalogStatementCache& cache = TheCatalogStatements();
  if (sql) {
    std::lock_guard<std::mutex> hold(cache.lock);
    CatalogKept& kept = cache.kept[db];
    auto found = kept.find(std::string_view(sql));
    if (found == kept.end()) found = kept.emplace(std::string(sql), nullptr).first;
    if (!found->second) {
      found->second = statement;
      return;
    }
  }
  sqlite3_finalize(statement);
}

void forget(sqlite3* db) {
  CatalogKept kept;
  {
    CatalogStatementCache& cache = TheCatalogStatements();
    std::lock_guard<std::mutex> hold(cache.lock);
    auto connection = cache.kept.find(db);
    if (connection == cache.kept.end()) return;
    kept = std::move(connection->second);
    cache.kept.erase(connection);
  }
  for (auto& [sql, statement] : kept) sqlite3_finalize(statement);
}

}  // namespace QVCatalogStatementCache
