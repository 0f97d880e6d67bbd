// Prepared statements of the catalogue's connections.
#include "QVCatalogStatement.h"

#include "QVCatalogStatementCache.h"

// Holds one compiled statement, taken from the connection's cache on construction and given back
// on destruction; in between, values are bound, rows stepped and columns read. Errors are kept,
// not thrown: after a failed bind the later binds do nothing, and step returns that error without
// executing. A caller can therefore chain binds and check only what step or run returns. Reset
// must come before binding again, since SQLite refuses binds on a statement that was stepped and
// not reset.
QVCatalogStatement::QVCatalogStatement(sqlite3* db, const char* sql) : fDb(db) {
  fPrepareResult = QVCatalogStatementCache::take(db, sql, &fStatement);
}

QVCatalogStatement::~QVCatalogStatement() {
  if (fStatement) QVCatalogStatementCache::give(fDb, fStatement);
}

void QVCatalogStatement::forget(sqlite3* db) { QVCatalogStatementCache::forget(db); }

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
  // Only a null string becomes NULL; an empty one is bound as text of length 0.
  if (value.isNull()) {
    fBindResult = sqlite3_bind_null(fStatement, index);
    return *this;
  }
  const QByteArray bytes = value.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the text now, as bytes is gone before step reads it.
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
  // SQLite compiles blank or comment-only text to no statement, yet reports SQLITE_OK.
  if (!fStatement) return SQLITE_MISUSE;
  if (fBindResult != SQLITE_OK) return fBindResult;
  return sqlite3_step(fStatement);
}

int QVCatalogStatement::run() {
  int rc;
  // Rows are passed over unread.
  while ((rc = step()) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void QVCatalogStatement::reset() {
  if (!fStatement) return;
  sqlite3_reset(fStatement);
  // sqlite3_reset keeps bound values; without this, a parameter not bound again would reuse its
  // old one.
  sqlite3_clear_bindings(fStatement);
  fBindResult = SQLITE_OK;
}

QString QVCatalogStatement::text(int column) const {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(fStatement, column));
  if (!bytes) return QString();
  // The length is asked after the text, whose fetch may convert the value to UTF-8.
  return QString::fromUtf8(bytes, sqlite3_column_bytes(fStatement, column));
}

QByteArray QVCatalogStatement::blob(int column) const {
  const void* bytes = sqlite3_column_blob(fStatement, column);
  // SQLite also gives a null pointer for a zero-length blob, so that reads like NULL here; isNull
  // tells them apart.
  if (!bytes) return QByteArray();
  return QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(fStatement, column));
}
