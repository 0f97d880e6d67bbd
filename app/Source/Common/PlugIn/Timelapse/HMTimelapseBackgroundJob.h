// A time-lapse built as a task of the background task manager: the movie made on one of its
// workers while the photographer works on; failures are only logged.
#pragma once

#include <QList>

#include "IQVBackgroundTaskMgrImplementation.h"
#include "QVExploreKey.h"

class HMTimelapseParams;

class HMTimelapseBackgroundJob : public IQVBackgroundTaskMgrImplementation {
 public:
  // Takes a reference to params, dropped with the job.
  HMTimelapseBackgroundJob(const QVExploreKey& first, const QList<QVExploreKey>& photos, HMTimelapseParams* params);
  ~HMTimelapseBackgroundJob() override;

  void run() override;
  int estimatedSize() override { return 1; }
  // The build's code once run has ended (0 before).
  int result() const { return fResult; }

 private:
  HMTimelapseParams* fParams;
  QList<QVExploreKey> fPhotos;
  QVExploreKey fFirst;
  int fResult = 0;
};
