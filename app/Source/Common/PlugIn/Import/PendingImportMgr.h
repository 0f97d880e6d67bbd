// Stand-in: the import manager, until it is built. Its start at the main window's start-up is
// journalled and answers what a test forced.
#pragma once

class QVBackgroundTaskMgr;

// The import manager.
class BRImportMgr {
 public:
  static int initialize(QVBackgroundTaskMgr* taskMgr);
};
