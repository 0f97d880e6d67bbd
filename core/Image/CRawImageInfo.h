// The two raw image infos behind their handles: the sensor (colour filter array) image with
// what is needed to demosaic it again, and the linear data of a proxy.
#pragma once

#include <CoreFoundation/CFData.h>

#include "CBaseCore.h"
#include "QVRawImageInfo.h"

class CCFAImageInfo : public CBaseCore {
 public:
  static constexpr int32_t kCurrentVersion = 2;

  ~CCFAImageInfo() override;
  void setImage(struct __QVImage* image);
  bool isValid() const { return fImage != nullptr; }
  // The image shared (one more reference) or copied; 0 or the failed copy's code.
  int createCopy(CCFAImageInfo** outInfo, bool shareImage) const;

  int32_t fOrientation = 0;
  int32_t fVersion = kCurrentVersion;
  int32_t fPattern = 0;
  bool fFixHotPixels = true;
  struct __QVImage* fImage = nullptr;
};

class LinearImageInfo : public CBaseCore {
 public:
  static constexpr int32_t kCurrentVersion = 3;

  ~LinearImageInfo() override;
  void setProxyData(CFDataRef data);
  // The data shared or copied; 0 (-108 when the copy cannot be made).
  int createCopy(LinearImageInfo** outInfo, bool shareData) const;

  int32_t fVersion = kCurrentVersion;
  CFDataRef fProxyData = nullptr;
};
