// libFuzzer target over the colour readers: the first byte picks a tone-curve preset
// (property-list bytes), a colour profile info dictionary, or raw ICC bytes.
#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <vector>

#include "CBaseCore.h"
#include "Color/LCMSColorProfile.h"
#include "QVBezierCurve.h"
#include "QVColor.h"
#include "QVColorProfile.h"
#include "QVUtilsPlist.h"

namespace {

// Runs each input through one of three readers and, once it is accepted, through the getters and
// writers behind it. Results are dropped, since only crashes, leaks and sanitizer reports count.
// Each reader borrows the data, which the entry point creates and releases.
void Curve(CFDataRef data) {
  QVRef<QVBezierCurve> curve(new QVBezierCurve(1, 210, 11));
  if (curve->initWithPresetRawData(data) != 0) return;
  std::vector<uint8_t> bytes;
  curve->getSamplePoints(bytes);
  std::vector<_QVPoint> points;
  curve->getActiveControlPoints(points);
  curve->curveAt(0.5f);
  curve->pointAt(0.5f);
  curve->getClosestControlPoint(100.0f);
  curve->presetData();
}

void Info(CFDataRef data) {
  CFPropertyListRef list = nullptr;
  if (QVUtilsCreatePropertyListFromData(data, kCFPropertyListMutableContainers, &list) != 0) return;
  // The top of a property list may also be a string or an array, so the casts below are valid only
  // after this check.
  if (CFGetTypeID(list) == CFDictionaryGetTypeID()) {
    QVRef<LCMSColorProfile> profile(new LCMSColorProfile);
    profile->Load(static_cast<CFDictionaryRef>(list));
    if (CFMutableDictionaryRef info = profile->GetInfoCopy()) CFRelease(info);
    QVColor colour;
    colour.initWithPresetData(const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(list)));
    colour.rgbF();
  }
  CFRelease(list);
}

void ICC(CFDataRef data) {
  int32_t space = 0;
  QVColorProfileStandardProfile standard = 0;
  // This runs before SetICCData, so it also sees bytes that the profile then rejects.
  QVColorProfileGetICCParams(data, &space, &standard);
  QVRef<LCMSColorProfile> profile(new LCMSColorProfile);
  if (profile->SetICCData(data) != 0) return;
  if (CFDataRef out = profile->CreateICCData()) CFRelease(out);
  CFStringRef text = nullptr;
  LCMSColorProfile::GetDescriptionTagCopy(profile->GetNativeProfileRef(), &text);
  if (text) CFRelease(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  // One byte is needed for the choice; a lone byte gives its reader empty data.
  if (size < 1 || size > (1 << 20)) return 0;
  CFDataRef data = CFDataCreate(nullptr, bytes + 1, static_cast<CFIndex>(size - 1));
  if (!data) return 0;
  // For example, a first byte of 7 leaves 1 and goes to Info.
  switch (bytes[0] % 3) {
    case 0:
      Curve(data);
      break;
    case 1:
      Info(data);
      break;
    default:
      ICC(data);
      break;
  }
  CFRelease(data);
  return 0;
}
