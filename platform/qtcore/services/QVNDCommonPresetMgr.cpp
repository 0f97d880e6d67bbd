// The common presets' manager stand-in.
#include "QVNDCommonPresetMgr.h"

#include "QVStandInJournal.h"

QVNDCommonPresetMgr::~QVNDCommonPresetMgr() { shutdown(); }

void QVNDCommonPresetMgr::run() { exec(); }

void QVNDCommonPresetMgr::startup() {
  if (isRunning()) return;
  QVStandInJournal::started(QStringLiteral("QVNDCommonPresetMgr"), QStringLiteral("QVNDCommonPresetMgr::startup"));
  start(QThread::InheritPriority);
}

void QVNDCommonPresetMgr::shutdown() {
  if (!isRunning()) return;
  quit();
  wait();
  QVStandInJournal::stopped("QVNDCommonPresetMgr");
}
