// The bilinear scale filter: the input's pixels through the core's bilinear blit.
#include "QVCoreFilterBilinearScaleTransform.h"

#include <cmath>

#include "QVCoreImage.h"
#include "QVCoreViewDataProvider.h"
#include "QVImage.h"
#include "QVLog.h"

// Scales an image on demand and keeps the result until the input or the scale changes. Both
// setters drop the stored output and status, and outputImage builds them again on the next call.
QVCoreFilterBilinearScaleTransform::~QVCoreFilterBilinearScaleTransform() {
  dropOutput();
  if (fInput) fInput->Release();
}

void QVCoreFilterBilinearScaleTransform::dropOutput() {
  if (fOutput) fOutput->Release();
  fOutput = nullptr;
  fStatus = 0;
}

void QVCoreFilterBilinearScaleTransform::setInputImage(QVCoreImage* image) {
  // The new image is referenced before the old one is released, so setting the same image again
  // works.
  if (image) image->AddRef();
  if (fInput) fInput->Release();
  fInput = image;
  dropOutput();
}

void QVCoreFilterBilinearScaleTransform::setScale(float scale) {
  if (scale == fScale) return;
  fScale = scale;
  dropOutput();
}

QVCoreImage* QVCoreFilterBilinearScaleTransform::outputImage() {
  // A failure is remembered too: later calls return null without another try until a setter clears
  // the status.
  if (fOutput || fStatus) return fOutput;
  if (!fInput || fInput->isEmpty() || !std::isfinite(fScale) || !(fScale > 0.0f)) {
    fStatus = kQVResultBadParam;
    QV_LOG_EVENT(fStatus);
    return nullptr;
  }
  QVCoreViewDataProvider::noteHeavyWork("a bilinear rescale");
  QVImageRef scaled = nullptr;
  if (int err = QVImageCreateScaledImage2(fInput->image(), 1, kQVBlitModeBilinear, &scaled, fScale)) {
    fStatus = err;
    QV_LOG_EVENT(err);
    return nullptr;
  }
  const _QVRectF in = fInput->extent();
  // The origin is scaled, but the size is the scaled image's own in whole pixels.
  const _QVRectF extent{in.x * fScale, in.y * fScale, float(QVImageGetWidth(scaled)), float(QVImageGetHeight(scaled))};
  fOutput = new QVCoreImage(scaled, extent, fInput->name());
  QVImageRelease(scaled);
  // Scales multiply: an input at 0.5 scaled by 0.5 ends up at 0.25.
  fOutput->setScale(fInput->scale() * fScale);
  fOutput->setGeneration(fInput->generation());
  fOutput->setColorProfile(fInput->colorProfile());
  return fOutput;
}
