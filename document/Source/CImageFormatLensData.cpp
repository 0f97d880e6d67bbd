// Lens records of the read options.
#include "CImageFormatLensData.h"

namespace {
// Holds four optional names and three numbers for the life of the object. The constructor takes
// its own copy of each name, null staying null, and the destructor releases them.
CFStringRef CopyOf(CFStringRef text) { return text ? CFStringCreateCopy(nullptr, text) : nullptr; }

// CFRelease does not accept null, so an absent name is skipped.
void Drop(CFStringRef text) {
  if (text) CFRelease(text);
}
}  // namespace

CImageFormatLensData::CImageFormatLensData(CFStringRef cameraMake, CFStringRef cameraModel, CFStringRef lensMake,
                                           CFStringRef lensModel, float p1, float p2, float p3)
    : fCameraMake(CopyOf(cameraMake)),
      fCameraModel(CopyOf(cameraModel)),
      fLensMake(CopyOf(lensMake)),
      fLensModel(CopyOf(lensModel)),
      fP1(p1),
      fP2(p2),
      fP3(p3) {}

CImageFormatLensData::~CImageFormatLensData() {
  Drop(fCameraMake);
  Drop(fCameraModel);
  Drop(fLensMake);
  Drop(fLensModel);
}
