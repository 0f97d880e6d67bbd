// The benchmarks' floor over a generated catalogue: a copy of its database opened by plain SQLite
// (the catalogue's own file never touched), and the first photos' metadata records read from it.
#pragma once

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <cstdio>

namespace benchcommon {

// A copy of the database at db, open; null when it cannot be made. closePeerCopy ends it.
inline sqlite3* OpenPeerCopy(const QString& db) {
  const QString copy = db + ".peer-copy";
  QFile::remove(copy);
  if (!QFile::copy(db, copy)) return nullptr;
  sqlite3* peer = nullptr;
  if (sqlite3_open(copy.toUtf8().constData(), &peer) != SQLITE_OK) {
    sqlite3_close(peer);
    return nullptr;
  }
  return peer;
}

inline void ClosePeerCopy(sqlite3* peer, const QString& db) {
  sqlite3_close(peer);
  QFile::remove(db + ".peer-copy");
}

// Reads the first count photos' records and prints the time it took.
inline void ReadPeerRecords(sqlite3* peer, int count) {
  QElapsedTimer clock;
  clock.start();
  sqlite3_stmt* read = nullptr;
  sqlite3_prepare_v2(peer, "SELECT props FROM photo ORDER BY item_id LIMIT ?1", -1, &read, nullptr);
  sqlite3_bind_int(read, 1, count);
  qint64 bytes = 0;
  while (sqlite3_step(read) == SQLITE_ROW) bytes += sqlite3_column_bytes(read, 0);
  sqlite3_finalize(read);
  std::printf("plain SQLite, %d records read: %lld ms (%lld bytes)\n", count, (long long)clock.elapsed(),
              (long long)bytes);
}

}  // namespace benchcommon
