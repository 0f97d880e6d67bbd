// Set Location From GPS Coordinates as a background job: for each photo with a position, the
// mapping service's answer (looked up on this machine) fills its empty city, state, country and
// ISO code; one photo's failure is recorded and the next one goes on.
#pragma once

#include <QList>
#include <QMutex>

#include <atomic>
#include <cstdint>

#include "IQVBackgroundTaskMgrImplementation.h"
#include "QVBackgroundTaskProgressError.h"

class BRMapViewSetLocationJobParams;

class BRMapViewSetLocationJob : public IQVBackgroundTaskMgrImplementation {
 public:
  // The time limit of one answer.
  static constexpr int kDownloadLimitMs = 2000;
  // The message of one photo's recorded error.
  static const char* const kPhotoErrorMessage;

  BRMapViewSetLocationJob();
  ~BRMapViewSetLocationJob() override;
  // Takes a reference to the record (and lets go of the one before).
  void setParams(BRMapViewSetLocationJobParams* params);

  void run() override;
  void cancel() override { fCancelled = true; }
  int estimatedSize() override;

  // One photo: done set once the photos are used up. 0, or the photo's failure.
  int getLocationForNextKey(bool* done);
  // A failure recorded for the photo (severity 2); the job goes on.
  void handleError(int code);

  // What the job recorded, once it has ended (or from its own thread).
  QList<QVBackgroundTaskProgressError> errors() const;
  // Photos given at least one field, photos that had a position.
  int filledCount() const { return fFilled; }
  int positionCount() const { return fPositions; }

 private:
  std::atomic<bool> fCancelled{false};
  BRMapViewSetLocationJobParams* fParams = nullptr;  // one reference
  mutable QMutex fLock;
  QList<QVBackgroundTaskProgressError> fErrors;  // guarded by fLock
  std::atomic<int> fFilled{0};
  std::atomic<int> fPositions{0};
};
