// The process-wide renderer of edit stacks: renders pixel jobs and counted images synchronously
// on the calling thread (the bands on the core's thread pool), keeps the renderer choice the
// settings hand it (every render runs on the processor) and stops at the end of the shutdown.
#pragma once

#include <atomic>

#include "QVColorProfile.h"
#include "QVImage.h"
#include "QVProgress.h"

class QVCoreImage;
class QVCorePixelJob;

class QVCorePixelCreator {
 public:
  QVCorePixelCreator() = default;
  virtual ~QVCorePixelCreator();
  QVCorePixelCreator(const QVCorePixelCreator&) = delete;
  QVCorePixelCreator& operator=(const QVCorePixelCreator&) = delete;

  // The process-wide instance: the one a subclass stored in sInstance, else one of this class,
  // made on the first call (the main thread's start-up makes it before anything renders).
  static QVCorePixelCreator* sharedInstance();
  static QVCorePixelCreator* sInstance;
  // Makes the shared instance ready (journalled); 0.
  static int startup();
  // Stops the shared renderer (journalled).
  static void shutdown();

  // Renders a job on the calling thread: its document's request, or its image's pixels as they
  // are; the pixels and the code go into the job. The job's code: 0, 1007 when its progress was
  // cancelled (no pixels), the render's code; 1026 for a null job or one with nothing to render.
  int renderJobSync(QVCorePixelJob* job);
  // The pixels of a counted image (one reference for the caller in outImage), converted from
  // ProPhoto 2.2 (the stack renders' own) to the profile when one is given. 0; 1026 without an image or pixels; 1007
  // when cancelled; the conversion's code.
  int createRenderedImageSync(QVCoreImage* image, int renderMode, int threads, QVColorProfileRef profile,
                              QVProgressRef progress, QVImageRef& outImage);

  // Switches the renderer of edit stacks between the graphics processor and the processor: the
  // choice is kept; no graphics-processor renderer exists, so it changes nothing.
  void setGPURender(bool value) { fGPURender.store(value); }
  bool gpuRender() const { return fGPURender.load(); }
  bool canUseGPU() const { return false; }

 private:
  std::atomic<bool> fGPURender{true};
};
