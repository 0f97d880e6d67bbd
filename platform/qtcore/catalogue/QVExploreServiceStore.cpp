// The catalogue service's life: the schema a new catalogue file gets (the start itself lies in
// QVExploreServiceStart.cpp), upgrades, pause and resume, the loader thread, and the ordered stop.
#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>
#include <QUuid>

#include <mutex>

#include "QVCatalogBulkIndexes.h"
#include "QVCatalogConnection.h"
#include "QVCatalogFileCheck.h"
#include "QVCatalogSchema.h"
#include "QVCatalogStatement.h"
#include "QVCatalogTables.h"
#include "QVExploreService.h"
#include "QVExploreServiceState.h"
#include "QVLog.h"
#include "QVSqliteProcess.h"
#include "QVStandInJournal.h"
#include "QVStandInResults.h"

namespace {

// The loader: background cataloguing until the stop.
class ExploreLoaderThread : public QThread {
 protected:
  // Ends when ExploreLoaderLoop() returns, which it is asked to do through loaderStop and
  // loaderWake; the waits in shutdown() and in the state's destructor rely on that.
  void run() override { ExploreLoaderLoop(); }
};

// Runs the steps from version `from` up to the program's, each in one transaction that also
// sets schema_version. SQLite's result.
int ExploreRunSteps(sqlite3* db, int from) {
  // A failure undoes the one step it met. Steps committed before it stay, and schema_version names
  // the last of them.
  for (const QVCatalogSchema::Step& step : QVCatalogSchema::steps()) {
    if (step.from < from) continue;
    int rc = QVCatalogConnection::exec(db, "BEGIN IMMEDIATE;");
    if (rc == SQLITE_OK) rc = QVCatalogConnection::exec(db, step.sql);
    // A step's from is the version it starts at, so the step with from 3 stores "4". Sharing the
    // step's transaction keeps the number and the tables from disagreeing.
    if (rc == SQLITE_OK) rc = QVCatalogTables::writeMeta(db, "schema_version", QString::number(step.from + 1));
    // Written by the last step alone, so a run cut short leaves no such mark. The value is the
    // version this run began at, not the one before the last step.
    if (rc == SQLITE_OK && step.from + 1 == QVCatalogSchema::kVersion)
      rc = QVCatalogTables::writeMeta(db, "upgraded_from", QString::number(from));
    if (rc == SQLITE_OK) rc = QVCatalogConnection::exec(db, "COMMIT;");
    if (rc != SQLITE_OK) {
      // The message is read before the ROLLBACK, which would replace the connection's last error.
      QVLogUTF8("The catalogue's step from version %d failed (%d: %s)\n", step.from, rc, sqlite3_errmsg(db));
      // Also reached when BEGIN itself failed; there is then no transaction to undo, and the
      // result is ignored on purpose of returning rc, the first error.
      QVCatalogConnection::exec(db, "ROLLBACK;");
      return rc;
    }
  }
  return SQLITE_OK;
}

// The listed items of a type: the catalogue's kept count, or a count of the rows in a catalogue
// not yet upgraded to the counts (info before the upgrade) or while a bulk load defers them.
// SQLite's result.
int ExploreListedCount(sqlite3* db, int32_t type, int64_t* out) {
  *out = 0;
  // While the bulk load's indexes are pending the kept counts are passed over and the rows
  // themselves are counted.
  if (!QVCatalogBulkIndexes::pending(db)) {
    QVCatalogStatement kept(db, "SELECT coalesce(sum(listed), 0) FROM item_count WHERE type = ?1");
    // Preparing fails where the item_count table does not exist yet, and control falls through to
    // the row count. Once prepared, an error while stepping is returned and not papered over by
    // the slower count.
    if (kept.prepared() == SQLITE_OK) {
      kept.bind(1, type);
      const int step = kept.step();
      // An aggregate without GROUP BY yields one row even when no item_count row matches; coalesce
      // turns its NULL sum into 0.
      if (step == SQLITE_ROW) *out = kept.int64(0);
      return step == SQLITE_ROW ? SQLITE_OK : step;
    }
  }
  // The mask 5 covers bits 1 and 4, and a row counts when both are clear: flags 8 is counted,
  // flags 9 (8 + 1) and 12 (8 + 4) are not.
  QVCatalogStatement rows(db, "SELECT count(*) FROM item WHERE type = ?1 AND (flags & 5) = 0");
  rows.bind(1, type);
  const int step = rows.step();
  if (step == SQLITE_ROW) *out = rows.int64(0);
  return step == SQLITE_ROW ? SQLITE_OK : step;
}

}  // namespace

// shutdown() raises sAboutToShutdown as its first act and clears sRunning near its end, so during
// the stop both can be true.
std::atomic<bool> QVExploreService::sRunning{false};
std::atomic<bool> QVExploreService::sAboutToShutdown{false};

QVExploreServiceState::~QVExploreServiceState() {
  {
    // The flag changes under loaderLock, so a loader that has just tested it and is about to wait
    // cannot miss the wake that follows.
    std::lock_guard<std::mutex> queue(loaderLock);
    loaderStop = true;
  }
  loaderWake.notify_all();
  // After an ordered shutdown() the pointer is already null and nothing is waited for.
  if (loader) loader->wait(QDeadlineTimer(2000));
}

QVExploreServiceState& TheExploreState() {
  // Built on the first call, which the language makes thread-safe, and destroyed at normal process
  // exit, when the destructor above deals with a loader still running.
  static QVExploreServiceState state;
  return state;
}

// The results mix the service's own codes (1003 and up) with errno values such as EBUSY, so a
// caller must expect both ranges. Unlisted codes become 1003.
int ExploreCode(int rc) {
  switch (rc) {
    // A bare sqlite3_step result may be passed in: a row or a finished statement counts as
    // success.
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
      return 0;
    case SQLITE_NOTFOUND:
      return 1016;
    case SQLITE_INTERRUPT:
      return 1007;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return 1006;
    case SQLITE_FULL:
      return ENOSPC;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return EBUSY;  // another process held the file longer than the wait allows
    case SQLITE_IOERR:
      return EIO;
    case SQLITE_TOOBIG:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
      return 1005;
    default:
      return 1003;
  }
}

int ExploreMakeSchema(QVCatalogStore& store, const QString& guid) {
  // The job opens and ends its own transactions, here and in ExploreRunSteps. SQLite refuses a
  // BEGIN inside a transaction, so it must be run with none open.
  return store.writer().runAlone([&guid](sqlite3* db) {
    int rc = QVCatalogConnection::exec(db, "BEGIN IMMEDIATE;");
    if (rc != SQLITE_OK) return rc;
    {
      // The first version's script holds two statements: run them one by one with the GUID bound.
      const char* sql = QVCatalogSchema::createVersion1();
      // Each pass compiles one statement, and rest points just behind it. The loop ends at the
      // script's terminating zero or at the first error.
      while (rc == SQLITE_OK && sql && *sql) {
        sqlite3_stmt* statement = nullptr;
        const char* rest = nullptr;
        rc = sqlite3_prepare_v2(db, sql, -1, &statement, &rest);
        // Trailing blanks or a comment compile to a null statement with SQLITE_OK; that pass does
        // nothing, and the finalize below accepts null.
        if (rc == SQLITE_OK && statement) {
          if (sqlite3_bind_parameter_count(statement) > 0) {
            const QByteArray text = guid.toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes. It has to, since text is destroyed at
            // the end of this block, before the statement is stepped.
            sqlite3_bind_text(statement, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
          }
          rc = sqlite3_step(statement);
          rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        }
        // Finalized on failure too, so that no statement is left active when the transaction is
        // committed or rolled back.
        sqlite3_finalize(statement);
        sql = rest;
      }
    }
    if (rc == SQLITE_OK) rc = QVCatalogConnection::exec(db, "COMMIT;");
    if (rc != SQLITE_OK) {
      QVCatalogConnection::exec(db, "ROLLBACK;");
      return rc;
    }
    // Version 1 is committed by now; a step failing here leaves a file with an earlier
    // schema_version, and the error goes to the caller.
    rc = ExploreRunSteps(db, 1);
    // The steps have just recorded "1" as the version upgraded from. A new catalogue was never
    // upgraded, so the value is set back to 0.
    if (rc == SQLITE_OK) rc = QVCatalogConnection::exec(db, "UPDATE meta SET value = '0' WHERE key = 'upgraded_from';");
    return rc;
  });
}

// The marker a run that met damage leaves beside the catalogue.
QString ExploreDamageMarker(const QString& database) {
  return QFile::decodeName(
      QByteArray::fromStdString(QVCatalogFileCheck::damageMarker(QFile::encodeName(database).toStdString())));
}

void ExploreMarkDamaged(const QString& database) {
  QFile marker(ExploreDamageMarker(database));
  // The marker's presence is what limits the log line to one: later findings of damage in the same
  // file return here.
  if (marker.exists()) return;
  QVLogUTF8("The catalogue is damaged; it is recovered at the next start\n");
  // When the marker cannot be created the stamp below is still removed, so the file does not keep
  // its sign of a sound close.
  if (marker.open(QIODevice::WriteOnly)) marker.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  // The stamp of its last close no longer names a sound file.
  QVCatalogFileCheck::removeStamp(QFile::encodeName(database).toStdString());
}

int ExploreOpenStore(const QString& name, bool memory, bool create, std::shared_ptr<QVCatalogStore>* outStore) {
  std::unique_ptr<QVCatalogStore> store;
  // Damage met while running: the call fails with its code, and the next start recovers.
  auto corrupt = [name, memory] {
    if (!memory) ExploreMarkDamaged(name);
  };
  const int rc = QVCatalogStore::open(name, memory, create, ExploreAnnounce, corrupt, &store);
  // On failure outStore is left untouched, so the caller's pointer keeps what it held.
  if (rc != SQLITE_OK) return rc;
  *outStore = std::move(store);
  return SQLITE_OK;
}

int QVExploreService::upgrade(IQVPreferences*, IQVExploreToolsForUpgrade*, const QString& productKey,
                              QList<QVExploreKey>* changedKeys, const std::function<bool(int, int)>& progress) {
  // The list is emptied and nothing is added to it here.
  if (changedKeys) changedKeys->clear();
  QVExploreServiceState& state = TheExploreState();
  std::shared_ptr<QVCatalogStore> store;
  int from = 0;
  QString path;
  {
    // The lock is held just long enough to copy what is needed. The shared pointer keeps the store
    // alive during the conversion, and other callers can read the state meanwhile.
    std::shared_lock<std::shared_mutex> read(state.lock);
    if (!state.fileOpen) return 1063;
    store = state.store;
    from = state.schema;
    path = state.databasePath;
  }
  if (from >= QVCatalogSchema::kVersion) return 0;
  // Told before and after, not between steps: a file three versions behind gives (0, 3), then (3,
  // 3). The returned bool is not looked at, so it cannot stop the upgrade.
  if (progress) progress(0, QVCatalogSchema::kVersion - from);
  const int rc = store->writer().runAlone([&](sqlite3* db) {
    // Makes each commit of the conversion wait for the disk. SQLite does not change this setting
    // inside a transaction, so it is set before the first BEGIN.
    QVCatalogConnection::exec(db, "PRAGMA synchronous=FULL;");
    // A copy of the catalogue as it was, first.
    const QString aside = path + QStringLiteral(".pre-v%1").arg(QVCatalogSchema::kVersion);
    sqlite3* copy = nullptr;
    QVSqlitePrepareProcess();
    // SQLITE_OPEN_NOFOLLOW refuses a symbolic link at that name. A copy already there is opened
    // and overwritten by the backup.
    int result = sqlite3_open_v2(QFile::encodeName(aside).constData(), &copy,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (result == SQLITE_OK) {
      QFile::setPermissions(aside, QFile::ReadOwner | QFile::WriteOwner);
      sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db, "main");
      // -1 copies all remaining pages in one call, so success shows as SQLITE_DONE, which is
      // turned into SQLITE_OK below.
      result = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy);
      if (backup) sqlite3_backup_finish(backup);
      result = result == SQLITE_DONE ? SQLITE_OK : result;
    }
    // Called after a failed open as well, since SQLite may hand out a handle even then; a null one
    // is harmless.
    sqlite3_close(copy);
    // No step runs unless the copy is complete, so a full disk, for instance, ends the upgrade
    // before the catalogue is altered.
    if (result == SQLITE_OK) result = ExploreRunSteps(db, from);
    if (result == SQLITE_OK && !productKey.isEmpty()) result = QVCatalogTables::writeMeta(db, "created_by", productKey);
    // Stays 0 until shutdown() writes 1 as the writer's last job.
    if (result == SQLITE_OK) result = QVCatalogTables::writeMeta(db, "last_clean_close", QStringLiteral("0"));
    // Reached whether the steps worked or not, because this connection goes on serving the writer.
    QVCatalogConnection::exec(db, "PRAGMA synchronous=NORMAL;");
    return result;
  });
  if (rc != SQLITE_OK) {
    // The catalogue stays as it was (each step rolled back); the application says it could
    // not be converted.
    QVLogUTF8("The catalogue upgrade from version %d failed (%d)\n", from, rc);
    return 1069;
  }
  {
    // The version is published after the steps are committed; after a failure schemaVersion() goes
    // on giving the old one.
    std::unique_lock<std::shared_mutex> write(state.lock);
    state.schema = QVCatalogSchema::kVersion;
  }
  if (progress) progress(QVCatalogSchema::kVersion - from, QVCatalogSchema::kVersion - from);
  return 0;
}

bool QVExploreService::newDatabase() const {
  std::shared_lock<std::shared_mutex> hold(TheExploreState().lock);
  return TheExploreState().newDatabase;
}

bool QVExploreService::wasDatabaseRestored() const {
  std::shared_lock<std::shared_mutex> hold(TheExploreState().lock);
  return TheExploreState().restored;
}

QString QVExploreService::getDatabaseGuid() const {
  std::shared_lock<std::shared_mutex> hold(TheExploreState().lock);
  // The copy is made under the lock, since shutdown() clears this string; after that callers get
  // an empty text.
  return TheExploreState().guid;
}

QString QVExploreService::databasePath() const {
  std::shared_lock<std::shared_mutex> hold(TheExploreState().lock);
  return TheExploreState().databasePath;
}

int QVExploreService::schemaVersion() const {
  std::shared_lock<std::shared_mutex> hold(TheExploreState().lock);
  return TheExploreState().schema;
}

void QVExploreService::setNeedsUpgradeForTesting(bool needsUpgrade) {
  std::unique_lock<std::shared_mutex> hold(TheExploreState().lock);
  TheExploreState().needsUpgradeForTesting = needsUpgrade;
}

int QVExploreService::pause() {
  // ExploreStore() may open the file on first use, so this also works before the start; 1063 means
  // there is no store to pause.
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  return ExploreCode(store->writer().pause());
}

void QVExploreService::resume() {
  if (std::shared_ptr<QVCatalogStore> store = ExploreStore()) store->writer().resume();
}

namespace {

// The catalogue's own checks of the opened file at db: its meta table, every table of its schema,
// and rows that lost what they stand on. One line for each finding.
QStringList ExploreOwnChecks(sqlite3* db) {
  QStringList findings;
  int schema = 0;
  {
    QVCatalogStatement s(db, "SELECT value FROM meta WHERE key = 'schema_version'");
    // A missing meta table, a missing row and a value that is not a number all leave schema at 0,
    // which the test below reports.
    if (s.step() == SQLITE_ROW) schema = s.text(0).toInt();
  }
  if (schema <= 0) findings << QStringLiteral("the meta table holds no schema version");
  for (const char* table : {"volume", "item", "photo", "dict", "keyword", "photo_keyword", "album_member",
                            "custom_order", "smart_album", "publish"}) {
    QVCatalogStatement s(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?1");
    s.bind(1, QString::fromLatin1(table));
    // An error while asking is reported in the same way as a missing table.
    if (s.step() != SQLITE_ROW || s.int64(0) != 1) findings << QStringLiteral("no table %1").arg(QLatin1String(table));
  }
  // Each query counts offending rows, so 0 is the sound answer. The last counts groups, not rows:
  // two items with one name in a folder and three with another give 2.
  const struct {
    const char* sql;
    const char* what;
  } counts[] = {
      {"SELECT count(*) FROM photo WHERE item_id NOT IN (SELECT id FROM item)", "photo rows without their item"},
      {"SELECT count(*) FROM item WHERE type <> 1 AND parent_id IS NOT NULL AND parent_id NOT IN (SELECT id FROM "
       "item)",
       "items without their folder"},
      {"SELECT count(*) FROM item WHERE type = 1 AND volume_id IS NOT NULL AND volume_id NOT IN (SELECT id FROM volume)",
       "folders without their volume"},
      {"SELECT count(*) FROM (SELECT 1 FROM item WHERE type IN (2, 4, 7) AND parent_id IS NOT NULL GROUP BY "
       "parent_id, name HAVING count(*) > 1)",
       "paths that more than one item holds"},
  };
  for (const auto& count : counts) {
    // A query that cannot run, say because its table is missing, becomes a finding of its own and
    // the remaining checks still follow.
    QVCatalogStatement s(db, count.sql);
    const int rc = s.step();
    if (rc != SQLITE_ROW)
      findings << QStringLiteral("%1: cannot be counted (%2)").arg(QLatin1String(count.what)).arg(rc);
    else if (s.int64(0) > 0)
      findings << QStringLiteral("%1 %2").arg(s.int64(0)).arg(QLatin1String(count.what));
  }
  return findings;
}

}  // namespace

int QVExploreService::verifyDatabase(const QVQtPath& path, bool& sane, int64_t* outDuplicates,
                                     QStringList* outFindings) {
  // The outputs are reset before the first return, so a caller never reads values left from an
  // earlier call. A damaged file gives 0 with sane false; a nonzero result means that it could not
  // be examined.
  sane = false;
  if (outDuplicates) *outDuplicates = 0;
  if (outFindings) outFindings->clear();
  if (path.isEmpty()) return 1005;
  if (!QVCatalogConnection::isFileOrMissing(path.path())) return 1016;  // never a FIFO's endless wait
  sqlite3* db = nullptr;
  QVSqlitePrepareProcess();
  QStringList findings;
  bool damaged = false;
  int rc = sqlite3_open_v2(QFile::encodeName(path.path()).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW,
                           nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Keeps functions and virtual tables named in the file's own schema from being used there
    // unless they are marked as innocuous.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    bool integral = false;
    {
      // Lists at most 20 problems; a sound file gives the single row "ok". SQLite reads the file
      // lazily, so one that is no database often passes the open and fails at this first step.
      QVCatalogStatement s(db, "PRAGMA integrity_check(20)");
      while ((rc = s.step()) == SQLITE_ROW) {
        const QString line = s.text(0);
        integral = line == QLatin1String("ok");
        if (!integral) findings << QStringLiteral("integrity check: ") + line;
      }
      if (rc != SQLITE_DONE) findings << QStringLiteral("integrity check: SQLite error %1").arg(rc);
    }
    // A lock or a read error says nothing about the content, so SQLITE_BUSY or SQLITE_IOERR leaves
    // damaged false and no marker is written for it.
    damaged = !integral && (rc == SQLITE_DONE || rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB);
    // Damage found is an answer and not a failure of the call, so it is turned into SQLITE_OK;
    // other errors are kept for the return code.
    rc = (rc == SQLITE_DONE || rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB) ? SQLITE_OK : rc;
    // The catalogue's own queries run only on a file whose structure passed, where their counts
    // mean something.
    if (integral) {
      const QStringList own = ExploreOwnChecks(db);
      findings << own;
      QVCatalogStatement same(db,
                              "SELECT count(*) FROM (SELECT 1 FROM item WHERE type IN (2, 4, 7) AND parent_id IS NOT "
                              "NULL GROUP BY parent_id, name HAVING count(*) > 1)");
      // The same count as in the own checks, handed over as a number because the findings carry it
      // as text.
      if (same.step() == SQLITE_ROW && outDuplicates) *outDuplicates = same.int64(0);
      sane = own.isEmpty();
    }
  } else if (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB) {
    findings << QStringLiteral("not a database (%1)").arg(rc);
    damaged = true;
    rc = SQLITE_OK;
  }
  // Must come before the close: sqlite3_close refuses with SQLITE_BUSY while the connection still
  // has unfinalized statements.
  QVCatalogStatement::forget(db);
  sqlite3_close(db);
  // Damage found in the catalogue this service has open is marked, so that the next start
  // recovers it (and this session's close does not stamp it as sound).
  if (damaged) {
    QString current;
    {
      std::shared_lock<std::shared_mutex> read(TheExploreState().lock);
      current = TheExploreState().databasePath;
    }
    // QFileInfo compares the files and not the spelling, so another path to the open catalogue
    // matches too. With no catalogue started the path is empty and nothing is marked.
    if (!current.isEmpty() && QFileInfo(current) == QFileInfo(path.path())) ExploreMarkDamaged(current);
  }
  if (outFindings) *outFindings = findings;
  // SQLITE_CANTOPEN is singled out because ExploreCode would turn it into the general 1003.
  return rc == SQLITE_CANTOPEN ? 1016 : ExploreCode(rc);
}

int QVExploreService::runLoaderThread() {
  QVExploreServiceState& state = TheExploreState();
  std::unique_lock<std::shared_mutex> hold(state.lock);
  // A second call changes nothing: no second thread, and no further scan of the roots is queued.
  if (state.loader) return 0;
  {
    // Its first job: the catalogued roots scanned again for what changed while nobody looked.
    std::lock_guard<std::mutex> queue(state.loaderLock);
    // An earlier shutdown() leaves this flag true. It is cleared before the thread starts, else
    // the new loader would be told to stop at once.
    state.loaderStop = false;
    QVExploreLoaderJob roots;
    roots.roots = true;
    state.loaderJobs.push_back(roots);
  }
  state.loader = new ExploreLoaderThread();
  state.loader->start();
  return 0;
}

bool QVExploreService::loaderThreadRunning() const {
  std::shared_lock<std::shared_mutex> hold(TheExploreState().lock);
  // Tells whether a loader was started and not yet taken by shutdown(); the thread itself is not
  // asked.
  return TheExploreState().loader != nullptr;
}

void QVExploreService::shutdownDataSources() {
  std::unique_lock<std::shared_mutex> hold(TheExploreState().lock);
  // Just the step's name is noted here; the watchers are ended in shutdown().
  TheExploreState().steps << QStringLiteral("dataSources");
}

void QVExploreService::shutdownCataloger() {
  std::unique_lock<std::shared_mutex> hold(TheExploreState().lock);
  // Likewise a note of the order; the loader is stopped and waited for in shutdown().
  TheExploreState().steps << QStringLiteral("cataloger");
}

void QVExploreService::flushMessagesAndShutdownBus() {
  QVExploreServiceBus* bus = nullptr;
  {
    std::unique_lock<std::shared_mutex> hold(TheExploreState().lock);
    TheExploreState().steps << QStringLiteral("bus");
    bus = TheExploreState().bus;
    // Taken out of the state under the lock, so a second call finds null and cannot release the
    // reference twice. The flush runs unlocked, which lets a listener call back into the service.
    TheExploreState().bus = nullptr;
  }
  if (bus) {
    // Flushed first, so that messages already queued are dealt with before the bus stops.
    bus->flush();
    bus->shutdown();
    bus->Release();
  }
  ExploreDropListeners();
}

QStringList QVExploreService::shutdownStepsForTesting() const {
  std::shared_lock<std::shared_mutex> hold(TheExploreState().lock);
  return TheExploreState().steps;
}

int QVExploreService::makeAnalytics(QVExploreAnalytics& record) {
  // Reset first, so every early return leaves an empty record and not the caller's old numbers.
  record = QVExploreAnalytics();
  if (const int forced = QVStandInResults::forced("QVExploreService::makeAnalytics")) return forced;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  const int rc = store->read([&record](sqlite3* db) {
    int64_t roots = 0, folders = 0, photos = 0;
    // Roots are the folders with bit 8 set: a folder with flags 8 counts here and in the next
    // query, one with flags 0 only in the next.
    int result = QVCatalogTables::count(
        db, "SELECT count(*) FROM item WHERE type = 1 AND (flags & 8) <> 0 AND (flags & 5) = 0", &roots);
    if (result == SQLITE_OK)
      result = QVCatalogTables::count(db, "SELECT count(*) FROM item WHERE type = 1 AND (flags & 5) = 0", &folders);
    int64_t versions = 0;
    if (result == SQLITE_OK) result = ExploreListedCount(db, kExploreItemPhoto, &photos);
    if (result == SQLITE_OK) result = ExploreListedCount(db, kExploreItemVersion, &versions);
    // Versions count as photos in the record: 10 photos and 2 versions give 12.
    photos += versions;
    // Filled even when a count failed, with whatever was counted until then, so the result code
    // has to be checked before the record is used.
    record.rootCatalogedFolders = int32_t(roots);
    record.catalogedFolders = int32_t(folders);
    record.catalogedPhotos = int32_t(photos);
    return result;
  });
  return ExploreCode(rc);
}

int QVExploreService::listedItemCount(int32_t type, int64_t* outCount) {
  if (!outCount) return 1005;
  *outCount = 0;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  return ExploreCode(store->read([&](sqlite3* db) { return ExploreListedCount(db, type, outCount); }));
}

int QVExploreService::shutdown() {
  sAboutToShutdown = true;
  QVExploreServiceState& state = TheExploreState();
  QThread* loader = nullptr;
  std::shared_ptr<QVCatalogStore> store;
  bool wasOpen = false;
  QString path;
  {
    // Everything is taken out in one hold, so other callers see the service either started or
    // stopped. The lock is let go before the loader is waited for, as its running job may need it.
    std::unique_lock<std::shared_mutex> hold(state.lock);
    loader = state.loader;
    state.loader = nullptr;
    wasOpen = state.fileOpen;
    path = state.databasePath;
    // A store opened before the start is not taken and stays in the state.
    if (wasOpen) store = std::move(state.store);
    state.fileOpen = false;
    state.guid.clear();
    state.databasePath.clear();
  }
  if (loader) {
    {
      std::lock_guard<std::mutex> queue(state.loaderLock);
      state.loaderStop = true;
      // Waiting jobs are dropped; the one being run is still waited for below, here without a time
      // limit.
      state.loaderJobs.clear();
    }
    state.loaderWake.notify_all();
    loader->wait();
    delete loader;
    std::lock_guard<std::mutex> queue(state.loaderLock);
    state.loaderBusy = false;
    // Wakes those waiting for an idle loader, who would otherwise wait for a thread that no longer
    // exists.
    state.loaderIdle.notify_all();
  }
  // The watchers stop before the catalogue closes: they catalogue and ask through the service.
  std::unique_ptr<QVExploreDSWatcher> watcher;
  std::unique_ptr<QVCatalogOutsideCommits> outsideCommits;
  {
    std::unique_lock<std::shared_mutex> hold(state.lock);
    // Moved out under the lock but destroyed after it is released, since ending them may involve
    // calls that take the same lock.
    watcher = std::move(state.watcher);
    outsideCommits = std::move(state.outsideCommits);
  }
  outsideCommits.reset();
  watcher.reset();
  int rc = SQLITE_OK;
  if (store) {
    // A session that changed nothing left the mark as it found it.
    if (!store->writer().untouched())
      rc = store->writer().run([](sqlite3* db, QVCatalogWriter::Changes&) {
        // The writer's last job, before stop(): the opposite of the 0 that an upgrade leaves.
        return QVCatalogTables::writeMeta(db, "last_clean_close", QStringLiteral("1"));
      });
    store->writer().stop();
    // Drops this reference; a call still holding its own copy of the pointer keeps the store
    // object alive until it returns.
    store.reset();
  }
  // Follows the store's release, because the lock covers the time the file is open. The local path
  // is used, as the state's was cleared above.
  if (wasOpen) ExploreCloseFileLock(state, path);
  if (wasOpen) QVExploreKey::setCatalogueGuid(QUuid());
  sharedInstance()->setToolsForFilterFactory(nullptr);
  sRunning = false;
  QVStandInJournal::stopped("QVExploreService");
  // Reports that the clean-close mark could not be written; the rest of the stop has been carried
  // out all the same.
  if (rc != SQLITE_OK) return 1003;
  return QVStandInResults::forced("QVExploreService::shutdown");
}

void QVExploreService::loadConfig(QVConfig*) {}
