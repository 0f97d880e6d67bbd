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
  // untouched).
  virtual int createImage(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) = 0;
  // The photo at 100 %, and the same as the filters (crop, rotation) leave it.
  virtual _QVRectF origImageRectAt100() = 0;
  virtual _QVRectF filteredImageRectAt100() = 0;
  // Whether the provider has pixels to render from.
  virtual bool imageLoaded() = 0;
  // Drops what the provider keeps of earlier renders.
  virtual void invalidateCache() = 0;

 protected:
  ~QVCoreViewDataProvider() override;
};
