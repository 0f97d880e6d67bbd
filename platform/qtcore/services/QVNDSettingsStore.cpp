// The settings records' SQLite table: opening, the reads, and the writes on the store's thread.
#include "QVNDSettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <future>

#include "QVCatalogFileCheck.h"
#include "QVLog.h"
#include "QVNDSettingsSalvage.h"
#include "QVPrivateFolder.h"
#include "QVSqliteProcess.h"
#include "QVStoreAside.h"

namespace {

// Run at every opening, hence the IF NOT EXISTS. The primary key allows one record for each photo
// and key; the replacing insert of the store and the ignoring insert of the salvage both rely on
// it.
const char* const kNDSettingsSchema =
    "CREATE TABLE IF NOT EXISTS photo_settings(photo_guid TEXT NOT NULL, key TEXT NOT NULL, data BLOB NOT NULL, "
    "usage INTEGER NOT NULL DEFAULT 1, uuid TEXT NOT NULL DEFAULT '', name TEXT NOT NULL DEFAULT '', "
    "plugin_ids TEXT NOT NULL DEFAULT '', modified INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(photo_guid, key));"
    "CREATE INDEX IF NOT EXISTS photo_settings_uuid ON photo_settings(uuid);";

// Schema 1: the user's preset categories and which category holds each preset. A database of
// schema 0 keeps its user presets under their category's uuid as settings key: each becomes a
// membership, in the order they were stored.
const char* const kNDSettingsUpgrade1 =
    "CREATE TABLE IF NOT EXISTS preset_category(uuid TEXT PRIMARY KEY NOT NULL, parent_uuid TEXT NOT NULL "
    "DEFAULT '', name TEXT NOT NULL, type INTEGER NOT NULL DEFAULT 0, usage INTEGER NOT NULL, plugin_ids TEXT NOT "
    "NULL DEFAULT '', visible INTEGER NOT NULL DEFAULT 1, hidden INTEGER NOT NULL DEFAULT 0, default_style_uuid "
    "TEXT NOT NULL DEFAULT '', position INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS preset_member(preset_uuid TEXT NOT NULL, category_uuid TEXT NOT NULL, position "
    "INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(preset_uuid, category_uuid));"
    "CREATE INDEX IF NOT EXISTS preset_member_category ON preset_member(category_uuid);"
    "INSERT OR IGNORE INTO preset_member(preset_uuid, category_uuid, position) "
    "SELECT uuid, key, rowid FROM photo_settings WHERE usage = 3 AND uuid <> '' AND key <> '';"
    "PRAGMA user_version = 1;";

// Connect's answer for a database of a newer schema (SQLite itself never answers it).
constexpr int kNDSettingsNewerSchema = SQLITE_FORMAT;

// A statement prepared on the connection, finalised with its scope.
struct NDSettingsStatement {
  sqlite3_stmt* stmt = nullptr;
  // Stays an error when there is no connection, so step() on a store that is not open fails
  // instead of looking like an empty result.
  int prepared = SQLITE_ERROR;
  NDSettingsStatement(sqlite3* db, const char* sql) {
    if (db) prepared = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  }
  ~NDSettingsStatement() { sqlite3_finalize(stmt); }
  // The encoded bytes die with this call, so SQLite must take its own copy (SQLITE_TRANSIENT). A
  // null string is bound as empty text, not as NULL, which the NOT NULL columns would refuse.
  void bind(int i, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(stmt, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
  }
  // Binds a blob, where the overload above binds text; the type of the argument decides how the
  // value is stored. An empty array becomes a blob of length zero, not NULL.
  void bind(int i, const QByteArray& bytes) {
    sqlite3_bind_blob(stmt, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
  }
  void bind(int i, int64_t value) { sqlite3_bind_int64(stmt, i, value); }
  // A statement that could not be prepared answers its prepare error here, so callers check one
  // result for both failures.
  int step() { return stmt ? sqlite3_step(stmt) : prepared; }
  // The text is fetched before its length: sqlite3_column_text may convert the value, and the byte
  // count must be that of the converted text.
  QString text(int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(stmt, i)) : QString();
  }
  QByteArray blob(int i) {
    const void* b = sqlite3_column_blob(stmt, i);
    const int n = sqlite3_column_bytes(stmt, i);
    return b && n > 0 ? QByteArray(static_cast<const char*>(b), n) : QByteArray();
  }
  // Reads the columns data, usage, uuid, name, plugin_ids, modified from column first on.
  void row(int first, QVNDSettingsStore::Row* out) {
    out->data = blob(first);
    out->usage = sqlite3_column_int(stmt, first + 1);
    out->uuid = text(first + 2);
    out->name = text(first + 3);
    const QString ids = text(first + 4);
    // The ids are stored joined by line feeds. Splitting an empty text would give a list with one
    // empty id, so no text is answered with an empty list.
    out->pluginIDs = ids.isEmpty() ? QStringList() : ids.split(QLatin1Char('\n'));
    out->modified = QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(stmt, first + 5), Qt::UTC);
  }
};

// Logs SQLite's own code and message; the store answers 1003 for every database failure.
int NDSettingsFail(sqlite3* db, int rc) {
  // The connection's extended code says more than the primary code. When the connection reports no
  // error, or there is none, the caller's rc is logged.
  const int code = db && sqlite3_extended_errcode(db) ? sqlite3_extended_errcode(db) : rc;
  QVLogUTF8("QVNDSettingsStore: SQLite error %d (%s)", code, db ? sqlite3_errmsg(db) : "no database");
  return 1003;
}


// Opens the store's SQLite file at name (or one in memory) with its table, the file in
// write-ahead mode when wal. SQLite's result (logged); the connection in out.
int NDSettingsConnect(const QByteArray& name, bool wal, sqlite3** out) {
  QVSqlitePrepareProcess();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(name.constData(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW,
                           nullptr);
  // Waits up to 5000 ms for another connection's lock before a statement answers SQLITE_BUSY.
  if (rc == SQLITE_OK) sqlite3_busy_timeout(db, 5000);
  // SQLite may open a file it cannot write as read-only and still report success. That is made a
  // failure here, so that open() can restore the modes or turn to memory instead of failing at the
  // first write.
  if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) rc = SQLITE_READONLY;
  // A newer version's database is left as it is: nothing below runs on it.
  int version = 0;
  if (rc == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt) == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(db);
    if (rc == SQLITE_OK) version = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    if (rc == SQLITE_OK && version > QVNDSettingsStore::kSchemaVersion) {
      // This return neither logs nor sets out. The caller tells it apart by its code and must not
      // take it for damage, which would set a readable database aside.
      sqlite3_close_v2(db);
      return kNDSettingsNewerSchema;
    }
  }
  // The write-ahead log synced at its checkpoints, as the catalogue's: every commit stays atomic
  // and survives the program's end; only a power cut can take the last commits back. A commit that
  // synced the log itself held a leave of the edit module for as long as the disk took (50 to
  // 150 ms on a busy disk).
  if (rc == SQLITE_OK && wal)
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
  // Functions not marked innocuous can then not be called from the file's own schema, such as its
  // views and triggers.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA trusted_schema=OFF;", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kNDSettingsSchema, nullptr, nullptr, nullptr);
  // The new tables, the memberships and user_version are committed together. If any step fails the
  // version stays 0 and the next opening runs the upgrade again from the start.
  if (rc == SQLITE_OK && version < 1) {
    rc = sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kNDSettingsUpgrade1, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    // Prefers the extended code, but a successful ROLLBACK may have cleared the connection's
    // error, and then rc is kept. SQLITE_READONLY is kept as well, since it can come from the
    // check above without any failed statement.
    if (db && sqlite3_extended_errcode(db) != SQLITE_OK && rc != SQLITE_READONLY) rc = sqlite3_extended_errcode(db);
    NDSettingsFail(db, rc);
    // A failed open can still hand back a connection that has to be closed; closing a null one
    // does nothing.
    sqlite3_close_v2(db);
    return rc;
  }
  *out = db;
  return SQLITE_OK;
}

// Runs steps in one transaction on db: committed when every step answers SQLITE_DONE or
// SQLITE_OK, rolled back (and logged) at the first that does not. The store's result.
int NDSettingsTransaction(sqlite3* db, const std::function<int()>& steps) {
  // BEGIN IMMEDIATE takes the write lock at once, so a busy database is reported before any step
  // has run. The steps must not open a transaction of their own.
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return NDSettingsFail(db, rc);
  rc = steps();
  // A finished DELETE or INSERT answers SQLITE_DONE, so that counts as success beside SQLITE_OK.
  // After the COMMIT only SQLITE_OK does.
  if (rc == SQLITE_OK || rc == SQLITE_DONE) rc = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return 0;
  // Logged before the ROLLBACK, which would replace the connection's error code and message with
  // its own.
  const int failed = NDSettingsFail(db, rc);
  sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
  return failed;
}

// Writes row under (guid, key), replacing what was there; modified now when the row has no time.
// SQLite's answer to the step.
int NDSettingsInsertRow(sqlite3* db, const QString& guid, const QString& key, const QVNDSettingsStore::Row& row) {
  NDSettingsStatement insert(db,
                             "INSERT OR REPLACE INTO photo_settings(photo_guid, key, data, usage, uuid, name, "
                             "plugin_ids, modified) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
  insert.bind(1, guid);
  insert.bind(2, key);
  insert.bind(3, row.data);
  insert.bind(4, int64_t(row.usage));
  insert.bind(5, row.uuid);
  insert.bind(6, row.name);
  insert.bind(7, row.pluginIDs.join(QLatin1Char('\n')));
  // An invalid time would otherwise be stored as a number that means nothing, so the present time
  // in UTC takes its place.
  const QDateTime when = row.modified.isValid() ? row.modified : QDateTime::currentDateTimeUtc();
  insert.bind(8, int64_t(when.toMSecsSinceEpoch()));
  return insert.step();
}

// A missing log has size 0 as well, so only a log with content answers true.
bool NDSettingsLogHoldsPages(const QString& path) { return QFileInfo(path + QStringLiteral("-wal")).size() > 0; }

// Whether the opened store at path reads whole: its records' table reads, and SQLite's quick
// check passes unless the file is as its last close left it. why: what was found.
bool NDSettingsWhole(sqlite3* db, const QString& path, QString* why) {
  {
    // Counting makes SQLite go through the records instead of only the schema. The block around it
    // finalises the statement before the longer check begins.
    NDSettingsStatement probe(db, "SELECT count(*) FROM photo_settings");
    const int rc = probe.step();
    if (rc != SQLITE_ROW) {
      *why = QStringLiteral("its records do not read: %1 (%2)").arg(QLatin1String(sqlite3_errstr(rc))).arg(rc);
      return false;
    }
  }
  // The stamp is left by the destructor after a close. While the file still matches it, the quick
  // check, which reads the whole database, is skipped.
  if (QVCatalogFileCheck::matchesStamp(QFile::encodeName(path).toStdString())) return true;
  NDSettingsStatement check(db, "PRAGMA quick_check");
  const int rc = check.step();
  // quick_check answers a single row "ok" for a sound file and otherwise one row for each problem.
  // Only the first is read, which is enough for the reason given.
  const QString answer = rc == SQLITE_ROW ? check.text(0) : QStringLiteral("error %1").arg(rc);
  if (answer == QLatin1String("ok")) return true;
  *why = QStringLiteral("its check found damage: ") + answer;
  return false;
}

// Gives the store's folder and file, when this user owns them, their private modes back.
bool NDSettingsMakeWritable(const QString& folder, const QString& path) {
  // Uses lstat, so a link is never followed to change something elsewhere, and acts only on what
  // lacks the owner's bits. A file of mode 0400 becomes 0600, while a folder of mode 0755 already
  // has all of 0700 and is left alone. The answer tells open() whether a second try is worthwhile.
  bool changed = false;
  const uid_t me = ::geteuid();
  struct stat info {};
  const QByteArray dir = QFile::encodeName(folder), file = QFile::encodeName(path);
  if (::lstat(dir.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == me &&
      (info.st_mode & 0700) != 0700)
    changed = ::chmod(dir.constData(), 0700) == 0 || changed;
  if (::lstat(file.constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == me &&
      (info.st_mode & 0600) != 0600)
    changed = ::chmod(file.constData(), 0600) == 0 || changed;
  if (changed) QVLogUTF8("QVNDSettingsStore: the settings database's folder or file was read-only; made 0700/0600 again");
  return changed;
}

// Recovers the damaged store at path: the file is kept beside itself under a dated name (its log
// beside it), what can be read of it goes into a new store made under a name of its own, and the
// new one takes its place whole. SQLite's result; out says what came over.
int NDSettingsRecover(const QString& path, const QString& why, QVNDSettingsStore::Recovery* out) {
  // Comes first: until the damaged file has a kept copy nothing at path may be removed or
  // replaced.
  const QString aside = QVStoreAside::setAside(path);
  if (aside.isEmpty()) {
    QVLogUTF8("QVNDSettingsStore: the damaged settings database cannot be set aside (errno %d)", errno);
    return SQLITE_CANTOPEN;
  }
  // The process id keeps two processes that recover at once from writing to the same new file.
  // What an earlier run with the same id left behind is removed, as the exclusive creation below
  // would fail on it.
  const QString fresh = path + QStringLiteral(".new-%1").arg(::getpid());
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(fresh + QLatin1String(suffix));
  const QByteArray freshName = QFile::encodeName(fresh);
  // Created here with mode 0600 so that SQLite finds an existing private file. O_EXCL and
  // O_NOFOLLOW refuse anything that has appeared under the name meanwhile.
  const int fd = ::open(freshName.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return SQLITE_CANTOPEN;
  ::close(fd);
  QVNDSettingsSalvageCounts counts;
  sqlite3* db = nullptr;
  // Opened without write-ahead mode: after the close the new store is one file with no log, so a
  // single rename moves all of it.
  int rc = NDSettingsConnect(freshName, false, &db);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = QVNDSettingsSalvage::salvage(aside, db, &counts);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && db) NDSettingsFail(db, rc);
  // Closed before the rename. If a step failed inside the transaction, closing also rolls it back.
  sqlite3_close_v2(db);
  QFile::remove(aside + QStringLiteral("-shm"));  // the reading's index, not the user's data
  if (rc == SQLITE_OK) {
    // The damaged file's log goes first: a log left beside the new file would be read into it.
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    // The stamp described the damaged file; the new one has to earn its own at the next close.
    QVCatalogFileCheck::removeStamp(QFile::encodeName(path).toStdString());
    // rename replaces the old file in one step, so another process finds either the damaged store
    // or the complete new one at path.
    if (::rename(freshName.constData(), QFile::encodeName(path).constData()) != 0) rc = SQLITE_CANTOPEN;
  }
  // After a successful rename nothing is left under these names; this clears up after a failure.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(fresh + QLatin1String(suffix));
  if (rc != SQLITE_OK) return rc;
  // out is filled only once the new store is in place, so a failed recovery leaves the caller's
  // record as it was.
  out->recovered = true;
  out->keptAt = aside;
  out->why = why;
  out->records = counts.records;
  out->photos = counts.photos;
  QVLogUTF8(
      "QVNDSettingsStore: the settings database was damaged (%s): %lld photos' edits (%lld records) were kept, "
      "%lld rows refused or unreadable; the damaged copy is kept as %s",
      why.toUtf8().constData(), static_cast<long long>(counts.photos), static_cast<long long>(counts.records),
      static_cast<long long>(counts.skipped), QFile::encodeName(aside).constData());
  return SQLITE_OK;
}

}  // namespace

// Ends the writer, closes the connection and stamps the file, in that order. The queued tasks use
// fDb, so it may only be closed after the join, and the stamp must describe the file as the close
// leaves it.
QVNDSettingsStore::~QVNDSettingsStore() {
  if (fWriter.joinable()) {
    {
      // Set under the lock: otherwise the writer could test its condition, miss the change and the
      // wake-up, and then sleep for good while the join waits.
      std::lock_guard<std::mutex> hold(fLock);
      fStopping = true;
    }
    fWake.notify_all();
    // The loop returns only with an empty queue, so writes accepted before the stop are still
    // carried out.
    fWriter.join();
  }
  if (!fDb) return;
  sqlite3_close_v2(fDb);
  // The last process to close the store leaves its stamp (none while a log is beside it): the
  // next opening that finds the file as the stamp says skips its check.
  if (!fPath.isEmpty()) QVCatalogFileCheck::writeStamp(QFile::encodeName(fPath).toStdString());
}

// True for a store in memory as well; whether edits are kept is told by the recovery record, not
// here.
bool QVNDSettingsStore::isOpen() const { return fDb != nullptr; }

// Opens the store in folder and tries in turn: the file as it is, a new store salvaged from a
// damaged one, and one in memory for this session. It answers 0 for all three, and fRecovery tells
// them apart; 1003 means that not even memory worked. Opening an open store again does nothing.
int QVNDSettingsStore::open(const QString& folder) {
  if (fDb) return 0;
  fRecovery = Recovery();
  sqlite3* db = nullptr;
  // No folder asks for a store in memory on purpose, so nothing is marked as recovered.
  if (folder.isEmpty()) {
    if (NDSettingsConnect(QByteArrayLiteral(":memory:"), false, &db) != SQLITE_OK) return 1003;
    fDb = db;
    fWriter = std::thread([this] { writerLoop(); });
    return 0;
  }
  QString path = folder + QLatin1Char('/') + QLatin1String(kDatabaseName);
  if (const int err = QVPrivateFolder::make(folder))
    return openInMemory(path, QStringLiteral("its folder cannot be made (%1)").arg(err), false);
  QString target, what;
  const QVStoreAside::Kind kind = QVStoreAside::kindOf(path, &target, &what);
  // SQLite opens with SQLITE_OPEN_NOFOLLOW and would refuse the link. From here on path is the
  // target, so the log, the stamp and any recovery belong to the real file and the link stays in
  // place.
  if (kind == QVStoreAside::Kind::kLinkToFile) {
    QVLogUTF8("QVNDSettingsStore: the settings database is a link to %s, which is opened",
              QFile::encodeName(target).constData());
    path = target;
  }
  if (kind == QVStoreAside::Kind::kOther) {
    // Never opened: renamed as it is, its target untouched, and a new store made in its place.
    const QString aside = QVStoreAside::setAside(path);
    if (aside.isEmpty())
      return openInMemory(path, QStringLiteral("the store is %1 and cannot be set aside (errno %2)").arg(what).arg(errno));
    // Nothing is left at path now and the counts stay zero. Control passes over the file checks to
    // the making of a new store.
    fRecovery.recovered = fRecovery.notAFile = true;
    fRecovery.keptAt = aside;
    fRecovery.why = QStringLiteral("the store was %1, not a file").arg(what);
    QVLogUTF8("QVNDSettingsStore: %s; it is kept, unread, as %s", fRecovery.why.toUtf8().constData(),
              QFile::encodeName(aside).constData());
  }
  const QByteArray name = QFile::encodeName(path);
  if (kind == QVStoreAside::Kind::kFile || kind == QVStoreAside::Kind::kLinkToFile) {
    QString why;
    int rc = SQLITE_OK;
    struct stat info {};
    // An empty database file beside a log with content is not taken for emptied, since committed
    // pages may still be in the log.
    if (::stat(name.constData(), &info) == 0 && info.st_size == 0 && !NDSettingsLogHoldsPages(path)) {
      // The store makes its first page at its first opening: an empty file was emptied since.
      why = QStringLiteral("the store was empty");
    } else if (!QVCatalogFileCheck::wholeLength(QFile::encodeName(path).toStdString())) {
      why = QStringLiteral("the store is shorter than its header says");
    } else {
      // Reached only when the cheap checks on length have passed. From here rc and why together
      // say how it went: why is set only for damage.
      rc = NDSettingsConnect(name, true, &db);
      if (rc == kNDSettingsNewerSchema) {
        // Not treated as damage: the file is neither set aside nor salvaged, and the session runs
        // on an empty store in memory.
        fRecovery.newerSchema = true;
        return openInMemory(path, QStringLiteral("the settings database was written by a newer version; it is left "
                                                 "as it is and the user's presets are not read"),
                            false);
      }
      // The store's own folder and file made read-only: given back their private modes.
      if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_NOTADB && (rc & 0xff) != SQLITE_CORRUPT &&
          NDSettingsMakeWritable(folder, path))
        rc = NDSettingsConnect(name, true, &db);
      // Sorts the outcome into sound, damaged and unusable. An extended code carries its primary
      // code in the low byte, so 267 (SQLITE_CORRUPT_VTAB) & 0xff is 11, SQLITE_CORRUPT, and
      // counts as damage. Other errors, such as a full disk or a lock held too long, must not lead
      // to a recovery.
      if (rc == SQLITE_OK && !NDSettingsWhole(db, path, &why)) {
        sqlite3_close_v2(db);
        // Cleared because recovery replaces the file; a null db is also what makes the code below
        // open the new store.
        db = nullptr;
      } else if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT) {
        why = QStringLiteral("SQLite does not read it: %1 (%2)").arg(QLatin1String(sqlite3_errstr(rc))).arg(rc);
      } else if (rc != SQLITE_OK) {
        // Neither readable nor writable here: the records that can be read are kept in memory for
        // this session, and the user is told.
        return openInMemory(path, QStringLiteral("the store cannot be opened for writing: %1 (%2)")
                                      .arg(QLatin1String(sqlite3_errstr(rc)))
                                      .arg(rc));
      }
    }
    if (!why.isEmpty()) {
      QVLogUTF8("QVNDSettingsStore: the settings database is damaged: %s", why.toUtf8().constData());
      // On success path holds the salvaged store, closed. It is opened again below, this time in
      // write-ahead mode.
      if (NDSettingsRecover(path, why, &fRecovery) != SQLITE_OK)
        return openInMemory(path, why + QStringLiteral(", and it cannot be set aside"));
    }
  }
  // Reached for a first start, for something set aside and after a recovery. The open has no
  // O_EXCL because the recovered store already exists at path.
  if (!db) {
    // Made 0600 before SQLite opens it (its journal files take the same mode); never a link.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return openInMemory(path, QStringLiteral("a new store cannot be made (errno %1)").arg(errno));
    ::close(fd);
    const int rc = NDSettingsConnect(name, true, &db);
    if (rc != SQLITE_OK)
      return openInMemory(path, QStringLiteral("a new store cannot be made: %1 (%2)")
                                    .arg(QLatin1String(sqlite3_errstr(rc)))
                                    .arg(rc));
  }
  // Set only for a store in a file; the destructor stamps nothing while it is empty.
  fPath = path;
  fDb = db;
  // Started last, once fDb is set, since the tasks it runs read that field.
  fWriter = std::thread([this] { writerLoop(); });
  return 0;
}

// The last resort of open(): a store in memory, filled from path when read is true. A salvage that
// fails or finds nothing is no error here, and the session then starts with what came over. fPath
// stays unset, so the file is not stamped at the close.
int QVNDSettingsStore::openInMemory(const QString& path, const QString& why, bool read) {
  sqlite3* db = nullptr;
  if (NDSettingsConnect(QByteArrayLiteral(":memory:"), false, &db) != SQLITE_OK) return 1003;
  QVNDSettingsSalvageCounts counts;
  // The salvage leaves the transaction to its caller; one around all its inserts spares a commit
  // for each row.
  sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
  if (read) QVNDSettingsSalvage::salvage(path, db, &counts);
  sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
  fRecovery.recovered = true;
  fRecovery.inMemory = true;
  // Nothing was moved in this case, so the place given is the file's own.
  fRecovery.keptAt = path;
  fRecovery.why = why;
  fRecovery.records = counts.records;
  fRecovery.photos = counts.photos;
  QVLogUTF8("QVNDSettingsStore: %s; %lld photos' edits are read into memory, and this session's edits are not kept",
            why.toUtf8().constData(), static_cast<long long>(counts.photos));
  fDb = db;
  fWriter = std::thread([this] { writerLoop(); });
  return 0;
}

// Runs the queued tasks one by one in the order they came, on the thread that makes the store's
// changes.
void QVNDSettingsStore::writerLoop() {
  std::unique_lock<std::mutex> hold(fLock);
  for (;;) {
    // The condition is tested under the lock before sleeping, so a task queued before the thread
    // first waits is not missed, and a spurious wake-up goes back to sleep.
    fWake.wait(hold, [&] { return fStopping || !fTasks.empty(); });
    if (fTasks.empty()) return;  // stopping with nothing left
    // Taken out of the queue while the lock is held; the task runs without it, so other threads
    // can queue more during a slow write.
    std::function<void()> task = std::move(fTasks.front());
    fTasks.pop_front();
    hold.unlock();
    task();
    hold.lock();
  }
}

// Runs task on the writer's thread and waits for its result, so callers see a plain synchronous
// call while their changes happen in one order. Answers 1003 without running it when the store is
// not open or is closing.
int QVNDSettingsStore::onWriter(const std::function<int()>& task) {
  if (!fDb) return 1003;
  // A task that calls another writing method is already on the writer; queueing and waiting there
  // would block the thread on itself.
  if (std::this_thread::get_id() == fWriter.get_id()) return task();
  std::packaged_task<int()> packaged(task);
  std::future<int> result = packaged.get_future();
  {
    std::lock_guard<std::mutex> hold(fLock);
    if (fStopping) return 1003;
    // The queue holds only a reference to a local of this call.
    fTasks.emplace_back([&packaged] { packaged(); });
  }
  fWake.notify_one();
  // Blocks until the task has given its result, which is why the writing methods can hand over
  // lambdas that capture their arguments and locals by reference.
  return result.get();
}

// Two answers: the result says whether there was anything to look at (1016 when nothing is at
// path), and sane whether it is a usable store. A file that is damaged, a link or a folder gives 0
// with sane false.
int QVNDSettingsStore::verifyFile(const QString& path, bool& sane) {
  sane = false;
  const QFileInfo info(path);
  // exists() follows links, so a broken link looks absent; isSymLink() catches it and it is
  // reported as present but not sane.
  if (!info.exists() && !info.isSymLink()) return 1016;
  if (info.isSymLink() || !info.isFile()) return 0;
  QVSqlitePrepareProcess();
  sqlite3* db = nullptr;
  const QByteArray name = QFile::encodeName(path);
  // Read-only and without the creating flag: the check neither upgrades the schema nor makes a
  // file.
  if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
    if (db) sqlite3_close(db);
    return 0;
  }
  // One integer or text answer of a statement; false when it gives none.
  const auto ask = [db](const char* sql, QByteArray* text, int* number) {
    sqlite3_stmt* stmt = nullptr;
    bool got = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW;
    if (got && text) *text = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    if (got && number) *number = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return got;
  };
  QByteArray check;
  int version = 0, tables = 0;
  // The questions stop at the first that fails. A version above kSchemaVersion is refused, as
  // open() would refuse it, while an older one passes because opening upgrades it.
  sane = ask("PRAGMA quick_check", &check, nullptr) && check == "ok" && ask("PRAGMA user_version", nullptr, &version) &&
         version <= kSchemaVersion &&
         ask("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'photo_settings'", nullptr, &tables) &&
         tables == 1;
  sqlite3_close(db);
  return 0;
}

int QVNDSettingsStore::snapshot(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  // Made empty and private first: SQLite then writes into a file nobody else may read.
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  // O_EXCL never overwrites: an existing name gives 1026 and stays untouched, and any other
  // failure gives 1003.
  if (fd < 0) return errno == EEXIST ? 1026 : 1003;
  ::close(fd);
  // Copied on the writer's thread, so none of the store's queued writes can fall in the middle of
  // the copy.
  const int rc = onWriter([&] {
    sqlite3* copy = nullptr;
    QVSqlitePrepareProcess();
    int result = sqlite3_open_v2(name.constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (result == SQLITE_OK) {
      sqlite3_backup* backup = sqlite3_backup_init(copy, "main", fDb, "main");
      // -1 copies all the pages in one step, which ends with SQLITE_DONE; that is turned into
      // SQLITE_OK so that one test covers the open and the copy.
      result = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy);
      if (backup) sqlite3_backup_finish(backup);
      if (result == SQLITE_DONE) result = SQLITE_OK;
    }
    if (copy) sqlite3_close(copy);
    return result == SQLITE_OK ? 0 : 1003;
  });
  // Only a file made by this call can be here, because an existing one returned earlier. A partial
  // copy is thus never left behind.
  if (rc != 0) ::unlink(name.constData());
  return rc;
}

// Runs on the caller's thread, not the writer's; the connection is opened with
// SQLITE_OPEN_FULLMUTEX, so SQLite serialises its use. No such record is a success with found
// false, and out is then left alone.
int QVNDSettingsStore::read(const QString& guid, const QString& key, Row* out, bool* found) const {
  *found = false;
  NDSettingsStatement select(fDb,
                             "SELECT data, usage, uuid, name, plugin_ids, modified FROM photo_settings "
                             "WHERE photo_guid = ?1 AND key = ?2");
  select.bind(1, guid);
  select.bind(2, key);
  const int rc = select.step();
  if (rc == SQLITE_DONE) return 0;
  if (rc != SQLITE_ROW) return NDSettingsFail(fDb, rc);
  select.row(0, out);
  *found = true;
  return 0;
}

// A photo without records gives an empty list and 0. The keys come sorted, as the query orders
// them.
int QVNDSettingsStore::keys(const QString& guid, QStringList* out) const {
  out->clear();
  NDSettingsStatement select(fDb, "SELECT key FROM photo_settings WHERE photo_guid = ?1 ORDER BY key");
  select.bind(1, guid);
  int rc = SQLITE_ROW;
  while ((rc = select.step()) == SQLITE_ROW) out->append(select.text(0));
  return rc == SQLITE_DONE ? 0 : NDSettingsFail(fDb, rc);
}

// The index on uuid serves this search. Several records may share a uuid and usage; the one with
// the lowest rowid is taken.
int QVNDSettingsStore::findByUuid(const QString& uuid, int usage, Row* out, QString* guid, bool* found) const {
  *found = false;
  NDSettingsStatement select(fDb,
                             "SELECT photo_guid, data, usage, uuid, name, plugin_ids, modified, key FROM photo_settings "
                             "WHERE uuid = ?1 AND usage = ?2 ORDER BY rowid LIMIT 1");
  select.bind(1, uuid);
  select.bind(2, int64_t(usage));
  const int rc = select.step();
  if (rc == SQLITE_DONE) return 0;
  if (rc != SQLITE_ROW) return NDSettingsFail(fDb, rc);
  if (guid) *guid = select.text(0);
  // Column 0 is the photo, so the record's six columns start at 1 and the key follows them at 7.
  // The query's column order has to match.
  select.row(1, out);
  out->key = select.text(7);
  *found = true;
  return 0;
}

// Fills two lists in step: guids[i] is the photo of out[i]. Records of the same name follow in
// rowid order. After a failure the rows read so far stay in the lists.
int QVNDSettingsStore::findAll(int usage, QList<Row>* out, QStringList* guids) const {
  out->clear();
  guids->clear();
  NDSettingsStatement select(fDb,
                             "SELECT photo_guid, data, usage, uuid, name, plugin_ids, modified, key FROM photo_settings "
                             "WHERE usage = ?1 ORDER BY name, rowid");
  select.bind(1, int64_t(usage));
  int rc = SQLITE_ROW;
  while ((rc = select.step()) == SQLITE_ROW) {
    Row row;
    select.row(1, &row);
    row.key = select.text(7);
    guids->append(select.text(0));
    out->append(row);
  }
  return rc == SQLITE_DONE ? 0 : NDSettingsFail(fDb, rc);
}

// One statement, which SQLite commits by itself, so no transaction is opened around it.
int QVNDSettingsStore::write(const QString& guid, const QString& key, const Row& row) {
  return onWriter([&] {
    const int rc = NDSettingsInsertRow(fDb, guid, key, row);
    return rc == SQLITE_DONE ? 0 : NDSettingsFail(fDb, rc);
  });
}

// Deleting a record that does not exist succeeds, with removed false.
int QVNDSettingsStore::remove(const QString& guid, const QString& key, bool* removed) {
  *removed = false;
  return onWriter([&] {
    NDSettingsStatement erase(fDb, "DELETE FROM photo_settings WHERE photo_guid = ?1 AND key = ?2");
    erase.bind(1, guid);
    erase.bind(2, key);
    const int rc = erase.step();
    if (rc != SQLITE_DONE) return NDSettingsFail(fDb, rc);
    *removed = sqlite3_changes(fDb) > 0;
    return 0;
  });
}

// Deletes all records with this uuid and usage, whatever their photo or key.
int QVNDSettingsStore::removeByUuid(const QString& uuid, int usage, int* removed) {
  *removed = 0;
  return onWriter([&] {
    return NDSettingsTransaction(fDb, [&] {
      NDSettingsStatement erase(fDb, "DELETE FROM photo_settings WHERE uuid = ?1 AND usage = ?2");
      erase.bind(1, uuid);
      erase.bind(2, int64_t(usage));
      int rc = erase.step();
      if (rc != SQLITE_DONE) return rc;
      *removed = sqlite3_changes(fDb);
      // Memberships belong to presets of kUsageStyle; for another usage the transaction is
      // complete here.
      if (usage != kUsageStyle) return rc;
      NDSettingsStatement leave(fDb, "DELETE FROM preset_member WHERE preset_uuid = ?1");
      leave.bind(1, uuid);
      return leave.step();
    });
  });
}

// A single DELETE, so it takes effect for all the records or, after a failure, for none.
int QVNDSettingsStore::clear() {
  return onWriter([&] {
    const int rc = sqlite3_exec(fDb, "DELETE FROM photo_settings;", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? 0 : NDSettingsFail(fDb, rc);
  });
}

// Stores a preset under one category and makes that its only membership. It is one transaction, so
// a failure half way brings back both the old record and the old memberships.
int QVNDSettingsStore::writePreset(const QString& guid, const QString& category, const Row& row) {
  return onWriter([&] {
    return NDSettingsTransaction(fDb, [&] {
      // The table's key is photo and key, not uuid: a preset that moves to another category would
      // otherwise keep its old record beside the new one.
      NDSettingsStatement erase(fDb, "DELETE FROM photo_settings WHERE uuid = ?1 AND usage = ?2");
      erase.bind(1, row.uuid);
      erase.bind(2, int64_t(row.usage));
      int rc = erase.step();
      if (rc != SQLITE_DONE) return rc;
      if ((rc = NDSettingsInsertRow(fDb, guid, category, row)) != SQLITE_DONE) return rc;
      NDSettingsStatement leave(fDb, "DELETE FROM preset_member WHERE preset_uuid = ?1");
      leave.bind(1, row.uuid);
      if ((rc = leave.step()) != SQLITE_DONE) return rc;
      // Joins at the end of the category: a highest position of 7 gives 8. In an empty category
      // max is NULL, coalesce makes it 0 and the first member gets 1. The old membership is
      // deleted before this, so a preset saved again in its category also moves to the end.
      NDSettingsStatement join(fDb,
                               "INSERT INTO preset_member(preset_uuid, category_uuid, position) SELECT ?1, ?2, "
                               "coalesce(max(position), 0) + 1 FROM preset_member WHERE category_uuid = ?2");
      join.bind(1, row.uuid);
      join.bind(2, category);
      return join.step();
    });
  });
}

// Replaces the category's row by its uuid and leaves its memberships alone.
int QVNDSettingsStore::writeCategory(const QVNDPresetCategory& category) {
  return onWriter([&] {
    NDSettingsStatement insert(fDb,
                               "INSERT OR REPLACE INTO preset_category(uuid, parent_uuid, name, type, usage, "
                               "plugin_ids, visible, hidden, default_style_uuid, position) "
                               "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    insert.bind(1, category.uuid());
    insert.bind(2, category.parentUuid());
    insert.bind(3, category.name());
    insert.bind(4, int64_t(category.type()));
    insert.bind(5, int64_t(category.usage()));
    // Joined by line feeds, the form readCategories splits again, so an id must not contain one.
    insert.bind(6, category.pluginIDs().join(QLatin1Char('\n')));
    insert.bind(7, int64_t(category.visibleToUser() ? 1 : 0));
    insert.bind(8, int64_t(category.hidden() ? 1 : 0));
    insert.bind(9, category.defaultStyleUuid());
    insert.bind(10, int64_t(category.position()));
    const int rc = insert.step();
    return rc == SQLITE_DONE ? 0 : NDSettingsFail(fDb, rc);
  });
}

// Builds a new object for each row, ordered by position and then by rowid. A category written
// again may get a new, higher rowid, and then comes after others of the same position.
int QVNDSettingsStore::readCategories(QList<QVRef<QVNDPresetCategory>>* out) const {
  out->clear();
  NDSettingsStatement select(fDb,
                             "SELECT uuid, parent_uuid, name, type, usage, plugin_ids, visible, hidden, "
                             "default_style_uuid, position FROM preset_category ORDER BY position, rowid");
  int rc = SQLITE_ROW;
  while ((rc = select.step()) == SQLITE_ROW) {
    QVRef<QVNDPresetCategory> category(new QVNDPresetCategory());
    category->setUuid(select.text(0));
    category->setParentUuid(select.text(1));
    category->setName(select.text(2));
    category->setType(sqlite3_column_int(select.stmt, 3));
    category->setUsage(sqlite3_column_int(select.stmt, 4));
    const QString ids = select.text(5);
    category->setPluginIDs(ids.isEmpty() ? QStringList() : ids.split(QLatin1Char('\n')));
    category->setVisibleToUser(sqlite3_column_int(select.stmt, 6) != 0);
    category->setHidden(sqlite3_column_int(select.stmt, 7) != 0);
    category->setDefaultStyleUuid(select.text(8));
    category->setPosition(sqlite3_column_int(select.stmt, 9));
    out->append(category);
  }
  return rc == SQLITE_DONE ? 0 : NDSettingsFail(fDb, rc);
}

// Answers the preset uuids in the order writePreset gave them; an unknown category gives an empty
// list and 0.
int QVNDSettingsStore::members(const QString& category, QStringList* out) const {
  out->clear();
  NDSettingsStatement select(fDb,
                             "SELECT preset_uuid FROM preset_member WHERE category_uuid = ?1 ORDER BY position, rowid");
  select.bind(1, category);
  int rc = SQLITE_ROW;
  while ((rc = select.step()) == SQLITE_ROW) out->append(select.text(0));
  return rc == SQLITE_DONE ? 0 : NDSettingsFail(fDb, rc);
}

// Removes the categories with their presets and memberships in one transaction, so an error at any
// uuid undoes the earlier ones too. An empty list commits nothing and succeeds.
int QVNDSettingsStore::removeCategories(const QStringList& uuids, int* presets) {
  *presets = 0;
  return onWriter([&] {
    return NDSettingsTransaction(fDb, [&] {
      for (const QString& uuid : uuids) {
        // Its presets: those it holds and any stored under its uuid.
        NDSettingsStatement erase(fDb,
                                  "DELETE FROM photo_settings WHERE usage IN (?2, ?3) AND (key = ?1 OR uuid IN "
                                  "(SELECT preset_uuid FROM preset_member WHERE category_uuid = ?1))");
        erase.bind(1, uuid);
        erase.bind(2, int64_t(kUsageStyle));
        erase.bind(3, int64_t(kUsagePreset));
        int rc = erase.step();
        if (rc != SQLITE_DONE) return rc;
        *presets += sqlite3_changes(fDb);
        // Comes after the presets are deleted, because that statement finds them through these
        // memberships.
        NDSettingsStatement leave(fDb, "DELETE FROM preset_member WHERE category_uuid = ?1");
        leave.bind(1, uuid);
        if ((rc = leave.step()) != SQLITE_DONE) return rc;
        NDSettingsStatement drop(fDb, "DELETE FROM preset_category WHERE uuid = ?1");
        drop.bind(1, uuid);
        if ((rc = drop.step()) != SQLITE_DONE) return rc;
      }
      // The type has to be given: the lambda's other returns are int, and all of them must agree.
      // It also makes an empty list count as success for the transaction.
      return int(SQLITE_DONE);
    });
  });
}
