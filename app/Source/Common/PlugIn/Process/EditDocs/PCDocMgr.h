// The edit module's document manager: one document item per photo being opened, keyed by its
// catalogue key, the crash-backup question, the full loads on the background task manager and
// the docReady message of each finished load.
#pragma once

#include <QObject>

#include <cstdint>
#include <map>
#include <mutex>

#include "PCDocMsg.h"
#include "QVExploreKey.h"

class KTZHost;
class PCDocItem;
class PCDocLoadJob;
class PCDocViewInfos;
class QVBackgroundTaskMgr;
class QVCoreStackDocCtrlr;
class QVNDService;
class QVPhotoLocation;
class QVPreviewSvc;

class PCDocMgr : public QObject {
  Q_OBJECT

 public:
  // The job type of every load job.
  static const QString kPCDocJobType;

  explicit PCDocMgr(QObject* parent = nullptr);
  ~PCDocMgr() override;
  PCDocMgr(const PCDocMgr&) = delete;
  PCDocMgr& operator=(const PCDocMgr&) = delete;

  // Takes the shared preview and settings services and the host's task manager, and a client id
  // of it (its configuration's first field 1). 0.
  int startup(KTZHost* host);
  // Stops: no completion is announced afterwards; the loads are cancelled and waited for (their
  // completions find the manager stopped), the items released, the services let go. 0.
  int shutdown();
  bool isStarted() const;
  // Cancels the loads of every item that is loading (the items stay).
  void cancelAllJobs();
  // Cancels the loads filling controller (a placeholder's) and waits for them to end, so that no
  // worker touches it while the main thread changes it. Called without the manager's lock (a
  // completion takes it).
  void finishLoadsFilling(const QVCoreStackDocCtrlr* controller);

  // The item of a photo location, loaded from the catalogue, its backup asked about ("Use
  // Backup?": Cancel deletes it, OK makes its settings the item's), its picture and settings
  // read, then registered; one reference for the caller in outItem. 1063 without the catalogue;
  // 1026 for a null location; 1006 when the key has an item already; the item's codes.
  int addItemCopy(QVPhotoLocation* location, PCDocItem*& outItem);
  // The key's item with one reference for the caller, or null.
  PCDocItem* itemWithKeyCopy(const QVExploreKey& key);
  // Drops the key's item. 0.
  int removeItem(const QVExploreKey& key);
  // Schedules the item's full load for the host's views; with cancelOthers the manager's other
  // loads are cancelled first (each still announces itself) and idle items purged. 1006 for a null
  // item; 1063 without the catalogue; the task manager's code.
  int scheduleLoad(PCDocItem* item, bool cancelOthers);
  int scheduleLoad100(PCDocItem* item, PCDocViewInfos* viewInfos, bool cancelOthers);
  // The view descriptions of the host's main and navigator views (one reference for the caller).
  PCDocViewInfos* createViewInfos();
  // Drops the items with no load and no application document.
  void purge();
  // Drops every item (loads are not cancelled here).
  void clearAll();
  // Whether the catalogue knows the key.
  bool docExists(const QVExploreKey& key);
  bool docIsLoading(const QVExploreKey& key);
  int itemCount() const;
  int32_t clientID() const;

  // A finished load job (the task manager's worker): its item takes the document and controller
  // (and loses its crash backup) when it succeeded, its job id returns to -1, and docReady is
  // emitted, after the lock is let go, with the result (a cancelled load reports 0). The job is
  // listed until this returns, so a shut-down waits for it.
  void loadCmdJobComplete(PCDocLoadJob* job);

 signals:
  void docReady(const PCDocMsg& message);

 private:
  int loadPreset(PCDocItem* item);

  mutable std::recursive_mutex fMutex;
  std::map<QVExploreKey, PCDocItem*> fItems;  // one reference each; guarded by fMutex
  // The scheduled jobs whose completion has not returned, with their ids; guarded by fMutex.
  std::map<const PCDocLoadJob*, int> fJobs;
  QVPreviewSvc* fPreviewSvc = nullptr;        // one reference
  QVNDService* fNDService = nullptr;          // one reference
  KTZHost* fHost = nullptr;
  QVBackgroundTaskMgr* fTaskMgr = nullptr;
  bool fStarted = false;  // guarded by fMutex
  int32_t fClientID = -1;
};
