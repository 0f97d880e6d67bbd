// The background build: one thread, the task's progress object for stages and cancel.
#include "HMTimelapseBackgroundJob.h"

#include "HMTimelapse.h"
#include "HMTimelapseParams.h"
#include "QVLog.h"

HMTimelapseBackgroundJob::HMTimelapseBackgroundJob(const QVExploreKey& first, const QList<QVExploreKey>& photos,
                                                   HMTimelapseParams* params)
    : fParams(params), fPhotos(photos), fFirst(first) {
  // The job keeps its own reference for as long as it lives, so the record outlasts a caller that
  // releases its own early. A null record is let through, and build answers it with 1005.
  if (fParams) fParams->AddRef();
}

HMTimelapseBackgroundJob::~HMTimelapseBackgroundJob() {
  if (fParams) fParams->Release();
}

void HMTimelapseBackgroundJob::run() {
  HMTimelapse builder;
  fResult = builder.build(fFirst, fPhotos, 1, fParams, progress());
  // A cancel (1007) is the user's own choice, so it is not logged.
  if (fResult != 0 && fResult != 1007) QVLogUTF8("Timelapse: The background build ended with %d.\n", fResult);
}
