// The browse controller's reprocess thread: photos (by GUID) whose cached previews went stale
// have them dropped and, when the grid shows them, rendered again under a new change serial.
#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

#include "CBaseCore.h"

class IBRController;
class QObject;
class QVNDService;

class BRComputeQueue : public CBaseCore {
 public:
  // context: the object whose thread the grid's part of a pass is queued to, and with whose
  // end a queued part is dropped (the controller's own object).
  BRComputeQueue(IBRController* controller, QObject* context);

  // Queues a photo for the next pass (twice queued: processed twice) and wakes the thread.
  void add(const QString& guid);
  // The next pass that has work leaves the photo out; the mark goes with that pass.
  void skip(const QString& guid);
  // Leaves the skip marks as they are (the next pass with work clears them).
  void removeSkip(const QString& guid);
  // Accepted; the queue has no pause of its own.
  void pause(bool paused);
  // Starts the thread (a started queue stays as it is; a shut-down one is not started again).
  void start();
  // Ends the pass under way before its next photo and returns once the thread has ended.
  void shutdown();
  bool isRunning() const;

  // What waits for the next pass, in order, and the skip marks (tests and the controller's checks).
  QStringList pending() const;
  QStringList skipped() const;
  bool isStopping() const { return fStop.load(); }
  // Tests: called on the queue's thread before each photo of a pass.
  void setBeforeEachForTests(std::function<void(const QString&)> hook) { fBeforeEach = std::move(hook); }

 protected:
  ~BRComputeQueue() override;

 private:
  void run();
  void process();
  void processOne(const QString& guid);

  IBRController* fController;
  QObject* fContext;
  QVNDService* fPresets = nullptr;
  std::atomic<bool> fStop{false};
  std::vector<QString> fQueue;
  std::unordered_set<QString> fSkips;
  // The thread waits on the queue's own lock (a wake-up is never lost between its test and its wait).
  mutable std::mutex fQueueLock;
  std::condition_variable fWake;
  std::function<void(const QString&)> fBeforeEach;
  std::thread fThread;  // started and joined on the main thread
};
