// The cloud-sync connection as the application sees it: its store's folder name, whether it
// is enabled, its start with what the application lends it, its stop, and the hand-over of
// extra content. No sync service exists here: it is never enabled and sync stays inactive;
// it is signed out unless a test or the developer switch signs it in to a stand-in account (its
// devices and the items they publish, nothing fetched); what it is handed stays in memory.
#pragma once

#include <atomic>

#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>

#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

// An item handed to the sync service; what a caller does not set stays empty or 0.
struct _QVDevivIzuvaraExtraParams {
  QVQtPath path;
  int32_t supportType = 0;
  QVQtPath smallPath;
  int32_t smallSupportType = 0;
  int32_t location = 0;  // 1 factory, 2 the user's own
  QString category;
  int32_t assetType = 0;
};

class QVBackgroundTaskMgr;
class QVExploreFilterTools;
class QVExploreService;
class QVNDService;
class QVConfig;
struct __CFData;
struct __QVProgress;

// What the application lends the connection. The extras store and the tools-for-filter factory
// are reference counted (the connection keeps a reference); the control centre and the
// configuration are the application's, only kept by address.
class IQVDevivIzuvaraExtras : public CBaseCore {
 protected:
  ~IQVDevivIzuvaraExtras() override = default;
};
class IQVToolsForFilterFactory : public CBaseCore {
 public:
  // New tools over the catalogue (one reference for the caller), for the sync engine when
  // forSync; null leaves the catalogue's plain tools.
  virtual QVExploreFilterTools* createToolsForFilter(QVExploreService* core, bool forSync) = 0;

 protected:
  ~IQVToolsForFilterFactory() override = default;
};
class IQVDevivIzuvaraControlCenter {
 public:
  // What the engine knows of itself: a report never filled has every flag false, every number 0
  // and both texts empty. Storage in megabytes (1 GB = 1000 MB).
  struct _Status {
    bool enabled = false;
    bool versionTooOld = false;
    bool online = false;
    bool loggedIn = false;
    bool loginFailed = false;
    bool ready = false;
    bool hasError = false;
    bool paused = false;
    int32_t uploadTotal = 0;
    int32_t uploadsRemaining = 0;
    int32_t pendingCount = 0;
    bool storageKnown = false;
    int64_t storageUsed = 0;
    int64_t storageQuota = 0;
    QString debugTopText;
    QString debugText;
  };
  // A notice's kind: 4 is an error.
  static constexpr int kNoticeError = 4;
  virtual ~IQVDevivIzuvaraControlCenter() = default;
  // The engine's reports, from any of its threads.
  virtual void status(const _Status& status) { (void)status; }
  virtual void message(const QString& text, int kind) {
    (void)text;
    (void)kind;
  }
};
class IQVDevivIzuvaraConfig {
 public:
  virtual ~IQVDevivIzuvaraConfig() = default;
};

class QVDevivIzuvara {
 public:
  // The service's name as the user sees it.
  static constexpr const char* kMarketingName = "Zelk Cloud Sync";
  // The change context of the settings the sync service stores for the photos it brings down.
  static constexpr const char* kContext = "CloudSync";
  // Never null here.
  static QVDevivIzuvara* sharedInstance();
  // The name of the sync store's folder inside the application-data folder: "CloudSync".
  static QString getDatastoreName();
  // False.
  bool isEnabled() const;
  // Keeps a copy of the record: 0, or the result a test forced for "QVDevivIzuvara::storeExtra"
  // (then nothing is kept). Any thread.
  int storeExtra(const _QVDevivIzuvaraExtraParams& params);
  // Keeps a copy of the record of an extra the user deleted: 0, or the result a test forced for
  // "QVDevivIzuvara::deleteExtra". Any thread.
  int deleteExtra(const _QVDevivIzuvaraExtraParams& params);
  // Whether extras are synced (the settings' switch).
  bool syncsExtras() const;

  // The start over the catalogue and the settings-and-presets service, then the start with the
  // task manager and configuration (the out-flag is set false): journalled starts answering 0,
  // or what a test forced for "QVDevivIzuvara::startup" / "QVDevivIzuvara::initialize".
  int startup(QVExploreService* explore, QVNDService* nd);
  int initialize(QVBackgroundTaskMgr* taskMgr, IQVDevivIzuvaraConfig* config, bool& outFlag);
  // Reads the debug configuration (nothing is configurable yet).
  void loadConfig(QVConfig*) {}
  // What the application lends the connection at start (kept until the stop).
  using ProxyBuilder =
      std::function<int(const QVExploreKey& key, int size, __QVProgress* progress, const __CFData*& outData)>;
  using Migrator = std::function<int(bool firstRun, bool& outMigrated)>;
  void setExtrasInterface(IQVDevivIzuvaraExtras* extras);
  void setProxyBuilder(ProxyBuilder builder);
  // Registers the centre (null unregisters); unsetControlCenter unregisters centre only if it is
  // the one registered (a centre being destroyed calls it).
  void setControlCenter(IQVDevivIzuvaraControlCenter* centre);
  void unsetControlCenter(IQVDevivIzuvaraControlCenter* centre);
  void setMigrator(Migrator migrator);
  // A status report and a notice of the engine, passed to the registered centre (none: kept only).
  // Any thread.
  void reportStatus(const IQVDevivIzuvaraControlCenter::_Status& status);
  void reportMessage(const QString& text, int kind);
  IQVDevivIzuvaraControlCenter::_Status lastStatus() const;
  void setToolsForFilterFactory(IQVToolsForFilterFactory* factory);
  // The four switches of the settings.
  void setBlockAI(bool block);
  void setSyncPresets(bool sync);
  void setSyncExtras(bool sync);
  void setSyncPairs(bool sync);
  int renameComputer(const QString& name);
  // Whether a storage provider is configured: false (none to configure here) unless a test
  // says otherwise.
  bool hasStorageProvider() const { return fStorageProviderForTesting.load(); }
  // Renames this computer on the service: 0 done, 1007 cancelled by the user, 1057 name already
  // used, another code a failure; here 0, or the result a test forced for
  // "QVDevivIzuvara::renameComputer" (the name is kept only on 0).
  void setAutoDownloadExtras(bool download);
  // Asks the service to sync a catalogue object again (nothing to sync with here): 0, or the
  // result a test forced for "QVDevivIzuvara::syncObjectAsync". Any thread.
  int syncObjectAsync(const QString& objectID, int priority);

  // Tests: everything the start handed over, as it stands.
  struct Hookup {
    QVRef<IQVDevivIzuvaraExtras> extras;
    bool hasProxyBuilder = false;
    IQVDevivIzuvaraControlCenter* controlCenter = nullptr;
    Migrator migrator;
    QVRef<IQVToolsForFilterFactory> toolsForFilterFactory;
    IQVDevivIzuvaraConfig* config = nullptr;
    bool blockAI = false;
    bool syncPresets = false;
    bool syncExtras = false;
    bool syncPairs = false;
    QString computerName;
    bool autoDownloadExtras = false;
    QStringList syncedObjects;  // in order, with their priority as "id/priority"
  };
  Hookup hookupForTesting() const;
  void resetHookupForTesting();

  // The account login in the background: nothing to sign in to; returns at once.
  void loginAsync();
  // Whether the sync service runs: false, unless a test says otherwise.
  bool isSyncActive() const;
  // Holds syncing back (a window that reviews photos pauses it while it is open) and lets it go
  // again; nothing syncs here, so only the state is kept. Any thread.
  void setPaused(bool paused) { fPaused.store(paused); }
  bool isPaused() const { return fPaused.load(); }
  // Publishing with more of the processor's power (the control centre's switch). Any thread.
  bool getTurboPublishMode() const { return fTurbo.load(); }
  void setTurboPublishMode(bool turbo) { fTurbo.store(turbo); }
  // Whether this machine holds the photo's editable preview, or its original (by the photo's
  // GUID): nothing is synced here, so false unless a test says otherwise.
  bool editableProxyAvailable(const QString& guid) const;
  bool originalAvailable(const QString& guid) const;
  // Whether this computer may publish to the account (and so manage its devices): only while
  // the service is enabled and running, never here.
  bool canPublish() const;
  // Publishes an album (by its catalogue GUID) to the account with a sync policy (1 sync
  // previews, 2 original files), takes it back, or changes its policy: 1025 ("not available")
  // unless publishing is possible (signed in, enabled and running); the stand-in account then
  // keeps the published albums and their policies in memory. Any thread.
  int publishAlbum(const QString& guid, int policy);
  int unpublishAlbum(const QString& guid);
  int changePolicy(const QString& guid, int policy);
  // The engine's names for the same three calls, as the browse commands make them.
  int publish(const QString& guid, int policy) { return publishAlbum(guid, policy); }
  int unpublish(const QString& guid) { return unpublishAlbum(guid); }
  // Resets the account: everything published to it and everything queued for it is dropped (the
  // stand-in's; nothing is sent). 1025 unless publishing is possible, or the result a test forced
  // for "QVDevivIzuvara::resetSync". Any thread; progress may be null.
  int resetSync(__QVProgress* progress);
  // The GUIDs of the albums published to the account (their names are the catalogue's).
  int getPublishedAlbums(QStringList& outGuids) const;
  // Queues a folder or album (a new sync root), or one photo, version or video (with its
  // preview, with its original, at a priority), for the stand-in account: 1005 for an empty
  // guid, or the result a test forced for "QVDevivIzuvara::syncContainer" /
  // "QVDevivIzuvara::syncItem"; else 0, queued in memory (nothing is sent). Any thread.
  int syncContainer(const QString& guid);
  int syncItem(const QString& guid, bool withPreview, bool withOriginal, int priority);
  // What was queued, in order: "container <guid>" or "item <guid> <0|1> <0|1> <priority>".
  QStringList syncQueueForTesting() const;
  void clearSyncQueueForTesting();
  // The albums published to the stand-in account and their policies.
  QMap<QString, int> publishedAlbums() const;
  // Removes a device (by its GUID) from the account, with its published originals when
  // withOriginals: 1025 here (no account to remove it from), or the result a test forced for
  // "QVDevivIzuvara::removeClient".
  int removeClient(const QString& guid, bool withOriginals);
  // The developer tools of the service (nothing to act on while signed out): each call is
  // recorded for tests, as "<operation>" or "<operation> <arguments>".
  void runAuditJob();
  void calculateStorageUsageAsync();
  void startFullDownload(bool withImages);
  void syncronizeAssets();
  // The message bus emptied; pending messages are sent first unless discard.
  void clearMessageBus(bool discard);
  // The user's storage on the service emptied.
  void clearUserStorage();
  // The photo's preview of a kind (8 the editable preview, 16 the original) taken off the
  // service: 0, or 1016 for an empty guid.
  int deletePreview(const QString& guid, int kind);
  // What the service holds for this account, as text: 0.
  int createStorageReport(QString& outReport);
  // The service's remote copy of a photo by its GUID, of a kind (1 its preview, 2 the preview of
  // its original, 8 the editable preview, 16 the original): its drive id and size in bytes.
  // Nothing is synced here: 0 with an empty id and 0 bytes, or the result a test forced for
  // "QVDevivIzuvara::getPreviewDataForGuid".
  int getPreviewDataForGuid(const QString& guid, int kind, QString* outDriveID, qint64* outSize) const;
  // Whether a full download runs: never here.
  bool fullDownloadRunning() const { return false; }
  QStringList developerCallsForTesting() const;
  void clearDeveloperCallsForTesting();

  // ---- the account: its devices and what it publishes (QVDevivIzuvaraAccount.cpp) ----
  // Signed out (as on every machine here) there is no account: no device, nothing published.
  // A test, or the developer switch that QVDevivIzuvaraMirror reads, signs in to a stand-in
  // account whose items the catalogue then holds. Any thread.
  // A device of the account: its identifier text (empty when the account has no such device)
  // and its name (may be empty).
  struct ClientData {
    QString id;
    QString name;
    QString deviceType;  // "Computer", "Mobile" or empty
  };
  // What the service holds of one catalogue item: the device it comes from, whether it is one of
  // that device's published roots, and the service's own key for it (origin 2).
  struct MirroredItem {
    QString client;
    bool root = false;
    QVExploreKey syncKey;
    QVExploreKey key;  // the catalogue's
  };
  // This installation's device GUID (empty while signed out).
  QString clientGUID() const;
  // Whether guid is a device of the account (this one included).
  bool isClientGuid(const QString& guid) const;
  // The record of a device: 0, the record empty for a GUID of no device of the account.
  int getClientData(const QString& guid, bool refresh, ClientData& out) const;
  // The account's devices (this one included), in order: GUID and record.
  int getClients(QList<QPair<QString, ClientData>>& out) const;
  // Every item the service holds, by catalogue GUID, in the order they came.
  QList<QPair<QString, MirroredItem>> mirroredItems() const;
  // Asks the service to move the state of the client oldGuid (a restored backup's computer) to
  // this computer's new identity: 1025 ("not available") unless the service is enabled, running
  // and signed in, which it never is here, or the result a test forced for
  // "QVDevivIzuvara::restoreClient". Any thread.
  int restoreClient(const QString& oldGuid, const QString& newGuid, const QString& newName);
  // Whether device folders can be built: only while signed in.
  bool canBrowseDevices() const;
  // The catalogue keys of every device's published roots, in the order they were published.
  int getPublishedRoots(QList<QVExploreKey>& outKeys) const;
  // The catalogue GUID of the item a key of the service names (empty when none).
  QString guidForSyncKey(const QVExploreKey& key) const;
  // What the service holds of the catalogue item of that GUID; false when it holds nothing.
  bool mirroredItem(const QString& guid, MirroredItem* out) const;
  // Told while a synced container is shown (its content is fetched first then).
  void setShowingSyncedContent(bool shown);
  bool showingSyncedContent() const;
  // The stand-in account: this installation's GUID and the other devices by GUID; then each
  // item the catalogue holds for it, by its catalogue GUID. signOut forgets all of it.
  void signIn(const QString& clientGuid, const QList<QPair<QString, ClientData>>& devices);
  void addMirroredItem(const QString& guid, const MirroredItem& item);
  void signOut();

  // The stop, announced and then made (journalled as one stop).
  void hintShutdown();
  void shutdown();

  // Tests: another folder name (even an unsafe one) and the enabled answer; the records kept.
  static void setDatastoreNameForTesting(const QString& name);
  void setEnabledForTesting(bool enabled);
  void setSyncActiveForTesting(bool active);
  // What this machine holds of a photo: its editable preview and its original; an empty guid
  // forgets every photo set so far.
  void setAvailableForTesting(const QString& guid, bool editable, bool original);
  void setStorageProviderForTesting(bool configured) { fStorageProviderForTesting.store(configured); }
  QList<_QVDevivIzuvaraExtraParams> storedExtrasForTesting() const;
  QList<_QVDevivIzuvaraExtraParams> deletedExtrasForTesting() const;

 private:
  mutable QMutex fLock;
  bool fEnabled = false;
  bool fSyncActive = false;
  QMap<QString, QPair<bool, bool>> fAvailable;  // guid: editable preview, original
  std::atomic<bool> fStorageProviderForTesting{false};
  std::atomic<bool> fPaused{false};
  std::atomic<bool> fTurbo{false};
  QList<_QVDevivIzuvaraExtraParams> fExtras;
  QList<_QVDevivIzuvaraExtraParams> fDeletedExtras;
  QStringList fDeveloperCalls;
  Hookup fHookup;
  ProxyBuilder fProxyBuilder;
  // The stand-in account (guarded by fLock); fHasMirror lets item reads skip the lock while
  // nothing is mirrored.
  QString fClientGuid;
  QList<QPair<QString, ClientData>> fDevices;
  QMap<QString, MirroredItem> fMirrored;  // by catalogue GUID
  QMap<QString, int> fPublished;          // album GUID: sync policy
  QStringList fSyncQueue;
  IQVDevivIzuvaraControlCenter::_Status fLastStatus;
  QList<QString> fMirrorOrder;
  std::atomic<bool> fHasMirror{false};
  std::atomic<bool> fShowingSynced{false};
};
