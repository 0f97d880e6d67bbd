// LCMSColorTransformTask: one horizontal band of a threaded image conversion, run on the
// "ColorProfile" task queue with the transform that all bands share.
#pragma once

#include "CBaseTask.h"
#include "LCMSColorTransform.h"

class LCMSColorTransformTask : public CBaseTask {
 public:
  // job outlives the task: the conversion waits for every band before it ends.
  LCMSColorTransformTask(_QVRect band, int32_t bandIndex, const colortransform::ImageTransformJob* job)
      : fBand(band), fBandIndex(bandIndex), fJob(job) {}

  // Converts the band's rows; the stop flag is not polled, so a queued band always runs.
  void Run() override;
  void TaskComplete() override {}

  _QVRect GetBand() const { return fBand; }
  int32_t GetBandIndex() const { return fBandIndex; }
  // 0 until Run has stored the band's outcome; read once the queue has stopped.
  int GetResult() const { return fResult; }

 private:
  _QVRect fBand;
  int32_t fBandIndex;
  const colortransform::ImageTransformJob* fJob;
  int fResult = 0;
};
