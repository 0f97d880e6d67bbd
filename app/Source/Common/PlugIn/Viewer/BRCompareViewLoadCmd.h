// The compare view's load thread: a first-in, first-out queue of builds, at most one waiting per
// photo (the better of the newest settings), run one at a time with their completions.
#pragma once

#include <QThread>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "QVExploreKey.h"

class BRCompareViewLoadCmdJob;

class BRCompareViewLoadCmd : public QThread {
  Q_OBJECT

 public:
  BRCompareViewLoadCmd() = default;
  ~BRCompareViewLoadCmd() override;

  // Starts the thread.
  void initialize();
  // Queues a job (one reference taken) in place of the photo's waiting job, unless that one is of
  // newer settings (a higher generation) or of the same and a better quality: then the push is
  // dropped. 0.
  int pushJob(BRCompareViewLoadCmdJob* job);
  // The waiting job of the key, or null (borrowed).
  BRCompareViewLoadCmdJob* findJob(const QVExploreKey& key);
  // Jobs waiting.
  int queuedCount();
  // Stops the thread after the job running and its completion; waiting jobs are not run.
  void shutdown();

 protected:
  void run() override;

 private:
  // Caller holds the mutex.
  void removeJob(BRCompareViewLoadCmdJob* job);
  BRCompareViewLoadCmdJob* takeJob();
  void processJob(BRCompareViewLoadCmdJob* job);

  // The standard primitives: the thread checker sees through them (a Qt wait condition's release
  // of its mutex is invisible to it).
  std::mutex fMutex;
  std::condition_variable fCondition;
  std::deque<BRCompareViewLoadCmdJob*> fQueue;
  std::map<QVExploreKey, BRCompareViewLoadCmdJob*> fJobsByKey;
  bool fStop = false;
};
