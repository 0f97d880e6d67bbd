// Prepared statements of the catalogue's connections.
#include "QVCatalogStatement.h"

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

QVCatalogStatement::QVCatalogStatement(sqlite3* db, const char* sql) : fDb(db) {
  {
    CatalogStatementCache& cache = TheCatalogStatements();
    std::lock_guard<std::mutex> hold(cache.lock);
    auto connection = cache.kept.find(db);
    if (connection != cache.kept.end()) {
      auto found = connection->second.find(std::string_view(sql));
      if (found != connection->second.end() && found->second) {
        fStatement = found->second;
        found->second = nullptr;  // taken
        return;
      }
    }
  }
  fPrepareResult = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &fStatement, nullptr);
}

QVCatalogStatement::~QVCatalogStatement() {
  if (!fStatement) return;
  sqlite3_reset(fStatement);
  sqlite3_clear_bindings(fStatement);
  // Kept under the text it was compiled from (the caller's may be gone by now).
  const char* sql = sqlite3_sql(fStatement);
  CatalogStatementCache& cache = TheCatalogStatements();
  if (sql) {
    std::lock_guard<std::mutex> hold(cache.lock);
    CatalogKept& kept = cache.kept[fDb];
    auto found = kept.find(std::string_view(sql));
    if (found == kept.end()) found = kept.emplace(std::string(sql), nullptr).first;
    if (!found->second) {
      found->second = fStatement;
      return;
    }
  }
  sqlite3_finalize(fStatement);
}

void QVCatalogStatement::forget(sqlite3* db) {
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

QVCatalogStatement& QVCatalogStatement::bindInteger(int index, int64_t value) {
  if (fStatement && fBindResult == SQLITE_OK) fBindResult = sqlite3_bind_int64(fStatement, index, value);
  return *this;
}

QVCatalogStatement& QVCatalogStatement::bind(int index, double value) {
  if (fStatement && fBindResult == SQLITE_OK) fBindResult = sqlite3_bind_double(fStatement, index, value);
  return *this;
}

QVCatalogStatement& QVCatalogStatement::bind(int index, const QString& value) {
  if (!fStatement || fBindResult != SQLITE_OK) return *this;
  if (value.isNull()) {
    fBindResult = sqlite3_bind_null(fStatement, index);
    return *this;
  }
  const QByteArray bytes = value.toUtf8();
  fBindResult = sqlite3_bind_text64(fStatement, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                    SQLITE_TRANSIENT, SQLITE_UTF8);
  return *this;
}

QVCatalogStatement& QVCatalogStatement::bindUtf8(int index, const QByteArray& utf8) {
  if (!fStatement || fBindResult != SQLITE_OK) return *this;
  if (utf8.isNull())
    fBindResult = sqlite3_bind_null(fStatement, index);
  else
    fBindResult = sqlite3_bind_text64(fStatement, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                      SQLITE_TRANSIENT, SQLITE_UTF8);
  return *this;
}

QVCatalogStatement& QVCatalogStatement::bindBlob(int index, const QByteArray& value) {
  if (!fStatement || fBindResult != SQLITE_OK) return *this;
  if (value.isNull())
    fBindResult = sqlite3_bind_null(fStatement, index);
  else
    fBindResult =
        sqlite3_bind_blob64(fStatement, index, value.constData(), sqlite3_uint64(value.size()), SQLITE_TRANSIENT);
  return *this;
}

QVCatalogStatement& QVCatalogStatement::bindNull(int index) {
  if (fStatement && fBindResult == SQLITE_OK) fBindResult = sqlite3_bind_null(fStatement, index);
  return *this;
}

int QVCatalogStatement::step() {
  if (fPrepareResult != SQLITE_OK) return fPrepareResult;
  if (!fStatement) return SQLITE_MISUSE;
  if (fBindResult != SQLITE_OK) return fBindResult;
  return sqlite3_step(fStatement);
}

int QVCatalogStatement::run() {
  int rc;
  while ((rc = step()) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void QVCatalogStatement::reset() {
  if (!fStatement) return;
  sqlite3_reset(fStatement);
  sqlite3_clear_bindings(fStatement);
  fBindResult = SQLITE_OK;
}

QString QVCatalogStatement::text(int column) const {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(fStatement, column));
  if (!bytes) return QString();
  return QString::fromUtf8(bytes, sqlite3_column_bytes(fStatement, column));
}

QByteArray QVCatalogStatement::blob(int column) const {
  const void* bytes = sqlite3_column_blob(fStatement, column);
  if (!bytes) return QByteArray();
  return QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(fStatement, column));
}
