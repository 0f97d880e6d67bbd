// The lens-data override of the raw engine reader and the lens records it hands the engine.
#include "LumoraLensOverride.h"

#include <cstring>
#include <initializer_list>

#include "CImageFormatLensData.h"
#include "QVImageFormatOptions.h"

namespace {
void ReplaceLensText(CFStringRef* slot, CFStringRef value) {
  if (value) CFRetain(value);
  if (*slot) CFRelease(*slot);
  *slot = value;
}
}  // namespace

LumoraLensOverride::~LumoraLensOverride() {
  if (lensMake) CFRelease(lensMake);
  if (lensModel) CFRelease(lensModel);
}

bool LumoraLensOverride::Ask(CFStringRef make, CFStringRef model) {
  float values[6] = {};
  if (!QVImageFormatGetLensDataOverrideCopy(make, model, &lensMake, &lensModel, values)) return false;
  std::memset(&rawParams, 0, sizeof rawParams);
  for (size_t i = 0; i < 6; ++i) std::memcpy(rawParams.bytes + kLumoraOverrideOffsets[i], &values[i], sizeof(float));
  applied = true;
  return true;
}

LumoraLensRecord::~LumoraLensRecord() {
  for (CFStringRef* slot : {&record.cameraMake, &record.cameraModel, &record.lensMake, &record.lensModel})
    ReplaceLensText(slot, nullptr);
}

void LumoraLensRecord::Fill(const CImageFormatLensData& data) {
  ReplaceLensText(&record.cameraMake, data.GetCameraMake());
  ReplaceLensText(&record.cameraModel, data.GetCameraModel());
  ReplaceLensText(&record.lensMake, data.GetLensMake());
  ReplaceLensText(&record.lensModel, data.GetLensModel());
  record.fNumber = data.GetP1();
  record.focalLength = data.GetP2();
  record.focalLength35mm = data.GetP3();
}

void LumoraLensRecord::CopyFrom(const _QVLumoraLensData& other) {
  ReplaceLensText(&record.cameraMake, other.cameraMake);
  ReplaceLensText(&record.cameraModel, other.cameraModel);
  ReplaceLensText(&record.lensMake, other.lensMake);
  ReplaceLensText(&record.lensModel, other.lensModel);
  record.fNumber = other.fNumber;
  record.focalLength = other.focalLength;
  record.focalLength35mm = other.focalLength35mm;
  record.lensCorrectionApplied = other.lensCorrectionApplied;
}

void LumoraLensRecord::SetLens(CFStringRef make, CFStringRef model) {
  ReplaceLensText(&record.lensMake, make);
  ReplaceLensText(&record.lensModel, model);
}
