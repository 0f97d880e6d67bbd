// Placeholder for the batch manager until batch processing lands: a job runs only while a test
// says so.
#pragma once

#include "QVStandInJournal.h"

class HMBatchMgr {
 public:
  static HMBatchMgr* sharedInstance() {
    static HMBatchMgr sManager;
    return &sManager;
  }
  // Start-up of the manager.
  int initialize() {
    return QVStandInJournal::started(QStringLiteral("HMBatchMgr"), QStringLiteral("HMBatchMgr::initialize"));
  }
  // Whether a batch job is in progress.
  bool isRunning() const { return jobRunning; }

  bool jobRunning = false;  // set by tests
};
