// The common presets' manager stand-in.
#include "QVNDCommonPresetMgr.h"

#include "QVStandInJournal.h"

QVNDCommonPresetMgr::~QVNDCommonPresetMgr() { shutdown(); }

void QVNDCommonPresetMgr::run() { exec(); }

void QVNDCommonPresetMgr::shutdown() {
  if (!isRunning()) return;
  quit();
  wait();
  QVStandInJournal::stopped("QVNDCommonPresetMgr");
}
