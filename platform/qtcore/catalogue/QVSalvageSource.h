// A damaged SQLite store opened for its salvage: read-only, its schema untrusted, a file cut short
// read up to its last whole page, and a file whose header (its first 100 bytes) is lost read
// through a mended copy beside it, the page size found from the pages themselves.
#pragma once

#include <sqlite3.h>

#include <QString>

#include <functional>

class QVSalvageSource {
 public:
  // Opens the file at path; a FIFO, a device or a folder is never opened (db() stays null).
  explicit QVSalvageSource(const QString& path);
  // Closes it and removes the mended copy.
  ~QVSalvageSource();
  QVSalvageSource(const QVSalvageSource&) = delete;
  QVSalvageSource& operator=(const QVSalvageSource&) = delete;

  // The read-only connection (inside one read transaction), null when there is nothing to read.
  sqlite3* db() const { return fDb; }
  // Whether the header was lost and the file is read through a mended copy.
  bool mended() const { return !fMended.isEmpty(); }
  // The page size the mended header names (0 when the header was whole).
  int pageSize() const { return fPageSize; }

  // The page size a file of size bytes most likely has, from the pages it holds (a b-tree page's
  // header at each page's start), read through read(offset, bytes, out); 0 when none fits.
  static int guessPageSize(qint64 size, const std::function<bool(qint64, int, unsigned char*)>& read);

 private:
  sqlite3* fDb = nullptr;
  QString fMended;
  int fPageSize = 0;
};
