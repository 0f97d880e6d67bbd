// One image conversion between two profiles made once (its transform and tables, picked for the
// images' sizes) and run on rectangles of the images from several threads at once.
#pragma once

#include "LCMSColorTransform.h"
#include "QVCoreTypes.h"

struct __QVImage;

class LCMSImageConversion {
 public:
  // A conversion that copies the pixels (both profiles of one standard colour space), or one of the
  // prepared job's transform (taken: deleted with the conversion). The images are retained.
  LCMSImageConversion(struct __QVImage* source, struct __QVImage* destination);
  ~LCMSImageConversion();
  LCMSImageConversion(const LCMSImageConversion&) = delete;
  LCMSImageConversion& operator=(const LCMSImageConversion&) = delete;

  colortransform::ImageTransformJob& job() { return fJob; }
  void setCopies() { fCopies = true; }
  // Converts rect (clipped to both images) as the whole images' conversion converts it.
  int convert(_QVRect rect) const;

 private:
  colortransform::ImageTransformJob fJob;
  struct __QVImage* fSource = nullptr;
  struct __QVImage* fDestination = nullptr;
  bool fCopies = false;
};
