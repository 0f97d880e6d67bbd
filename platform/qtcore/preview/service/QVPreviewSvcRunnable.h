// What a compute step of a preview job sees of the job: its request and the picture the job
// made (none yet for a step before the render). Lives on the worker for the length of the steps.
#pragma once

#include <QImage>

#include "QVExploreKey.h"
#include "QVPreviewSvcParams.h"

class QVPreviewSvcRunnable {
 public:
  QVPreviewSvcRunnable(QVPreviewSvcParams* params, const QImage& picture) : fParams(params), fPicture(picture) {}

  QVPreviewSvcParams* params() const { return fParams; }
  QVExploreKey key() const { return fParams ? fParams->fKey : QVExploreKey(); }
  // The picture as announced (fitted, upright, in the display profile); null before the render.
  const QImage& picture() const { return fPicture; }

 private:
  QVPreviewSvcParams* fParams;
  QImage fPicture;
};
