// The manager of the presets shared between the editions: a thread of its own from its start
// to its shutdown. Nothing is shared yet: the thread only waits to be stopped.
#pragma once

#include <QThread>

class QVNDServiceParams;

class QVNDCommonPresetMgr : public QThread {
 public:
  explicit QVNDCommonPresetMgr(QVNDServiceParams* params) : fParams(params) {}
  ~QVNDCommonPresetMgr() override;
  // Stops the thread and returns when it has ended; a second call does nothing.
  void shutdown();
  QVNDServiceParams* params() const { return fParams; }

 protected:
  void run() override;

 private:
  QVNDServiceParams* fParams;
};
