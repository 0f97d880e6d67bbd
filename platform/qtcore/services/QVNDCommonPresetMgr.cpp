// The common presets' manager stand-in.
#include "QVNDCommonPresetMgr.h"

#include "QVStandInJournal.h"

QVNDCommonPresetMgr::~QVNDCommonPresetMgr() { shutdown(); }

// startup() waits for this: a stop that came before the thread made its event loop would reach
// the loop through Qt's own locks, which thread checkers cannot follow.
void QVNDCommonPresetMgr::run() {
  {
    // Told under the lock: the starter may destroy this object as soon as it has heard.
    std::lock_guard<std::mutex> hold(fRunningLock);
    fRunning = true;
    fRunningChanged.notify_all();
  }
  exec();
}

void QVNDCommonPresetMgr::startup() {
  if (isRunning()) return;
  QVStandInJournal::started(QStringLiteral("QVNDCommonPresetMgr"), QStringLiteral("QVNDCommonPresetMgr::startup"));
  {
    std::lock_guard<std::mutex> hold(fRunningLock);
    fRunning = false;
  }
  start(QThread::InheritPriority);
  std::unique_lock<std::mutex> hold(fRunningLock);
  fRunningChanged.wait(hold, [this] { return fRunning; });
}

void QVNDCommonPresetMgr::shutdown() {
  if (!isRunning()) return;
  quit();
  wait();
  QVStandInJournal::stopped("QVNDCommonPresetMgr");
}
