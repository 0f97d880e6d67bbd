// The catalogue tests' outside reader and writer within the test's process: SQL run on a catalogue
// file through a connection of its own, its rows given back as the sqlite3 shell prints them (list
// mode: columns joined by '|', a line each), so that it also serves where no process can be started.
#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QString>

// What the statements of sql print; an error ends them and keeps what was printed before it, as the
// shell's output does.
inline QByteArray CatalogSql(const QString& db, const QString& sql) {
  sqlite3* connection = nullptr;
  QByteArray out;
  if (sqlite3_open_v2(QFile::encodeName(db).constData(), &connection, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    const auto row = [](void* to, int columns, char** values, char**) {
      QByteArray& text = *static_cast<QByteArray*>(to);
      for (int i = 0; i < columns; ++i) {
        if (i > 0) text += '|';
        if (values[i]) text += values[i];
      }
      text += '\n';
      return 0;
    };
    sqlite3_exec(connection, sql.toUtf8().constData(), row, &out, nullptr);
  }
  sqlite3_close(connection);
  return out;
}
