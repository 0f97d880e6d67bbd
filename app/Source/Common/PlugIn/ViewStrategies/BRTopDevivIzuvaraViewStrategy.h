// The view strategy of the overview of the sync service's devices: a folder for each other device
// of the account that publishes roots, its breadcrumb, and the service's messages that change
// them; while it is shown the sync service knows it and the preview-mode control is hidden.
#pragma once

#include <QRunnable>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "BROverviewViewStrategy.h"

class BRTopDevivIzuvaraViewStrategy : public BROverviewViewStrategy {
 public:
  // The sync service's message kinds and hints (values of the catalogue's messages).
  static constexpr int32_t kChangeSyncReset = 101;          // the service started over
  static constexpr int32_t kChangeSyncItemArrived = 103;    // an item came from the service
  static constexpr int32_t kChangeSyncDeviceChanged = 104;  // a device's record changed
  static constexpr int32_t kChangeSyncOnline = 105;         // the service came online
  static constexpr int32_t kChangeSyncDeviceRemoved = 112;  // a device left the account
  static constexpr uint32_t kHintSyncPublished = 0x400000;  // a container was published
  static constexpr uint32_t kHintSyncContents = 0x20000;    // what a synced container holds changed

  explicit BRTopDevivIzuvaraViewStrategy(IBRController* controller);
  ~BRTopDevivIzuvaraViewStrategy() override;

  int searchOrder() const override { return 90; }
  BRViewStrategyType type() const override { return kBRViewStrategyTopDevivIzuvara; }
  bool canDiscoverFolderPreviews() const override { return false; }
  bool canPreflight() const override { return false; }
  // The container's key, registered on first use; topViewKey() from then on.
  QVExploreKey viewKey() override;
  int open(BRViewLocation* where) override;
  void deactivate() override;
  // Its own container stays with it (the generic rule takes the sync-devices location for a folder).
  bool changeViewTypes(QVExploreSearchNode* node, BRViewStrategyType& type) override;
  bool buildBreadcrumbs(BRBreadcrumbMgr* mgr) override;
  void exploreMessage(const _QVExploreServiceChange& change) override;

  // The device folders built again from the roots the account publishes: 0 (also signed out,
  // with nothing built), 1063 without a catalogue, or the first failure that stops it. Runs one
  // at a time (the main thread and the thread pool may ask together).
  int initializeVirtualFolders();
  // Whether the container lies on this machine's volumes (false without a catalogue).
  bool isContainerLocal(const QVExploreKey& key);
  // The overview's container key of this run (the parent of every device folder); invalid until
  // the overview is registered. Any thread.
  static QVExploreKey topViewKey();

  // Builds the device folders on a thread of the global pool (deleted by the pool).
  class BuildVirtualFoldersTask : public QRunnable {
   public:
    explicit BuildVirtualFoldersTask(BRTopDevivIzuvaraViewStrategy* strategy);
    ~BuildVirtualFoldersTask() override;
    void run() override;

   private:
    // Stored with release and read with acquire: what the strategy wrote before it started the
    // task is the pool thread's to read (a hand-over the pool itself makes, but out of the
    // thread checker's sight, as Qt is not built with it).
    std::atomic<BRTopDevivIzuvaraViewStrategy*> fStrategy{nullptr};
  };
  // Starts a task; the strategy waits for its tasks when it goes.
  void startBuildTask();

 private:
  std::mutex mFoldersMutex;
  // Tasks started and not yet ended (guarded by mTasksLock).
  std::mutex mTasksLock;
  std::condition_variable mTasksDone;
  int mTasks = 0;
  std::atomic<bool> mGoing{false};
};
