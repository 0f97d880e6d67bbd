// What the catalogue service's parts share: the open store (the catalogue file, opened on first
// use before the start), what the start found, the loader and the change messages' bus.
#pragma once

#include <QJsonObject>

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "QVCatalogFileLock.h"
#include "QVCatalogOutsideCommits.h"
#include "QVCatalogStore.h"
#include "QVExploreDSWatcher.h"
#include "QVExploreService.h"
#include "QVExploreServiceChange.h"
#include "QVMessageBus.h"

class QThread;
struct QVCatalogRow;
class QVExploreBaseItem;
class QVQtPathFilter;

using QVExploreServiceBus = QVMessageBus<_QVExploreServiceChange>;

// A piece of background cataloguing the loader runs: folders (the catalogued roots when keys is
// empty and roots is set), or one file.
struct QVExploreLoaderJob {
  bool roots = false;
  QList<QVExploreKey> keys;
  int32_t mode = 0;
  QVQtPath file;
  bool force = false;
  // Once the folders of keys are catalogued: their contents are announced as changed (a listing
  // made before their metadata was read is then made again).
  bool announceContents = false;
  QString source;  // the source text of its changes; empty: "cataloger"
};

// ExploreCatalogFolders' mode bit: new files are written from their directory entries only,
// marked for their metadata to be read by a later cataloguing of the same folders.
constexpr int32_t kExploreRecordsLater = 0x10000;

struct QVExploreServiceState {
  // A process that ends without the service's shutdown leaves the loader waiting on loaderWake,
  // with no time-out; a condition cannot be destroyed while a thread waits on it, so the loader
  // is told to stop and given up to 2 s to end first.
  ~QVExploreServiceState();

  std::shared_mutex lock;
  std::shared_ptr<QVCatalogStore> store;  // guarded by lock
  bool fileOpen = false;                  // started (a store opened before the start is not)
  QString locationBeforeStart;            // the application's datastore location, when given
  QString databasePath;
  QString guid;
  int schema = 0;
  bool newDatabase = false;
  bool restored = false;
  QVExploreService::RecoveryReport recovery;  // what this start recovered
  bool changedSinceClose = false;              // the start found no clean close naming the file
  // The catalogue file's lock among processes, held while a file of this process is open
  // (guarded by lock), and the lock file's path.
  std::unique_ptr<QVCatalogFileLock> fileLock;
  QString fileLockPath;
  int lockWaitMs = 30000;  // how long a start waits for another process's hold alone
  bool needsUpgradeForTesting = false;
  QThread* loader = nullptr;
  QStringList steps;                   // the stop steps taken, in order
  QVExploreServiceBus* bus = nullptr;  // one reference; made on first use
  std::mutex listenersLock;
  QStringList testPhotos;                       // photos a test added, in every catalogue opened in the run
  std::unique_ptr<QVExploreDSWatcher> watcher;  // guarded by lock; made on first use
  // The look for other processes' commits while started (guarded by lock).
  std::unique_ptr<QVCatalogOutsideCommits> outsideCommits;
  // Written under lock, then loaderWake is told under loaderLock; read without lock (the loader
  // asks while it holds loaderLock).
  std::atomic<bool> catalogerPaused{false};
  // What brings a photo's settings up to date from its sidecar (the application's, given at the
  // start; guarded by lock).
  std::function<int(const QString& path, bool& changed)> sidecarUpdate;
  std::atomic<bool> catalogEnabled{true};
  // The loader's queue (guarded by loaderLock; taken after lock, never before it).
  std::mutex loaderLock;
  std::condition_variable loaderWake;
  std::condition_variable loaderIdle;
  std::deque<QVExploreLoaderJob> loaderJobs;
  bool loaderBusy = false;
  bool loaderStop = false;
  int64_t loaderWakeups = 0;  // the loader's returns from waiting on loaderWake (tests)
};

// The loader thread's work: the queued jobs, one after another, while the cataloguer may run.
void ExploreLoaderLoop();

QVExploreServiceState& TheExploreState();
// The open store: before the start (and after the stop) the catalogue file at the location the
// application gave is opened on first use; null when it cannot be.
std::shared_ptr<QVCatalogStore> ExploreStore();
// Lets the catalogue file's lock go once the store at path is closed, leaving the file's close
// stamp when no other process has it open.
void ExploreCloseFileLock(QVExploreServiceState& state, const QString& path);
// The marker a run that met damage leaves beside the catalogue file.
QString ExploreDamageMarker(const QString& database);
// Leaves that marker (0600) beside the catalogue file, saying so once in the log: the next start
// recovers the file, and no close stamps it as sound meanwhile.
void ExploreMarkDamaged(const QString& database);
// Opens a store and, when it is new, makes the schema: the writer and announce set up.
int ExploreOpenStore(const QString& name, bool memory, bool create, std::shared_ptr<QVCatalogStore>* outStore);
// Makes the catalogue's tables in a new database (version 1, then every step): SQLite's result.
int ExploreMakeSchema(QVCatalogStore& store, const QString& guid);
// The service's result code of an SQLite result.
int ExploreCode(int sqliteRc);
// Tests: catalogues path as a photo without reading it.
int ExploreAddTestPhoto(QVCatalogStore& store, const QString& path);
// Lets every listener go (the bus has stopped).
void ExploreDropListeners();
// Hands committed changes to the bus.
void ExploreAnnounce(QList<_QVExploreServiceChange>&& changes);
// The item of a row: a new object with one reference.
QVExploreBaseItem* ExploreItemFromRow(const QVCatalogRow& row);
// Catalogues the folders of keys (QVExploreService::catalogFolderSync), keeping only the files
// filter supports when one is given; its changes carry source (empty: "cataloger").
// With kExploreRecordsLater, first (when given) names the explored folder's files to write first
// and whom to tell their keys (QVExploreService::ExploreParams).
int ExploreCatalogFolders(QVExploreService* service, const QList<QVExploreKey>& keys, int32_t mode, int threads,
                          const std::function<bool()>& progress, const QVQtPathFilter* filter,
                          QVExploreService::CatalogCounts* outCounts, const QString& source = QString(),
                          const QVExploreService::ExploreParams* first = nullptr);
// The indexes of names in the listings' name order (the service's text order when it has one,
// else the natural order), ties by index.
std::vector<uint32_t> ExploreNameOrder(QVExploreService* service, const QStringList& names, bool ascending);
// Catalogues one file (its metadata read first): new or changed, or always when force. 0 and its
// key, 1016 for no regular file, 1020 for a file of another kind, or the store's error. record:
// when given, a photo's metadata record stored in place of the file's (its rating and label too).
int ExploreCatalogFile(const QVQtPath& path, bool force, bool interactive, QVExploreKey* outKey,
                       bool marksFromFile = false, const QJsonObject* record = nullptr);
// What an update of an album or smart album stores beside the item row.
struct ExploreAlbumParts {
  bool album = false;
  QList<QVExploreKey> adds;
  QList<QVExploreKey> removes;
  int32_t label = 0;         // an album's colour label
  bool localAlbum = false;   // an album of this machine's (not the sync service's): its parent is stored
  QVExploreKey albumParent;  // the album it lies in; invalid: the top level
  bool smart = false;
  QString query;
  bool searchFits = true;  // the smart album's search keeps to a search's bounds (it can be listed)
  int32_t albumType = 1;
  QList<QVExploreKey> subAlbums;
  QList<QVExploreKey> folderChildren;  // a folder's addChild keys
};
// Takes them from the item (under its locker); clear drops an album's pending changes once stored.
ExploreAlbumParts ExploreAlbumPartsOf(QVExploreBaseItem* item);
void ExploreAlbumPartsStored(QVExploreBaseItem* item);
// Stores them for the item id (on the writer), adding the album's change with its hints:
// SQLITE_MISMATCH for a member that is no photo of this catalogue, and for an album's parent that
// is no album of this catalogue, the album itself or an album inside it.
int ExploreStoreAlbumParts(sqlite3* db, int64_t id, const ExploreAlbumParts& parts, const QString& source,
                           QList<_QVExploreServiceChange>* changes);
// Fills an album's members, a smart album's search or a version's original from the catalogue
// (any connection).
int ExploreReadAlbumParts(sqlite3* db, QVExploreBaseItem* item);
// The changes a removal of id and everything below it makes beside its own: each album that
// loses a member (hint 0x8), each version that goes with its original.
int ExploreRemovalChanges(sqlite3* db, int64_t id, const QString& source, QList<_QVExploreServiceChange>* changes);

// Writes a photo's rating, colour label and like flag into its file at path (sidecar: into its
// XMP sidecar; a raw file always goes there): 0, 1016 for a file that is gone, 1003 for one that
// cannot be written, 1025 for a kind whose metadata cannot be rewritten in place, or the
// document framework's code. A failed write leaves the file as it was.
int ExploreWriteMarks(const QString& path, int32_t rating, int32_t label, int32_t userFlags, bool sidecar);
// Records, in the writer's transaction that stores a photo's marks, that they are still to be
// written (what: QVCatalogSchema::kPendingFile, kPendingSidecar). SQLite's result.
int ExploreQueueWrite(sqlite3* db, int64_t id, int what);
// Writes the photo id's stored marks as its pending row asks, then clears the row (also when the
// write cannot succeed however often it is tried: a file gone or of a kind never rewritten in
// place). The write's code, 0 when nothing was pending.
int ExploreFinishWrite(const std::shared_ptr<QVCatalogStore>& store, int64_t id);
// Finishes every pending write of the catalogue (a write cut short by a kill, a session's): the
// number that failed.
int ExploreFinishPendingWrites(const std::shared_ptr<QVCatalogStore>& store);

// A read on the session's snapshot (a read session), else on the thread's reader.
int ExploreRead(const std::shared_ptr<QVCatalogStore>& store, void* session, const std::function<int(sqlite3*)>& read);
// A write inside the session's transaction (a write session), else a job of the writer.
int ExploreWrite(const std::shared_ptr<QVCatalogStore>& store, void* session, QVCatalogWriter::Work work,
                 bool interactive = true);

// The 16 bytes of a GUID text, and back.
QByteArray ExploreGuidBytes(const QString& guid);
QString ExploreGuidText(const QByteArray& bytes);
