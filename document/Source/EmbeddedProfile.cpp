// Embedded ICC data made into colour profiles.
#include "EmbeddedProfile.h"

#include <CoreFoundation/CFData.h>

#include "DocResultCodes.h"

// 128 bytes is the size of the ICC header. The signature is stored big-endian, so 52 47 42 20
// becomes 0x52474220, which equals kIccRGB.
uint32_t IccColorSpace(const uint8_t* icc, size_t length) {
  if (!icc || length < 128) return 0;
  return (uint32_t{icc[16]} << 24) | (uint32_t{icc[17]} << 16) | (uint32_t{icc[18]} << 8) | icc[19];
}

QVColorProfileRef ProfileFromICC(const uint8_t* icc, size_t length, int* outResult) {
  *outResult = 0;
  if (!icc || length == 0 || length > 0x7fffffffu) {
    *outResult = kBadParam;
    return nullptr;
  }
  CFDataRef data = CFDataCreate(nullptr, icc, static_cast<CFIndex>(length));
  QVColorProfileRef profile = data ? QVColorProfileCreate() : nullptr;
  if (!profile) {
    if (data) CFRelease(data);
    *outResult = kNoMemory;
    return nullptr;
  }
  *outResult = QVColorProfileSetICCData(profile, data);
  CFRelease(data);
  // Validity is asked only after the parser succeeded, so that the parser's own code reaches the
  // caller instead of being replaced by kBadParam.
  if (*outResult == 0 && !QVColorProfileIsValid(profile)) *outResult = kBadParam;
  if (*outResult != 0) {
    QVColorProfileRelease(profile);
    return nullptr;
  }
  return profile;
}
