// Placeholders for the browse parts the ordered shutdown stops until they are built: the folder
// preview discovery and the focus-stack manager (each stop journalled; results a test may force).
#pragma once

#include "QVStandInJournal.h"
#include "QVStandInResults.h"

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
