// Pixel jobs: what they render and what the render leaves in them.
#include "QVCorePixelJob.h"

#include <atomic>

#include "QVCoreImage.h"
#include "QVCoreStackDocCtrlr.h"

namespace {
// One switch for the whole process, not per job; atomic, so threads may set and read it without a
// lock.
std::atomic<bool> sQVCorePixelJobGPU{true};
}  // namespace

// fProgress is not released, because setProgress takes no reference.
QVCorePixelJob::~QVCorePixelJob() {
  if (fImage) fImage->Release();
  if (fDocCtrlr) fDocCtrlr->Release();
  if (fPixels) QVImageRelease(fPixels);
}

void QVCorePixelJob::setImage(QVCoreImage* image) {
  // Retained before the old image is released, so setting the image already held cannot drop its
  // last reference in between.
  if (image) image->AddRef();
  if (fImage) fImage->Release();
  fImage = image;
}

void QVCorePixelJob::setDocCtrlr(QVCoreStackDocCtrlr* docCtrlr, const QVCoreStackCreateImageParams& params) {
  if (docCtrlr) docCtrlr->AddRef();
  if (fDocCtrlr) fDocCtrlr->Release();
  fDocCtrlr = docCtrlr;
  fParams = params;
}

void QVCorePixelJob::setGPURender(bool on) { sQVCorePixelJobGPU.store(on); }
bool QVCorePixelJob::gpuRender() { return sQVCorePixelJobGPU.load(); }

QVImageRef QVCorePixelJob::copyPixels() const { return fPixels ? QVImageRetain(fPixels) : nullptr; }

void QVCorePixelJob::setResult(int error, QVImageRef pixels) {
  // The caller keeps its own reference.
  if (pixels) QVImageRetain(pixels);
  if (fPixels) QVImageRelease(fPixels);
  fPixels = pixels;
  fError = error;
}
