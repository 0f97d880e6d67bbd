// The catalogue service as the module framework calls it: one shared, reference-counted
// service with its running and shutting-down flags, catalogue keys for paths, the photo test
// of a key and the discovery of a photo file. Keys are kept in memory for the run: a key's
// identifier stands for its path. Its start opens or makes the catalogue's database file; its
// ordered stop closes it (the catalogue's tables come with browsing).
#pragma once

#include <QHash>

#include <atomic>
#include <shared_mutex>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

#include <QList>
#include <utility>

#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

class QVDevivIzuvara;
class IQVToolsForFilterFactory;

// Told when a disk or network volume holding catalogued folders comes or goes; called on the
// service's threads or the caller's of notifyDataSource.
class IQVExploreDataSourceOnlineListener {
 public:
  virtual ~IQVExploreDataSourceOnlineListener() = default;
  virtual void dataSourceOnline(const QVQtPath& path) = 0;
  virtual void dataSourceOffline(const QVQtPath& path) = 0;
};

class IQVPreferences;
class QVConfig;
class QVExploreParams;

// The catalogue's counts for usage analytics.
struct QVExploreAnalytics {
  int32_t rootCatalogedFolders = 0;
  int32_t catalogedFolders = 0;
  int32_t catalogedPhotos = 0;
};

class QVExploreService : public CBaseCore {
 public:
  // The origin of every key this service makes.
  static constexpr quint8 kKeyOrigin = 1;

  // The one service, made on first use; the first call installs the photo-location factory's
  // key resolver (keys of this service resolve to their paths). sharedInstance lends it,
  // sharedInstanceAddRef hands out a new reference.
  static QVExploreService* sharedInstance();
  static QVExploreService* sharedInstanceAddRef();

  // Whether the service runs, and whether it is about to shut down. Any thread.
  static std::atomic<bool> sRunning;
  static std::atomic<bool> sAboutToShutdown;

  // The key of a path (the same key for the same path and kind each time): 0, or 1005 for an
  // empty path or a null out-parameter. Any thread.
  int keyFromPath(const QVQtPath& path, QVExploreKey* outKey);
  // The path of a key made here; false for any other key. Any thread.
  bool pathForKey(const QVExploreKey& key, QVQtPath* outPath) const;
  // True when the key names a file whose extension the image formats support (without regard
  // to case); false for folders and unknown keys. Any thread.
  bool isPhotoAnalog(const QVExploreKey& key) const;
  // True when the key names a file whose extension is one of the video formats (without regard
  // to case); false for folders, photos and unknown keys. Any thread.
  bool isVideoAnalog(const QVExploreKey& key) const;
  // Looks for a photo at the path: found is true for a regular file (links followed) with a
  // supported extension. 0, or 1005 for an empty path or a null out-parameter.
  int discoverPhoto(const QVQtPath& path, bool* outFound);

  // Volume listeners (QVExploreServiceSources.cpp). A listener is told of each change until it
  // is removed; adding one twice keeps one entry. Any thread.
  void addDataSourceStateListener(IQVExploreDataSourceOnlineListener* listener);
  void removeDataSourceStateListener(IQVExploreDataSourceOnlineListener* listener);
  int dataSourceStateListenerCount() const;
  // Tells every listener that the volume at path came (online) or went, on the calling thread.
  void notifyDataSource(const QVQtPath& path, bool online);
  // Looks for volumes that came while nobody listened; counts the requests (nothing to scan yet).
  void lookForNewSources();
  int lookForNewSourcesCount() const;

  // Whether a file name's extension is one of the supported image formats.
  static bool hasPhotoExtension(const QString& fileName);

  // ---- the service's life (QVExploreServiceStore.cpp) ----
  // The debug configuration group of the service.
  static constexpr const char* kConfigExploreService = "explore_service";
  // Opens the catalogue in params' datastore location ("Core/catalog.sqlite", 0600, write-ahead
  // log, in 0700 folders made without following links), or makes a new one. A file whose meta
  // table cannot be read is damaged: params' callback may give the start up (1007); otherwise
  // the file is renamed aside, never deleted, and a new one made. needsUpgrade is set only by
  // setNeedsUpgradeForTesting. 0, 1005 without parameters or location, 1003 when the file
  // cannot be opened, or a folder's error.
  int initialize(IQVPreferences* preferences, QVExploreParams* params, bool unused, bool& needsUpgrade);
  // Whether this start made the catalogue new, found it restored from a backup; its identifier.
  bool newDatabase() const;
  bool wasDatabaseRestored() const;
  QString getDatabaseGuid() const;
  QString databasePath() const;
  // The catalogue's text order (set by the application); empty until then.
  std::function<int(const QString&, const QString&, Qt::CaseSensitivity)> fStringCompare;
  void loadConfig(QVConfig* config);
  // The loader thread, started after the start and stopped by shutdown.
  int runLoaderThread();
  bool loaderThreadRunning() const;
  // ---- photo records (QVExploreServicePhotos.cpp) ----
  // A new reference on a copy of the photo record (a QVExplorePhoto) of key in *outPhoto; null
  // (0) when the key names no catalogued photo; 1005 for a null out-parameter; or the result a
  // test forced for "QVExploreService::readPhotoCopy". Any thread.
  int readPhotoCopy(const QVExploreKey& key, CBaseCore** outPhoto);
  // Writes a record read by readPhotoCopy back into the catalogue (flags and context are for
  // the change's listeners, which come with browsing): 0; 1005 for an item that is no photo
  // record of this catalogue; or the result forced for "QVExploreService::update". Any thread.
  int update(CBaseCore* item, int32_t flags, const QString& context);
  // Tests: catalogues the file at path (its key as keyFromPath gives it), and the paths of
  // the records update wrote, in order.
  void addPhotoForTesting(const QVQtPath& path);
  QStringList updatedPathsForTesting() const;
  // The steps of the ordered stop, then the close of the database (static, as the service's end).
  void shutdownDataSources();
  void shutdownCataloger();
  void flushMessagesAndShutdownBus();
  // The catalogue's counts for usage analytics: zeros while nothing is catalogued; 0, or the
  // result a test forced for "QVExploreService::makeAnalytics".
  int makeAnalytics(QVExploreAnalytics& record);
  static int shutdown();
  // The sync connection, told at its start (lent; null forgets it).
  void setDevivIzuvara(QVDevivIzuvara* connection);
  QVDevivIzuvara* devivIzuvara() const;
  // The factory of the tools that filter catalogue items by their edits: the service keeps its
  // own reference (null drops it). Any thread.
  void setToolsForFilterFactory(IQVToolsForFilterFactory* factory);
  IQVToolsForFilterFactory* toolsForFilterFactory() const;
  // The catalogue object identifier of key in *outGuid: empty while nothing is catalogued (only
  // a test's identifiers are known); 1005 for a null out-parameter, or the result a test forced
  // for "QVExploreService::guidForKey". Any thread.
  int guidForKey(const QVExploreKey& key, QString* outGuid) const;
  void setGuidForKeyForTesting(const QVExploreKey& key, const QString& guid);

  // Tests: the upgrade answer of the next start, and the stop steps taken so far.
  static void setNeedsUpgradeForTesting(bool needsUpgrade);
  QStringList shutdownStepsForTesting() const;

 protected:
  ~QVExploreService() override = default;

 private:
  QVExploreService() = default;

  struct Entry {
    QVQtPath path;
    bool photo = false;
    bool catalogued = false;  // a photo record exists
    bool badFile = false;
  };

  // A lock of the C++ library rather than Qt's, so that the thread checker sees it.
  mutable std::shared_mutex fLock;
  QHash<QString, qint64> fFileIDs;    // file path to identifier
  QHash<QString, qint64> fFolderIDs;  // folder path to identifier
  QHash<qint64, Entry> fEntries;
  qint64 fNextID = 1;
  QStringList fUpdatedPaths;
  std::atomic<QVDevivIzuvara*> fDevivIzuvara{nullptr};
  QList<std::pair<QVExploreKey, QString>> fGuidsForTesting;  // guarded by fLock
  CBaseCore* fToolsForFilterFactory = nullptr;               // one reference, guarded by fLock
};
