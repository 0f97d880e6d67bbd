// The interface through which the viewer asks for what it draws: a counted object that renders a
// request into an image and reports the photo's rectangles at 100 %.
#pragma once

#include "CBaseCore.h"
#include "QVCoreTypes.h"

class QVCoreImage;
class QVCoreStackCreateImageParams;

class QVCoreViewDataProvider : public CBaseCore {
 public:
  QVCoreViewDataProvider() = default;
  // The image for the request: 0 and a new reference in outImage, or an error code (outImage
  // untouched). A viewer calls it on the main thread with the request's ready callback set: the
  // provider then answers at once with the newest image it has finished (a level it already
  // holds, the last render), and renders on a worker what the request needs beyond that; -128
  // while nothing is finished yet.
  virtual int createImage(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) = 0;
  // The photo at 100 %, and the same as the filters (crop, rotation) leave it.
  virtual _QVRectF origImageRectAt100() = 0;
  virtual _QVRectF filteredImageRectAt100() = 0;
  // Whether the provider has pixels to render from.
  virtual bool imageLoaded() = 0;
  // Drops what the provider keeps of earlier renders.
  virtual void invalidateCache() = 0;

  // The rule of a viewer's call, checked: while a CheapCall lives on a thread, work a provider
  // must never do there (decoding, compositing, building mip levels) reports itself through
  // noteHeavyWork, which counts it and, with the check armed, aborts naming the work. Armed by
  // default in builds with assertions; a test or a tool arms or disarms it.
  class CheapCall {
   public:
    CheapCall();
    ~CheapCall();
    CheapCall(const CheapCall&) = delete;
    CheapCall& operator=(const CheapCall&) = delete;
  };
  static void noteHeavyWork(const char* what);
  static void setHeavyWorkCheckArmed(bool armed);
  static bool heavyWorkCheckArmed();
  // The heavy work seen inside cheap calls since the process started.
  static int heavyWorkCount();

 protected:
  ~QVCoreViewDataProvider() override;
};
