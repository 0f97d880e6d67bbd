// The one process-wide model behind every sources pane: a node per catalogue folder GUID with
// what the catalogue says of it, kept current by a worker thread fed by scans, refreshes, the
// catalogue's change messages and the folder watcher; its signals reach the panes queued. A
// folder is scanned at most once a second, and the watcher's changes scan it only when its
// sub-folders changed.
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "CBaseCore.h"
#include "QVExploreDSWatcher.h"
#include "QVExploreKey.h"
#include "QVExploreServiceChange.h"
#include "QVQtPath.h"

class QVExploreService;
class QVConfig;

class BRSourcesSharedModel : public QThread, public IQVExploreDSWatcherObserver {
  Q_OBJECT

 public:
  // One folder (or sync device) as the catalogue last described it; counted.
  class Node : public CBaseCore {
   public:
    explicit Node(const QString& nodeGuid) : guid(nodeGuid) {}
    QString parentGuid;
    const QString guid;
    QString name;
    QVQtPath path;
    QString displayColor;
    bool cloudProxy = false;
    bool devivIzuvaraRoot = false;
    bool cloudClient = false;
    QString deviceType;
    QString cloudClientGuid;
    bool online = false;
    bool existsOnDisk = true;
    bool removable = false;
    std::vector<QString> children;
    bool inFavorite = false;
    bool favorite = false;
    bool cataloged = false;
    bool catalogRoot = false;
    bool insideCataloged = false;
    mutable QMutex nodeLock;  // guards every field but guid

   protected:
    ~Node() override = default;
  };

  // A value copy of one node for the panes.
  struct t_SourceData {
    QString parentGuid;
    QString name;
    QVQtPath path;
    QString displayColor;
    bool cloudProxy = false;
    bool devivIzuvaraRoot = false;
    bool cloudClient = false;
    QString deviceType;
    QString cloudClientGuid;
    std::vector<QString> children;
    bool online = false;
    bool existsOnDisk = true;
    bool removable = false;
    bool inFavorite = false;
    bool favorite = false;
    bool cataloged = false;
    bool catalogRoot = false;
    bool insideCataloged = false;  // below a catalogued root: a root inside another shows under it only
  };

  // One place of the local-drives list.
  struct t_FolderRoot {
    QString guid;
    QString name;
    QVQtPath path;
  };

  static constexpr const char* kClientID = "BRSourcesSharedModel";
  static constexpr const char* kConfigFoldersPaneModel = "folders_pane_model";
  static constexpr const char* kConfigFoldersPaneModelLogLevel = "log_level";

  static BRSourcesSharedModel* singleton();
  // Creates the model (once) and starts its worker; after a shutdown (a new catalogue in the same
  // process) it starts again with an empty table. Always 0.
  static int initialize();
  void loadConfig(QVConfig* config);
  void hintShutdown();
  int shutdown();
  bool isShutDown() const { return stopping.load(); }

  // ---- node table and refresh (any thread) ----
  bool getData(const QString& guid, bool refresh, t_SourceData& out);
  int getChildren(const QString& guid, QStringList& out);
  bool getParent(const QString& guid, QString& outParent);
  bool getCompleteParentage(const QString& guid, QStringList& out);
  bool getPath(const QString& guid, QVQtPath& out);
  bool getGuid(const QVQtPath& path, QString& outGuid);
  int getFolderRoots(QList<t_FolderRoot>& out);
  bool exists(const QString& guid);
  Node* getNodeCopy(const QString& guid);
  Node* getOrCreateNode(const QString& guid, bool& created);
  bool removeNode(Node* node);
  void clearCache();
  int updateModelNode(const QString& guid);
  // Lists a folder's own entries into the catalogue (its sub-folders made known) without making
  // it a catalogued root; its key in outKey. stop: true cancels (1007).
  static int listFolder(const QVQtPath& path, const std::function<bool()>& stop, QVExploreKey* outKey);

  // ---- worker queues and watching (any thread) ----
  void requestScan(const QString& guid);
  bool cancelScan(const QString& guid);
  void requestUpdate(const QString& guid);
  // The sync service's devices built again (the service came online, or signed in).
  void requestCloudScan();
  bool cancelUpdate(const QString& guid);
  bool threadWorkToDo();
  int watch(const QString& guid);
  int unwatch(const QString& guid);
  bool isWatched(const QString& guid);
  // Catalogue change batches (the bus thread).
  void message(const QList<_QVExploreServiceChange>& changes);
  // The folder watcher: a watched folder was catalogued again (its thread). It is scanned when
  // its sub-folders are not those its last scan saw.
  void folderChanged(const QVQtPath& folder) override;
  // Tests: the shortest time between two scans of one folder (0: the product's second).
  static void setScanIntervalForTesting(int ms);

  // Tests: waits up to ms for both queues to be empty and the worker idle.
  bool waitIdle(int ms);
  int scansDoneForTesting() const { return scansDone.load(); }

 signals:
  void resultReady(const QString& guid);
  void removal(const QString& guid);
  void syncOnline();

 protected:
  void run() override;

 private:
  BRSourcesSharedModel();
  ~BRSourcesSharedModel() override;
  void start();
  void wake();
  // Under waitMutex, on the worker: whether a refresh or a scan is due now; else the time the
  // next queued scan is due in *next (unchanged when none is queued).
  bool dueWork(std::chrono::steady_clock::time_point* next);
  // Whether the folder's sub-folders differ from those its last scan saw (true when never scanned).
  bool subfoldersChanged(const QString& guid, const QString& path);
  void doScans();
  void updateModel();
  int scan(const QString& guid);
  int updateModelFromResults(const QString& parentGuid, const QVQtPath& path);
  void scanCloudSyncClients();
  void log(int level, const char* format, const QString& a = {}, const QString& b = {}) const;
  void removeNodeAndTell(const QString& guid, bool fromScan);

  class Listener;
  std::atomic<int> logLevel{0};
  std::atomic<bool> stopping{false};
  std::atomic<bool> stopHint{false};
  std::atomic<bool> cloudScanRequested{false};
  std::atomic<bool> busy{false};
  std::atomic<int> scansDone{0};
  std::mutex waitMutex;
  std::condition_variable waitCondition;
  std::condition_variable idleCondition;
  QMutex watchMutex;
  QMap<QString, int> watchList;
  QMap<QString, QVQtPath> watchedPaths;
  Listener* listener = nullptr;
  QMutex updateMutex;
  QStringList updateQueue;
  QMutex scanMutex;
  QStringList scanQueue;
  // Under scanMutex: when each folder scanned lately may be scanned again.
  QHash<QString, std::chrono::steady_clock::time_point> nextScan;
  QMutex listingMutex;
  QHash<QString, QStringList> scannedSubfolders;  // under listingMutex: each scanned folder's, by name
  QMutex tableMutex;
  // One refresh at a time: a refresh that read the catalogue earlier never writes over a later one.
  std::mutex refreshMutex;
  QHash<QString, Node*> nodeTable;
  QString volumesGuid;
};
