// The camera and lens names and three lens parameters that read options carry to the raw
// engine for lens correction.
#pragma once

#include <CoreFoundation/CFString.h>

#include "CBaseCore.h"

class CImageFormatLensData : public CBaseCore {
 public:
  // Keeps copies of the names (any may be none).
  CImageFormatLensData(CFStringRef cameraMake, CFStringRef cameraModel, CFStringRef lensMake, CFStringRef lensModel,
                       float p1, float p2, float p3);
  ~CImageFormatLensData() override;

  CFStringRef GetCameraMake() const { return fCameraMake; }
  CFStringRef GetCameraModel() const { return fCameraModel; }
  CFStringRef GetLensMake() const { return fLensMake; }
  CFStringRef GetLensModel() const { return fLensModel; }
  float GetP1() const { return fP1; }
  float GetP2() const { return fP2; }
  float GetP3() const { return fP3; }

 private:
  CFStringRef fCameraMake;
  CFStringRef fCameraModel;
  CFStringRef fLensMake;
  CFStringRef fLensModel;
  float fP1, fP2, fP3;
};
