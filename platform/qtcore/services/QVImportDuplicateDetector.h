// The record of what earlier imports brought in: one row per file name and creation time (UTC
// seconds) in an SQLite file, so a card put back offers only what is new.
#pragma once

#include <QDateTime>
#include <QString>

#include <mutex>

struct sqlite3;

class QVImportDuplicateDetector {
 public:
  QVImportDuplicateDetector() = default;
  ~QVImportDuplicateDetector();
  QVImportDuplicateDetector(const QVImportDuplicateDetector&) = delete;
  QVImportDuplicateDetector& operator=(const QVImportDuplicateDetector&) = delete;

  // Opens (or makes, 0600) the database at path. A file that is not such a database is set aside
  // as "<path>.damaged", logged once, and a new one made. 0, 1005 for an empty path, else the
  // store's failure (the detector then stays closed).
  int open(const QString& path);
  bool isOpen() const;
  void close();

  // Whether a file of that name and creation time was imported before; false when closed.
  bool alreadyImported(const QString& fileName, const QDateTime& created);
  // Records the file as imported. 0; 1026 when closed; the store's failure.
  int setAlreadyImported(const QString& fileName, const QDateTime& created);
  // What to tell the user, once, when the record was found damaged (set aside at open, or met
  // by a look-up, which then answers "not imported"): photos imported before are offered again.
  // Empty when nothing is to be said, and after it was taken.
  QString takeDamageNote();

 private:
  int openAt(const QString& path);
  mutable std::mutex fLock;
  sqlite3* fDb = nullptr;  // guarded by fLock
  QString fDamageNote;     // guarded by fLock
  bool fDamageSaid = false;  // guarded by fLock: the note is made once per detector
};
