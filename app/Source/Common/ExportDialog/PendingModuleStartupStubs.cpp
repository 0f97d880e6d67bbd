// Stand-in of the camera manager.
#include "PendingModuleStartupStubs.h"

#include "QVStandInJournal.h"

// Hands out one manager, made on the first call, whose initialize ignores its host and returns the
// journal's answer.
HMCameraMgr* HMCameraMgr::sharedInstance() {
  static HMCameraMgr manager;
  return &manager;
}

int HMCameraMgr::initialize(KTZHost*) {
  return QVStandInJournal::started(QStringLiteral("HMCameraMgr"), QStringLiteral("HMCameraMgr::initialize"));
}
