// The catalogue service's life: its database file in the datastore's "Core" folder, opened or
// made at start (a damaged one put aside), upgrades, pause and resume, the loader thread, and
// the ordered stop.
#include <sqlite3.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUuid>

#include <mutex>

#include "QVCatalogBulkIndexes.h"
#include "QVCatalogConnection.h"
#include "QVCatalogSalvage.h"
#include "QVCatalogSchema.h"
#include "QVCatalogStatement.h"
#include "QVCatalogTables.h"
#include "QVCatalogText.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVExploreServiceState.h"
#include "QVLog.h"
#include "QVPrivateFolder.h"
#include "QVProduct.h"
#include "QVQtPathUtils.h"
#include "QVSqliteProcess.h"
#include "QVStandInJournal.h"
#include "QVStandInResults.h"

namespace {

// The loader: background cataloguing until the stop.
class ExploreLoaderThread : public QThread {
 protected:
  void run() override { ExploreLoaderLoop(); }
};

// What the meta table of an opened file says.
struct ExploreMeta {
  bool readable = false;
  int schema = 0;
  QString guid;
  bool restored = false;
  bool cleanClose = true;
};

ExploreMeta ExploreReadMeta(QVCatalogStore& store) {
  ExploreMeta meta;
  store.read([&meta](sqlite3* db) {
    QVCatalogStatement s(db, "SELECT key, value FROM meta");
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
      const QString key = s.text(0);
      const QString value = s.text(1);
      if (key == QLatin1String("schema_version")) meta.schema = value.toInt();
      if (key == QLatin1String("database_guid")) meta.guid = value;
      if (key == QLatin1String("restored")) meta.restored = value.toInt() != 0;
      if (key == QLatin1String("last_clean_close")) meta.cleanClose = value != QLatin1String("0");
    }
    meta.readable = rc == SQLITE_DONE && meta.schema > 0 && !QUuid::fromString(meta.guid).isNull();
    return rc;
  });
  return meta;
}

// Runs the steps from version `from` up to the program's, each in one transaction that also
// sets schema_version. SQLite's result.
int ExploreRunSteps(sqlite3* db, int from) {
  for (const QVCatalogSchema::Step& step : QVCatalogSchema::steps()) {
    if (step.from < from) continue;
    int rc = QVCatalogConnection::exec(db, "BEGIN IMMEDIATE;");
    if (rc == SQLITE_OK) rc = QVCatalogConnection::exec(db, step.sql);
    if (rc == SQLITE_OK) rc = QVCatalogTables::writeMeta(db, "schema_version", QString::number(step.from + 1));
    if (rc == SQLITE_OK && step.from + 1 == QVCatalogSchema::kVersion)
      rc = QVCatalogTables::writeMeta(db, "upgraded_from", QString::number(from));
    if (rc == SQLITE_OK) rc = QVCatalogConnection::exec(db, "COMMIT;");
    if (rc != SQLITE_OK) {
      QVLogUTF8("The catalogue's step from version %d failed (%d: %s)\n", step.from, rc, sqlite3_errmsg(db));
      QVCatalogConnection::exec(db, "ROLLBACK;");
      return rc;
    }
  }
  return SQLITE_OK;
}

}  // namespace

std::atomic<bool> QVExploreService::sRunning{false};
std::atomic<bool> QVExploreService::sAboutToShutdown{false};

QVExploreServiceState::~QVExploreServiceState() {
  {
    std::lock_guard<std::mutex> queue(loaderLock);
    loaderStop = true;
  }
  loaderWake.notify_all();
  if (loader) loader->wait(QDeadlineTimer(2000));
}

QVExploreServiceState& TheExploreState() {
  static QVExploreServiceState state;
  return state;
}

int ExploreCode(int rc) {
  switch (rc) {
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
  return store.writer().runAlone([&guid](sqlite3* db) {
    int rc = QVCatalogConnection::exec(db, "BEGIN IMMEDIATE;");
    if (rc != SQLITE_OK) return rc;
    {
      // The first version's script holds two statements: run them one by one with the GUID bound.
      const char* sql = QVCatalogSchema::createVersion1();
      while (rc == SQLITE_OK && sql && *sql) {
        sqlite3_stmt* statement = nullptr;
        const char* rest = nullptr;
        rc = sqlite3_prepare_v2(db, sql, -1, &statement, &rest);
        if (rc == SQLITE_OK && statement) {
          if (sqlite3_bind_parameter_count(statement) > 0) {
            const QByteArray text = guid.toUtf8();
            sqlite3_bind_text(statement, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
          }
          rc = sqlite3_step(statement);
          rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        }
        sqlite3_finalize(statement);
        sql = rest;
      }
    }
    if (rc == SQLITE_OK) rc = QVCatalogConnection::exec(db, "COMMIT;");
    if (rc != SQLITE_OK) {
      QVCatalogConnection::exec(db, "ROLLBACK;");
      return rc;
    }
    rc = ExploreRunSteps(db, 1);
    if (rc == SQLITE_OK) rc = QVCatalogConnection::exec(db, "UPDATE meta SET value = '0' WHERE key = 'upgraded_from';");
    return rc;
  });
}

// The marker a run that met damage leaves beside the catalogue.
QString ExploreDamageMarker(const QString& database) {
  return QFileInfo(database).path() + QStringLiteral("/catalog.damaged");
}

int ExploreOpenStore(const QString& name, bool memory, bool create, std::shared_ptr<QVCatalogStore>* outStore) {
  std::unique_ptr<QVCatalogStore> store;
  // Damage met while running: the call fails with its code, and the next start recovers.
  auto corrupt = [name, memory] {
    if (memory) return;
    QFile marker(ExploreDamageMarker(name));
    if (marker.exists()) return;
    QVLogUTF8("The catalogue is damaged; it is recovered at the next start\n");
    if (marker.open(QIODevice::WriteOnly)) marker.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  };
  const int rc = QVCatalogStore::open(name, memory, create, ExploreAnnounce, corrupt, &store);
  if (rc != SQLITE_OK) return rc;
  *outStore = std::move(store);
  return SQLITE_OK;
}

namespace {

// Where the catalogue opens on first use before the start: the location the application gave,
// else the full edition's.
QString ExploreLocationBeforeStart() {
  {
    QVExploreServiceState& state = TheExploreState();
    std::shared_lock<std::shared_mutex> read(state.lock);
    if (!state.locationBeforeStart.isEmpty()) return state.locationBeforeStart;
  }
  const QVQtPath folder = QVQtPathUtils::getUserAppDataPathForProduct(QVProductGetProductByID(1, nullptr));
  return folder.isEmpty() ? QString() : folder.path() + QStringLiteral("/ExploreService");
}

// Opens the catalogue file at location for the calls made before the start: a new file gets the
// schema; a file of another version, a damaged one or one left by a run that met damage is not
// opened (the start deals with it). SQLite's result.
int ExploreOpenBeforeStart(const QString& location, std::shared_ptr<QVCatalogStore>* outStore) {
  if (location.isEmpty()) return SQLITE_CANTOPEN;
  const QString core = location + QStringLiteral("/Core");
  if (QVPrivateFolder::make(core) != 0) return SQLITE_CANTOPEN;
  const QString path = core + QStringLiteral("/catalog.sqlite");
  if (QFile::exists(ExploreDamageMarker(path))) return SQLITE_CORRUPT;
  const bool existed = QFile::exists(path);
  std::shared_ptr<QVCatalogStore> store;
  int rc = ExploreOpenStore(path, false, true, &store);
  if (rc != SQLITE_OK) return rc;
  QString guid;
  if (existed) {
    const ExploreMeta meta = ExploreReadMeta(*store);
    if (!meta.readable || meta.schema != QVCatalogSchema::kVersion) {
      store->writer().abandon();
      return meta.readable ? SQLITE_MISMATCH : SQLITE_CORRUPT;
    }
    guid = meta.guid;
  } else {
    guid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    rc = ExploreMakeSchema(*store, guid);
    if (rc != SQLITE_OK) {
      store->writer().abandon();
      return rc;
    }
  }
  store->guid = guid;
  *outStore = std::move(store);
  return SQLITE_OK;
}

}  // namespace

std::shared_ptr<QVCatalogStore> ExploreStore() {
  QVExploreServiceState& state = TheExploreState();
  {
    std::shared_lock<std::shared_mutex> read(state.lock);
    if (state.store) return state.store;
  }
  const QString location = ExploreLocationBeforeStart();
  std::unique_lock<std::shared_mutex> write(state.lock);
  if (state.store) return state.store;
  // Before the start: the catalogue file the start will open, so that keys handed out now keep
  // naming their items after it.
  std::shared_ptr<QVCatalogStore> store;
  const int rc = ExploreOpenBeforeStart(location, &store);
  if (rc != SQLITE_OK) {
    QVLogUTF8("The catalogue could not be opened before its start (%d)\n", rc);
    return nullptr;
  }
  state.store = store;
  state.schema = QVCatalogSchema::kVersion;
  QVExploreKey::setCatalogueGuid(QUuid::fromString(store->guid));
  return store;
}

void QVExploreService::setDatastoreLocation(const QVQtPath& location) {
  QVExploreServiceState& state = TheExploreState();
  std::unique_lock<std::shared_mutex> write(state.lock);
  state.locationBeforeStart = location.path();
}

int QVExploreService::initialize(IQVPreferences*, QVExploreParams* params, bool, bool& needsUpgrade) {
  needsUpgrade = false;
  int rc = QVStandInJournal::started("QVExploreService", "QVExploreService::initialize");
  if (rc != 0) return rc;
  if (!params) return 1005;
  QVExploreServiceState& state = TheExploreState();
  {
    std::shared_lock<std::shared_mutex> read(state.lock);
    if (state.fileOpen) return 0;  // already running
  }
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
  std::shared_ptr<QVCatalogStore> store;
  rc = ExploreOpenStore(path, false, true, &store);
  ExploreMeta meta;
  if (rc == SQLITE_OK && existed) meta = ExploreReadMeta(*store);
  bool made = !existed;
  QString salvageFrom;  // the damaged file put aside, when there is one
  bool salvaged = false;
  // Damage: a file that is no catalogue, a marker left by a run that met damage, or a failed
  // quick check after a run that did not close cleanly.
  bool damaged = existed && (rc != SQLITE_OK || !meta.readable || QFile::exists(ExploreDamageMarker(path)));
  if (!damaged && existed && !meta.cleanClose) {
    QString answer;
    store->read([&answer](sqlite3* db) {
      QVCatalogStatement s(db, "PRAGMA quick_check");
      const int result = s.step();
      answer = result == SQLITE_ROW ? s.text(0) : QStringLiteral("error %1").arg(result);
      return SQLITE_OK;
    });
    damaged = answer != QLatin1String("ok");
    if (damaged) QVLogUTF8("The catalogue's quick check found damage: %s\n", answer.toUtf8().constData());
  }
  if (damaged) {
    // The application may give up the start; otherwise the file is put aside, never deleted,
    // and a new one made.
    if (store) store->writer().abandon();
    store.reset();
    if (params->fDamagedDatabaseCallback && !params->fDamagedDatabaseCallback()) return 1007;
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFile::exists(aside); ++n) aside = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(path, aside)) {
      QV_LOG_EVENT(1003);
      return 1003;
    }
    // The log goes with the file it belongs to.
    QFile::rename(path + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    QFile::remove(ExploreDamageMarker(path));
    QVLogUTF8("The damaged catalogue was put aside as %s\n", QFile::encodeName(aside).constData());
    rc = ExploreOpenStore(path, false, true, &store);
    made = true;
    salvageFrom = aside;
  }
  if (rc == SQLITE_OK && !made && meta.schema > QVCatalogSchema::kVersion) {
    QVLogUTF8("The catalogue is of a newer version (%d) than this program reads (%d)\n", meta.schema,
              QVCatalogSchema::kVersion);
    store->writer().abandon();
    return 1069;
  }
  if (rc == SQLITE_OK && made) {
    meta.guid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    meta.schema = QVCatalogSchema::kVersion;
    meta.restored = false;
    rc = ExploreMakeSchema(*store, meta.guid);
  }
  if (rc == SQLITE_OK && !salvageFrom.isEmpty()) {
    // What can still be read comes into the new catalogue, under the old GUID so that keys
    // kept elsewhere go on naming their items.
    QVCatalogSalvageCounts counts;
    rc = store->writer().runAlone([&](sqlite3* db) {
      QVCatalogConnection::exec(db, "PRAGMA synchronous=FULL;");
      int result = QVCatalogConnection::exec(db, "BEGIN IMMEDIATE;");
      if (result == SQLITE_OK) result = QVCatalogSalvage::salvage(salvageFrom, db, &counts);
      if (result == SQLITE_OK && !counts.guid.isEmpty())
        result = QVCatalogTables::writeMeta(db, "database_guid", counts.guid);
      if (result == SQLITE_OK) result = QVCatalogText::rebuild(db);
      if (result == SQLITE_OK) result = QVCatalogTables::writeMeta(db, "restored", QStringLiteral("1"));
      if (result == SQLITE_OK) result = QVCatalogConnection::exec(db, "COMMIT;");
      if (result != SQLITE_OK) QVCatalogConnection::exec(db, "ROLLBACK;");
      QVCatalogConnection::exec(db, "PRAGMA synchronous=NORMAL;");
      return result;
    });
    QFile::remove(salvageFrom + QStringLiteral("-shm"));  // the reading's index, not the user's data
    if (rc == SQLITE_OK) {
      if (!counts.guid.isEmpty()) meta.guid = counts.guid;
      meta.restored = true;
      made = counts.items == 0;
      salvaged = true;
      QVLogUTF8("The catalogue was recovered from %s: salvaged %lld of %lld photos (%lld rows refused or unreadable)\n",
                QFile::encodeName(salvageFrom).constData(), static_cast<long long>(counts.photos),
                static_cast<long long>(counts.photosBefore), static_cast<long long>(counts.skipped));
    }
  }
  if (rc == SQLITE_OK && meta.schema >= 2) {
    const bool current = meta.schema == QVCatalogSchema::kVersion;
    rc = store->writer().run([current](sqlite3* db, QVCatalogWriter::Changes&) {
      int result = QVCatalogTables::writeMeta(db, "last_clean_close", QStringLiteral("0"));
      // A bulk load that never reached its end: its deferred indexes are built now.
      if (result == SQLITE_OK && current) result = QVCatalogBulkIndexes::finish(db);
      if (result == SQLITE_OK && QVCatalogTables::readMeta(db, "created_by").isEmpty())
        result = QVCatalogTables::writeMeta(db, "created_by", QStringLiteral("Vintrel"));
      return result;
    });
  }
  if (rc != SQLITE_OK) {
    QVLogUTF8("The catalogue database could not be opened (%d)\n", rc);
    return 1003;
  }
  store->guid = meta.guid;
  std::shared_ptr<QVCatalogStore> before;  // the one opened before the start, if any
  {
    std::unique_lock<std::shared_mutex> write(state.lock);
    before = std::move(state.store);
    state.store = store;
    state.fileOpen = true;
    state.databasePath = path;
    state.guid = meta.guid;
    state.schema = meta.schema;
    state.newDatabase = made;
    state.restored = meta.restored;
    state.steps.clear();
    needsUpgrade = state.needsUpgradeForTesting || meta.schema < QVCatalogSchema::kVersion;
  }
  before.reset();
  QStringList testPhotos;
  {
    std::shared_lock<std::shared_mutex> read(state.lock);
    testPhotos = state.testPhotos;
  }
  if (meta.schema == QVCatalogSchema::kVersion)
    for (const QString& photo : testPhotos) ExploreAddTestPhoto(*store, photo);
  QVExploreKey::setCatalogueGuid(QUuid::fromString(meta.guid));
  sRunning = true;
  sAboutToShutdown = false;
  if (salvaged) {
    // The roots found are scanned again: photos whose rows were lost come back as new records.
    QList<QVExploreKey> roots;
    if (getRootCatalogedFolders(&roots) == 0 && !roots.isEmpty()) {
      const int scanned = catalogFolderSync(roots, 0, 4, nullptr);
      if (scanned != 0) QVLogUTF8("The recovered catalogue's folders could not all be scanned again (%d)\n", scanned);
    }
  }
  return 0;
}

int QVExploreService::upgrade(IQVPreferences*, IQVExploreToolsForUpgrade*, const QString& productKey,
                              QList<QVExploreKey>* changedKeys, const std::function<bool(int, int)>& progress) {
  if (changedKeys) changedKeys->clear();
  QVExploreServiceState& state = TheExploreState();
  std::shared_ptr<QVCatalogStore> store;
  int from = 0;
  QString path;
  {
    std::shared_lock<std::shared_mutex> read(state.lock);
    if (!state.fileOpen) return 1063;
    store = state.store;
    from = state.schema;
    path = state.databasePath;
  }
  if (from >= QVCatalogSchema::kVersion) return 0;
  if (progress) progress(0, QVCatalogSchema::kVersion - from);
  const int rc = store->writer().runAlone([&](sqlite3* db) {
    QVCatalogConnection::exec(db, "PRAGMA synchronous=FULL;");
    // A copy of the catalogue as it was, first.
    const QString aside = path + QStringLiteral(".pre-v%1").arg(QVCatalogSchema::kVersion);
    sqlite3* copy = nullptr;
    QVSqlitePrepareProcess();
    int result = sqlite3_open_v2(QFile::encodeName(aside).constData(), &copy,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (result == SQLITE_OK) {
      QFile::setPermissions(aside, QFile::ReadOwner | QFile::WriteOwner);
      sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db, "main");
      result = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy);
      if (backup) sqlite3_backup_finish(backup);
      result = result == SQLITE_DONE ? SQLITE_OK : result;
    }
    sqlite3_close(copy);
    if (result == SQLITE_OK) result = ExploreRunSteps(db, from);
    if (result == SQLITE_OK && !productKey.isEmpty()) result = QVCatalogTables::writeMeta(db, "created_by", productKey);
    if (result == SQLITE_OK) result = QVCatalogTables::writeMeta(db, "last_clean_close", QStringLiteral("0"));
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
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  return ExploreCode(store->writer().pause());
}

void QVExploreService::resume() {
  if (std::shared_ptr<QVCatalogStore> store = ExploreStore()) store->writer().resume();
}

int QVExploreService::verifyDatabase(const QVQtPath& path, bool& sane) {
  sane = false;
  if (path.isEmpty()) return 1005;
  if (!QVCatalogConnection::isFileOrMissing(path.path())) return 1016;  // never a FIFO's endless wait
  sqlite3* db = nullptr;
  QVSqlitePrepareProcess();
  int rc = sqlite3_open_v2(QFile::encodeName(path.path()).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW,
                           nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    QVCatalogStatement s(db, "PRAGMA integrity_check");
    rc = s.step();
    sane = rc == SQLITE_ROW && s.text(0) == QLatin1String("ok");
    rc = (rc == SQLITE_ROW || rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB) ? SQLITE_OK : rc;
  } else if (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB) {
    rc = SQLITE_OK;
  }
  QVCatalogStatement::forget(db);
  sqlite3_close(db);
  return rc == SQLITE_CANTOPEN ? 1016 : ExploreCode(rc);
}

int QVExploreService::runLoaderThread() {
  QVExploreServiceState& state = TheExploreState();
  std::unique_lock<std::shared_mutex> hold(state.lock);
  if (state.loader) return 0;
  {
    // Its first job: the catalogued roots scanned again for what changed while nobody looked.
    std::lock_guard<std::mutex> queue(state.loaderLock);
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
  return TheExploreState().loader != nullptr;
}

void QVExploreService::shutdownDataSources() {
  std::unique_lock<std::shared_mutex> hold(TheExploreState().lock);
  TheExploreState().steps << QStringLiteral("dataSources");
}

void QVExploreService::shutdownCataloger() {
  std::unique_lock<std::shared_mutex> hold(TheExploreState().lock);
  TheExploreState().steps << QStringLiteral("cataloger");
}

void QVExploreService::flushMessagesAndShutdownBus() {
  QVExploreServiceBus* bus = nullptr;
  {
    std::unique_lock<std::shared_mutex> hold(TheExploreState().lock);
    TheExploreState().steps << QStringLiteral("bus");
    bus = TheExploreState().bus;
    TheExploreState().bus = nullptr;
  }
  if (bus) {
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
  record = QVExploreAnalytics();
  if (const int forced = QVStandInResults::forced("QVExploreService::makeAnalytics")) return forced;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  const int rc = store->read([&record](sqlite3* db) {
    int64_t roots = 0, folders = 0, photos = 0;
    int result = QVCatalogTables::count(
        db, "SELECT count(*) FROM item WHERE type = 1 AND (flags & 8) <> 0 AND (flags & 5) = 0", &roots);
    if (result == SQLITE_OK)
      result = QVCatalogTables::count(db, "SELECT count(*) FROM item WHERE type = 1 AND (flags & 5) = 0", &folders);
    if (result == SQLITE_OK)
      result =
          QVCatalogTables::count(db, "SELECT count(*) FROM item WHERE type IN (2, 6) AND (flags & 5) = 0", &photos);
    record.rootCatalogedFolders = int32_t(roots);
    record.catalogedFolders = int32_t(folders);
    record.catalogedPhotos = int32_t(photos);
    return result;
  });
  return ExploreCode(rc);
}

int QVExploreService::shutdown() {
  sAboutToShutdown = true;
  QVExploreServiceState& state = TheExploreState();
  QThread* loader = nullptr;
  std::shared_ptr<QVCatalogStore> store;
  bool wasOpen = false;
  {
    std::unique_lock<std::shared_mutex> hold(state.lock);
    loader = state.loader;
    state.loader = nullptr;
    wasOpen = state.fileOpen;
    if (wasOpen) store = std::move(state.store);
    state.fileOpen = false;
    state.guid.clear();
    state.databasePath.clear();
  }
  if (loader) {
    {
      std::lock_guard<std::mutex> queue(state.loaderLock);
      state.loaderStop = true;
      state.loaderJobs.clear();
    }
    state.loaderWake.notify_all();
    loader->wait();
    delete loader;
    std::lock_guard<std::mutex> queue(state.loaderLock);
    state.loaderBusy = false;
    state.loaderIdle.notify_all();
  }
  // The watcher stops before the catalogue closes: it catalogues through the service.
  std::unique_ptr<QVExploreDSWatcher> watcher;
  {
    std::unique_lock<std::shared_mutex> hold(state.lock);
    watcher = std::move(state.watcher);
  }
  watcher.reset();
  int rc = SQLITE_OK;
  if (store) {
    rc = store->writer().run([](sqlite3* db, QVCatalogWriter::Changes&) {
      return QVCatalogTables::writeMeta(db, "last_clean_close", QStringLiteral("1"));
    });
    store->writer().stop();
    store.reset();
  }
  if (wasOpen) QVExploreKey::setCatalogueGuid(QUuid());
  sharedInstance()->setToolsForFilterFactory(nullptr);
  sRunning = false;
  QVStandInJournal::stopped("QVExploreService");
  if (rc != SQLITE_OK) return 1003;
  return QVStandInResults::forced("QVExploreService::shutdown");
}

void QVExploreService::loadConfig(QVConfig*) {}
