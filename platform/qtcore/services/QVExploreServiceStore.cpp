// The catalogue service's life: its database file in the datastore's "Core" folder, opened or
// made at start (a damaged one put aside), the loader thread, and the ordered stop.
#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QUuid>

#include <mutex>

#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPrivateFolder.h"
#include "QVStandInJournal.h"
#include "QVStandInResults.h"

namespace {

// Written into new catalogues by ExploreMakeMeta. ExploreReadMeta accepts any version above 0, so
// raising this number does not by itself turn older files away.
constexpr int kExploreSchemaVersion = 1;

// The open database and what the start found; one per process, as the service.
struct ExploreStore {
  // Guards every field below. It is separate from the service's fLock, which guards the keys and
  // records.
  std::mutex lock;
  // Non-null exactly while the catalogue is open; initialize takes it as the sign that the service
  // already runs.
  sqlite3* db = nullptr;
  QString databasePath;
  QString guid;
  bool newDatabase = false;
  bool restored = false;
  bool needsUpgradeForTesting = false;
  // Owned here from runLoaderThread until shutdown takes it out, waits for it and deletes it.
  QThread* loader = nullptr;
  QStringList steps;  // the stop steps taken, in order
};

ExploreStore& TheExploreStore() {
  static ExploreStore store;
  return store;
}

// The loader: nothing to load yet, so it only waits to be stopped.
class ExploreLoaderThread : public QThread {
 protected:
  // The event loop returns when shutdown calls quit().
  void run() override { exec(); }
};

// Runs one statement without results: SQLITE_OK or the error.
int ExploreExec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Reads the meta table; false when the file is no readable catalogue.
bool ExploreReadMeta(sqlite3* db, QString* guid, bool* restored) {
  sqlite3_stmt* statement = nullptr;
  // A failed prepare leaves no statement behind, so there is nothing to finalize on this way out.
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM meta", -1, &statement, nullptr) != SQLITE_OK) return false;
  bool haveVersion = false;
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    // SQLite gives a null pointer for an SQL NULL, and its text lasts only until the next step,
    // hence the test and the copy.
    const QString k = QString::fromUtf8(key ? key : "");
    const QString v = QString::fromUtf8(value ? value : "");
    // toInt gives 0 for text that is no number, so a version of "abc" is refused just like "0".
    if (k == QLatin1String("schema_version")) haveVersion = v.toInt() > 0;
    if (k == QLatin1String("database_guid")) *guid = v;
    if (k == QLatin1String("restored")) *restored = v.toInt() != 0;
  }
  // Must come before the connection is closed: sqlite3_close refuses while a statement is still
  // open.
  sqlite3_finalize(statement);
  // Anything but SQLITE_DONE means that reading broke off, so a file with an error halfway is
  // refused even if the needed rows had already been seen. *guid may be filled in although the
  // answer is false.
  return rc == SQLITE_DONE && haveVersion && !guid->isEmpty();
}

// Makes the meta table of a new catalogue, in one transaction (one commit to wait for, on the
// user-interface thread of the launch).
int ExploreMakeMeta(sqlite3* db, QString* guid) {
  *guid = QUuid::createUuid().toString(QUuid::WithoutBraces);
  // The values go into the text unescaped, which works because one is an integer and the other
  // holds only hexadecimal digits and hyphens.
  const QByteArray sql =
      QStringLiteral(
          "BEGIN;"
          "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT);"
          "INSERT INTO meta VALUES ('schema_version', '%1'), ('database_guid', '%2'), ('restored', '0');"
          "COMMIT;")
          .arg(kExploreSchemaVersion)
          .arg(*guid)
          .toUtf8();
  const int rc = ExploreExec(db, sql.constData());
  // sqlite3_exec stops at the first failing statement, which can leave the transaction open. The
  // rollback's own result is ignored so that the caller gets the first error.
  if (rc != SQLITE_OK) ExploreExec(db, "ROLLBACK;");
  return rc;
}

// Opens the file (made 0600 when new) in WAL mode.
int ExploreOpen(const QString& path, sqlite3** outDb) {
  *outDb = nullptr;
  // Asked before the open, since the open itself creates the file.
  const bool existed = QFile::exists(path);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  // Set before write-ahead logging starts, because SQLite gives the -wal and -shm files the
  // permissions of the database file.
  if (rc == SQLITE_OK && !existed) QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  // Opening reads nothing of the content, so a file that is no database first fails at this
  // statement.
  if (rc == SQLITE_OK) rc = ExploreExec(db, "PRAGMA journal_mode=WAL;");
  if (rc != SQLITE_OK) {
    // SQLite usually hands out a connection even when the open failed, and it has to be closed;
    // closing null does nothing.
    sqlite3_close(db);
    return rc;
  }
  *outDb = db;
  return SQLITE_OK;
}

}  // namespace

int QVExploreService::initialize(IQVPreferences*, QVExploreParams* params, bool, bool& needsUpgrade) {
  // Every early return below, also the one for a service that already runs, therefore reports that
  // no upgrade is needed.
  needsUpgrade = false;
  int rc = QVStandInJournal::started("QVExploreService", "QVExploreService::initialize");
  if (rc != 0) return rc;
  if (!params) return 1005;
  ExploreStore& store = TheExploreStore();
  // Held to the end, so two starts cannot both open the file and the getters wait until the start
  // is decided.
  std::lock_guard<std::mutex> hold(store.lock);
  if (store.db) return 0;  // already running
  const QString location = params->value(QVExploreParams::kDatastoreLocation).value<QVQtPath>().path();
  if (location.isEmpty()) return 1005;
  const QString core = location + QStringLiteral("/Core");
  rc = QVPrivateFolder::make(core);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  const QString path = core + QStringLiteral("/catalog.sqlite");
  const bool existed = QFile::exists(path);
  sqlite3* db = nullptr;
  rc = ExploreOpen(path, &db);
  QString guid;
  bool restored = false;
  // An existing file that does not open is handled like one whose meta table is unreadable. A
  // failed open of a file that did not exist goes to the else branch and ends with 1003 below.
  if (existed && (rc != SQLITE_OK || !ExploreReadMeta(db, &guid, &restored))) {
    // Damaged: the application may give up the start; otherwise the file is put aside, never
    // deleted, and a new catalogue made.
    sqlite3_close(db);
    db = nullptr;
    // Without a callback the start goes on. The callback runs with the store's lock held, so it
    // must not call the getters that take this lock, such as databasePath, or it would wait for
    // itself.
    if (params->fDamagedDatabaseCallback && !params->fDamagedDatabaseCallback()) return 1007;
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    // QFile::rename does not overwrite, so a free name is needed: if ".damaged-" plus the stamp is
    // taken, "-2" is added, then "-3" and so on.
    for (int n = 2; QFile::exists(aside); ++n) aside = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(path, aside)) {
      QV_LOG_EVENT(1003);
      return 1003;
    }
    // The side files belong to the file just moved; left here, SQLite could take them for the new
    // database's own.
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    QVLogUTF8("The damaged catalogue was put aside as %s\n", QFile::encodeName(aside).constData());
    rc = ExploreOpen(path, &db);
    store.newDatabase = true;
  } else {
    store.newDatabase = !existed;
  }
  // The identifier made here replaces whatever ExploreReadMeta took from a damaged file.
  if (rc == SQLITE_OK && store.newDatabase) rc = ExploreMakeMeta(db, &guid);
  if (rc != SQLITE_OK) {
    QVLogUTF8("The catalogue database could not be opened (%d)\n", rc);
    sqlite3_close(db);
    return 1003;
  }
  // Set only once the open and the meta table have succeeded, so a failed start can be tried
  // again.
  store.db = db;
  store.databasePath = path;
  store.guid = guid;
  store.restored = restored;
  // The list then covers one run, from this start to its stop.
  store.steps.clear();
  needsUpgrade = store.needsUpgradeForTesting;
  sRunning = true;
  sAboutToShutdown = false;
  return 0;
}

bool QVExploreService::newDatabase() const {
  // The answers about the database outlive the stop: shutdown clears the connection but not these
  // fields.
  std::lock_guard<std::mutex> hold(TheExploreStore().lock);
  return TheExploreStore().newDatabase;
}

bool QVExploreService::wasDatabaseRestored() const {
  std::lock_guard<std::mutex> hold(TheExploreStore().lock);
  return TheExploreStore().restored;
}

QString QVExploreService::getDatabaseGuid() const {
  std::lock_guard<std::mutex> hold(TheExploreStore().lock);
  return TheExploreStore().guid;
}

QString QVExploreService::databasePath() const {
  std::lock_guard<std::mutex> hold(TheExploreStore().lock);
  return TheExploreStore().databasePath;
}

void QVExploreService::setNeedsUpgradeForTesting(bool needsUpgrade) {
  std::lock_guard<std::mutex> hold(TheExploreStore().lock);
  TheExploreStore().needsUpgradeForTesting = needsUpgrade;
}

int QVExploreService::runLoaderThread() {
  ExploreStore& store = TheExploreStore();
  // The test and the creation happen under one lock, so callers at the same moment get a single
  // thread.
  std::lock_guard<std::mutex> hold(store.lock);
  if (store.loader) return 0;
  store.loader = new ExploreLoaderThread();
  store.loader->start();
  return 0;
}

bool QVExploreService::loaderThreadRunning() const {
  std::lock_guard<std::mutex> hold(TheExploreStore().lock);
  // Turns false as soon as shutdown takes the pointer, which may be shortly before the thread has
  // ended.
  return TheExploreStore().loader != nullptr;
}

void QVExploreService::shutdownDataSources() {
  std::lock_guard<std::mutex> hold(TheExploreStore().lock);
  // The three stop steps only note their names, in the order the caller runs them; shutdown adds
  // no name of its own.
  TheExploreStore().steps << QStringLiteral("dataSources");
}

void QVExploreService::shutdownCataloger() {
  std::lock_guard<std::mutex> hold(TheExploreStore().lock);
  TheExploreStore().steps << QStringLiteral("cataloger");
}

void QVExploreService::flushMessagesAndShutdownBus() {
  std::lock_guard<std::mutex> hold(TheExploreStore().lock);
  TheExploreStore().steps << QStringLiteral("bus");
}

QStringList QVExploreService::shutdownStepsForTesting() const {
  std::lock_guard<std::mutex> hold(TheExploreStore().lock);
  return TheExploreStore().steps;
}

int QVExploreService::makeAnalytics(QVExploreAnalytics& record) {
  record = QVExploreAnalytics();  // nothing is catalogued yet
  return QVStandInResults::forced("QVExploreService::makeAnalytics");
}

// The loader and the connection are taken out under the lock but ended outside it, so the getters
// do not wait for the thread. A second call finds both null and skips those two parts.
int QVExploreService::shutdown() {
  sAboutToShutdown = true;
  ExploreStore& store = TheExploreStore();
  QThread* loader = nullptr;
  sqlite3* db = nullptr;
  {
    std::lock_guard<std::mutex> hold(store.lock);
    loader = store.loader;
    store.loader = nullptr;
    db = store.db;
    store.db = nullptr;
  }
  if (loader) {
    loader->quit();
    // A QThread must have finished before it is deleted, so quit, wait and delete keep this order.
    loader->wait();
    delete loader;
  }
  // A close that fails does not cut the stop short: the remaining steps run first and 1003 is
  // returned at the end.
  const int rc = db ? sqlite3_close(db) : SQLITE_OK;
  sharedInstance()->setToolsForFilterFactory(nullptr);
  // Cleared last, so both flags are true while the stop is under way. sAboutToShutdown stays true
  // until the next successful start.
  sRunning = false;
  QVStandInJournal::stopped("QVExploreService");
  // A real close error goes before a result forced by a test.
  if (rc != SQLITE_OK) return 1003;
  return QVStandInResults::forced("QVExploreService::shutdown");
}

void QVExploreService::loadConfig(QVConfig*) {}
