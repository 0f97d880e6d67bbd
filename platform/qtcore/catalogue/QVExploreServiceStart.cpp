// The catalogue service's start: the catalogue file in the datastore's "Core" folder found,
// checked, made or recovered while this process holds the file's lock alone (a new or recovered
// file is made under a name of its own and renamed into place whole), then opened while the
// lock is shared with the other processes that have it open; and the file opened before the
// start for the calls made before it.
#include <dirent.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QUuid>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>

#include "QVCatalogBulkIndexes.h"
#include "QVCatalogConnection.h"
#include "QVCatalogFileCheck.h"
#include "QVCatalogFileLock.h"
#include "QVCatalogOutsideCommits.h"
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
#include "QVStandInJournal.h"
#include "QVStoreAside.h"

namespace {

// What the meta table of an opened file says; rc is SQLite's result of reading it.
struct ExploreMeta {
  int rc = SQLITE_OK;
  bool readable = false;
  int schema = 0;
  QString guid;
  bool restored = false;
  bool cleanClose = true;
  // A bulk load's mark that its deferred indexes are still to be built, and whether the file
  // names the program that made it.
  bool bulkLoad = false;
  bool createdBy = false;
  // Whether the reading found the file damaged (not merely busy): no meta table that reads whole,
  // or one without a version and an identifier.
  bool damaged() const { return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || (rc == SQLITE_DONE && !readable); }
};

ExploreMeta ExploreReadMeta(QVCatalogStore& store) {
  ExploreMeta meta;
  const int rc = store.read([&meta](sqlite3* db) {
    QVCatalogStatement s(db, "SELECT key, value FROM meta");
    if (s.prepared() != SQLITE_OK) {
      // No meta table at all is damage; a schema that cannot be read says so itself.
      const int prepared = s.prepared();
      return prepared == SQLITE_ERROR ? SQLITE_DONE : prepared;
    }
    int result;
    while ((result = s.step()) == SQLITE_ROW) {
      const QString key = s.text(0);
      const QString value = s.text(1);
      if (key == QLatin1String("schema_version")) meta.schema = value.toInt();
      if (key == QLatin1String("database_guid")) meta.guid = value;
      if (key == QLatin1String("restored")) meta.restored = value.toInt() != 0;
      if (key == QLatin1String("last_clean_close")) meta.cleanClose = value != QLatin1String("0");
      if (key == QLatin1String("bulk_load")) meta.bulkLoad = value == QLatin1String("1");
      if (key == QLatin1String("created_by")) meta.createdBy = !value.isEmpty();
    }
    meta.readable = result == SQLITE_DONE && meta.schema > 0 && !QUuid::fromString(meta.guid).isNull();
    return result;
  });
  meta.rc = rc;
  return meta;
}

// The service's code of an opening that failed: busy (another process holds the file), or
// the failure.
int ExploreOpenFailure(int rc) { return rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? EBUSY : 1003; }

// This process's lock of the catalogue in core, made or taken over from the file opened before
// the start (state.lock held for writing).
QVCatalogFileLock& ExploreFileLock(QVExploreServiceState& state, const QString& core) {
  const QString path = core + QStringLiteral("/catalog.lock");
  if (!state.fileLock || state.fileLockPath != path) {
    state.fileLock = std::make_unique<QVCatalogFileLock>(QFile::encodeName(path).toStdString());
    state.fileLockPath = path;
  }
  return *state.fileLock;
}

// Files a process holding the lock alone may drop: catalogues some killed start was making. Read
// with the system's directory calls: a name filter of QDir compiles a pattern into a regular
// expression, a tenth of a millisecond of every start.
void ExploreDropUnfinished(const QString& core) {
  const QByteArray folder = QFile::encodeName(core);
  DIR* dir = ::opendir(folder.constData());
  if (!dir) return;
  static constexpr char kUnfinished[] = "catalog.sqlite.new-";
  QList<QByteArray> names;
  while (const dirent* entry = ::readdir(dir))
    if (std::strncmp(entry->d_name, kUnfinished, sizeof(kUnfinished) - 1) == 0) names.append(entry->d_name);
  ::closedir(dir);
  for (const QByteArray& name : names) {
    // Files only, as before: a folder of that name is not a start's.
    const QByteArray path = folder + '/' + name;
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0 && !S_ISDIR(info.st_mode)) ::unlink(path.constData());
  }
}

// Makes a catalogue of the current schema under a name of its own beside path, lets fill add to
// it (in its writer), closes it whole (no log beside it) and puts it at path: over what is there
// when replace, else only where nothing is (a file there is left as it is and kept). SQLite's
// result.
int ExploreMakeFile(const QString& path, const QString& guid, bool replace,
                    const std::function<int(QVCatalogStore&)>& fill) {
  const QString fresh = path + QStringLiteral(".new-%1").arg(::getpid());
  for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(fresh + QLatin1String(suffix));
  int rc = SQLITE_OK;
  {
    std::shared_ptr<QVCatalogStore> store;
    rc = ExploreOpenStore(fresh, false, true, &store);
    if (rc == SQLITE_OK) rc = ExploreMakeSchema(*store, guid);
    if (rc == SQLITE_OK && fill) rc = fill(*store);
    // Whole on its own once its writer stops: closed cleanly, so a session that only reads it
    // leaves it so.
    if (rc == SQLITE_OK)
      rc = store->writer().run([](sqlite3* db, QVCatalogWriter::Changes&) {
        return QVCatalogTables::writeMeta(db, "last_clean_close", QStringLiteral("1"));
      });
    if (store) {
      if (rc == SQLITE_OK)
        store->writer().stop();  // checkpointed: the file is whole on its own once closed
      else
        store->writer().abandon();
    }
  }
  if (rc == SQLITE_OK && QFile::exists(fresh + QStringLiteral("-wal"))) rc = SQLITE_IOERR;
  if (rc == SQLITE_OK) {
    const QByteArray from = QFile::encodeName(fresh), to = QFile::encodeName(path);
    if (replace) {
      // The damaged file's log and index go first: a log left beside the new file would be
      // read into it.
      QFile::remove(path + QStringLiteral("-wal"));
      QFile::remove(path + QStringLiteral("-shm"));
      if (::rename(from.constData(), to.constData()) != 0) rc = SQLITE_CANTOPEN;
    } else if (::link(from.constData(), to.constData()) != 0 && errno != EEXIST) {
      rc = SQLITE_CANTOPEN;
    }
  }
  for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(fresh + QLatin1String(suffix));
  return rc;
}

// Another process's commit (a rating qvcatalog set) is announced, with no keys, as
// kOutsideCommit: what shows the catalogue reads what it shows again.
void ExploreWatchOutsideCommits(QVExploreServiceState& state, const std::shared_ptr<QVCatalogStore>& store) {
  const std::weak_ptr<QVCatalogStore> weak = store;
  auto watch = std::make_unique<QVCatalogOutsideCommits>(
      [weak](std::shared_ptr<int64_t> out) {
        const std::shared_ptr<QVCatalogStore> open = weak.lock();
        if (!open) {
          std::promise<int> none;
          none.set_value(SQLITE_MISUSE);
          return none.get_future();
        }
        return open->writer().peek([out](sqlite3* db) {
          QVCatalogStatement s(db, "PRAGMA data_version");
          const int rc = s.step();
          if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
          *out = s.int64(0);
          return SQLITE_OK;
        });
      },
      [] {
        _QVExploreServiceChange change;
        change.kind = _QVExploreServiceChange::kOutsideCommit;
        ExploreAnnounce({change});
      },
      std::chrono::milliseconds(1000));
  std::unique_lock<std::shared_mutex> write(state.lock);
  state.outsideCommits = std::move(watch);
}

// Whether the catalogue file at path (opened as store) is damaged, as far as the start can tell
// cheaply: a marker of a run that met damage, a file shorter than its header says, a meta table
// that does not read; and, when the file is not as the last clean close left it, a look at its
// header, length and tree roots, and the quick check where they disagree.
// whole: QVCatalogFileCheck::wholeLength, measured before the store opened the file (a descriptor
// of ours closed on the file would end the locks SQLite holds on it for this process, and another
// process would then take the file for its own alone: its close deletes the log this one uses).
// why: what was found.
bool ExploreFindDamage(const QString& path, QVCatalogStore& store, const ExploreMeta& meta, bool whole, QString* why) {
  const auto found = [why](const QString& reason) {
    QVLogUTF8("%s\n", reason.toUtf8().constData());
    *why = reason;
    return true;
  };
  if (QFile::exists(ExploreDamageMarker(path)))
    return found(QStringLiteral("A run that met damage in the catalogue left its marker"));
  if (!whole) return found(QStringLiteral("The catalogue file is shorter than its header says"));
  if (meta.damaged()) return found(QStringLiteral("The catalogue's meta table cannot be read (%1)").arg(meta.rc));
  if (meta.cleanClose && QVCatalogFileCheck::matchesStamp(QFile::encodeName(path).toStdString())) return false;
  // Changed since its last close: by another program through SQLite (whose writes leave a sound
  // file) or by a session that did not close. The whole file is checked only where its header,
  // length and tree roots disagree; damage elsewhere is met where it is read, and marked then.
  QString disagreement;
  store.read([&path, &disagreement](sqlite3* db) {
    disagreement = QString::fromStdString(QVCatalogFileCheck::disagreement(QFile::encodeName(path).toStdString(), db));
    return SQLITE_OK;
  });
  if (disagreement.isEmpty()) return false;
  QVLogUTF8("The catalogue is checked whole: %s\n", disagreement.toUtf8().constData());
  QString answer;
  store.read([&answer](sqlite3* db) {
    QVCatalogStatement s(db, "PRAGMA quick_check");
    const int result = s.step();
    answer = result == SQLITE_ROW ? s.text(0) : QStringLiteral("error %1").arg(result);
    return SQLITE_OK;
  });
  if (answer == QLatin1String("ok")) return false;
  return found(QStringLiteral("The catalogue's quick check found damage: ") + answer);
}

// The catalogue at path (opened as store) is marked as being written, and as not closed cleanly, by
// the first change its writer commits: a session that only reads leaves the file, its clean-close
// mark and the stamp of its last close as they were.
void ExploreMarkFirstWrite(QVCatalogStore& store, const QString& path) {
  store.writer().setFirstWriteMark([path](sqlite3* db) {
    QVCatalogFileCheck::removeStamp(QFile::encodeName(path).toStdString());  // the file changes from here on
    return QVCatalogTables::writeMeta(db, "last_clean_close", QStringLiteral("0"));
  });
}

// Recovers the damaged catalogue at path: the file is kept under a new name (its log beside it),
// what can still be read goes into a new catalogue under the old GUID (so that keys kept
// elsewhere go on naming their items), and the new one takes its place. SQLite's result.
int ExploreRecover(const QString& path, QVExploreService::RecoveryReport* report) {
  // A second name for the damaged file and its log: at every moment path names the damaged
  // file or the recovered one, never nothing.
  const QString aside = QVStoreAside::setAside(path);
  if (aside.isEmpty()) return SQLITE_CANTOPEN;
  QVLogUTF8("The damaged catalogue is kept as %s\n", QFile::encodeName(aside).constData());
  QVCatalogSalvageCounts counts;
  QString guid = QUuid::createUuid().toString(QUuid::WithoutBraces);
  const int rc = ExploreMakeFile(path, guid, true, [&](QVCatalogStore& store) {
    return store.writer().runAlone([&](sqlite3* db) {
      int result = QVCatalogConnection::exec(db, "BEGIN IMMEDIATE;");
      if (result == SQLITE_OK) result = QVCatalogSalvage::salvage(aside, db, &counts);
      if (result == SQLITE_OK && !counts.guid.isEmpty())
        result = QVCatalogTables::writeMeta(db, "database_guid", counts.guid);
      if (result == SQLITE_OK) result = QVCatalogText::rebuild(db);
      if (result == SQLITE_OK) result = QVCatalogTables::writeMeta(db, "restored", QStringLiteral("1"));
      if (result == SQLITE_OK) result = QVCatalogConnection::exec(db, "COMMIT;");
      if (result != SQLITE_OK) QVCatalogConnection::exec(db, "ROLLBACK;");
      return result;
    });
  });
  QFile::remove(aside + QStringLiteral("-shm"));  // the reading's index, not the user's data
  if (rc != SQLITE_OK) return rc;
  QFile::remove(ExploreDamageMarker(path));
  report->recovered = true;
  report->photos = counts.photos;
  report->photosBefore = counts.photosBefore;
  report->withMarks = counts.records;
  report->items = counts.items;
  report->keptAt = aside;
  const QByteArray of = counts.photosBefore >= 0 ? " of " + QByteArray::number(qint64(counts.photosBefore)) : "";
  QVLogUTF8(
      "The catalogue was recovered: %lld%s photos came back, %lld of them with their marks and metadata "
      "(%lld rows refused or unreadable); the damaged catalogue is kept as %s\n",
      static_cast<long long>(counts.photos), of.constData(), static_cast<long long>(counts.records),
      static_cast<long long>(counts.skipped), QFile::encodeName(aside).constData());
  return SQLITE_OK;
}

// The catalogue file in core: catalog.sqlite, or the file it links to (a catalogue kept on
// another disk), which is then opened, checked and recovered as the catalogue is; what stands
// there in kind.
QString ExploreFilePath(const QString& core, QVStoreAside::Kind* kind, QString* what) {
  const QString path = core + QStringLiteral("/catalog.sqlite");
  QString target;
  *kind = QVStoreAside::kindOf(path, &target, what);
  return *kind == QVStoreAside::Kind::kLinkToFile ? target : path;
}

// Sets aside what stands at path in the catalogue's place that is no file (a folder, a FIFO, a
// device, a link to none of them): renamed unread, its target untouched, so that a new catalogue
// can be made there. SQLite's result.
int ExploreSetAsideUnread(const QString& path, const QString& what, QVExploreService::RecoveryReport* report) {
  const QString aside = QVStoreAside::setAside(path);
  if (aside.isEmpty()) {
    QVLogUTF8("The catalogue is %s and cannot be set aside (%d)\n", what.toUtf8().constData(), errno);
    return SQLITE_CANTOPEN;
  }
  report->recovered = true;
  report->notAFile = true;
  report->why = QStringLiteral("the catalogue was %1, not a file").arg(what);
  report->keptAt = aside;
  QVLogUTF8("%s; it is kept, unread, as %s, and a new catalogue is made\n", report->why.toUtf8().constData(),
            QFile::encodeName(aside).constData());
  return SQLITE_OK;
}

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

// Opens the catalogue file at location for the calls made before the start (state.lock held for
// writing): a missing file is made (under the lock held alone); a file of another version, a
// damaged one or one left by a run that met damage is not opened (the start deals with it).
// SQLite's result.
int ExploreOpenBeforeStart(QVExploreServiceState& state, const QString& location,
                           std::shared_ptr<QVCatalogStore>* outStore) {
  if (location.isEmpty()) return SQLITE_CANTOPEN;
  const QString core = location + QStringLiteral("/Core");
  if (QVPrivateFolder::make(core) != 0) return SQLITE_CANTOPEN;
  QVStoreAside::Kind kind = QVStoreAside::Kind::kMissing;
  QString what;
  const QString path = ExploreFilePath(core, &kind, &what);
  // No file at all: the start sets it aside.
  if (kind == QVStoreAside::Kind::kOther) return SQLITE_CANTOPEN;
  if (QFile::exists(ExploreDamageMarker(path))) return SQLITE_CORRUPT;
  QVCatalogFileLock& lock = ExploreFileLock(state, core);
  if (lock.hold() == QVCatalogFileLock::Hold::kNone && lock.acquire(std::chrono::milliseconds(state.lockWaitMs)) != 0)
    return SQLITE_BUSY;
  const bool alone = lock.tryAlone();
  int rc = SQLITE_OK;
  if (!QFile::exists(path)) {
    rc =
        alone ? ExploreMakeFile(path, QUuid::createUuid().toString(QUuid::WithoutBraces), false, nullptr) : SQLITE_BUSY;
    if (rc == SQLITE_OK) ExploreDropUnfinished(core);
  }
  if (alone) lock.share();
  if (rc != SQLITE_OK) return rc;
  std::shared_ptr<QVCatalogStore> store;
  rc = ExploreOpenStore(path, false, false, &store);
  if (rc != SQLITE_OK) return rc;
  ExploreMarkFirstWrite(*store, path);
  const ExploreMeta meta = ExploreReadMeta(*store);
  if (!meta.readable || meta.schema != QVCatalogSchema::kVersion) {
    store->writer().abandon();
    return meta.readable ? SQLITE_MISMATCH : meta.damaged() ? SQLITE_CORRUPT : meta.rc;
  }
  store->guid = meta.guid;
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
  const int rc = ExploreOpenBeforeStart(state, location, &store);
  if (rc != SQLITE_OK) {
    QVLogUTF8("The catalogue could not be opened before its start (%d)\n", rc);
    return nullptr;
  }
  state.store = store;
  state.schema = QVCatalogSchema::kVersion;
  QVExploreKey::setCatalogueGuid(QUuid::fromString(store->guid));
  return store;
}

void ExploreCloseFileLock(QVExploreServiceState& state, const QString& path) {
  std::unique_lock<std::shared_mutex> write(state.lock);
  if (!state.fileLock || state.store) return;  // a store still open keeps it
  // The last process to close the catalogue leaves its stamp: the next start that finds the
  // file as that stamp says skips even its look at the file's header and roots.
  // A file marked damaged is left without one: the next start recovers it.
  if (!path.isEmpty() && !state.store && state.fileLock->tryAlone()) {
    if (QFile::exists(ExploreDamageMarker(path)))
      QVCatalogFileCheck::removeStamp(QFile::encodeName(path).toStdString());
    else
      QVCatalogFileCheck::writeStamp(QFile::encodeName(path).toStdString());
  }
  state.fileLock->release();
}

void QVExploreService::setLockWaitForTesting(int milliseconds) {
  std::unique_lock<std::shared_mutex> write(TheExploreState().lock);
  TheExploreState().lockWaitMs = milliseconds;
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
  {
    std::unique_lock<std::shared_mutex> write(state.lock);
    state.sidecarUpdate = params->fSidecarUpdateCallback;
  }
  const QString core = location + QStringLiteral("/Core");
  rc = QVPrivateFolder::make(core);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  // The lock: alone, this start may make, check and recover the file; shared, another process
  // has it open (and did so).
  bool alone = false;
  {
    std::unique_lock<std::shared_mutex> write(state.lock);
    QVCatalogFileLock& lock = ExploreFileLock(state, core);
    if (lock.hold() == QVCatalogFileLock::Hold::kNone) rc = lock.acquire(std::chrono::milliseconds(state.lockWaitMs));
    if (rc != 0) {
      QVLogUTF8("The catalogue is held by another process that makes or recovers it (%d)\n", rc);
      return rc;
    }
    alone = lock.tryAlone();
  }
  // What stands at the catalogue's name, looked at under the lock (a process that holds it
  // alone may be making the file).
  QVStoreAside::Kind kind = QVStoreAside::Kind::kMissing;
  QString what;
  const QString path = ExploreFilePath(core, &kind, &what);
  if (kind == QVStoreAside::Kind::kLinkToFile)
    QVLogUTF8("The catalogue is a link to %s, which is opened\n", QFile::encodeName(path).constData());
  const auto shareLock = [&state] {
    std::unique_lock<std::shared_mutex> write(state.lock);
    if (state.fileLock) state.fileLock->share();
  };
  // A start that gives up lets the lock go (unless a file opened before the start holds it).
  const auto giveUp = [&state](int code) {
    ExploreCloseFileLock(state, QString());
    return code;
  };
  bool made = false;
  RecoveryReport report;
  if (alone) {
    ExploreDropUnfinished(core);
    if (kind == QVStoreAside::Kind::kOther) rc = ExploreSetAsideUnread(path, what, &report);
    if (rc == SQLITE_OK && QVStoreAside::kindOf(path) == QVStoreAside::Kind::kMissing) {
      rc = ExploreMakeFile(path, QUuid::createUuid().toString(QUuid::WithoutBraces), false, nullptr);
      made = rc == SQLITE_OK;
    }
  } else if (kind != QVStoreAside::Kind::kFile && kind != QVStoreAside::Kind::kLinkToFile) {
    rc = SQLITE_BUSY;  // shared with a process whose file has gone: nothing to open, nothing to make
  }
  std::shared_ptr<QVCatalogStore> store;
  ExploreMeta meta;
  // The file's length against its header, read before SQLite opens it (ExploreFindDamage).
  const bool whole =
      !alone || made || rc != SQLITE_OK || QVCatalogFileCheck::wholeLength(QFile::encodeName(path).toStdString());
  if (rc == SQLITE_OK) {
    rc = ExploreOpenStore(path, false, false, &store);
    if (rc == SQLITE_OK) meta = ExploreReadMeta(*store);
    // A file that SQLite does not open at all is damaged as well, and so is a FIFO or a device in
    // the catalogue's place: set aside unread, and a new catalogue made.
    if (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB) meta.rc = rc;
    if (rc == SQLITE_CANTOPEN && QVStoreAside::kindOf(path) == QVStoreAside::Kind::kOther) meta.rc = SQLITE_NOTADB;
  }
  // Whether the file is other than its last clean close left it (looked at before any write).
  const bool changedSinceClose =
      !made && rc == SQLITE_OK &&
      !(meta.cleanClose && QVCatalogFileCheck::matchesStamp(QFile::encodeName(path).toStdString()));
  if (alone && (rc == SQLITE_OK || meta.damaged()) && !made) {
    QString why =
        QStringLiteral("The catalogue cannot be opened: %1 (%2)").arg(QLatin1String(sqlite3_errstr(rc))).arg(rc);
    const bool damaged = store ? ExploreFindDamage(path, *store, meta, whole, &why) : true;
    if (damaged) {
      if (store) store->writer().abandon();
      store.reset();
      // The application may give up the start; otherwise what can be read is recovered and the
      // damaged file kept aside, never deleted.
      if (params->fDamagedDatabaseCallback && !params->fDamagedDatabaseCallback()) return giveUp(1007);
      rc = ExploreRecover(path, &report);
      report.why = why;
      if (rc == SQLITE_OK) rc = ExploreOpenStore(path, false, false, &store);
      if (rc == SQLITE_OK) meta = ExploreReadMeta(*store);
      made = rc == SQLITE_OK && report.items == 0;
    }
  } else if (!alone && meta.damaged()) {
    // Damage seen while another process has the file open: the file stays for it, marked; the
    // first start that holds it alone recovers it.
    QVLogUTF8("The catalogue is damaged and in use by another process\n");
    QFile marker(ExploreDamageMarker(path));
    if (marker.open(QIODevice::WriteOnly)) marker.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (store) store->writer().abandon();
    return giveUp(1006);
  }
  if (rc == SQLITE_OK && !meta.readable) rc = meta.rc == SQLITE_DONE || meta.rc == SQLITE_OK ? SQLITE_CORRUPT : meta.rc;
  shareLock();
  if (rc == SQLITE_OK && meta.schema > QVCatalogSchema::kVersion) {
    QVLogUTF8("The catalogue is of a newer version (%d) than this program reads (%d)\n", meta.schema,
              QVCatalogSchema::kVersion);
    store->writer().abandon();
    return giveUp(1069);
  }
  if (rc == SQLITE_OK) ExploreMarkFirstWrite(*store, path);
  // A bulk load that never reached its end: its deferred indexes are built now (when no other
  // process has the file open: a load another one runs is not over).
  const bool finishLoad = alone && meta.schema == QVCatalogSchema::kVersion;
  // The writer's transaction only when the meta table read above says there is something to
  // write: a start that finds the file whole and named takes no write lock (a command of one
  // rating then pays for one write transaction, its own), also after another program wrote it:
  // the look above is cheap, and the stop's close stamp names the file as this session leaves it.
  const bool startWrites = (finishLoad && meta.bulkLoad) || !meta.createdBy;
  if (rc == SQLITE_OK && meta.schema >= 2 && startWrites) {
    rc = store->writer().run([finishLoad](sqlite3* db, QVCatalogWriter::Changes&) {
      int result = finishLoad ? QVCatalogBulkIndexes::finish(db) : SQLITE_OK;
      if (result == SQLITE_OK && QVCatalogTables::readMeta(db, "created_by").isEmpty())
        result = QVCatalogTables::writeMeta(db, "created_by", QStringLiteral("Vintrel"));
      return result;
    });
  }
  if (rc != SQLITE_OK) {
    if (store) store->writer().abandon();
    QVLogUTF8("The catalogue database could not be opened (%d)\n", rc);
    return giveUp(ExploreOpenFailure(rc));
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
    state.recovery = report;
    state.changedSinceClose = changedSinceClose && !report.recovered;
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
  ExploreWatchOutsideCommits(state, store);
  // Marks a write cut short left unwritten go into their files now.
  if (meta.schema == QVCatalogSchema::kVersion) ExploreFinishPendingWrites(store);
  if (report.recovered) {
    // The roots found are scanned again: photos whose rows were lost come back as new records.
    QList<QVExploreKey> roots;
    if (getRootCatalogedFolders(&roots) == 0 && !roots.isEmpty()) {
      const int scanned = catalogFolderSync(roots, 0, 4, nullptr);
      if (scanned != 0) QVLogUTF8("The recovered catalogue's folders could not all be scanned again (%d)\n", scanned);
    }
  }
  return 0;
}

bool QVExploreService::changedSinceLastClose() const {
  std::shared_lock<std::shared_mutex> hold(TheExploreState().lock);
  return TheExploreState().fileOpen && TheExploreState().changedSinceClose;
}

int QVExploreService::checkWhole(bool* damaged) {
  *damaged = false;
  QVExploreServiceState& state = TheExploreState();
  std::shared_ptr<QVCatalogStore> store;
  QString path;
  {
    std::shared_lock<std::shared_mutex> read(state.lock);
    if (!state.fileOpen || !state.store) return 1063;
    store = state.store;
    path = state.databasePath;
  }
  QString answer;
  store->read([&answer](sqlite3* db) {
    QVCatalogStatement s(db, "PRAGMA quick_check");
    const int result = s.step();
    answer = result == SQLITE_ROW ? s.text(0) : QStringLiteral("error %1").arg(result);
    return SQLITE_OK;
  });
  if (answer == QLatin1String("ok")) return 0;
  QVLogUTF8("The catalogue's quick check found damage: %s\n", answer.toUtf8().constData());
  ExploreMarkDamaged(path);
  *damaged = true;
  return 0;
}

QVExploreService::RecoveryReport QVExploreService::recoveryReport() const {
  std::shared_lock<std::shared_mutex> hold(TheExploreState().lock);
  return TheExploreState().recovery;
}
