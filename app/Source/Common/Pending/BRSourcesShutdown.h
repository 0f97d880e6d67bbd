// Placeholders for the browse parts the ordered shutdown stops until browse lands: the shared
// sources model (none exists), the folder preview discovery and the focus-stack manager (each
// stop journalled; results a test may force).
#pragma once

#include "QVStandInJournal.h"
#include "QVStandInResults.h"

class BRSourcesSharedModel {
 public:
  // Journalled as started; the result a test forced for "BRSourcesSharedModel::initialize".
  static int initialize() {
    return QVStandInJournal::started("BRSourcesSharedModel", "BRSourcesSharedModel::initialize");
  }
  // Null: no sources model exists yet.
  static BRSourcesSharedModel* singleton() { return nullptr; }
  void hintShutdown() {}
  int shutdown() { return 0; }
};

class BRFolderPreviewDiscoveryThread {
 public:
  static int shutdown() {
    QVStandInJournal::stopped("BRFolderPreviewDiscoveryThread");
    return QVStandInResults::forced("BRFolderPreviewDiscoveryThread::shutdown");
  }
};

class BRFocusStackMgr {
 public:
  static void shutdown() { QVStandInJournal::stopped("BRFocusStackMgr"); }
};
