// The source manager over this system's mounts and cameras: each ready volume with a "DCIM"
// folder is a source, so is one folder the user picked and each camera or phone; items come from
// a scan of their files or the camera's listing, downloads are handed to the listener on the
// manager's own thread.
#pragma once

#include <QMap>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "BRImportCameraBrowser.h"
#include "BRImportContent.h"
#include "IBRImportSourceManager.h"
#include "QVImportDuplicateDetector.h"

class BRDownloadSessionPrivate;

class BRImportSourceManagerLinux : public IBRImportSourceManager {
 public:
  BRImportSourceManagerLinux();

  // Test tooling: folders that stand for removable volumes named by their last component, and
  // whose eject is only recorded (trace "import: eject <path> 0"). Empty: the system's mounts.
  static void setTestVolumes(const QStringList& folders);
  static bool testVolumesSet();
  // At most this many items of one camera are listed; the rest are left out (and logged).
  static constexpr int kCameraItemLimit = 100000;
  // The source id of a camera of the camera layer.
  static QString cameraSourceId(const QString& deviceId);

  int getImportSources(QList<BRImportSource*>& sources) override;
  bool refreshSources() override;
  int addManuallySelectedSource(const QVQtPath& folder) override;
  int initImportDuplicateDetector(const QString& path) override;
  int alreadyImported(const QString& name, const QDateTime& created, bool& outImported) override;
  int setAlreadyImported(const QString& name, const QDateTime& created) override;
  QString takeRecordDamageNote() override;
  QString takeCameraNote() override;
  int loadSourceContent(const QString& id, bool includeSubfolders, bool doNotImportDuplicates) override;
  int getSourceItems(const QString& id, QList<BRImportItem*>& items) override;
  int setSourceItems(const QString& id, const QList<BRImportItem*>& items) override;
  int getItemThumbnail(const QString& id, const QVExploreKey& key, QByteArray& bytes) override;
  int doNotImportDuplicates(const QString& id, bool skip) override;
  BRImportItem* getImportItemGivenKey(const QString& id, const QVExploreKey& key) override;
  int openImportSession(const QString& id) override;
  int closeImportSession(const QString& id) override;
  int getAvailableItemsForImport(const QString& id, QList<QVExploreKey>& keys) override;
  int addImporterListener(const QString& id, IBRImporterListener* listener) override;
  int removeImporterListener(const QString& id) override;
  int requestImportItemAsynch(const QString& id, const QVExploreKey& key) override;
  QStringList getListOfDevicesDoingDownload() override;
  bool ejectVolume(const QVQtPath& path) override;
  void addImportPtpSourceFoundListener(IBRImportPtpSourceAddedOrRemovedListener* listener) override;
  void removeImportPtpSourceFoundListener(IBRImportPtpSourceAddedOrRemovedListener* listener) override;
  void onCameraAddedOrRemoved() override;

 protected:
  ~BRImportSourceManagerLinux() override;

 private:
  struct Entry {
    BRImportSource* source = nullptr;  // one reference
    std::shared_ptr<BRImportContent> content;
    std::shared_ptr<BRDownloadSessionPrivate> session;
    IBRImporterListener* listener = nullptr;  // one reference
    // A camera's: its device id, whether it went during an import, its items as the device names
    // them (by key identifier) and the folder its transfers of the running import lie in.
    QString deviceId;
    bool removed = false;
    QMap<qint64, CameraItem> cameraItems;
    QString transferFolder;
  };
  // The volumes with a DCIM folder now, as (id, name, root, removable).
  static QList<BRImportSource*> listVolumes();
  Entry* find(const QString& id);  // under fLock
  // The camera half (BRImportSourceManagerLinuxCameras.cpp): the cameras now as sources, a
  // camera's listing, a transfer into the session's folder, a camera that comes or goes.
  QList<BRImportSource*> listCameras() const;
  int loadCameraContent(const QString& id, bool skipDuplicates);
  int requestCameraItem(const QString& id, const QVExploreKey& key);
  void cameraChanged(bool found, const CameraDevice& device);
  static void removeTransferFolder(const QString& folder);
  // Runs the deliveries in order on the manager's own thread, started on first use.
  void post(std::function<void()> delivery);
  void deliveries();

  std::mutex fLock;
  QList<QString> fOrder;          // ids in source order; guarded by fLock
  QMap<QString, Entry> fEntries;  // guarded by fLock
  QString fManualId;              // guarded by fLock
  QVImportDuplicateDetector fDetector;
  std::mutex fPtpListenersLock;
  QList<IBRImportPtpSourceAddedOrRemovedListener*> fPtpListeners;  // guarded by fPtpListenersLock
  std::mutex fQueueLock;
  std::condition_variable fQueueChanged;
  std::deque<std::function<void()>> fQueue;  // guarded by fQueueLock
  bool fStopping = false;                    // guarded by fQueueLock
  std::thread fWorker;                       // started under fQueueLock
  // Item identifiers of each camera source by the item's place on the device ("folder/name"),
  // so a second listing keeps the keys; unique across cameras. Guarded by fLock.
  QMap<QString, QMap<QString, qint64>> fCameraItemIds;
  qint64 fNextCameraItem = 1;                       // guarded by fLock
  QString fCameraNote;                              // guarded by fLock
  std::unique_ptr<BRImportCameraBrowser> fCameras;  // made last, gone first
};
