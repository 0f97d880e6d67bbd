// The already-imported table: (name, created) pairs in one SQLite table, read and written under
// one lock so the dialog and a running import can share the detector.
#include "QVImportDuplicateDetector.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/stat.h>

#include "QVLog.h"

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS imported (name TEXT NOT NULL, created INTEGER NOT NULL, "
    "PRIMARY KEY (name, created))";

qint64 Seconds(const QDateTime& created) { return created.isValid() ? created.toSecsSinceEpoch() : 0; }

}  // namespace

QVImportDuplicateDetector::~QVImportDuplicateDetector() { close(); }

bool QVImportDuplicateDetector::isOpen() const {
  std::lock_guard<std::mutex> hold(fLock);
  return fDb != nullptr;
}

void QVImportDuplicateDetector::close() {
  std::lock_guard<std::mutex> hold(fLock);
  if (fDb) sqlite3_close(fDb);
  fDb = nullptr;
}

int QVImportDuplicateDetector::openAt(const QString& path) {
  sqlite3* db = nullptr;
  const QByteArray file = QFile::encodeName(path);
  int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                           nullptr);
  if (rc == SQLITE_OK) {
    ::chmod(file.constData(), 0600);
    sqlite3_busy_timeout(db, 2000);
    rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) {
    // A file that is not a database opens, but its first read fails: check it here.
    rc = sqlite3_exec(db, "SELECT count(*) FROM imported", nullptr, nullptr, nullptr);
  }
  // One record a photo, written as each photo is placed: a write-ahead log spares every record
  // a journal file made and removed and its syncs; the last records before a power cut may be
  // lost (the photo is then offered again), never the file's consistency.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    if (db) sqlite3_close(db);
    return rc;
  }
  fDb = db;
  return 0;
}

int QVImportDuplicateDetector::open(const QString& path) {
  if (path.isEmpty()) return 1005;
  std::lock_guard<std::mutex> hold(fLock);
  if (fDb) sqlite3_close(fDb);
  fDb = nullptr;
  int rc = openAt(path);
  if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
    const QString aside = path + QStringLiteral(".damaged");
    QFile::remove(aside);
    QFile::rename(path, aside);
    QVLogUTF8("Import: the already-imported record %s was damaged; set aside and made again.\n",
              QFile::encodeName(path).constData());
    if (!fDamageSaid) {
      fDamageSaid = true;
      fDamageNote = QStringLiteral("The record of earlier imports was damaged; it is kept as %1 and a new one was "
                                   "made: photos imported before are offered again.")
                        .arg(aside);
    }
    rc = openAt(path);
  }
  if (rc != 0) QVLogEvent(rc, __FILE__, __LINE__);
  return rc;
}

bool QVImportDuplicateDetector::alreadyImported(const QString& fileName, const QDateTime& created) {
  std::lock_guard<std::mutex> hold(fLock);
  if (!fDb) return false;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(fDb, "SELECT 1 FROM imported WHERE name = ?1 AND created = ?2", -1, &statement, nullptr) !=
      SQLITE_OK)
    return false;
  const QByteArray name = fileName.toUtf8();
  sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(statement, 2, Seconds(created));
  const int step = sqlite3_step(statement);
  sqlite3_finalize(statement);
  if ((step == SQLITE_CORRUPT || step == SQLITE_NOTADB) && !fDamageSaid) {
    fDamageSaid = true;
    QVLogUTF8("Import: the already-imported record is damaged (%d); its photos are offered again.\n", step);
    fDamageNote = QStringLiteral("The record of earlier imports is damaged: photos imported before are offered again.");
  }
  return step == SQLITE_ROW;
}

QString QVImportDuplicateDetector::takeDamageNote() {
  std::lock_guard<std::mutex> hold(fLock);
  QString note;
  note.swap(fDamageNote);
  return note;
}

int QVImportDuplicateDetector::setAlreadyImported(const QString& fileName, const QDateTime& created) {
  std::lock_guard<std::mutex> hold(fLock);
  if (!fDb) return 1026;
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(fDb, "INSERT OR IGNORE INTO imported (name, created) VALUES (?1, ?2)", -1, &statement,
                              nullptr);
  if (rc != SQLITE_OK) return rc;
  const QByteArray name = fileName.toUtf8();
  sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(statement, 2, Seconds(created));
  rc = sqlite3_step(statement);
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? 0 : rc;
}
