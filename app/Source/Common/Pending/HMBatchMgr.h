// Placeholder for the batch manager until batch processing lands: a job runs only while a test
// says so.
#pragma once

class HMBatchMgr {
 public:
  static HMBatchMgr* sharedInstance() {
    static HMBatchMgr sManager;
    return &sManager;
  }
  // Whether a batch job is in progress.
  bool isRunning() const { return jobRunning; }

  bool jobRunning = false;  // set by tests
};
