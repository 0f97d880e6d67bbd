// One prepared statement of a catalogue connection: values go in only as bound parameters. The
// compiled statement is kept per connection and SQL text and taken again by the next statement
// of the same text (forget drops a connection's before it closes).
#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <type_traits>

class QVCatalogStatement {
 public:
  QVCatalogStatement(sqlite3* db, const char* sql);
  ~QVCatalogStatement();
  QVCatalogStatement(const QVCatalogStatement&) = delete;
  QVCatalogStatement& operator=(const QVCatalogStatement&) = delete;

  // Finalizes the statements kept for db; called before db closes.
  static void forget(sqlite3* db);

  // SQLITE_OK when the statement compiled; its error otherwise.
  int prepared() const { return fPrepareResult; }

  // Parameters count from 1. Text is bound as UTF-8; a null QString binds NULL.
  template <class Integer, std::enable_if_t<std::is_integral_v<Integer>, int> = 0>
  QVCatalogStatement& bind(int index, Integer value) {
    return bindInteger(index, int64_t(value));
  }
  QVCatalogStatement& bindInteger(int index, int64_t value);
  QVCatalogStatement& bind(int index, double value);
  QVCatalogStatement& bind(int index, const QString& value);
  // Text already in UTF-8 (the caller checked it); a null array binds NULL.
  QVCatalogStatement& bindUtf8(int index, const QByteArray& utf8);
  QVCatalogStatement& bindBlob(int index, const QByteArray& value);
  QVCatalogStatement& bindNull(int index);

  // SQLITE_ROW, SQLITE_DONE or an error (a bind error of before comes first).
  int step();
  // Runs to the end: SQLITE_OK or the error.
  int run();
  void reset();

  int64_t int64(int column) const { return sqlite3_column_int64(fStatement, column); }
  int integer(int column) const { return sqlite3_column_int(fStatement, column); }
  double real(int column) const { return sqlite3_column_double(fStatement, column); }
  bool isNull(int column) const { return sqlite3_column_type(fStatement, column) == SQLITE_NULL; }
  int columnType(int column) const { return sqlite3_column_type(fStatement, column); }
  // A text column's UTF-8 bytes, valid until the next step.
  QByteArray utf8(int column) const {
    const void* bytes = sqlite3_column_text(fStatement, column);
    return QByteArray(static_cast<const char*>(bytes), bytes ? sqlite3_column_bytes(fStatement, column) : 0);
  }
  QString text(int column) const;
  QByteArray blob(int column) const;
  sqlite3_stmt* handle() const { return fStatement; }

 private:
  sqlite3* fDb = nullptr;
  sqlite3_stmt* fStatement = nullptr;
  int fPrepareResult = SQLITE_OK;
  int fBindResult = SQLITE_OK;
};
