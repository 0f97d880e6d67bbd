// Keeps the presets shared with the other edition in step from this one's side: every preset is
// written also into the common presets folder, deletions are recorded for the other edition in
// ".QVNDCommonPresetMgr.db" and those recorded for this one are carried out when the service starts.
#pragma once

#include <QMultiMap>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "QVNDServiceMsg.h"
#include "QVNDServiceParams.h"

class QVNDCommonPresetListener;

class QVNDCommonPresetMgr : public QThread {
 public:
  // Context tags of the manager's own changes (their messages are not acted on again).
  static const QString kContextNDServiceStarted;
  static const QString kContextNDServiceIngestPresetsCompleted;
  static const QString kContextNDServicePresetChanged;
  // The deleted-presets database's file name in the common presets folder.
  static const QString kDatabaseName;
  // The editions that share presets, and the one running (productKey of the edition; empty: the
  // full editor). Keeps a reference on params (may be null: nothing is shared), reads the
  // common presets folder from them and listens to the preset service.
  explicit QVNDCommonPresetMgr(QVNDServiceParams* params, const QString& runningProduct = QString());
  ~QVNDCommonPresetMgr() override;
  // Starts the thread with the priority of its starter (journalled) and returns once it runs;
  // a running one is left be.
  void startup();
  // Stops listening, stops the thread and returns when it has ended (pending messages dropped);
  // a second call does nothing.
  void shutdown();
  QVNDServiceParams* params() const { return fParams.get(); }
  // Called on the bus's thread: queues the messages and wakes the thread.
  void message(const std::vector<QVNDServiceMsg>& messages);

  // The pending deletions, preset id to edition, as the database on disk holds them now (read
  // under the folder's lock). A damaged database is set aside as "<name>.damaged" and reads as
  // none.
  QMultiMap<QString, QString> deletedPresets() const;
  // Whether the service's start has been handled (the deletions for this edition carried out).
  bool hasResolved() const { return fResolved.load(); }
  QString databasePath() const { return fDatabasePath; }
  QString commonFolder() const { return fCommonFolder; }
  static QStringList commonProducts();

 protected:
  void run() override;

 private:
  void processMessages();
  void resolveDeletedCommonPresetsAtLaunch();
  void writeCommonPresetsAtLaunch();
  static void getUUIDsFromMessages(const std::vector<QVNDServiceMsg>& messages, QStringList& ids,
                                   QStringList& contexts);
  void writeCommonPreset(const QString& presetID, const QString& context);
  void deleteCommonPresets(const QStringList& ids);
  // Read-modify-write of the database under a lock file in the common folder, so two editions
  // running at once lose none of each other's records.
  bool changeDeletedPresets(const std::function<bool(QMultiMap<QString, QString>&)>& change) const;
  QMultiMap<QString, QString> loadDeletedPresetsMap() const;
  bool saveDeletedPresetsMap(const QMultiMap<QString, QString>& map) const;

  QVRef<QVNDServiceParams> fParams;
  QString fCommonFolder;
  QString fDatabasePath;
  QString fProduct;
  QVRef<QVNDCommonPresetListener> fListener;
  std::atomic<bool> fStop{false};
  std::atomic<bool> fResolved{false};  // written by the manager's thread only
  bool fWritten = false;   // the manager's thread only
  std::mutex fPendingLock;
  std::vector<QVNDServiceMsg> fPending;  // guarded by fPendingLock
  std::mutex fWakeLock;
  std::condition_variable fWake;
  bool fWoken = false;  // guarded by fWakeLock
  // The thread says it runs before startup returns.
  std::mutex fRunningLock;
  std::condition_variable fRunningChanged;
  bool fRunning = false;
};
