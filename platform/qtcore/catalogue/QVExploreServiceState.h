// What the catalogue service's parts share: the open store (the catalogue file, or one in
// memory before the start), what the start found, the loader and the change messages' bus.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <shared_mutex>

#include "QVCatalogStore.h"
#include "QVExploreDSWatcher.h"
#include "QVExploreServiceChange.h"
#include "QVMessageBus.h"

class QThread;
struct QVCatalogRow;
class QVExploreBaseItem;

using QVExploreServiceBus = QVMessageBus<_QVExploreServiceChange>;

struct QVExploreServiceState {
  std::shared_mutex lock;
  std::shared_ptr<QVCatalogStore> store;  // guarded by lock
  bool fileOpen = false;                  // the catalogue file (not memory) is open
  QString databasePath;
  QString guid;
  int schema = 0;
  bool newDatabase = false;
  bool restored = false;
  bool needsUpgradeForTesting = false;
  QThread* loader = nullptr;
  QStringList steps;                   // the stop steps taken, in order
  QVExploreServiceBus* bus = nullptr;  // one reference; made on first use
  std::mutex listenersLock;
  QStringList testPhotos;                       // photos a test added, in every catalogue opened in the run
  std::unique_ptr<QVExploreDSWatcher> watcher;  // guarded by lock; made on first use
  bool catalogerPaused = false;
  bool catalogEnabled = true;
};

QVExploreServiceState& TheExploreState();
// The open store (an in-memory catalogue made when none is open); null only when it cannot be
// made.
std::shared_ptr<QVCatalogStore> ExploreStore();
// The marker a run that met damage leaves beside the catalogue file.
QString ExploreDamageMarker(const QString& database);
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
// The 16 bytes of a GUID text, and back.
QByteArray ExploreGuidBytes(const QString& guid);
QString ExploreGuidText(const QByteArray& bytes);
