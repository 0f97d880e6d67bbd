// The shared renderer: pixel jobs and images rendered on the calling thread, and its stop.
#include "QVCorePixelCreator.h"

#include "QVCoreImage.h"
#include "QVCorePixelJob.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVLog.h"
#include "QVStandInJournal.h"

// Renders on the calling thread and hands back counted pixels. renderJobSync takes the image from
// the job's document, or else the job's own image, passes it through createRenderedImageSync and
// stores the code and pixels in the job. shutdown only writes to the journal and leaves the shared
// instance in place.
QVCorePixelCreator* QVCorePixelCreator::sInstance = nullptr;

QVCorePixelCreator::~QVCorePixelCreator() = default;

QVCorePixelCreator* QVCorePixelCreator::sharedInstance() {
  if (!sInstance) sInstance = new QVCorePixelCreator();
  return sInstance;
}

int QVCorePixelCreator::startup() {
  sharedInstance();
  QVStandInJournal::started("QVCorePixelCreator", "QVCorePixelCreator::startup");
  return 0;
}

void QVCorePixelCreator::shutdown() { QVStandInJournal::stopped("QVCorePixelCreator"); }

int QVCorePixelCreator::renderJobSync(QVCorePixelJob* job) {
  if (!job) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  // A document set on the same job takes precedence: its render replaces this image.
  QVRef<QVCoreImage> image = QVRef<QVCoreImage>::Retain(job->image());
  int err = 0;
  if (QVCoreStackDocCtrlr* doc = job->docCtrlr()) {
    QVCoreStackCreateImageParams params = job->params();
    params.progress = job->progress();
    // A positive count on the job overrides the request's; 0 keeps the request's own. params is a
    // copy, so the job's request stays unchanged.
    if (job->threads() > 0) params.threads = job->threads();
    QVCoreImage* rendered = nullptr;
    err = doc->createImage(params, rendered);
    image = QVRef<QVCoreImage>(rendered);
  }
  QVImageRef pixels = nullptr;
  if (err == 0)
    err = createRenderedImageSync(image.get(), job->renderMode(), job->threads(), nullptr, job->progress(), pixels);
  // setResult takes its own reference, so the one received here is released next. After a failure
  // it gets null, which also drops the pixels of an earlier render.
  job->setResult(err, err == 0 ? pixels : nullptr);
  if (pixels) QVImageRelease(pixels);
  QV_LOG_EVENT(err);
  return err;
}

int QVCorePixelCreator::createRenderedImageSync(QVCoreImage* image, int /*renderMode*/, int threads,
                                                QVColorProfileRef profile, QVProgressRef progress,
                                                QVImageRef& outImage) {
  outImage = nullptr;
  if (!image || !image->image()) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  // Cancellation is checked once, before any pixels are taken, and outImage is already null.
  if (progress && QVProgressGetCancel(progress)) return 1007;
  QVImageRef pixels = image->copyImage();
  if (profile) {
    // The image's pixels are shared read-only: the conversion works on a copy of its own.
    QVImageRef converted = nullptr;
    int err = QVImageCreateCopy(pixels, &converted);
    QVImageRelease(pixels);
    // Stack renders hand out ProPhoto 2.2 unless their request named another profile.
    QVColorProfileRef from = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
    if (err == 0 && !from) err = 1062;
    // When the profile asked for is ProPhoto 2.2 itself, the copy is handed out unconverted.
    if (err == 0 && QVColorProfileGetStandard(profile) != kQVColorProfileStandardProPhoto22)
      err = QVColorProfileConvertProfile2(from, profile, converted, converted, QVImageGetBounds(converted),
                                          threads > 0 ? threads : 1, kQVColorProfileRenderIntentRelative);
    if (from) QVColorProfileRelease(from);
    if (err != 0) {
      if (converted) QVImageRelease(converted);
      QV_LOG_EVENT(err);
      return err;
    }
    pixels = converted;
  }
  outImage = pixels;
  return 0;
}
