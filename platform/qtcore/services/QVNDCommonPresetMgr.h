// The manager of the presets shared between the editions: a thread of its own from its start
// to its shutdown. Nothing is shared yet: the thread only waits to be stopped.
#pragma once

#include <QThread>

#include <condition_variable>
#include <mutex>

#include "QVNDServiceParams.h"

class QVNDCommonPresetMgr : public QThread {
 public:
  // Keeps a reference on params (may be null).
  explicit QVNDCommonPresetMgr(QVNDServiceParams* params) : fParams(QVRef<QVNDServiceParams>::Retain(params)) {}
  ~QVNDCommonPresetMgr() override;
  // Starts the thread with the priority of its starter (journalled) and returns once it runs;
  // a running one is left be.
  void startup();
  // Stops the thread and returns when it has ended; a second call does nothing.
  void shutdown();
  QVNDServiceParams* params() const { return fParams.get(); }

 protected:
  void run() override;

 private:
  QVRef<QVNDServiceParams> fParams;
  // The thread says it runs: its event loop is set up before a stop can reach it.
  std::mutex fRunningLock;
  std::condition_variable fRunningChanged;
  bool fRunning = false;
};
