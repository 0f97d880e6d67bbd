// The background worker that finds a picture for the folders the grid shows without one: the
// first supported photo of each folder (its own entries only), recorded as the folder's picture
// and handed to a callback that queues its preview.
#pragma once

#include <QList>
#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "QVExploreKey.h"

class BRDiscoveryGapTrace;
class IBRController;
class QVExploreBaseItem;

// One process-wide worker. discover, initialize, cancel and shutdown run on the main thread; a
// new key list replaces the one still waiting and cancels the pass under way, so only the grid
// shown now is served. The callback runs on the worker and must only queue work. The folders
// given a photo reach the main thread in batches (one queued call for all found while the last
// batch waited), where the grid takes their photos among its visible keys and draws the
// folders' cells again.
class BRFolderPreviewDiscoveryThread : public QThread {
  Q_OBJECT

 public:
  // The entries of a folder read at most, looking for its first photo.
  static constexpr int kMaxEntries = 300;
  using PreviewCallback = std::function<int(QVExploreBaseItem*)>;

  // Made on first use, not started.
  static BRFolderPreviewDiscoveryThread* sharedInstance();
  // The controller whose grid is served (its model gets each folder's picture) and the callback;
  // the last call wins. 0.
  static int initialize(IBRController* controller, const PreviewCallback& callback);
  // A controller that goes away: when it is the one served, the pass under way is cancelled and
  // waited for, and no grid is served until the next initialize.
  static void forgetController(IBRController* controller);
  // Stops the worker (waiting for the pass under way to see the cancel) and forgets the
  // instance. 0.
  static int shutdown();

  // Queues the folders among keys (sync-service keys left out; none left: nothing changes).
  // 0; 1026 without a controller.
  int discover(const QList<QVExploreKey>& keys);
  int cancel();
  // 1007 once stopped or cancelled, else 0: the check between steps.
  int callback() const;
  // The first supported photo file among the first kMaxEntries entries of folder, in natural
  // name order: subfolders, links, hidden and special files skipped. Empty when there is none.
  static QString firstPhotoIn(const QString& folder);
  // Passes finished (for tests: a pass has ended when it grows).
  int passes() const { return fPasses.load(); }

 protected:
  void run() override;

 private:
  BRFolderPreviewDiscoveryThread();
  ~BRFolderPreviewDiscoveryThread() override;
  int process(const QList<QVExploreKey>& keys);
  // Worker: keeps a folder given a photo for the main thread; queues the hand-over when none waits.
  void handOver(const QVExploreKey& folder);
  // Main thread: the folders given a photo since the last hand-over, to the grid.
  void takeFolders();

  std::atomic<bool> fCancel{false};
  std::atomic<bool> fStop{false};
  std::atomic<int> fPasses{0};
  std::mutex fPassLock;      // held by the worker through each pass
  mutable std::mutex fLock;  // guards everything below
  std::condition_variable fWake;
  bool fPending = false;
  bool fStarted = false;   // the worker was started
  bool fFinished = false;  // the worker has left its loop (told under the lock, so that the
                           // stop's wait orders everything the worker did before it)
  std::condition_variable fFinishedWake;
  QList<QVExploreKey> fKeys;
  IBRController* fController = nullptr;
  PreviewCallback fCallback;
  std::mutex fFoundLock;  // guards fFound; never held while work is queued
  QList<QVExploreKey> fFound;
  BRDiscoveryGapTrace* fGapTrace = nullptr;  // a child, on the main thread
};
